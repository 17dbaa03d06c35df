/*
 * Tests TimerQueue, which holds actions keyed by a TimerQueue::Clock time point. RunDue runs every
 * action due at or before the given time: earliest first, ties in insertion order, including
 * actions added while it runs. PollTimeout and PollWait turn the next due time into a wait for a
 * poll loop, in whole milliseconds or as an exact timespec.
 */
#include "emu/timer_queue.h"

#include <string>

#include <gtest/gtest.h>

namespace vantrel::emu {
namespace {

using namespace std::chrono_literals;
using Clock = TimerQueue::Clock;

TEST(TimerQueueTest, ActionsRunByTimeThenByInsertion) {
    TimerQueue queue;
    std::string order;
    // A default time point is used as a fixed base, so no real clock is read.
    const Clock::time_point t0{};
    queue.Add(t0 + 2ms, [&] { order += 'c'; });
    queue.Add(t0 + 1ms, [&] { order += 'a'; });
    queue.Add(t0 + 1ms, [&] { order += 'b'; });
    queue.RunDue(t0 + 5ms);
    EXPECT_EQ(order, "abc");
    EXPECT_TRUE(queue.Empty());
}

TEST(TimerQueueTest, ActionsNotDueWait) {
    TimerQueue queue;
    int runs = 0;
    const Clock::time_point t0{};
    queue.Add(t0 + 10ms, [&] { ++runs; });
    queue.RunDue(t0 + 9ms);
    EXPECT_EQ(runs, 0);
    // An action whose time equals the given time counts as due.
    queue.RunDue(t0 + 10ms);
    EXPECT_EQ(runs, 1);
}

TEST(TimerQueueTest, AnActionMayAddAnotherThatIsDueToo) {
    TimerQueue queue;
    std::string order;
    const Clock::time_point t0{};
    queue.Add(t0, [&] {
        order += 'a';
        // This action is added during RunDue with a time already due, so it runs in the same call.
        queue.Add(t0, [&] { order += 'b'; });
    });
    queue.RunDue(t0);
    EXPECT_EQ(order, "ab");
}

TEST(TimerQueueTest, PollTimeoutRoundsUpAndIsMinusOneWhenIdle) {
    TimerQueue queue;
    const Clock::time_point t0{};
    EXPECT_EQ(queue.PollTimeout(t0), -1);
    queue.Add(t0 + 1500us, [] {});
    // 1.5 ms rounds up to 2, so a poll does not wake before the action is due. An overdue action
    // gives 0, and an empty queue gives -1.
    EXPECT_EQ(queue.PollTimeout(t0), 2);
    EXPECT_EQ(queue.PollTimeout(t0 + 3ms), 0);
    queue.Clear();
    EXPECT_EQ(queue.PollTimeout(t0), -1);
}

TEST(TimerQueueTest, PollWaitGivesTheExactWaitAndNothingWhenIdle) {
    TimerQueue queue;
    const Clock::time_point t0{};
    timespec wait{};
    // With nothing queued it returns false, and no wait is given.
    EXPECT_FALSE(queue.PollWait(t0, wait));
    queue.Add(t0 + 2500us, [] {});
    ASSERT_TRUE(queue.PollWait(t0, wait));
    EXPECT_EQ(wait.tv_sec, 0);
    EXPECT_EQ(wait.tv_nsec, 2500000);
    // Once the action is overdue, the wait is clamped to zero rather than going negative.
    ASSERT_TRUE(queue.PollWait(t0 + 1s, wait));
    EXPECT_EQ(wait.tv_sec, 0);
    EXPECT_EQ(wait.tv_nsec, 0);
}

}  // namespace
}  // namespace vantrel::emu
