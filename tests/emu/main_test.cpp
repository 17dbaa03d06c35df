// The vantrel-emu executable, run as a user would run it.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "emu/emu_test_support.h"
#include "support/test_support.h"

// environ is passed to posix_spawn so the emulator runs with the test's environment.
extern char** environ;

namespace vantrel::emu {
namespace {

// Built beside the test program.
std::filesystem::path EmulatorPath() {
    // /proc/self/exe resolves to the running test binary, so the emulator is looked up in the same
    // directory.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "vantrel-emu";
}

struct Finished {
    int status = -1;  // exit status, -1 when it did not exit normally
    std::string out;
};

// Starts the emulator with `args`; its standard output goes to `out_fd` when given.
pid_t Spawn(const std::vector<std::string>& args, int out_fd = -1) {
    // The strings in `all` stay alive while argv points into them; arg.data() gives the non-const
    // char* that argv needs.
    std::vector<std::string> all = {EmulatorPath().string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out_fd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, out_fd, STDOUT_FILENO);
    }
    // Standard error goes to /dev/null. Standard output is inherited unless `out_fd` is given.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawn returns an error number instead of setting errno; any failure gives -1.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int WaitExit(pid_t pid) {
    int status = 0;
    // A child ended by a signal gives -1, the same as a failed waitpid, so a test expecting 0
    // still fails.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

Finished RunEmulator(const std::vector<std::string>& args) {
    std::array<int, 2> pipe_fds{};
    // If the pipe cannot be made, the default Finished is returned with status -1 and no output.
    if (pipe(pipe_fds.data()) != 0) {
        return {};
    }
    const pid_t pid = Spawn(args, pipe_fds[1]);
    // The parent closes its write end so that read sees end of file once the child's copy is
    // closed; otherwise the loop would never end.
    close(pipe_fds[1]);
    Finished finished;
    std::array<char, 4096> buffer{};
    ssize_t got;
    // The output is read to end of file before waiting, so a child that fills the pipe cannot
    // block while the parent waits for it.
    while ((got = read(pipe_fds[0], buffer.data(), buffer.size())) > 0) {
        finished.out.append(buffer.data(), static_cast<std::size_t>(got));
    }
    close(pipe_fds[0]);
    // When the spawn failed there is no child to wait for.
    finished.status = pid > 0 ? WaitExit(pid) : -1;
    return finished;
}

class EmulatorProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(EmulatorPath())) << "vantrel-emu is not built beside the tests";
    }
    // Starts `run` in the background and waits for its control socket.
    pid_t StartDevice(std::vector<std::string> extra = {}) {
        // `extra` is taken by value and appended after the folder arguments. The device counts as
        // up once mouse-2.hid exists in the folder, within Eventually's two seconds.
        std::vector<std::string> args = {"run", "--dir", folder.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const pid_t pid = Spawn(args);
        // EXPECT is used instead of ASSERT because this helper returns a value; callers check the
        // pid with ASSERT_GT.
        EXPECT_GT(pid, 0);
        EXPECT_TRUE(test::Eventually([&] { return std::filesystem::exists(folder / "mouse-2.hid"); }));
        return pid;
    }

    vantrel::test::TempDir dir;
    // `dir` is declared first, so it is built before `folder` reads its path.
    std::filesystem::path folder = dir.path() / "emu";
};

TEST_F(EmulatorProgramTest, CtlWithoutADeviceExitsWithOne) {
    // Exit status 1 means no device answered in the folder.
    EXPECT_EQ(RunEmulator({"ctl", "--dir", folder.string(), "state"}).status, 1);
}

TEST_F(EmulatorProgramTest, UsageErrorsExitWithTwo) {
    // These count as usage errors: an unknown ctl word, ctl without --dir, an unknown model, and
    // no arguments at all.
    EXPECT_EQ(RunEmulator({"ctl", "--dir", folder.string(), "wiggle"}).status, 2);
    EXPECT_EQ(RunEmulator({"ctl", "state"}).status, 2);
    EXPECT_EQ(RunEmulator({"run", "--dir", folder.string(), "--model", "7"}).status, 2);
    EXPECT_EQ(RunEmulator({}).status, 2);
}

TEST_F(EmulatorProgramTest, HelpExitsWithZeroAndShowsTheUsage) {
    const Finished help = RunEmulator({"--help"});
    EXPECT_EQ(help.status, 0);
    // The usage text is looked for in standard output, since standard error is thrown away.
    EXPECT_NE(help.out.find("vantrel-emu run --dir DIR"), std::string::npos);
}

TEST_F(EmulatorProgramTest, StatePrintsJsonAndQuitEndsTheDevice) {
    const pid_t pid = StartDevice({"--model", "102"});
    ASSERT_GT(pid, 0);
    const Finished state = RunEmulator({"ctl", "--dir", folder.string(), "state"});
    EXPECT_EQ(state.status, 0);
    EXPECT_TRUE(test::JsonReader(state.out).Valid()) << state.out;
    EXPECT_NE(state.out.find("\"model_id\":\"V5ER\""), std::string::npos) << state.out;
    // A refused control command exits with 1, the same status as a missing device.
    EXPECT_EQ(RunEmulator({"ctl", "--dir", folder.string(), "link", "on"}).status, 1);  // a wired mouse refuses
    EXPECT_EQ(RunEmulator({"ctl", "--dir", folder.string(), "dpi-button"}).status, 0);
    EXPECT_EQ(RunEmulator({"ctl", "--dir", folder.string(), "quit"}).status, 0);
    EXPECT_EQ(WaitExit(pid), 0);
    // After quit, the device has removed every file it made, leaving the folder empty.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(EmulatorProgramTest, SigtermEndsTheDeviceAndRemovesItsFiles) {
    const pid_t pid = StartDevice();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    EXPECT_EQ(WaitExit(pid), 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(EmulatorProgramTest, AnotherNameInTheSameFolderIsNoSuchDevice) {
    const pid_t pid = StartDevice();
    ASSERT_GT(pid, 0);
    EXPECT_EQ(RunEmulator({"ctl", "--dir", folder.string(), "--name", "other", "state"}).status, 1);
    // The device is killed and reaped so no process outlives the test.
    kill(pid, SIGTERM);
    WaitExit(pid);
}

}  // namespace
}  // namespace vantrel::emu
