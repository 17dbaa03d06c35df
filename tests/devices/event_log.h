#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "devices/hotplug_watcher.h"

namespace vantrel::test {

// Collects the events a watcher delivers on its own thread.
class EventLog {
public:
    HotplugCallback Callback() {
        return [this](const HotplugEvent& event) {
            std::lock_guard lock(mutex_);
            events_.push_back(event);
            changed_.notify_all();
        };
    }

    // The first `count` events not yet taken, waiting at most `timeout`;
    // fewer when no more came in time.
    std::vector<HotplugEvent> Take(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, timeout, [&] { return events_.size() - taken_ >= count; });
        const std::size_t end = std::min(events_.size(), taken_ + count);
        std::vector<HotplugEvent> taken(events_.begin() + static_cast<std::ptrdiff_t>(taken_),
                                        events_.begin() + static_cast<std::ptrdiff_t>(end));
        taken_ = end;
        return taken;
    }

    std::size_t Count() {
        std::lock_guard lock(mutex_);
        return events_.size();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<HotplugEvent> events_;
    std::size_t taken_ = 0;
};

}  // namespace vantrel::test
