/*
 * Checks the start, stop and join rules of CThreadBasic through a subclass whose Run counts its
 * calls and sleeps for a settable time. Start's third argument picks looping (1) or a single run
 * (0), and its first is what Value later returns, with 0 replaced by a nonzero start time. Start
 * and Stop return 1 when they change the state and 0 when the thread is already in that state.
 * Stop waits at most its time-out yet still returns 1, after which Join, or a later Start, waits
 * for the old thread to end.
 */
#include "ui/session/thread_basic.h"

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using namespace std::chrono_literals;

class CountingThread : public CThreadBasic {
public:
    // Stopping in the destructor ends Run before runs and work, which it reads, are destroyed.
    ~CountingThread() override { Stop(1000); }
    // Atomic because Run increments it on the thread while the test reads it.
    std::atomic<int> runs{0};
    // Set before Start; Run sleeps this long on each call, which is how the tests make a Stop time
    // out.
    std::chrono::milliseconds work{0};

protected:
    void Run() override {
        ++runs;
        std::this_thread::sleep_for(work);
    }
};

template <typename Predicate>
bool Eventually(Predicate predicate) {
    // Polls up to 400 times 5 ms apart, about 2 s, then checks once more.
    for (int i = 0; i < 400; ++i) {
        if (predicate()) return true;
        std::this_thread::sleep_for(5ms);
    }
    return predicate();
}

TEST(CThreadBasic, ALoopingThreadRunsAgainAndAgainUntilStopped) {
    CountingThread thread;
    EXPECT_EQ(thread.Start(7, 1, 1), 1);
    EXPECT_TRUE(Eventually([&] { return thread.runs >= 3; }));
    EXPECT_EQ(thread.Stop(1000), 1);
    // runs is sampled after Stop returned; unchanged 20 ms later shows no Run call came after.
    const int after_stop = thread.runs;
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(thread.runs, after_stop) << "Run must not be called after Stop returned";
    // Value still returns the 7 given to Start after the thread stopped.
    EXPECT_EQ(thread.Value(), 7u);
}

TEST(CThreadBasic, AOneShotThreadRunsOnce) {
    CountingThread thread;
    ASSERT_EQ(thread.Start(1, 1, 0), 1);
    EXPECT_TRUE(Eventually([&] { return thread.runs == 1; }));
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(thread.runs, 1);
}

TEST(CThreadBasic, StartOnARunningThreadAndStopOnAStoppedOneReturnZero) {
    CountingThread thread;
    // A thread never started has nothing to stop, hence 0.
    EXPECT_EQ(thread.Stop(10), 0);
    ASSERT_EQ(thread.Start(1, 2, 1), 1);
    EXPECT_EQ(thread.Start(1, 2, 1), 0);
    EXPECT_EQ(thread.Stop(1000), 1);
    EXPECT_EQ(thread.Stop(1000), 0);
    EXPECT_EQ(thread.Start(1, 2, 1), 1) << "a stopped thread can be started again";
}

TEST(CThreadBasic, AValueOfZeroStandsForTheStartTime) {
    CountingThread thread;
    // Given 0, Start stores a start time instead, so Value is nonzero.
    ASSERT_EQ(thread.Start(0, 1, 0), 1);
    EXPECT_NE(thread.Value(), 0u);
}

TEST(CThreadBasic, AStopThatTimesOutStillReportsOneAndTheThreadFinishesOnItsOwn) {
    CountingThread thread;
    thread.work = 200ms;
    ASSERT_EQ(thread.Start(1, 1, 1), 1);
    ASSERT_TRUE(Eventually([&] { return thread.runs >= 1; }));
    const auto before = std::chrono::steady_clock::now();
    // 10 ms is far below the 200 ms Run sleeps, so Stop times out; it must still return 1, and
    // IsRunning turns false while Run is still sleeping.
    EXPECT_EQ(thread.Stop(10), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - before, 150ms) << "Stop must give up after its time-out";
    EXPECT_FALSE(thread.IsRunning());
}

TEST(CThreadBasic, StartAfterATimedOutStopWaitsForTheOldThreadInsteadOfDeadlocking) {
    auto thread = std::make_unique<CountingThread>();
    thread->work = 300ms;
    ASSERT_EQ(thread->Start(1, 1, 1), 1);
    ASSERT_TRUE(Eventually([&] { return thread->runs >= 1; }));
    ASSERT_EQ(thread->Stop(10), 1);  // times out inside the 300 ms of work

    std::promise<int> started;
    std::future<int> result = started.get_future();
    // Start runs on a detached thread so a deadlock cannot hang the test; the promise carries its
    // result back.
    std::thread([raw = thread.get(), &started] { started.set_value(raw->Start(2, 1, 1)); }).detach();
    if (result.wait_for(5s) != std::future_status::ready) {
        // Left behind on purpose: the deadlocked threads still use it.
        (void)thread.release();
        FAIL() << "Start deadlocked on the thread that was ending";
    }
    EXPECT_EQ(result.get(), 1);
    // runs reaching 2 shows the new thread's Run was called.
    EXPECT_TRUE(Eventually([&] { return thread->runs >= 2; })) << "the new thread runs";
    EXPECT_EQ(thread->Stop(2000), 1);
}

TEST(CThreadBasic, JoinWaitsForAThreadThatOutlivedItsStop) {
    CountingThread thread;
    thread.work = 200ms;
    ASSERT_EQ(thread.Start(1, 1, 1), 1);
    ASSERT_TRUE(Eventually([&] { return thread.runs >= 1; }));
    ASSERT_EQ(thread.Stop(10), 1);
    // Join must return only after the old thread's Run finishes, so runs stays constant afterward.
    thread.Join();
    const int after_join = thread.runs;
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(thread.runs, after_join) << "Run was called after Join returned";
}

}  // namespace
}  // namespace vantrel
