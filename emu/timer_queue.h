#pragma once

#include <ctime>

#include <chrono>
#include <cstdint>
#include <functional>
#include <queue>
#include <vector>

namespace vantrel::emu {

// Actions to run at given times, from one thread's loop. Actions due at the
// same time run in the order they were added.
class TimerQueue {
public:
    using Clock = std::chrono::steady_clock;

    void Add(Clock::time_point when, std::function<void()> action);
    // Runs every action due at `now`; actions they add that are due too run as well.
    void RunDue(Clock::time_point now);
    // The poll() time-out until the next action: milliseconds rounded up,
    // -1 when nothing waits.
    int PollTimeout(Clock::time_point now) const;
    // The same wait to the nanosecond, for ppoll(): a millisecond time-out
    // would round every paced report up and slow a 1 ms pace by a fifth.
    // False when nothing waits.
    bool PollWait(Clock::time_point now, timespec& wait) const;
    bool Empty() const { return queue_.empty(); }
    void Clear();

private:
    struct Entry {
        Clock::time_point when;
        std::uint64_t order = 0;
        std::function<void()> action;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.when != b.when ? a.when > b.when : a.order > b.order;
        }
    };

    std::priority_queue<Entry, std::vector<Entry>, Later> queue_;
    std::uint64_t next_order_ = 0;
};

}  // namespace vantrel::emu
