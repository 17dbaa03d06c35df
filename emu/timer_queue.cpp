/*
 * Keeps timed actions in a heap driven by the caller's poll loop. Add stamps each entry with a
 * rising counter to break ties, RunDue drains what is due, and PollTimeout or PollWait tell the
 * loop how long to sleep.
 */
#include "emu/timer_queue.h"

#include <algorithm>

namespace vantrel::emu {

void TimerQueue::Add(Clock::time_point when, std::function<void()> action) {
    queue_.push({when, next_order_++, std::move(action)});
}

void TimerQueue::RunDue(Clock::time_point now) {
    while (!queue_.empty() && queue_.top().when <= now) {
        // The action is copied and popped before it runs, because it may call Add, which would
        // invalidate the top reference.
        std::function<void()> action = queue_.top().action;
        queue_.pop();
        action();
    }
}

int TimerQueue::PollTimeout(Clock::time_point now) const {
    if (queue_.empty()) {
        return -1;
    }
    const auto wait = queue_.top().when - now;
    if (wait <= Clock::duration::zero()) {
        return 0;
    }
    // A wait of 1.2 ms becomes 2, so poll never wakes before the action is due.
    const auto rounded_up = std::chrono::ceil<std::chrono::milliseconds>(wait);
    return static_cast<int>(rounded_up.count());
}

bool TimerQueue::PollWait(Clock::time_point now, timespec& wait) const {
    if (queue_.empty()) return false;
    const auto left = std::max(queue_.top().when - now, Clock::duration::zero());
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    wait.tv_sec = static_cast<time_t>(ns / 1000000000);
    wait.tv_nsec = static_cast<long>(ns % 1000000000);
    return true;
}

void TimerQueue::Clear() { queue_ = {}; }

}  // namespace vantrel::emu
