/*
 * Checks PollThread, which runs a handler on a thread of its own whenever a descriptor has input.
 * The tests hand it the read end of a non-blocking pipe and write to or close the write end. They
 * check delivery, that destroying the thread stops further calls, that a hang-up does not call the
 * handler repeatedly, and that -1 is refused.
 */
#include "devices/poll_thread.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace vantrel {
namespace {

struct Pipe {
    UniqueFd read_end;
    UniqueFd write_end;
};

Pipe MakePipe() {
    int fds[2] = {-1, -1};
    // O_NONBLOCK keeps a read in the handler from blocking the poll thread when nothing is left to
    // read.
    EXPECT_EQ(::pipe2(fds, O_CLOEXEC | O_NONBLOCK), 0);
    return {UniqueFd(fds[0]), UniqueFd(fds[1])};
}

TEST(PollThread, CallsTheHandlerWhenTheDescriptorHasInput) {
    Pipe pipe = MakePipe();
    std::mutex mutex;
    std::condition_variable changed;
    std::string received;
    auto thread = PollThread::Start(pipe.read_end.Get(), [&] {
        char buffer[16];
        const ssize_t count = ::read(pipe.read_end.Get(), buffer, sizeof buffer);
        std::lock_guard lock(mutex);
        if (count > 0) received.append(buffer, static_cast<std::size_t>(count));
        changed.notify_all();
    });
    ASSERT_NE(thread, nullptr);
    ASSERT_EQ(::write(pipe.write_end.Get(), "ab", 2), 2);
    std::unique_lock lock(mutex);
    // The two bytes may arrive over one read or several, so the wait checks the collected text
    // rather than a call count. The mutex guards received against the poll thread.
    EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return received == "ab"; }));
}

TEST(PollThread, DestroyingAnIdleThreadReturnsAndNoHandlerRunsAfterwards) {
    Pipe pipe = MakePipe();
    std::atomic<int> calls = 0;
    auto thread = PollThread::Start(pipe.read_end.Get(), [&] { ++calls; });
    ASSERT_NE(thread, nullptr);
    thread.reset();
    ASSERT_EQ(::write(pipe.write_end.Get(), "x", 1), 1);
    EXPECT_EQ(calls, 0);
}

TEST(PollThread, AHangUpEndsTheThreadWithoutSpinning) {
    Pipe pipe = MakePipe();
    std::atomic<int> calls = 0;
    auto thread = PollThread::Start(pipe.read_end.Get(), [&] { ++calls; });
    ASSERT_NE(thread, nullptr);
    pipe.write_end.Reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_LE(calls, 1) << "the handler was called again and again for a closed pipe";
    thread.reset();
}

TEST(PollThread, AnInvalidDescriptorIsRefused) {
    EXPECT_EQ(PollThread::Start(-1, [] {}), nullptr);
}

}  // namespace
}  // namespace vantrel
