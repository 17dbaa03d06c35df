/*
 * Checks AcquireDeviceLock, which tries to take a DeviceLock on a file and waits up to a given
 * patience for it. A free lock is taken even with no patience. A lock that another DeviceLock
 * keeps is given up on. One released during the wait is taken. A lock file whose folder is missing
 * fails.
 */
#include <chrono>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "app/device_lock.h"
#include "support/test_support.h"
#include "ui/shell/startup.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;

TEST(AcquireDeviceLock, AFreeLockIsTakenAtOnce) {
    test::TempDir dir;
    DeviceLock lock;
    EXPECT_TRUE(AcquireDeviceLock(lock, dir / "Vantrel-device.lock", 0ms));
    EXPECT_TRUE(lock.Held());
}

TEST(AcquireDeviceLock, ALockThatStaysTakenIsGivenUpOnAfterThePatience) {
    test::TempDir dir;
    DeviceLock command;  // a command of the command-line tool
    ASSERT_TRUE(command.Acquire(dir / "Vantrel-device.lock"));
    DeviceLock window;
    // The command holds the lock for the whole 150 ms, so the call must return false and leave the
    // window without the lock.
    EXPECT_FALSE(AcquireDeviceLock(window, dir / "Vantrel-device.lock", 150ms));
    EXPECT_FALSE(window.Held());
}

TEST(AcquireDeviceLock, ACommandThatFinishesInTimeLeavesTheLockToTheWindow) {
    test::TempDir dir;
    DeviceLock command;
    ASSERT_TRUE(command.Acquire(dir / "Vantrel-device.lock"));
    // Releases the command's lock from another thread after 100 ms, while this thread is already
    // waiting inside AcquireDeviceLock.
    auto finish = std::async(std::launch::async, [&command] {
        std::this_thread::sleep_for(100ms);
        command = DeviceLock();  // the command ends
    });
    DeviceLock window;
    // The 20 s patience only bounds the test; the call should succeed about 100 ms in, once the
    // command lets go.
    EXPECT_TRUE(AcquireDeviceLock(window, dir / "Vantrel-device.lock", 20s));
    // Joins the releasing thread, so the lambda's reference to command cannot outlive the test.
    finish.get();
    EXPECT_TRUE(window.Held());
}

TEST(AcquireDeviceLock, ALockFileThatCannotBeMadeFails) {
    test::TempDir dir;
    DeviceLock lock;
    // The folder "missing" is never made, so the lock file cannot be created.
    EXPECT_FALSE(AcquireDeviceLock(lock, dir / "missing" / "Vantrel-device.lock", 100ms));
}

}  // namespace
}  // namespace vantrel
