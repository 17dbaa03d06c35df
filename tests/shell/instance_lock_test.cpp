/*
 * Tests the per-user instance lock: where InstanceLockFile puts the lock file, how Acquire reports
 * kAcquired, kHeld or kUnavailable, and when the lock becomes free again. A forked LockingChild
 * holds the lock from another process, and pipes order its steps against the parent's. The last
 * tests try AskRunningInstanceToShow against a live InstanceServer, against no socket, against a
 * stale socket and against a socket nobody answers on. The fixture points XDG_RUNTIME_DIR at a
 * temporary folder, so the lock files land there.
 */
#include "ui/shell/instance_lock.h"

#include <sys/wait.h>
#include <unistd.h>

#include <QTest>
#include <future>

#include <gtest/gtest.h>

#include "shell/local_client.h"
#include "support/test_support.h"
#include "ui/main/instance_server.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;
using test::ScopedEnv;
using test::TempDir;

// A child process that holds the lock on `file` until Release.
class LockingChild {
public:
    // Two pipes order the processes: the child reports on ready whether it got the lock, then
    // blocks on done until the parent closes its write end. If a pipe cannot be made, pid_ stays
    // -1 and Held() is false.
    explicit LockingChild(const std::filesystem::path& file) {
        int ready[2];
        int done[2];
        if (::pipe(ready) != 0 || ::pipe(done) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(done[1]);
            // The child takes the lock in its own process, so the parent's Acquire in the tests
            // meets a lock held elsewhere.
            InstanceLock lock;
            const char held = lock.Acquire(file) == InstanceLock::Result::kAcquired ? 'y' : 'n';
            (void)!::write(ready[1], &held, 1);
            // Once the parent closes done, the read returns 0 and the child ends with _exit, which
            // skips the atexit handlers and static destructors it shares with the forked test
            // runner. Ending the process is what lets the lock go.
            char ignored;
            (void)!::read(done[0], &ignored, 1);  // returns when the parent closes its end
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(done[0]);
        // Keeps the write end of done; closing it in Release is what tells the child to end.
        done_ = done[1];
        char held = 'n';
        // Blocks until the child has tried the lock, so the constructor returns only once the
        // lock's state is settled. A read that gets no byte, for example when the child died
        // first, counts as not held.
        held_ = ::read(ready[0], &held, 1) == 1 && held == 'y';
        ::close(ready[0]);
    }
    ~LockingChild() { Release(); }

    bool Held() const { return held_; }
    // Closes done so the child's read returns, then reaps the child; after waitpid the child's
    // lock is gone. Setting pid_ to -1 makes a second call, such as the destructor's, do nothing.
    void Release() {
        if (pid_ <= 0) return;
        ::close(done_);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int done_ = -1;
    bool held_ = false;
};

class InstanceLockTest : public testing::Test {
protected:
    TempDir runtime;
    // Declared after runtime, so the variable is set once the folder exists and is restored before
    // the folder is removed.
    ScopedEnv runtime_env{"XDG_RUNTIME_DIR", runtime.path().c_str()};
};

TEST_F(InstanceLockTest, TheLockFileIsNamedAfterTheInstanceInTheRuntimeFolder) {
    EXPECT_EQ(InstanceLockFile("Vantrel"), runtime / "Vantrel.lock");
}

TEST(InstanceLockFile, WithoutARuntimeFolderItCarriesTheUser) {
    ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
    // With no XDG_RUNTIME_DIR, the file goes into /tmp with the user id in its name, so two users'
    // instances do not share a lock.
    EXPECT_EQ(InstanceLockFile("Vantrel"), std::filesystem::path("/tmp/Vantrel-" + std::to_string(::getuid()) + ".lock"));
}

TEST_F(InstanceLockTest, TheFirstProcessGetsTheLock) {
    InstanceLock lock;
    EXPECT_EQ(lock.Acquire(InstanceLockFile("Vantrel")), InstanceLock::Result::kAcquired);
    EXPECT_TRUE(lock.Held());
}

TEST_F(InstanceLockTest, ALockHeldByAnotherProcessIsReportedAsHeld) {
    LockingChild child(InstanceLockFile("Vantrel"));
    ASSERT_TRUE(child.Held());
    InstanceLock lock;
    EXPECT_EQ(lock.Acquire(InstanceLockFile("Vantrel")), InstanceLock::Result::kHeld);
    EXPECT_FALSE(lock.Held());
}

TEST_F(InstanceLockTest, TheLockIsFreeOnceTheHolderEnds) {
    LockingChild child(InstanceLockFile("Vantrel"));
    ASSERT_TRUE(child.Held());
    // Release waits for the child to exit, so the lock is free before the next Acquire.
    child.Release();
    InstanceLock lock;
    EXPECT_EQ(lock.Acquire(InstanceLockFile("Vantrel")), InstanceLock::Result::kAcquired);
}

TEST_F(InstanceLockTest, ASecondLockOnTheSameFileFails) {
    InstanceLock first;
    ASSERT_EQ(first.Acquire(InstanceLockFile("Vantrel")), InstanceLock::Result::kAcquired);
    InstanceLock second;
    // A second InstanceLock in the same process is refused too, not only one in another process.
    EXPECT_EQ(second.Acquire(InstanceLockFile("Vantrel")), InstanceLock::Result::kHeld);
}

TEST_F(InstanceLockTest, ClosingTheLockReleasesIt) {
    {
        InstanceLock first;
        ASSERT_EQ(first.Acquire(InstanceLockFile("Vantrel")), InstanceLock::Result::kAcquired);
    }
    // The first lock was destroyed at the end of its block, and that released it.
    InstanceLock second;
    EXPECT_EQ(second.Acquire(InstanceLockFile("Vantrel")), InstanceLock::Result::kAcquired);
}

TEST_F(InstanceLockTest, OtherInstancesHaveTheirOwnLock) {
    InstanceLock first;
    ASSERT_EQ(first.Acquire(InstanceLockFile("Vantrel")), InstanceLock::Result::kAcquired);
    InstanceLock other;
    // Each instance name gets its own file, so holding one does not block another.
    EXPECT_EQ(other.Acquire(InstanceLockFile("Other")), InstanceLock::Result::kAcquired);
}

TEST_F(InstanceLockTest, AFileThatCannotBeMadeIsUnavailable) {
    InstanceLock lock;
    // The folder "missing" does not exist, so the file cannot be made; that is reported as
    // kUnavailable, distinct from kHeld.
    EXPECT_EQ(lock.Acquire(runtime / "missing" / "Vantrel.lock"), InstanceLock::Result::kUnavailable);
    EXPECT_FALSE(lock.Held());
}

TEST_F(InstanceLockTest, TheRunningInstanceIsAskedToShowItself) {
    InstanceServer server;
    int shows = 0;
    ASSERT_TRUE(server.Start("Vantrel", [&shows] { ++shows; }));
    // The request runs on another thread because the server answers on this thread. qWaitFor keeps
    // Qt's event loop running for up to 15000 ms while it waits.
    auto asked = std::async(std::launch::async, [] { return AskRunningInstanceToShow("Vantrel", 10s); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked.wait_for(0s) == std::future_status::ready; }, 15000));
    EXPECT_TRUE(asked.get()) << "the server should have confirmed the request";
    EXPECT_EQ(shows, 1);
}

TEST_F(InstanceLockTest, WithoutAServerTheRequestFailsAtOnce) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(AskRunningInstanceToShow("Vantrel", 10s));
    // With no socket at all, the call must fail at once rather than use up its 10 s timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << "no server must not mean waiting";
}

TEST_F(InstanceLockTest, ASocketLeftByADeadInstanceIsNoServer) {
    // Binds the socket file without listening, as a dead instance leaves it, so a connect to it is
    // refused. The descriptor stays open for the rest of the test.
    const UniqueFd stale = test::BindOnly(InstanceServer::SocketPath("Vantrel"), false);
    ASSERT_TRUE(stale.Valid());
    EXPECT_FALSE(AskRunningInstanceToShow("Vantrel", 10s));
}

TEST_F(InstanceLockTest, AServerThatNeverAnswersIsGivenUpOnAfterTheTimeOut) {
    // This socket listens, so connecting succeeds, but nothing ever accepts or answers; the call
    // must give up after 200 ms.
    const UniqueFd silent = test::BindOnly(InstanceServer::SocketPath("Vantrel"), true);
    ASSERT_TRUE(silent.Valid());
    EXPECT_FALSE(AskRunningInstanceToShow("Vantrel", 200ms));
}

}  // namespace
}  // namespace vantrel
