/*
 * Tests autostart desktop entries: the entry path built from a config folder and an entry id, the
 * entry text and its Exec quoting, writing, checking and removing entries, and moving entries of
 * earlier names to the application-id entry. Most tests pass a temporary config folder directly.
 * The ones using the shorter overloads point XDG_CONFIG_HOME at that folder with ScopedEnv and
 * compare against RunningExecutable. ExecLine pulls out one line so quoting can be checked apart
 * from the rest of the text.
 */
#include "app/autorun_entry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/test_support.h"

namespace vantrel {
namespace {

using test::ReadFileBytes;
using test::ScopedEnv;
using test::TempDir;

// The Exec line of an entry text.
std::string ExecLine(const std::string& text) {
    // Searching with the newline means Exec must start a line and cannot be the very first line of
    // the text.
    const std::size_t at = text.find("\nExec=");
    if (at == std::string::npos) return "";
    const std::size_t start = at + 1;
    // Without a closing newline find gives npos, and substr then takes the rest of the text.
    return text.substr(start, text.find('\n', start) - start);
}

TEST(AutorunEntryPath, IsTheEntryIdsDesktopFileInTheAutostartFolder) {
    EXPECT_EQ(AutorunEntryPath("/home/u/.config", "io.vantrel.Vantrel"),
              std::filesystem::path("/home/u/.config/autostart/io.vantrel.Vantrel.desktop"));
}

// An empty id, one with a folder separator, or ".." each give an empty path, so nothing outside
// the autostart folder is named.
TEST(AutorunEntryPath, AnEntryIdThatIsNoFileNameNamesNoEntry) {
    EXPECT_TRUE(AutorunEntryPath("/c", "").empty());
    EXPECT_TRUE(AutorunEntryPath("/c", "a/b").empty());
    EXPECT_TRUE(AutorunEntryPath("/c", "..").empty());
}

// The full text is compared, so key order, the -autorun argument and the final newline are all
// fixed.
TEST(AutorunEntryText, HoldsTheStartCommandAndTheSessionKeys) {
    const std::string text = AutorunEntryText("/usr/bin/vantrel", "Vantrel");
    EXPECT_EQ(text,
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Vantrel\n"
              "Exec=/usr/bin/vantrel -autorun\n"
              "X-GNOME-Autostart-enabled=true\n");
}

// Quotes appear only when needed; a path without blanks, as in later tests, is written bare.
TEST(AutorunEntryText, APathWithBlanksIsQuoted) {
    EXPECT_EQ(ExecLine(AutorunEntryText("/opt/My Programs/vantrel", "Vantrel")),
              "Exec=\"/opt/My Programs/vantrel\" -autorun");
}

TEST(AutorunEntryText, QuotedPathsEscapeWhatTheQuotesWouldTakeAsSpecial) {
    // A quote, a dollar and a backtick get one backslash from the quoting; a
    // backslash gets one from the quoting and both are doubled again by the
    // string escapes of the file, four in all.
    EXPECT_EQ(ExecLine(AutorunEntryText("/opt/a \"b\"/vantrel", "V")), "Exec=\"/opt/a \\\\\"b\\\\\"/vantrel\" -autorun");
    EXPECT_EQ(ExecLine(AutorunEntryText("/opt/$x/vantrel", "V")), "Exec=\"/opt/\\\\$x/vantrel\" -autorun");
    EXPECT_EQ(ExecLine(AutorunEntryText("/opt/a\\b/vantrel", "V")), "Exec=\"/opt/a\\\\\\\\b/vantrel\" -autorun");
}

// The percent sign is doubled even though the path needs no quotes.
TEST(AutorunEntryText, APercentSignIsNotTakenForAFieldCode) {
    EXPECT_EQ(ExecLine(AutorunEntryText("/opt/100%/vantrel", "V")), "Exec=/opt/100%%/vantrel -autorun");
}

TEST(AutorunEntry, WriteExistsRemoveWithAPathHoldingABlank) {
    TempDir config;
    const std::filesystem::path exe = "/opt/Vantrel Suite/bin/vantrel";
    EXPECT_FALSE(AutorunEntryExists(config.path(), "Vantrel"));

    ASSERT_TRUE(WriteAutorunEntry(config.path(), "Vantrel", exe, "Vantrel"));
    EXPECT_TRUE(AutorunEntryExists(config.path(), "Vantrel"));
    const std::string text = ReadFileBytes(config / "autostart/Vantrel.desktop");
    EXPECT_EQ(ExecLine(text), "Exec=\"/opt/Vantrel Suite/bin/vantrel\" -autorun");
    EXPECT_NE(text.find("\nName=Vantrel\n"), std::string::npos);

    EXPECT_TRUE(RemoveAutorunEntry(config.path(), "Vantrel"));
    EXPECT_FALSE(AutorunEntryExists(config.path(), "Vantrel"));
    EXPECT_FALSE(std::filesystem::exists(config / "autostart/Vantrel.desktop"));
}

// The loop counts every entry in the folder, so a temporary file left from the second write would
// make the count exceed 1 and fail the name check.
TEST(AutorunEntry, WriteReplacesAnOldEntryAndLeavesNoTemporaryFile) {
    TempDir config;
    ASSERT_TRUE(WriteAutorunEntry(config.path(), "Vantrel", "/old/vantrel", "Vantrel"));
    ASSERT_TRUE(WriteAutorunEntry(config.path(), "Vantrel", "/new/vantrel", "Vantrel"));
    EXPECT_EQ(ExecLine(ReadFileBytes(config / "autostart/Vantrel.desktop")), "Exec=/new/vantrel -autorun");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(config / "autostart")) {
        ++files;
        EXPECT_EQ(entry.path().filename(), "Vantrel.desktop");
    }
    EXPECT_EQ(files, 1);
}

// The path holds a blank and a dollar, so the validator sees both quoting and escaping; the shell
// command wraps the file path in single quotes, which holds while the temporary path has none.
TEST(AutorunEntry, TheWrittenEntryPassesTheDesktopEntryValidator) {
    if (std::system("command -v desktop-file-validate >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "desktop-file-validate (desktop-file-utils) is not installed";
    }
    TempDir config;
    ASSERT_TRUE(WriteAutorunEntry(config.path(), "Vantrel", "/opt/My $Programs/vantrel", "Vantrel"));
    const std::string command =
        "desktop-file-validate '" + (config / "autostart/Vantrel.desktop").string() + "' >/dev/null 2>&1";
    // On failure the entry text is printed to show what the validator rejected.
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadFileBytes(config / "autostart/Vantrel.desktop");
}

TEST(AutorunEntry, EntriesOfOtherInstancesAreLeftAlone) {
    TempDir config;
    ASSERT_TRUE(WriteAutorunEntry(config.path(), "Other", "/usr/bin/other", "Vantrel"));
    ASSERT_TRUE(WriteAutorunEntry(config.path(), "Vantrel", "/usr/bin/vantrel", "Vantrel"));
    EXPECT_TRUE(RemoveAutorunEntry(config.path(), "Vantrel"));
    EXPECT_TRUE(AutorunEntryExists(config.path(), "Other"));
}

// Removing an entry that is not there still reports success.
TEST(AutorunEntry, RemovingAMissingEntryIsFine) {
    TempDir config;
    EXPECT_TRUE(RemoveAutorunEntry(config.path(), "Vantrel"));
    EXPECT_FALSE(AutorunEntryExists(config.path(), "Vantrel"));
}

// A folder at the entry's path is neither taken for an entry nor replaced by a write.
TEST(AutorunEntry, AFolderInTheEntrysPlaceIsNoEntry) {
    TempDir config;
    std::filesystem::create_directories(config / "autostart/Vantrel.desktop");
    EXPECT_FALSE(AutorunEntryExists(config.path(), "Vantrel"));
    EXPECT_FALSE(WriteAutorunEntry(config.path(), "Vantrel", "/usr/bin/vantrel", "Vantrel"));
}

// A rejected id must not even create the autostart folder.
TEST(AutorunEntry, AnUnusableEntryIdWritesNothing) {
    TempDir config;
    EXPECT_FALSE(WriteAutorunEntry(config.path(), "", "/usr/bin/vantrel", "Vantrel"));
    EXPECT_FALSE(WriteAutorunEntry(config.path(), "../escape", "/usr/bin/vantrel", "Vantrel"));
    EXPECT_FALSE(std::filesystem::exists(config / "autostart"));
    EXPECT_FALSE(AutorunEntryExists(config.path(), ""));
}

// A regular file named autostart blocks the folder, so the write fails and nothing counts as
// present.
TEST(AutorunEntry, AnUnwritableAutostartFolderFailsQuietly) {
    TempDir config;
    test::WriteFileBytes(config / "autostart", "not a folder");
    EXPECT_FALSE(WriteAutorunEntry(config.path(), "Vantrel", "/usr/bin/vantrel", "Vantrel"));
    EXPECT_FALSE(AutorunEntryExists(config.path(), "Vantrel"));
}

TEST(AutorunEntry, TheUsersEntryIsNamedAfterTheApplicationIdAndStartsTheRunningExecutable) {
    TempDir config;
    ScopedEnv home("XDG_CONFIG_HOME", config.path().c_str());
    // The one-argument forms use the entry id io.vantrel.Vantrel and the running executable, with
    // "Vantrel" as the shown name.
    ASSERT_TRUE(WriteAutorunEntry("Vantrel"));
    EXPECT_TRUE(AutorunEntryExists());
    const std::filesystem::path exe = RunningExecutable();
    ASSERT_FALSE(exe.empty());
    // The test binary must run from VANTREL_BUILD_BIN_DIR for this to hold.
    EXPECT_TRUE(std::filesystem::equivalent(exe.parent_path(), VANTREL_BUILD_BIN_DIR));
    const std::string text = ReadFileBytes(config / "autostart/io.vantrel.Vantrel.desktop");
    // The expected line is not quoted, so this holds only while the build path needs no quoting.
    EXPECT_EQ(ExecLine(text), "Exec=" + exe.string() + " -autorun");
    EXPECT_NE(text.find("\nName=Vantrel\n"), std::string::npos) << text;
    EXPECT_TRUE(RemoveAutorunEntry());
    EXPECT_FALSE(std::filesystem::exists(config / "autostart/io.vantrel.Vantrel.desktop"));
}

// ---- entries of earlier versions ---------------------------------------------

class AutorunMigrationTest : public ::testing::Test {
protected:
    std::filesystem::path Entry(const std::string& id) const { return config / ("autostart/" + id + ".desktop"); }
    // Writes an entry without the enabled key; extra_lines after Exec can switch it off.
    void WriteOld(const std::string& id, const std::string& extra_lines = "") {
        std::filesystem::create_directories(config / "autostart");
        test::WriteFileBytes(Entry(id), "[Desktop Entry]\nType=Application\nName=Vantrel\n"
                                        "Exec=/usr/bin/vantrel -autorun\n" + extra_lines);
    }
    // Looks for the old ids "vantrel" and "Vantrel" and moves them to io.vantrel.Vantrel starting
    // /opt/new/vantrel.
    AutorunMigration Migrate() {
        return MigrateAutorunEntry(config.path(), {"vantrel", "Vantrel"}, "io.vantrel.Vantrel", "/opt/new/vantrel",
                                   "Vantrel");
    }

    TempDir config;
};

TEST_F(AutorunMigrationTest, AnOldLowerCaseEntryBecomesTheApplicationIdEntry) {
    WriteOld("vantrel");
    EXPECT_EQ(Migrate(), AutorunMigration::kMoved);
    EXPECT_FALSE(std::filesystem::exists(Entry("vantrel"))) << "the program would start twice";
    ASSERT_TRUE(std::filesystem::exists(Entry("io.vantrel.Vantrel")));
    // The new entry starts the given executable, not the one in the old entry's Exec line.
    EXPECT_EQ(ExecLine(ReadFileBytes(Entry("io.vantrel.Vantrel"))), "Exec=/opt/new/vantrel -autorun");
}

TEST_F(AutorunMigrationTest, AnEntryNamedAfterTheInstanceMovesToo) {
    WriteOld("Vantrel");
    EXPECT_EQ(Migrate(), AutorunMigration::kMoved);
    EXPECT_FALSE(std::filesystem::exists(Entry("Vantrel")));
    EXPECT_TRUE(std::filesystem::exists(Entry("io.vantrel.Vantrel")));
}

// X-GNOME-Autostart-enabled=false and Hidden=true each count as switched off, and with two old
// entries both are removed.
TEST_F(AutorunMigrationTest, AnEntryTheDesktopSwitchedOffIsRemovedAndNotCarriedOver) {
    WriteOld("vantrel", "X-GNOME-Autostart-enabled=false\n");
    WriteOld("Vantrel", "Hidden=true\n");
    EXPECT_EQ(Migrate(), AutorunMigration::kDropped);
    EXPECT_FALSE(std::filesystem::exists(Entry("vantrel")));
    EXPECT_FALSE(std::filesystem::exists(Entry("Vantrel")));
    EXPECT_FALSE(std::filesystem::exists(Entry("io.vantrel.Vantrel"))) << "the user had switched autorun off";
}

// An entry already under the new id is kept untouched, which counts as kDropped rather than
// kMoved.
TEST_F(AutorunMigrationTest, AnExistingNewEntryStaysAsItIsAndTheOldOneGoes) {
    ASSERT_TRUE(WriteAutorunEntry(config.path(), "io.vantrel.Vantrel", "/usr/local/bin/vantrel", "Vantrel"));
    WriteOld("vantrel");
    EXPECT_EQ(Migrate(), AutorunMigration::kDropped);
    EXPECT_FALSE(std::filesystem::exists(Entry("vantrel")));
    EXPECT_EQ(ExecLine(ReadFileBytes(Entry("io.vantrel.Vantrel"))), "Exec=/usr/local/bin/vantrel -autorun");
}

// With nothing to move, not even the autostart folder is created.
TEST_F(AutorunMigrationTest, WithoutAnOldEntryNothingIsWritten) {
    EXPECT_EQ(Migrate(), AutorunMigration::kNothing);
    EXPECT_FALSE(std::filesystem::exists(config / "autostart"));
}

// A folder with content at the new entry's path makes the write fail, and the old entry is then
// kept.
TEST_F(AutorunMigrationTest, AnOldEntryStaysWhenTheNewOneCannotBeWritten) {
    WriteOld("vantrel");
    std::filesystem::create_directories(Entry("io.vantrel.Vantrel") / "in-the-way");
    EXPECT_EQ(Migrate(), AutorunMigration::kFailed);
    EXPECT_TRUE(std::filesystem::exists(Entry("vantrel"))) << "the user's autorun must not be lost";
}

TEST_F(AutorunMigrationTest, TheUsersOldEntryMovesForTheRunningExecutable) {
    ScopedEnv home("XDG_CONFIG_HOME", config.path().c_str());
    WriteOld("vantrel");
    EXPECT_EQ(MigrateAutorunEntry("Vantrel"), AutorunMigration::kMoved);
    EXPECT_TRUE(AutorunEntryExists());
    EXPECT_EQ(ExecLine(ReadFileBytes(Entry("io.vantrel.Vantrel"))), "Exec=" + RunningExecutable().string() + " -autorun");
}

}  // namespace
}  // namespace vantrel
