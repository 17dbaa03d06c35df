/*
 * Tests Registry, which keeps values as name=value lines in a registry.ini file inside an instance
 * folder of a config home. ReadLanguage and ReadNamedValue create an empty key file when it is
 * missing. ReadDeviceType, ReadText and the three writes leave a missing key missing, so a write
 * succeeds only once a creating read has run or the file already exists. Missing or non-numeric
 * values read as 0. A key that cannot be opened or created gives a fallback language and zero for
 * other values, and writes then fail without touching anything. Each write replaces the whole
 * file, keeps the other lines and leaves no temporary file behind.
 */
#include "app/registry.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace vantrel {
namespace {

using test::ReadFileBytes;
using test::ScopedEnv;
using test::TempDir;
using test::WriteFileBytes;

// Each test gets a fresh temporary folder as its config home. home_ is declared before registry_,
// so it is constructed first and its path is ready for registry_'s initializer; swapping the two
// would hand Registry an unbuilt path.
class RegistryTest : public ::testing::Test {
protected:
    // This is the path the tests expect Registry to use. With an empty instance name the file sits
    // directly in the home, as the first test checks.
    std::filesystem::path KeyFile() const { return home_ / "Vantrel" / "registry.ini"; }

    // Creates the instance folder first so the file can be written into it. Each call replaces the
    // whole file, which lets one test try several contents in turn.
    void WriteKey(const std::string& text) {
        std::filesystem::create_directories(KeyFile().parent_path());
        WriteFileBytes(KeyFile(), text);
    }

    TempDir home_;
    Registry registry_{home_.path(), "Vantrel"};
};

TEST_F(RegistryTest, KeyLivesInTheInstanceFolderOfTheConfigHome) {
    EXPECT_EQ(registry_.KeyPath(), KeyFile());
    EXPECT_EQ(Registry(home_.path(), "").KeyPath(), home_ / "registry.ini");
}

TEST_F(RegistryTest, DefaultConfigHomeFollowsXdgConfigHome) {
    ScopedEnv config("XDG_CONFIG_HOME", (home_ / "cfg").c_str());
    EXPECT_EQ(Registry::DefaultConfigHome(), home_ / "cfg");
}

// The key is created empty: no LCID line is written, and the read still gives 0.
TEST_F(RegistryTest, FirstLanguageReadCreatesAnEmptyKeyAndGivesZero) {
    ASSERT_FALSE(std::filesystem::exists(KeyFile()));
    EXPECT_EQ(registry_.ReadLanguage(), 0);
    ASSERT_TRUE(std::filesystem::is_regular_file(KeyFile()));
    EXPECT_EQ(std::filesystem::file_size(KeyFile()), 0u);
    EXPECT_TRUE(registry_.KeyExists());
}

TEST_F(RegistryTest, LanguageReadGivesTheStoredNumber) {
    WriteKey("DeviceType=101\nLCID=2052\n");
    EXPECT_EQ(registry_.ReadLanguage(), 2052);
}

TEST_F(RegistryTest, LanguageReadGivesZeroForAMissingOrNonNumericValue) {
    WriteKey("DeviceType=101\n");
    EXPECT_EQ(registry_.ReadLanguage(), 0);
    WriteKey("LCID=english\n");
    EXPECT_EQ(registry_.ReadLanguage(), 0);
    WriteKey("LCID=\n");
    EXPECT_EQ(registry_.ReadLanguage(), 0);
}

TEST_F(RegistryTest, ValueNamesMatchWithoutRegardToCaseAndTheFirstLineWins) {
    // Spaces around '=' and CRLF endings are accepted, and "lcid" matches LCID. The first matching
    // line gives 1041, so the later 1033 is ignored.
    WriteKey("lcid = 1041\r\nLCID=1033\r\n");
    EXPECT_EQ(registry_.ReadLanguage(), 1041);
}

// chmod 0 does not stop a user who ignores permission bits. The access check catches that case,
// restores the mode and skips, because the reads below would otherwise succeed.
TEST_F(RegistryTest, UnreadableKeyGivesTheFallbackLanguage) {
    WriteKey("LCID=1033\n");
    ASSERT_EQ(chmod(KeyFile().c_str(), 0), 0);
    if (access(KeyFile().c_str(), R_OK) == 0) {
        chmod(KeyFile().c_str(), 0600);
        GTEST_SKIP() << "permissions do not restrict this user";
    }
    EXPECT_EQ(registry_.ReadLanguage(), Registry::kUnreadableLanguage);
    EXPECT_EQ(registry_.ReadNamedValue("exit_mode"), 0);
    EXPECT_EQ(registry_.ReadDeviceType(), 0);
    EXPECT_FALSE(registry_.WriteLanguage(1041));
    // The mode is restored so the file can be read back, which proves the refused write left it
    // unchanged.
    chmod(KeyFile().c_str(), 0600);
    EXPECT_EQ(ReadFileBytes(KeyFile()), "LCID=1033\n");
}

TEST_F(RegistryTest, KeyThatCannotBeCreatedGivesTheFallbackLanguage) {
    // The home is a regular file, so no instance folder can be made under it. Reads fall back to
    // 2052 and 0, and the write is refused.
    WriteFileBytes(home_ / "plain-file", "not a folder");
    const Registry registry(home_ / "plain-file", "Vantrel");
    EXPECT_EQ(registry.ReadLanguage(), 2052);
    EXPECT_EQ(registry.ReadNamedValue("exit_mode"), 0);
    EXPECT_FALSE(registry.WriteLanguage(1033));
    EXPECT_EQ(ReadFileBytes(home_ / "plain-file"), "not a folder");
}

TEST_F(RegistryTest, FolderInPlaceOfTheKeyFileCountsAsAnOpeningError) {
    // A directory at the key's path is not a key: KeyExists is false and the language falls back
    // to 2052.
    std::filesystem::create_directories(KeyFile());
    EXPECT_EQ(registry_.ReadLanguage(), 2052);
    EXPECT_FALSE(registry_.KeyExists());
    EXPECT_FALSE(registry_.WriteDeviceType(101));
}

// The first read creates the key, which the writes need. The second write replaces the LCID line
// instead of adding another one.
TEST_F(RegistryTest, LanguageWriteStoresDecimalText) {
    ASSERT_EQ(registry_.ReadLanguage(), 0);
    EXPECT_TRUE(registry_.WriteLanguage(2052));
    EXPECT_EQ(ReadFileBytes(KeyFile()), "LCID=2052\n");
    EXPECT_EQ(registry_.ReadLanguage(), 2052);
    EXPECT_TRUE(registry_.WriteLanguage(1033));
    EXPECT_EQ(ReadFileBytes(KeyFile()), "LCID=1033\n");
}

TEST_F(RegistryTest, LanguageWriteWithoutAKeyStoresNothing) {
    EXPECT_FALSE(registry_.WriteLanguage(1033));
    EXPECT_FALSE(std::filesystem::exists(home_ / "Vantrel"));
}

TEST_F(RegistryTest, DeviceTypeReadWithoutAKeyGivesZeroAndCreatesNothing) {
    EXPECT_EQ(registry_.ReadDeviceType(), 0);
    EXPECT_FALSE(std::filesystem::exists(home_ / "Vantrel"));
}

TEST_F(RegistryTest, DeviceTypeReadGivesZeroForAMissingValue) {
    WriteKey("LCID=1033\n");
    EXPECT_EQ(registry_.ReadDeviceType(), 0);
}

// Even with the instance folder present, a device-type write does not make the file.
TEST_F(RegistryTest, DeviceTypeWriteNeverCreatesTheKey) {
    EXPECT_FALSE(registry_.WriteDeviceType(101));
    EXPECT_FALSE(std::filesystem::exists(KeyFile()));
    std::filesystem::create_directories(KeyFile().parent_path());
    EXPECT_FALSE(registry_.WriteDeviceType(101));
    EXPECT_FALSE(std::filesystem::exists(KeyFile()));
}

// Only the DeviceType line changes; the comment line and the order of the other lines stay as they
// were.
TEST_F(RegistryTest, DeviceTypeWriteReplacesTheValueAndKeepsTheOtherLines) {
    WriteKey("# kept\nLCID=2052\nDeviceType=101\nexit_mode=1\n");
    EXPECT_TRUE(registry_.WriteDeviceType(102));
    EXPECT_EQ(ReadFileBytes(KeyFile()), "# kept\nLCID=2052\nDeviceType=102\nexit_mode=1\n");
    EXPECT_EQ(registry_.ReadDeviceType(), 102);
}

// A newline is supplied before the added line, and the added line is itself terminated.
TEST_F(RegistryTest, NewValueIsAddedAfterAnUnterminatedLastLine) {
    WriteKey("LCID=2052");
    EXPECT_TRUE(registry_.WriteDeviceType(103));
    EXPECT_EQ(ReadFileBytes(KeyFile()), "LCID=2052\nDeviceType=103\n");
}

TEST_F(RegistryTest, WritesLeaveNoTemporaryFileBehind) {
    ASSERT_EQ(registry_.ReadLanguage(), 0);
    ASSERT_TRUE(registry_.WriteLanguage(1033));
    ASSERT_TRUE(registry_.WriteDeviceType(101));
    ASSERT_TRUE(registry_.WriteNamedValue("exit_mode", "1"));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(KeyFile().parent_path())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"registry.ini"});
}

// A changed inode shows that a new file took the key's name, rather than the old file being
// overwritten.
TEST_F(RegistryTest, WriteReplacesTheFileInsteadOfRewritingItInPlace) {
    WriteKey("LCID=2052\n");
    struct stat before {};
    ASSERT_EQ(stat(KeyFile().c_str(), &before), 0);
    ASSERT_TRUE(registry_.WriteLanguage(1033));
    struct stat after {};
    ASSERT_EQ(stat(KeyFile().c_str(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino);
}

TEST_F(RegistryTest, NamedValueReadCreatesAMissingKeyAndGivesZero) {
    EXPECT_EQ(registry_.ReadNamedValue("exit_mode"), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(KeyFile()));
}

TEST_F(RegistryTest, NamedValuesRoundTrip) {
    ASSERT_EQ(registry_.ReadNamedValue("exit_mode"), 0);
    EXPECT_TRUE(registry_.WriteNamedValue("exit_mode", "1"));
    EXPECT_TRUE(registry_.WriteNamedValue("autorun_minimize", "0"));
    EXPECT_EQ(registry_.ReadNamedValue("exit_mode"), 1);
    EXPECT_EQ(registry_.ReadNamedValue("autorun_minimize"), 0);
    EXPECT_EQ(registry_.ReadText("autorun_minimize"), "0");
}

TEST_F(RegistryTest, NamedValueWriteWithoutAKeyStoresNothing) {
    EXPECT_FALSE(registry_.WriteNamedValue("exit_mode", "1"));
    EXPECT_FALSE(std::filesystem::exists(KeyFile()));
}

// The value holds a real newline, a CR, a literal backslash-n, a lone backslash and an '='. The
// stored form must keep these apart, and a later write that rewrites the file must leave "note"
// intact.
TEST_F(RegistryTest, AnyTextSurvivesAWriteAndRead) {
    WriteKey("");
    const std::string text = "two\nlines\r with \\n a backslash \\ and = sign";
    EXPECT_TRUE(registry_.WriteNamedValue("note", text));
    EXPECT_EQ(registry_.ReadText("note"), text);
    EXPECT_TRUE(registry_.WriteNamedValue("after", "x"));
    EXPECT_EQ(registry_.ReadText("note"), text);
    EXPECT_EQ(registry_.ReadText("after"), "x");
}

// The names are empty, hold '=' or hold a newline, so none of them could be written as a line.
// Each is refused and the empty file stays empty.
TEST_F(RegistryTest, NamesTheFormatCannotHoldAreRefused) {
    WriteKey("");
    EXPECT_FALSE(registry_.WriteNamedValue("", "1"));
    EXPECT_FALSE(registry_.WriteNamedValue("a=b", "1"));
    EXPECT_FALSE(registry_.WriteNamedValue("a\nb", "1"));
    EXPECT_EQ(ReadFileBytes(KeyFile()), "");
}

// nullopt stands for both a missing key and a missing value. Unlike ReadLanguage, this read never
// creates the file.
TEST_F(RegistryTest, TextReadNeverCreatesTheKey) {
    EXPECT_EQ(registry_.ReadText("LCID"), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(KeyFile()));
    WriteKey("LCID=1033\n");
    EXPECT_EQ(registry_.ReadText("exit_mode"), std::nullopt);
    EXPECT_EQ(registry_.ReadText("LCID"), "1033");
}

}  // namespace
}  // namespace vantrel
