// The built `vantrel` ended the way a desktop ends it (logout, Ctrl+C, a
// closed terminal) while its worker waits on a mouse that stopped answering.

#include <signal.h>
#include <sys/stat.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <filesystem>

#include <gtest/gtest.h>

#include "emu/emu_server.h"
#include "emu/presets.h"
#include "support/test_support.h"

namespace vantrel {
namespace {

// Generous limits: the program and its first exchange with the emulated mouse get 60 s, and
// kKillTimeoutMs also bounds every wait for the program to end, while kEndLimitMs below is what
// the test actually judges.
constexpr int kStartTimeoutMs = 60000;
constexpr int kKillTimeoutMs = 20000;
// From just before the signal is sent to the program's exit at most 2500 ms may pass, so a worker
// stuck on an unanswered question must not hold up the end.
constexpr qint64 kEndLimitMs = 2500;

// Reads one command's counter out of the emulator's state JSON by plain text search: it finds
// "code": and parses the digits after it with strtol. For the state {"ab":3} and the code "ab" the
// key "ab": is found and 3 comes back; an absent key, or no digits after it, gives 0.
long CommandsSeen(const std::string& state, const char* code) {
    const std::string key = std::string("\"") + code + "\":";
    const std::size_t at = state.find(key);
    return at == std::string::npos ? 0 : std::strtol(state.c_str() + at + key.size(), nullptr, 10);
}

// Parameterised by the signal number to send; each instance gets its own temporary root, emulator
// and child process.
class TerminationTest : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        // Creates the four folders under the temporary root; the runtime one is then limited to
        // its owner, as the XDG base directory rules require of XDG_RUNTIME_DIR.
        for (const char* folder : {"config", "data", "runtime", "tmp"}) std::filesystem::create_directories(root / folder);
        ::chmod((root / "runtime").c_str(), 0700);
        emu::EmuServerOptions options;
        options.dir = root / "emu";
        options.mouse = *emu::ConfigFor(*emu::FindPreset(101), emu::LinkMode::kWired);
        options.pace_ms = 1;
        mouse = std::make_unique<emu::EmuServer>(options);
        // A failed start stops the test here, before anything is launched.
        ASSERT_TRUE(mouse->Start());
    }

    void TearDown() override {
        // Kills a program that a failed assertion left running and waits for it, so no child
        // outlives the test.
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(kKillTimeoutMs);
        }
    }

    void Launch() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The program serves no bus of the user's.
        env.remove("DBUS_SESSION_BUS_ADDRESS");
        // All XDG folders and TMPDIR point into the temporary root, so the program's files land
        // there and not in the user's home.
        env.insert("XDG_CONFIG_HOME", QString::fromStdString((root / "config").string()));
        env.insert("XDG_DATA_HOME", QString::fromStdString((root / "data").string()));
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString((root / "runtime").string()));
        env.insert("TMPDIR", QString::fromStdString((root / "tmp").string()));
        // Offscreen platform with both display variables removed, so the program needs no X or
        // Wayland session.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        // Removed so the only emulator directory the program is handed is the --emulator argument
        // below.
        env.remove("VANTREL_EMU_DIR");
        program.setProcessEnvironment(env);
        program.setProgram(QString::fromStdString((std::filesystem::path(VANTREL_BUILD_BIN_DIR) / "vantrel").string()));
        program.setArguments({"--emulator", QString::fromStdString((root / "emu").string())});
        program.start();
        ASSERT_TRUE(program.waitForStarted(kStartTimeoutMs)) << program.errorString().toStdString();
    }

    // Start-up has read the mouse back once the lighting was asked for.
    bool ReadBack() {
        // Polls the emulator's count for "0x20" until it is above zero, running Qt events
        // meanwhile, for up to 60 s.
        return QTest::qWaitFor([&] { return CommandsSeen(mouse->StateJson(), "0x20") > 0; }, kStartTimeoutMs);
    }

    test::TempDir root;
    std::unique_ptr<emu::EmuServer> mouse;
    QProcess program;
};

TEST_P(TerminationTest, ASignalWhileTheWorkerWaitsOnASilentMouseEndsTheProgramWithZero) {
    Launch();
    ASSERT_TRUE(ReadBack()) << "the window never read the mouse back: "
                            << program.readAllStandardError().toStdString();
    // The mouse stops answering and comes back: the window enumerates and
    // identifies it again, every question waiting in vain.
    ASSERT_TRUE(mouse->SetFault(emu::Fault{emu::FaultKind::kSilent, 0}));
    ASSERT_TRUE(mouse->Unplug());
    ASSERT_TRUE(mouse->Plug());
    // 700 ms lets the program notice the replug and start waiting on its unanswered questions
    // before the signal arrives.
    QTest::qWait(700);

    // Timing starts before the signal, so took covers delivery, shutdown and exit.
    QElapsedTimer timer;
    timer.start();
    // The signal goes straight to the child's pid, as a desktop or terminal would send it.
    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), GetParam()), 0);
    ASSERT_TRUE(program.waitForFinished(kKillTimeoutMs)) << "the program did not end";
    const qint64 took = timer.elapsed();
    // NormalExit with code 0 means the program caught the signal and ended by itself; a process
    // ended by the signal itself is reported by QProcess as CrashExit.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_LT(took, kEndLimitMs) << "ending took " << took << " ms";
}

// One instance per signal; the name generator gives each a readable suffix, any value other than
// SIGTERM or SIGINT becoming "HangUp".
INSTANTIATE_TEST_SUITE_P(Signals, TerminationTest, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM  ? "Term"
                                                : info.param == SIGINT ? "Interrupt"
                                                                       : "HangUp");
                         });

}  // namespace
}  // namespace vantrel
