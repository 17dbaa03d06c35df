/*
 * Tests how the slider positions, the 1–20 speed, double-click milliseconds and libinput's -1..1
 * speed map onto each other. Tests the choice between the Plasma and GNOME backends from
 * XDG_CURRENT_DESKTOP. Tests GnomePointerSettings against the real gsettings, whose keyfile
 * backend writes below a temporary folder. Finally, small shell scripts given as the program path
 * show how arguments are passed, how availability is probed, and how failures, odd answers and
 * programs that hang or close their output early are handled.
 */
#include "app/gnome_pointer_settings.h"
#include "app/pointer_settings.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace vantrel {
namespace {

using test::ReadFileBytes;
using test::ScopedEnv;
using test::TempDir;
using test::WriteFileBytes;

// ---- slider and speed mappings ---------------------------------------------

TEST(PointerMappingTest, DoubleClickSliderRunsFrom900To200MsIn70MsSteps) {
    // Each step takes 70 ms off 900: position p gives 900 - 70 * p, so position 10 gives 200.
    const int expected[] = {900, 830, 760, 690, 620, 550, 480, 410, 340, 270, 200};
    for (int position = 0; position <= 10; ++position) {
        EXPECT_EQ(DoubleClickTimeForSliderPosition(position), expected[position]) << position;
        EXPECT_EQ(SliderPositionForDoubleClickTime(expected[position]), position);
    }
}

TEST(PointerMappingTest, DoubleClickSliderPositionsOutsideTheRangeAreClamped) {
    // Positions are clamped to 0..10 first, so -3 gives 900 and 11 gives 200.
    EXPECT_EQ(DoubleClickTimeForSliderPosition(-3), 900);
    EXPECT_EQ(DoubleClickTimeForSliderPosition(11), 200);
    EXPECT_EQ(SliderPositionForDoubleClickTime(2000), 0);
    EXPECT_EQ(SliderPositionForDoubleClickTime(-50), 10);
    // 560 ms lies between 550 (position 5) and 620 (position 4); it is 10 from 550 and 60 from
    // 620, so the nearest position, 5, wins.
    EXPECT_EQ(SliderPositionForDoubleClickTime(560), 5);
}

// Position p stands for speed p + 1, clamped to 1..20, so 25 gives 20 and -4 gives 1.
TEST(PointerMappingTest, SpeedSliderPositionStandsForTheSpeedAboveIt) {
    EXPECT_EQ(SpeedForSliderPosition(0), 1);
    EXPECT_EQ(SpeedForSliderPosition(9), 10);
    EXPECT_EQ(SpeedForSliderPosition(19), 20);
    EXPECT_EQ(SpeedForSliderPosition(25), 20);
    EXPECT_EQ(SpeedForSliderPosition(-4), 1);
}

TEST(PointerMappingTest, LibinputSpeedIsTheSpeedLessTenOverTen) {
    // Speed s maps to (s - 10) / 10 after clamping s to 1..20, so 0 gives -0.9 (not -1.0) and 99
    // gives 1.0.
    EXPECT_DOUBLE_EQ(LibinputSpeedFor(10), 0.0);
    EXPECT_DOUBLE_EQ(LibinputSpeedFor(1), -0.9);
    EXPECT_DOUBLE_EQ(LibinputSpeedFor(15), 0.5);
    EXPECT_DOUBLE_EQ(LibinputSpeedFor(20), 1.0);
    EXPECT_DOUBLE_EQ(LibinputSpeedFor(0), -0.9);
    EXPECT_DOUBLE_EQ(LibinputSpeedFor(99), 1.0);
}

TEST(PointerMappingTest, LibinputSpeedMapsBackToTheNearestSpeed) {
    for (int speed = 1; speed <= 20; ++speed) {
        EXPECT_EQ(SpeedFromLibinput(LibinputSpeedFor(speed)), speed);
    }
    // Mapping back rounds to the nearest speed: 0.33 gives 0.33 * 10 + 10 = 13.3, so 13.
    // Out-of-range values clamp, so -1.0 gives 1 and 7.0 gives 20.
    EXPECT_EQ(SpeedFromLibinput(-0.90000000000000002), 1);
    EXPECT_EQ(SpeedFromLibinput(-1.0), 1);
    EXPECT_EQ(SpeedFromLibinput(0.33), 13);
    EXPECT_EQ(SpeedFromLibinput(7.0), 20);
}

// ---- which desktop's settings apply ----------------------------------------

TEST(PointerDesktopFor, KdeAnywhereInTheListMeansPlasma) {
    // The list is split on ':' and each entry is compared without regard to case, so "ubuntu:KDE"
    // and "kde" both count.
    EXPECT_EQ(PointerDesktopFor("KDE"), PointerDesktop::kKde);
    EXPECT_EQ(PointerDesktopFor("ubuntu:KDE"), PointerDesktop::kKde);
    EXPECT_EQ(PointerDesktopFor("kde"), PointerDesktop::kKde);
}

TEST(PointerDesktopFor, EveryOtherDesktopKeepsGnomesKeys) {
    EXPECT_EQ(PointerDesktopFor("GNOME"), PointerDesktop::kGnome);
    EXPECT_EQ(PointerDesktopFor("ubuntu:GNOME"), PointerDesktop::kGnome);
    EXPECT_EQ(PointerDesktopFor("XFCE"), PointerDesktop::kGnome);
    // "KDEX" is not the whole entry "KDE", so it does not count.
    EXPECT_EQ(PointerDesktopFor("KDEX:LXQt"), PointerDesktop::kGnome) << "only the whole name KDE counts";
    // An empty or unset desktop list falls to GNOME.
    EXPECT_EQ(PointerDesktopFor(""), PointerDesktop::kGnome);
}

// The chosen backend shows in what it does with wheel lines: GNOME has no
// key for them, Plasma has.
TEST(PointerSettingsChoice, OnPlasmaTheKdeBackendTakesTheValues) {
    TempDir dir;
    const ScopedEnv desktop("XDG_CURRENT_DESKTOP", "KDE");
    const ScopedEnv config("XDG_CONFIG_HOME", (dir / "config").c_str());
    const ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (dir / "no-bus").string()).c_str());
    // Checked after the variables are set; skipped when Plasma's writer is not installed.
    if (std::system("command -v kwriteconfig5 >/dev/null 2>&1") != 0) GTEST_SKIP() << "kwriteconfig5 is not installed";
    PointerSettings settings;
    EXPECT_TRUE(settings.Available()) << "Plasma's tools are here";
    EXPECT_EQ(settings.ApplyWheelLines(5), PointerApply::kApplied);
    // The value written by the chosen backend shows up in kdeglobals below the temporary config
    // folder.
    EXPECT_NE(ReadFileBytes(dir / "config" / "kdeglobals").find("WheelScrollLines=5"), std::string::npos);
}

TEST(PointerSettingsChoice, ElsewhereGnomesKeysAreUsed) {
    const ScopedEnv desktop("XDG_CURRENT_DESKTOP", "GNOME");
    PointerSettings settings;
    // kNotSupported is the GNOME backend's answer for wheel lines, which shows that backend was
    // chosen.
    EXPECT_EQ(settings.ApplyWheelLines(5), PointerApply::kNotSupported);
}

// ---- the real gsettings ----------------------------------------------------

constexpr char kMouseSchema[] = "org.gnome.desktop.peripherals.mouse";

// gsettings with its keyfile backend writing below a temporary folder; the
// home folder points there too, so nothing reaches the user's own settings.
class GsettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(home_);
        std::filesystem::create_directories(config_);
        // Skips when gsettings is missing or cannot list the mouse schema's keys.
        if (std::system("gsettings list-keys org.gnome.desktop.peripherals.mouse >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "gsettings or the GNOME mouse schema is not installed";
        }
    }

    // What an independent gsettings reads back.
    static std::string Get(const std::string& key) {
        // Runs gsettings through the shell with stderr discarded, so a failure leaves the output
        // empty.
        const std::string command =
            std::string("gsettings get ") + kMouseSchema + " " + key + " 2>/dev/null";
        // The pipe is closed by pclose when it goes out of scope; if popen fails, the loop below
        // does not run.
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
        std::string out;
        char buffer[256];
        while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) out += buffer;
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
        // Returns the printed value with trailing line ends removed, such as "0.5" or "'flat'".
        return out;
    }

    // The keyfile backend stores its values in glib-2.0/settings/keyfile below XDG_CONFIG_HOME.
    std::filesystem::path Keyfile() const { return config_ / "glib-2.0" / "settings" / "keyfile"; }

    TempDir dir_;
    std::filesystem::path home_ = dir_ / "home";
    std::filesystem::path config_ = dir_ / "config";
    // Selecting the keyfile backend makes gsettings write that file rather than the user's own
    // settings store.
    ScopedEnv backend_{"GSETTINGS_BACKEND", "keyfile"};
    ScopedEnv config_home_{"XDG_CONFIG_HOME", config_.c_str()};
    ScopedEnv home_env_{"HOME", home_.c_str()};
};

TEST_F(GsettingsTest, IsAvailableWithTheProgramAndTheMouseSchema) {
    GnomePointerSettings settings;
    EXPECT_TRUE(settings.Available());
}

TEST_F(GsettingsTest, SpeedArrivesAsTheGnomeSpeedInTheTemporaryKeyfile) {
    GnomePointerSettings settings;

    ASSERT_EQ(settings.ApplySpeed(15), PointerApply::kApplied);

    // Speed 15 reaches gsettings as (15 - 10) / 10 = 0.5.
    EXPECT_EQ(Get("speed"), "0.5");
    ASSERT_TRUE(std::filesystem::exists(Keyfile()));
    EXPECT_NE(ReadFileBytes(Keyfile()).find("speed=0.5"), std::string::npos);
    // Nothing was created below HOME, which shows that XDG_CONFIG_HOME decided where the file
    // went.
    EXPECT_FALSE(std::filesystem::exists(home_ / ".config"));
}

TEST_F(GsettingsTest, SpeedIsReadBackAndClampedToItsRange) {
    GnomePointerSettings settings;
    int speed = 0;

    ASSERT_EQ(settings.ApplySpeed(1), PointerApply::kApplied);
    // Compared with a tolerance, because the printed form of -0.9 may carry more digits.
    EXPECT_NEAR(std::stod(Get("speed")), -0.9, 1e-9);
    ASSERT_TRUE(settings.ReadSpeed(speed));
    EXPECT_EQ(speed, 1);

    // Speed 40 is clamped to 20, which gives 1.0, and reads back as 20.
    ASSERT_EQ(settings.ApplySpeed(40), PointerApply::kApplied);
    EXPECT_EQ(Get("speed"), "1.0");
    ASSERT_TRUE(settings.ReadSpeed(speed));
    EXPECT_EQ(speed, 20);

    // Speed 0 is clamped to 1 and reads back as 1.
    ASSERT_EQ(settings.ApplySpeed(0), PointerApply::kApplied);
    ASSERT_TRUE(settings.ReadSpeed(speed));
    EXPECT_EQ(speed, 1);
}

TEST_F(GsettingsTest, PrecisionSwitchesBetweenTheDefaultAndTheFlatProfile) {
    GnomePointerSettings settings;
    bool enhanced = true;

    ASSERT_EQ(settings.ApplyPrecision(false), PointerApply::kApplied);
    // gsettings prints enum values in single quotes; precision off is 'flat', and on is 'default'.
    EXPECT_EQ(Get("accel-profile"), "'flat'");
    ASSERT_TRUE(settings.ReadPrecision(enhanced));
    EXPECT_FALSE(enhanced);

    ASSERT_EQ(settings.ApplyPrecision(true), PointerApply::kApplied);
    EXPECT_EQ(Get("accel-profile"), "'default'");
    ASSERT_TRUE(settings.ReadPrecision(enhanced));
    EXPECT_TRUE(enhanced);
}

TEST_F(GsettingsTest, DoubleClickTimeArrivesInMilliseconds) {
    GnomePointerSettings settings;
    int milliseconds = 0;

    // Slider position 9 gives 900 - 70 * 9 = 270 ms.
    ASSERT_EQ(settings.ApplyDoubleClickTime(DoubleClickTimeForSliderPosition(9)),
              PointerApply::kApplied);

    EXPECT_EQ(Get("double-click"), "270");
    ASSERT_TRUE(settings.ReadDoubleClickTime(milliseconds));
    EXPECT_EQ(milliseconds, 270);
}

TEST_F(GsettingsTest, ANonPositiveDoubleClickTimeIsRefusedAndNothingChanges) {
    GnomePointerSettings settings;
    ASSERT_EQ(settings.ApplyDoubleClickTime(340), PointerApply::kApplied);

    // Both values are refused before gsettings runs, so the earlier 340 stays.
    EXPECT_EQ(settings.ApplyDoubleClickTime(0), PointerApply::kFailed);
    EXPECT_EQ(settings.ApplyDoubleClickTime(-5), PointerApply::kFailed);

    EXPECT_EQ(Get("double-click"), "340");
}

TEST_F(GsettingsTest, WheelLinesAreNotADesktopSettingAndWriteNothing) {
    GnomePointerSettings settings;
    EXPECT_EQ(settings.ApplyWheelLines(5), PointerApply::kNotSupported);
    // Because nothing was written, the keyfile was never created.
    EXPECT_FALSE(std::filesystem::exists(Keyfile()));
}

TEST_F(GsettingsTest, ValuesNotYetSetReadAsTheSchemaDefaults) {
    GnomePointerSettings settings;
    int speed = 0;
    bool enhanced = false;
    int milliseconds = 0;
    ASSERT_TRUE(settings.ReadSpeed(speed));
    ASSERT_TRUE(settings.ReadPrecision(enhanced));
    ASSERT_TRUE(settings.ReadDoubleClickTime(milliseconds));
    // Compared with what gsettings itself reports for the unset keys, not with fixed numbers.
    EXPECT_EQ(speed, SpeedFromLibinput(std::stod(Get("speed"))));
    EXPECT_EQ(enhanced, Get("accel-profile") != "'flat'");
    EXPECT_EQ(milliseconds, std::stoi(Get("double-click")));
}

TEST_F(GsettingsTest, WithoutTheMouseSchemaEverySettingIsSkipped) {
    // XDG_DATA_DIRS points at a missing folder, so no schemas are found and the probe fails.
    const ScopedEnv no_schemas("XDG_DATA_DIRS", (dir_ / "no-schemas").c_str());
    GnomePointerSettings settings;
    int speed = 0;

    EXPECT_FALSE(settings.Available());
    EXPECT_EQ(settings.ApplySpeed(12), PointerApply::kUnavailable);
    EXPECT_EQ(settings.ApplyPrecision(true), PointerApply::kUnavailable);
    EXPECT_EQ(settings.ApplyDoubleClickTime(400), PointerApply::kUnavailable);
    EXPECT_FALSE(settings.ReadSpeed(speed));
    EXPECT_FALSE(std::filesystem::exists(Keyfile()));
}

// ---- without gsettings, and with stand-ins for it --------------------------

class StandInTest : public ::testing::Test {
protected:
    // An executable shell script in the test's folder.
    std::filesystem::path Script(const std::string& name, const std::string& body) {
        // Writes the body under a /bin/sh line and makes the file readable, writable and
        // executable by its owner only.
        const std::filesystem::path path = dir_ / name;
        WriteFileBytes(path, "#!/bin/sh\n" + body);
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    }

    TempDir dir_;
};

TEST_F(StandInTest, WithoutTheProgramEverySettingIsSkipped) {
    // PATH holds only the empty temporary folder, so gsettings cannot be found.
    const ScopedEnv empty_path("PATH", dir_.path().c_str());
    GnomePointerSettings settings;
    bool enhanced = false;

    EXPECT_FALSE(settings.Available());
    EXPECT_EQ(settings.ApplySpeed(3), PointerApply::kUnavailable);
    EXPECT_EQ(settings.ApplyPrecision(false), PointerApply::kUnavailable);
    EXPECT_EQ(settings.ApplyDoubleClickTime(500), PointerApply::kUnavailable);
    EXPECT_FALSE(settings.ReadPrecision(enhanced));
}

TEST_F(StandInTest, AProgramPathThatDoesNotExistIsUnavailable) {
    // A program path that does not exist counts as unavailable, not as failed.
    GnomePointerSettings settings(dir_ / "no-such-program");
    EXPECT_FALSE(settings.Available());
    EXPECT_EQ(settings.ApplySpeed(3), PointerApply::kUnavailable);
}

TEST_F(StandInTest, ArgumentsReachTheProgramOneByOneWithoutAShell) {
    // The script appends each argument in brackets to "<its own path>.log", one line per run, so
    // the log shows exactly how the arguments were split.
    const std::filesystem::path program =
        Script("fake-gsettings", "printf '[%s]' \"$@\" >> \"$0.log\"\nprintf '\\n' >> \"$0.log\"\n");
    GnomePointerSettings settings(program);

    ASSERT_TRUE(settings.Available());
    EXPECT_EQ(settings.ApplySpeed(5), PointerApply::kApplied);
    EXPECT_EQ(settings.ApplyPrecision(false), PointerApply::kApplied);
    EXPECT_EQ(settings.ApplyDoubleClickTime(620), PointerApply::kApplied);

    // The first run is the list-keys probe. Speed 5 becomes (5 - 10) / 10 = -0.5, and flat is
    // passed bare, without shell quotes.
    EXPECT_EQ(ReadFileBytes(dir_ / "fake-gsettings.log"),
              "[list-keys][org.gnome.desktop.peripherals.mouse]\n"
              "[set][org.gnome.desktop.peripherals.mouse][speed][-0.5]\n"
              "[set][org.gnome.desktop.peripherals.mouse][accel-profile][flat]\n"
              "[set][org.gnome.desktop.peripherals.mouse][double-click][620]\n");
}

// The script logs only its first argument: one list-keys over two Available calls and the Apply
// shows that the probe result is kept.
TEST_F(StandInTest, AvailabilityIsProbedOnceAndAFoundProgramStaysInUse) {
    const std::filesystem::path program =
        Script("fake-gsettings", "echo \"$1\" >> \"$0.log\"\n");
    GnomePointerSettings settings(program);
    ASSERT_TRUE(settings.Available());
    ASSERT_TRUE(settings.Available());
    EXPECT_EQ(settings.ApplySpeed(10), PointerApply::kApplied);
    EXPECT_EQ(ReadFileBytes(dir_ / "fake-gsettings.log"), "list-keys\nset\n");
}

TEST_F(StandInTest, ARefusedValueReportsFailure) {
    const std::filesystem::path program =
        Script("fake-gsettings", "[ \"$1\" = list-keys ] && exit 0\necho refused >&2\nexit 1\n");
    GnomePointerSettings settings(program);
    int speed = 0;

    EXPECT_EQ(settings.ApplySpeed(12), PointerApply::kFailed);
    // A failing read returns false rather than a default.
    EXPECT_FALSE(settings.ReadSpeed(speed));
}

TEST_F(StandInTest, AnswersWithATypeAnnotationOrJunkAreHandled) {
    const std::filesystem::path program = Script(
        "fake-gsettings",
        "[ \"$1\" = list-keys ] && exit 0\n"
        "case \"$3\" in double-click) echo 'int32 480';; speed) echo 'fast';; *) echo \"'adaptive'\";; esac\n");
    GnomePointerSettings settings(program);
    int milliseconds = 0;
    int speed = 7;
    bool enhanced = false;

    ASSERT_TRUE(settings.ReadDoubleClickTime(milliseconds));
    EXPECT_EQ(milliseconds, 480);
    EXPECT_FALSE(settings.ReadSpeed(speed));
    EXPECT_EQ(speed, 7);
    ASSERT_TRUE(settings.ReadPrecision(enhanced));
    EXPECT_TRUE(enhanced);
}

TEST_F(StandInTest, AProgramThatHangsIsStoppedAtTheTimeOut) {
    const std::filesystem::path program = Script("slow-gsettings", "exec sleep 30\n");
    // The second argument is the time limit. exec makes sleep the child process itself, and the
    // test expects Available to return long before the script's own 30 s.
    GnomePointerSettings settings(program, std::chrono::milliseconds(200));

    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(settings.Available());
    // Far below the program's own 30 s: it was not waited for.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST_F(StandInTest, AProgramThatEndsAfterClosingItsOutputIsStillWaitedFor) {
    // The script closes its output at once and exits with status 3 after 0.2 s, so the end of its
    // output comes before its exit; false means the exit status was still waited for and read.
    const std::filesystem::path program =
        Script("late-gsettings", "exec >&-\nsleep 0.2\nexit 3\n");
    GnomePointerSettings settings(program);
    EXPECT_FALSE(settings.Available());
}

}  // namespace
}  // namespace vantrel
