/*
 * Runs the built vantrel-emu in the background and the built vantrelctl against it with permission
 * checks on, and checks what the command line reports when the emulated mouse refuses to be
 * opened. Each test first calls Plug, which starts the emulator and waits for its files. It then
 * calls Ctl, which runs one vantrelctl command with its directories inside the test's temp dir.
 * The expected message is looked up in the language data rather than written out, and each test
 * skips when RunProgram reports that file permissions cannot be made to apply.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/language.h"
#include "packaging/child_process.h"
#include "support/test_support.h"

namespace vantrel::test {
namespace {

namespace fs = std::filesystem;

// Id of the permission sentence in the language data; PermissionSentence looks it up by this
// number.
constexpr int kPermissionText = 903;

// Programs come from the build's binary directory, fixed at compile time by VANTREL_BUILD_BIN_DIR,
// so the tests run what was just built.
fs::path BuiltProgram(const std::string& name) { return fs::path(VANTREL_BUILD_BIN_DIR) / name; }

// vantrel-emu as its own process and vantrelctl run against it as an
// ordinary user would be: file permissions apply to it even under root.
class VantrelctlPermission : public ::testing::Test {
protected:
    // Starts the emulator with its device files under dir/emu and its own output under
    // dir/emu-log; deny_open adds --deny-open, which the first three tests use and the last one
    // leaves off.
    void Plug(bool deny_open) {
        std::vector<std::string> args = {"run", "--dir", (dir / "emu").string()};
        if (deny_open) args.push_back("--deny-open");
        fs::create_directories(dir / "emu-log");
        ProcessOptions options;
        options.output_dir = dir / "emu-log";
        mouse = std::make_unique<BackgroundProgram>(BuiltProgram("vantrel-emu"), args, options);
        ASSERT_TRUE(mouse->Started());
        // The facts file of the configuration interface comes last.
        ASSERT_TRUE(WaitUntil([&] { return fs::exists(dir / "emu" / "mouse-2.hid") || !mouse->Running(); }));
        // The wait also ends when the emulator exits, so this check tells an emulator that died
        // from a slow one and prints its error output.
        ASSERT_TRUE(mouse->Running()) << mouse->Errors();
    }

    // args is taken by value so the emulator directory can go in front of the caller's command:
    // {"devices"} becomes {"--emulator", <dir>/emu, "devices"}.
    ProcessResult Ctl(std::vector<std::string> args) {
        args.insert(args.begin(), {"--emulator", (dir / "emu").string()});
        ProcessOptions options;
        options.output_dir = dir.path();
        // Asks RunProgram to make file permissions apply to the child; when it cannot, the
        // result's status is kNoPermissionChecks and the macro below skips the test.
        options.permission_checks = true;
        // The config, data and runtime directories all point inside the test's temp dir, so
        // vantrelctl uses only the test's own directories.
        options.environment = {"XDG_CONFIG_HOME=" + (dir / "config").string(),
                               "XDG_DATA_HOME=" + (dir / "data").string(),
                               "XDG_RUNTIME_DIR=" + dir.path().string(), "VANTREL_EMU_DIR="};
        return RunProgram(BuiltProgram("vantrelctl"), args, options);
    }

    std::string PermissionSentence() const { return Language(SourceDataDir(), 1033).Text(kPermissionText); }

    TempDir dir;
    std::unique_ptr<BackgroundProgram> mouse;
};

// Placed right after Ctl: a run without permission checks ends the test as skipped instead of
// judging output that does not reflect a refused open.
#define SKIP_WITHOUT_PERMISSION_CHECKS(result)                                                   \
    if ((result).status == kNoPermissionChecks)                                                  \
    GTEST_SKIP() << "running as root without CAP_SETPCAP: file permissions cannot be made to apply"

TEST_F(VantrelctlPermission, DevicesNamesTheUdevRuleWhenTheMouseRefusesThisUser) {
    Plug(true);
    const ProcessResult result = Ctl({"devices"});
    SKIP_WITHOUT_PERMISSION_CHECKS(result);
    // Guards the checks below: an empty lookup would let the stderr comparison pass on a bare
    // newline.
    ASSERT_FALSE(PermissionSentence().empty());
    EXPECT_NE(PermissionSentence().find("70-vantrel.rules"), std::string::npos);
    // stderr must hold exactly that one line and nothing else.
    EXPECT_EQ(result.err, PermissionSentence() + "\n") << "stdout: " << result.out;
}

TEST_F(VantrelctlPermission, DevicesAsJsonListsNoMouseAndStillNamesTheFix) {
    Plug(true);
    const ProcessResult result = Ctl({"--json", "devices"});
    SKIP_WITHOUT_PERMISSION_CHECKS(result);
    // The refused mouse is left out of the JSON list while the sentence still goes to stderr, so
    // stdout carries only the JSON.
    EXPECT_EQ(result.out, "{\"devices\":[]}\n");
    EXPECT_EQ(result.err, PermissionSentence() + "\n");
}

TEST_F(VantrelctlPermission, AMouseCommandFailsWithThePermissionSentence) {
    Plug(true);
    const ProcessResult result = Ctl({"read"});
    SKIP_WITHOUT_PERMISSION_CHECKS(result);
    // The command fails with exit status 1, and the sentence is its only error line.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, PermissionSentence() + "\n") << "stdout: " << result.out;
}

TEST_F(VantrelctlPermission, TheSameMouseWithoutDenyOpenIsListed) {
    Plug(false);
    const ProcessResult result = Ctl({"devices"});
    SKIP_WITHOUT_PERMISSION_CHECKS(result);
    EXPECT_EQ(result.status, 0) << result.err;
    // The listed mouse shows as the text 101 followed by a tab, and no permission sentence appears
    // on stderr.
    EXPECT_NE(result.out.find("101\t"), std::string::npos) << result.out << result.err;
    EXPECT_EQ(result.err.find(PermissionSentence()), std::string::npos) << result.err;
}

}  // namespace
}  // namespace vantrel::test
