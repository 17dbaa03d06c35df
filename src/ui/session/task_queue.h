#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace vantrel {

// The FIFO of task codes between the user-interface thread (which adds) and
// the worker (which takes). Nothing is merged: a burst of equal codes runs
// once per code, in order.
class TaskQueue {
public:
    void Add(int code) {
        {
            std::lock_guard lock(mutex_);
            tasks_.push_back(code);
        }
        added_.notify_all();
    }

    std::optional<int> Take() {
        std::lock_guard lock(mutex_);
        if (tasks_.empty()) return std::nullopt;
        const int code = tasks_.front();
        tasks_.pop_front();
        return code;
    }

    bool Empty() const {
        std::lock_guard lock(mutex_);
        return tasks_.empty();
    }

    std::size_t Size() const {
        std::lock_guard lock(mutex_);
        return tasks_.size();
    }

    void Clear() {
        std::lock_guard lock(mutex_);
        tasks_.clear();
    }

    // Waits until a task is queued, `stop` holds, or `timeout` passes (none:
    // no limit). `stop` is checked under the queue's lock, so Notify after
    // changing what it reads never gets lost.
    template <typename Stop>
    void WaitForTask(std::optional<std::chrono::milliseconds> timeout, Stop stop) {
        std::unique_lock lock(mutex_);
        const auto ready = [&] { return !tasks_.empty() || stop(); };
        if (timeout) {
            added_.wait_for(lock, *timeout, ready);
        } else {
            added_.wait(lock, ready);
        }
    }

    // Wakes every waiter so it looks at its stop condition again.
    void Notify() {
        { std::lock_guard lock(mutex_); }
        added_.notify_all();
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable added_;
    std::deque<int> tasks_;
};

}  // namespace vantrel
