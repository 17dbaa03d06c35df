// Per-application profiles in the running window: a private X server with
// openbox, an emulated mouse, and rules in the model's store. The mouse
// must end up with the rule's profile (its DPI stages show which one).

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "appprofiles/private_desktop.h"
#include "mainwindow/main_window_fixture.h"
#include "rules/app_rule_edit.h"
#include "ui/dialogs/profile_dlg.h"

// Passed to posix_spawn so the spawned program inherits the test's environment.
extern char** environ;

namespace vantrel {
namespace {

using namespace std::chrono_literals;
using test::MainWindowFixture;
using test::WaitUntil;

constexpr int kBase = 1;
constexpr int kGameProfile = 2;
constexpr int kOtherProfile = 3;
// The rule's profile has three DPI stages, every other one six: the
// emulated mouse's stage count tells which profile it was last written.
constexpr char kGameStages[] = "\"dpi\":{\"count\":3,";
// Profiles other than the game one keep six stages, so this string also marks kOtherProfile on the
// mouse.
constexpr char kBaseStages[] = "\"dpi\":{\"count\":6,";

// A program of the test's own name that runs until it is ended: a copy of
// sleep, as a game is a program of its own name.
class NamedProgram {
public:
    // Copies sleep into the folder under the given name so a process of that name exists. A failed
    // spawn leaves pid_ at -1, and Running then reports false.
    NamedProgram(const std::filesystem::path& folder, const std::string& name) {
        const std::filesystem::path program = folder / name;
        std::filesystem::copy_file("/bin/sleep", program);
        std::string path = program.string();
        std::string seconds = "60";
        // argv[0] is the copy's path. The 60-second sleep ends the process even if End is never
        // called.
        char* argv[] = {path.data(), seconds.data(), nullptr};
        if (posix_spawn(&pid_, path.c_str(), nullptr, nullptr, argv, environ) != 0) pid_ = -1;
    }
    ~NamedProgram() { End(); }
    NamedProgram(const NamedProgram&) = delete;
    NamedProgram& operator=(const NamedProgram&) = delete;

    bool Running() const { return pid_ > 0; }
    // Waits for the process after SIGTERM so it is gone before the test looks for the base
    // profile. Setting pid_ to -1 makes the destructor's later End do nothing.
    void End() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

class AppProfilesWindow : public ::testing::Test {
protected:
    // These steps go in order: the emulated mouse must be up and the window settled with its
    // device pages before the store is edited. Setting dpi_count to 3 gives the game profile its
    // own stage count.
    void SetUp() override {
        ASSERT_TRUE(f.mouse_started);
        ASSERT_TRUE(f.OpenAndSettle());
        ASSERT_TRUE(f.WaitForDevicePages());
        ASSERT_EQ(f.window->CurrentProfile(), kBase);
        ASSERT_TRUE(f.store.SetSetting(kGameProfile, "dpi_count", "3"));
    }

    // Puts the rule in the store, then tells the window to reload its rules so the new rule takes
    // part.
    void AddRule(const std::string& application, AppTrigger trigger, int profile) {
        ASSERT_EQ(PutAppRule(f.store, application, trigger, profile), AppRuleEdit::kAdded);
        f.window->AppRules().ReloadRules();
    }

    // The store has the profile in force and the mouse has been written it.
    bool MouseHas(int profile, const char* stages) {
        // All four must hold: the store and the window agree on the profile, the session is idle,
        // and the mouse's state shows that profile's stage count.
        return f.store.GetActiveProfile() == profile && f.window->CurrentProfile() == profile &&
               f.window->Session().Idle() && f.State().find(stages) != std::string::npos;
    }

    // How long the mouse took to get there, in milliseconds; -1 when it did not.
    long long MillisecondsUntilMouseHas(int profile, const char* stages) {
        const auto start = std::chrono::steady_clock::now();
        if (!WaitUntil([&] { return MouseHas(profile, stages); })) return -1;
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    }

    static void Report(const char* what, long long milliseconds) {
        std::printf("[ measured ] %s: %lld ms\n", what, milliseconds);
    }

    // What the mouse has received so far, command by command.
    std::string CommandCounts() {
        // Everything from the "commands" field on, or the whole state when that field is absent.
        // Comparing two snapshots shows whether anything was sent.
        const std::string state = f.State();
        const auto at = state.find("\"commands\":");
        return at == std::string::npos ? state : state.substr(at);
    }

    MainWindowFixture f;
};

TEST_F(AppProfilesWindow, FocusingAWindowOfTheRulesClassSwitchesTheMouseAndAnotherSwitchesBack) {
    test::PrivateDesktop desktop;
    ASSERT_TRUE(desktop.Ready()) << "Xvfb and openbox should have started on \"" << desktop.DisplayName() << "\"";
    AddRule("VantrelGame", AppTrigger::kFocused, kGameProfile);
    // Focus watching starts only after the rule is in place, so the first focus change is judged
    // against it.
    ASSERT_TRUE(f.window->AppRules().WatchX11Focus(desktop.DisplayName()));

    test::ClassedWindow game(desktop.DisplayName(), "vantrelgame", "VantrelGame");
    game.Activate();
    const long long to_game = MillisecondsUntilMouseHas(kGameProfile, kGameStages);
    EXPECT_GE(to_game, 0) << "the rule's profile should reach the mouse; state " << f.State();
    EXPECT_TRUE(game.Active());
    // This note appears only while a rule's profile is in force, as the later checks show.
    EXPECT_EQ(f.window->Panel().RuleNote(), QStringLiteral("Chosen for VantrelGame"));
    Report("focus change to the rule's profile on the mouse", to_game);
    // With VANTREL_GRAB_DIR set, the window with the rule in force is saved there.
    if (const char* folder = std::getenv("VANTREL_GRAB_DIR")) {
        f.window->grab().save(QString::fromUtf8(folder) + QStringLiteral("/window-app-rule-1033.png"));
    }

    test::ClassedWindow editor(desktop.DisplayName(), "editor", "Editor");
    editor.Activate();
    const long long to_base = MillisecondsUntilMouseHas(kBase, kBaseStages);
    EXPECT_GE(to_base, 0) << "focusing another program should bring the base profile back; state " << f.State();
    EXPECT_TRUE(f.window->Panel().RuleNote().isEmpty());
    Report("focus change back to the base profile on the mouse", to_base);
}

// The editor is focused before watching starts, so its focus is not a change. The game then holds
// focus only briefly. The test expects no command at all, so a switch must wait longer than such a
// focus lasts.
TEST_F(AppProfilesWindow, AFocusFlickerWritesNothing) {
    test::PrivateDesktop desktop;
    ASSERT_TRUE(desktop.Ready());
    AddRule("VantrelGame", AppTrigger::kFocused, kGameProfile);
    test::ClassedWindow editor(desktop.DisplayName(), "editor", "Editor");
    test::ClassedWindow game(desktop.DisplayName(), "vantrelgame", "VantrelGame");
    editor.Activate();
    ASSERT_TRUE(WaitUntil([&] { return editor.Active(); }));
    ASSERT_TRUE(f.window->AppRules().WatchX11Focus(desktop.DisplayName()));
    ASSERT_TRUE(f.Settle());
    const std::string before = CommandCounts();

    game.Activate();
    ASSERT_TRUE(WaitUntil([&] { return game.Active(); }, 250ms)) << "openbox should focus at once";
    editor.Activate();
    ASSERT_TRUE(WaitUntil([&] { return editor.Active(); }, 250ms));
    // Gives any delayed switch time to happen before the checks.
    QTest::qWait(1000);

    EXPECT_EQ(f.store.GetActiveProfile(), kBase);
    EXPECT_EQ(CommandCounts(), before) << "nothing should have been written to the mouse";
}

TEST_F(AppProfilesWindow, AProfileChosenByHandBecomesTheBaseRulesReturnTo) {
    AddRule("VantrelGame", AppTrigger::kFocused, kGameProfile);
    // Focus is reported directly here, with no X desktop. The names "vantrelgame", "VantrelGame"
    // and, in the restart test, "VANTRELGAME" all match the rule, so matching ignores case.
    f.window->AppRules().ApplicationFocused("vantrelgame");
    ASSERT_GE(MillisecondsUntilMouseHas(kGameProfile, kGameStages), 0);

    // Sends the same message the profile dialog sends. The hand-picked profile becomes the
    // engine's base.
    f.window->PostWindowMessage(ProfileDlg::kProfileChosenMessage, ProfileDlg::kSwitch, kOtherProfile);
    ASSERT_TRUE(WaitUntil([&] { return MouseHas(kOtherProfile, kBaseStages); }));
    EXPECT_EQ(f.window->AppRules().Engine().BaseProfile(), kOtherProfile);
    EXPECT_TRUE(f.window->Panel().RuleNote().isEmpty()) << "the user's choice is in force, not the rule's";

    f.window->AppRules().ApplicationFocused("org.example.Editor");
    // An empty deadline means no focus change is still waiting to take effect.
    ASSERT_TRUE(WaitUntil([&] { return !f.window->AppRules().Engine().Deadline(); })) << "the focus settles";
    EXPECT_EQ(f.store.GetActiveProfile(), kOtherProfile) << "the base was in force already";
    f.window->AppRules().ApplicationFocused("VantrelGame");
    ASSERT_GE(MillisecondsUntilMouseHas(kGameProfile, kGameStages), 0);
    f.window->AppRules().ApplicationFocused("org.example.Editor");
    EXPECT_GE(MillisecondsUntilMouseHas(kOtherProfile, kBaseStages), 0)
        << "leaving the game should return to the profile chosen by hand";
}

// Scanning runs only while at least one running-trigger rule exists: off at first, on after the
// rule is added, off again after it is removed and reloaded.
TEST_F(AppProfilesWindow, ARunningRuleSwitchesWhileItsProgramRunsAndBackAfterItEnds) {
    EXPECT_FALSE(f.window->AppRules().Scanning()) << "no running rule, no scan";
    AddRule("vantrelrun", AppTrigger::kRunning, kGameProfile);
    EXPECT_TRUE(f.window->AppRules().Scanning());

    // The copy is made in the fixture's temporary folder, so it goes away with that folder.
    NamedProgram program(f.dir.path(), "vantrelrun");
    ASSERT_TRUE(program.Running());
    const long long started = MillisecondsUntilMouseHas(kGameProfile, kGameStages);
    EXPECT_GE(started, 0) << "the program's start should switch the mouse; state " << f.State();
    Report("program start to the rule's profile on the mouse", started);

    program.End();
    const long long ended = MillisecondsUntilMouseHas(kBase, kBaseStages);
    EXPECT_GE(ended, 0) << "the program's end should bring the base back";
    Report("program end to the base profile on the mouse", ended);

    ASSERT_EQ(RemoveAppRule(f.store, "vantrelrun"), AppRuleEdit::kRemoved);
    f.window->AppRules().ReloadRules();
    EXPECT_FALSE(f.window->AppRules().Scanning()) << "the scan should stop with the last running rule";
}

// After the restart the rule is read back from the store, and the engine holds exactly that one
// rule.
TEST_F(AppProfilesWindow, RulesSurviveARestartOfTheWindow) {
    AddRule("VantrelGame", AppTrigger::kFocused, kGameProfile);
    ASSERT_TRUE(f.Restart());
    ASSERT_TRUE(f.WaitForDevicePages());
    ASSERT_EQ(f.window->AppRules().Engine().Rules().size(), 1u);
    f.window->AppRules().ApplicationFocused("VANTRELGAME");
    EXPECT_GE(MillisecondsUntilMouseHas(kGameProfile, kGameStages), 0);
}

}  // namespace
}  // namespace vantrel
