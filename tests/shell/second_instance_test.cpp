// The single-instance rule end to end: the built `vantrel` executable started
// as a first and as a second instance, each in a private set of XDG folders.

#include <sys/stat.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <filesystem>

#include <gtest/gtest.h>

#include "shell/local_client.h"
#include "support/test_support.h"
#include "ui/main/instance_server.h"
#include "ui/shell/instance_lock.h"

namespace vantrel {
namespace {

using test::TempDir;

// Generous bounds for the built program to start and to end.
constexpr int kStartTimeoutMs = 60000;
constexpr int kEndTimeoutMs = 20000;

bool IsSocket(const std::filesystem::path& path) {
    std::error_code error;
    // The error_code overload returns false instead of throwing when the path does not exist.
    return std::filesystem::is_socket(path, error);
}

class SecondInstanceTest : public testing::Test {
protected:
    void SetUp() override {
        // Each test gets its own config, data, runtime and tmp folders under root.
        for (const char* folder : {"config", "data", "runtime", "tmp"}) std::filesystem::create_directories(root / folder);
        ::chmod((root / "runtime").c_str(), 0700);
    }

    void TearDown() override {
        // Kills any instance a test left running, so it cannot outlive the test or keep holding
        // the lock.
        for (QProcess* process : {&first, &second}) {
            if (process->state() == QProcess::NotRunning) continue;
            process->kill();
            process->waitForFinished(kEndTimeoutMs);
        }
    }

    // The program's environment: nothing of this user's session leaks in.
    QProcessEnvironment Environment() const {
        // Starts from the test's own environment and overrides the parts that would point at the
        // user's session.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The program serves no bus of the user's.
        env.remove("DBUS_SESSION_BUS_ADDRESS");
        env.insert("XDG_CONFIG_HOME", QString::fromStdString((root / "config").string()));
        env.insert("XDG_DATA_HOME", QString::fromStdString((root / "data").string()));
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString((root / "runtime").string()));
        env.insert("TMPDIR", QString::fromStdString((root / "tmp").string()));
        // The offscreen platform lets the program run with DISPLAY and WAYLAND_DISPLAY removed
        // below.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("LANGUAGE", "en_US");
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        // Cleared so that a value set where the tests run cannot reach the program.
        env.remove("VANTREL_EMU_DIR");
        return env;
    }

    void Launch(QProcess& process, const QStringList& arguments) {
        process.setProcessEnvironment(Environment());
        // VANTREL_BUILD_BIN_DIR is supplied at build time and names the folder that holds the
        // built executable.
        process.setProgram(QString::fromStdString((std::filesystem::path(VANTREL_BUILD_BIN_DIR) / "vantrel").string()));
        process.setArguments(arguments);
        process.start();
        // An ASSERT inside a helper only returns from the helper; the calling test goes on.
        ASSERT_TRUE(process.waitForStarted(kStartTimeoutMs)) << process.errorString().toStdString();
    }

    // Waits with the event loop running (the test's own server may need it).
    static bool Ends(QProcess& process, int timeout_ms = kEndTimeoutMs) {
        // qWaitFor processes events while it polls, so a server run by the test itself can answer
        // the process it waits for.
        return QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, timeout_ms);
    }

    std::filesystem::path Runtime(const std::string& name) const { return root / "runtime" / name; }

    // kHeld means a holder other than the probe has the lock; when the lock is free, the probe
    // takes it and gives it back as it goes out of scope.
    bool LockHeldElsewhere() const {
        InstanceLock probe;
        return probe.Acquire(Runtime("Vantrel.lock")) == InstanceLock::Result::kHeld;
    }

    // The first instance is up once it holds the lock and serves its socket.
    bool FirstIsUp() {
        return QTest::qWaitFor(
            [&] {
                // All three must hold at once, so a program that has taken the lock but does not
                // serve its socket yet is not taken as up.
                return first.state() == QProcess::Running && IsSocket(Runtime("Vantrel.socket")) && LockHeldElsewhere();
            },
            kStartTimeoutMs);
    }

    static std::string Output(QProcess& process) {
        // Reading drains QProcess's buffers, so a later call returns only output that arrived
        // since.
        return (process.readAllStandardOutput() + process.readAllStandardError()).toStdString();
    }

    TempDir root;
    QProcess first;
    QProcess second;
};

TEST_F(SecondInstanceTest, ASecondStartExitsWithZeroAndTheFirstKeepsRunning) {
    Launch(first, {"--demo", "-hide"});
    ASSERT_TRUE(FirstIsUp()) << "the first instance never took its lock and socket: " << Output(first);

    // Started with no options, it must find the first instance and end with code 0 without output.
    Launch(second, {});
    ASSERT_TRUE(Ends(second)) << "the second start should end by itself";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running) << "the first instance must not be disturbed: " << Output(first);
    EXPECT_EQ(Output(second), "") << "a second start says nothing";

    // The first instance still answers the next start.
    const test::Exchange exchange = test::SendAndCollect(Runtime("Vantrel.socket"), "show\n");
    // The first instance still answers a show request after the second start.
    EXPECT_EQ(exchange.answer, "shown\n");
}

TEST_F(SecondInstanceTest, ASecondStartAsksTheRunningInstanceToShowItself) {
    // Points this process at the runtime folder the program uses, so SocketPath here names the
    // socket the second start connects to.
    test::ScopedEnv runtime("XDG_RUNTIME_DIR", (root / "runtime").c_str());
    // The test plays the first instance itself with a lock and an InstanceServer, so it can count
    // show requests.
    InstanceLock lock;
    ASSERT_EQ(lock.Acquire(Runtime("Vantrel.lock")), InstanceLock::Result::kAcquired);
    InstanceServer server;
    int shows = 0;
    ASSERT_TRUE(server.Start("Vantrel", [&shows] { ++shows; }));

    Launch(second, {"-autorun"});
    // Ends runs the event loop, and that lets this process's server answer the second start.
    ASSERT_TRUE(Ends(second));
    EXPECT_EQ(second.exitCode(), 0) << Output(second);
    EXPECT_EQ(shows, 1) << "the running instance should have been asked to show its window once";
}

TEST_F(SecondInstanceTest, AStartWhileTheFirstIsStillStartingExitsSilently) {
    // The lock is taken but no server listens yet.
    InstanceLock lock;
    // The lock is taken but no server listens yet, so the second start cannot reach an instance.
    ASSERT_EQ(lock.Acquire(Runtime("Vantrel.lock")), InstanceLock::Result::kAcquired);

    Launch(second, {"--demo"});
    ASSERT_TRUE(Ends(second));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(Output(second), "") << "a second start says nothing";
    EXPECT_FALSE(std::filesystem::exists(root / "data" / "Vantrel Files"))
        << "a second start must not go on to make the data folder";
    // The demo puts files under TMPDIR, so an empty tmp folder means no demo was started.
    EXPECT_TRUE(std::filesystem::is_empty(root / "tmp")) << "a second start must not start a demo mouse";
}

TEST_F(SecondInstanceTest, TheFirstInstanceEndsCleanlyWhenTheSessionEnds) {
    Launch(first, {"--demo", "-hide"});
    ASSERT_TRUE(FirstIsUp()) << Output(first);
    EXPECT_FALSE(std::filesystem::is_empty(root / "tmp")) << "the demo mouse lives in a private folder";

    // terminate sends SIGTERM, as the end of a session does.
    first.terminate();
    ASSERT_TRUE(Ends(first));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    // After a clean exit, the demo's temporary folder, the socket and the lock are all gone.
    EXPECT_TRUE(std::filesystem::is_empty(root / "tmp")) << "the demo mouse's folder should be gone";
    EXPECT_FALSE(IsSocket(Runtime("Vantrel.socket")));
    EXPECT_FALSE(LockHeldElsewhere());
}

TEST_F(SecondInstanceTest, HelpPrintsTheOptionsAndNeedsNoInstance) {
    InstanceLock lock;
    // With the lock held here, the test shows that --help answers without reaching the
    // single-instance check.
    ASSERT_EQ(lock.Acquire(Runtime("Vantrel.lock")), InstanceLock::Result::kAcquired);
    Launch(second, {"--help"});
    ASSERT_TRUE(Ends(second));
    EXPECT_EQ(second.exitCode(), 0);
    const std::string out = second.readAllStandardOutput().toStdString();
    EXPECT_NE(out.find("  --demo "), std::string::npos) << out;
    EXPECT_NE(out.find("  -hide "), std::string::npos) << out;
}

TEST_F(SecondInstanceTest, AnUnknownOptionPrintsTheUsageAndExitsWithTwo) {
    Launch(second, {"--frobnicate"});
    ASSERT_TRUE(Ends(second));
    // Code 2, output only on standard error and no lock file together show that the options are
    // checked before the lock is taken.
    EXPECT_EQ(second.exitCode(), 2);
    EXPECT_EQ(second.readAllStandardOutput().toStdString(), "");
    const std::string err = second.readAllStandardError().toStdString();
    EXPECT_NE(err.find("--frobnicate"), std::string::npos) << err;
    EXPECT_NE(err.find("  --emulator DIR"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(Runtime("Vantrel.lock"))) << "a usage error must stop before the lock";
}

// An earlier version's autostart entry keeps working: the first start moves
// it to the application id, which the settings page and the desktop see.
TEST_F(SecondInstanceTest, AStartMovesAnOldAutostartEntryToTheApplicationId) {
    const std::filesystem::path autostart = root / "config" / "autostart";
    std::filesystem::create_directories(autostart);
    // Writes an autostart entry under the old file name.
    test::WriteFileBytes(autostart / "vantrel.desktop",
                         "[Desktop Entry]\nType=Application\nName=Vantrel\nExec=/usr/bin/vantrel -autorun\n");
    // Not the demo: it keeps its configuration in a private folder.
    std::filesystem::create_directories(root / "no-mice");
    Launch(first, {"--emulator", QString::fromStdString((root / "no-mice").string()), "-hide"});
    ASSERT_TRUE(FirstIsUp()) << Output(first);
    // Once the first instance is up, the entry must exist only under the application id.
    EXPECT_TRUE(std::filesystem::exists(autostart / "io.vantrel.Vantrel.desktop"));
    EXPECT_FALSE(std::filesystem::exists(autostart / "vantrel.desktop")) << "the program would start twice";
}

}  // namespace
}  // namespace vantrel
