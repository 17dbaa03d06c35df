// Plasma's pointer options through the real kwriteconfig5 and kreadconfig5,
// below a temporary XDG_CONFIG_HOME. The session bus named here has no
// daemon behind it, so KWin is not there, as on an X11 session.

#include "app/kde_pointer_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace vantrel {
namespace {

using test::ReadFileBytes;
using test::ScopedEnv;
using test::TempDir;
using test::WriteFileBytes;

// Each test gets a fresh temporary folder; XDG_CONFIG_HOME and HOME point into it, so
// kwriteconfig5 and kreadconfig5 touch only files there. Members initialize in declaration order,
// so dir_ must stay above config_, and config_ must stay above the ScopedEnv members built from
// it.
class KdePointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(config_);
        // The folder is created before the tool check, so it exists even when the test is skipped.
        // Both tools are needed, because every Read goes through kreadconfig5.
        if (std::system("command -v kwriteconfig5 >/dev/null && command -v kreadconfig5 >/dev/null") != 0) {
            GTEST_SKIP() << "kwriteconfig5 and kreadconfig5 (package libkf5config-bin) are not installed";
        }
    }

    // Returns the raw bytes of a file below the temporary config folder, for substring checks.
    std::string File(const std::string& name) const { return ReadFileBytes(config_ / name); }

    TempDir dir_;
    std::filesystem::path config_ = dir_ / "config";
    ScopedEnv config_home_{"XDG_CONFIG_HOME", config_.c_str()};
    ScopedEnv home_{"HOME", dir_.path().c_str()};
    // A unix socket path that is never created, so any D-Bus call fails at once and the settings
    // are only written to the files.
    ScopedEnv bus_{"DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (dir_ / "no-bus").string()).c_str()};
};

TEST_F(KdePointerTest, IsAvailableWithKwriteconfig) {
    KdePointerSettings settings;
    EXPECT_TRUE(settings.Available());
}

TEST_F(KdePointerTest, SpeedGoesToTheMouseGroupOfKcminputrcAsLibinputsSpeed) {
    KdePointerSettings settings;
    // Speed 15 becomes (15 - 10) / 10 = 0.5. The key must follow the "[Mouse]" header directly,
    // because the file did not exist before this write.
    ASSERT_EQ(settings.ApplySpeed(15), PointerApply::kApplied);
    EXPECT_NE(File("kcminputrc").find("[Mouse]\nXLbInptPointerAcceleration=0.5\n"), std::string::npos)
        << File("kcminputrc");
    int speed = 0;
    ASSERT_TRUE(settings.ReadSpeed(speed));
    EXPECT_EQ(speed, 15);

    // Speed 1 gives (1 - 10) / 10 = -0.9, and reading it back gives 1 again.
    ASSERT_EQ(settings.ApplySpeed(1), PointerApply::kApplied);
    ASSERT_TRUE(settings.ReadSpeed(speed));
    EXPECT_EQ(speed, 1);
    EXPECT_NE(File("kcminputrc").find("XLbInptPointerAcceleration=-0.9\n"), std::string::npos);
}

TEST_F(KdePointerTest, PrecisionOffIsTheFlatProfileAndOnTheAdaptiveOne) {
    KdePointerSettings settings;
    bool enhanced = true;
    // Turning precision off writes XLbInptAccelProfileFlat=true; turning it on writes false, so
    // the key is the inverse of the flag.
    ASSERT_EQ(settings.ApplyPrecision(false), PointerApply::kApplied);
    EXPECT_NE(File("kcminputrc").find("XLbInptAccelProfileFlat=true\n"), std::string::npos) << File("kcminputrc");
    ASSERT_TRUE(settings.ReadPrecision(enhanced));
    EXPECT_FALSE(enhanced);

    ASSERT_EQ(settings.ApplyPrecision(true), PointerApply::kApplied);
    EXPECT_NE(File("kcminputrc").find("XLbInptAccelProfileFlat=false\n"), std::string::npos);
    ASSERT_TRUE(settings.ReadPrecision(enhanced));
    EXPECT_TRUE(enhanced);
}

TEST_F(KdePointerTest, DoubleClickTimeAndWheelLinesGoToTheGlobalsOfKdeglobals) {
    KdePointerSettings settings;
    // Both values are plain integers in the [KDE] group of kdeglobals, not in kcminputrc.
    ASSERT_EQ(settings.ApplyDoubleClickTime(340), PointerApply::kApplied);
    ASSERT_EQ(settings.ApplyWheelLines(7), PointerApply::kApplied);
    const std::string globals = File("kdeglobals");
    EXPECT_NE(globals.find("[KDE]\n"), std::string::npos) << globals;
    EXPECT_NE(globals.find("DoubleClickInterval=340\n"), std::string::npos) << globals;
    EXPECT_NE(globals.find("WheelScrollLines=7\n"), std::string::npos) << globals;
    int milliseconds = 0;
    ASSERT_TRUE(settings.ReadDoubleClickTime(milliseconds));
    EXPECT_EQ(milliseconds, 340);
}

// With no files yet, each Read still succeeds and returns speed 10 (libinput 0), the adaptive
// profile and 400 ms.
TEST_F(KdePointerTest, ValuesNotWrittenYetReadAsPlasmasDefaults) {
    KdePointerSettings settings;
    int speed = 0, milliseconds = 0;
    bool enhanced = false;
    ASSERT_TRUE(settings.ReadSpeed(speed));
    ASSERT_TRUE(settings.ReadPrecision(enhanced));
    ASSERT_TRUE(settings.ReadDoubleClickTime(milliseconds));
    EXPECT_EQ(speed, 10);
    EXPECT_TRUE(enhanced);
    EXPECT_EQ(milliseconds, 400);
}

// An existing file with another group and a foreign key in [Mouse] is written to in place; speed
// 12 adds (12 - 10) / 10 = 0.2 next to the keys that were there.
TEST_F(KdePointerTest, TheOtherKeysOfTheFilesStay) {
    WriteFileBytes(config_ / "kcminputrc", "[Keyboard]\nNumLock=0\n\n[Mouse]\ncursorTheme=breeze_cursors\n");
    KdePointerSettings settings;
    ASSERT_EQ(settings.ApplySpeed(12), PointerApply::kApplied);
    const std::string input = File("kcminputrc");
    EXPECT_NE(input.find("NumLock=0"), std::string::npos) << input;
    EXPECT_NE(input.find("cursorTheme=breeze_cursors"), std::string::npos) << input;
    EXPECT_NE(input.find("XLbInptPointerAcceleration=0.2"), std::string::npos) << input;
}

// A double-click time of 0 and a wheel count of -2 are rejected before any tool runs, so
// kdeglobals is never created.
TEST_F(KdePointerTest, AnUnusableDoubleClickTimeOrWheelCountIsRefusedUnwritten) {
    KdePointerSettings settings;
    EXPECT_EQ(settings.ApplyDoubleClickTime(0), PointerApply::kFailed);
    EXPECT_EQ(settings.ApplyWheelLines(-2), PointerApply::kFailed);
    EXPECT_FALSE(std::filesystem::exists(config_ / "kdeglobals"));
}

TEST_F(KdePointerTest, WithoutKwriteconfigEverySettingIsSkipped) {
    // PATH holds only the empty temporary folder, so neither tool can be found.
    const ScopedEnv empty_path("PATH", dir_.path().c_str());
    KdePointerSettings settings;
    int speed = 0;
    // Not finding the tool makes every Apply report kUnavailable rather than kFailed, and makes
    // every Read return false; no file is created.
    EXPECT_FALSE(settings.Available());
    EXPECT_EQ(settings.ApplySpeed(3), PointerApply::kUnavailable);
    EXPECT_EQ(settings.ApplyPrecision(false), PointerApply::kUnavailable);
    EXPECT_EQ(settings.ApplyDoubleClickTime(500), PointerApply::kUnavailable);
    EXPECT_EQ(settings.ApplyWheelLines(3), PointerApply::kUnavailable);
    EXPECT_FALSE(settings.ReadSpeed(speed));
    EXPECT_FALSE(std::filesystem::exists(config_ / "kcminputrc"));
}

TEST_F(KdePointerTest, AWriterThatFailsReportsFailure) {
    const std::filesystem::path script = dir_ / "kwriteconfig5";
    // A script named kwriteconfig5 that always exits with status 1.
    WriteFileBytes(script, "#!/bin/sh\nexit 1\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // Only the writer path is given; the two other paths are empty.
    KdePointerSettings settings({script, {}, {}});
    // A writer path alone is enough to count as available, so the failures below come from the
    // script's exit status.
    ASSERT_TRUE(settings.Available());
    EXPECT_EQ(settings.ApplySpeed(12), PointerApply::kFailed);
    EXPECT_EQ(settings.ApplyDoubleClickTime(400), PointerApply::kFailed);
}

}  // namespace
}  // namespace vantrel
