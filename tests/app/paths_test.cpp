/*
 * Tests where the program looks for its files. The program folder is the executable's folder when
 * a regular config.xml is beside it; otherwise it is ../share/vantrel when that exists; otherwise
 * it is the executable's folder again. Fixed files and folders are named below the program folder,
 * and data folders are named "<name> Files". XDG data and config homes fall back below HOME when
 * unset, empty or relative, and HOME falls back to the password database. CreateDirectories
 * reports success or failure as a bool.
 */
#include "app/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace vantrel {
namespace {

using test::ScopedEnv;
using test::TempDir;
using test::WriteFileBytes;

TEST(ResolveProgramDirectory, PrefersTheExecutableFolderWhenConfigStandsBesideIt) {
    TempDir root;
    std::filesystem::create_directories(root / "bin");
    std::filesystem::create_directories(root / "share" / "vantrel");
    WriteFileBytes(root / "bin" / "config.xml", "<config/>");
    // Both places exist, and the config file beside the executable decides for bin.
    EXPECT_EQ(ResolveProgramDirectory(root / "bin"), root / "bin");
}

TEST(ResolveProgramDirectory, UsesTheInstalledDataFolderWithoutConfigBesideTheExecutable) {
    TempDir root;
    std::filesystem::create_directories(root / "bin");
    std::filesystem::create_directories(root / "share" / "vantrel");
    // share/vantrel is found relative to the parent of the executable's folder.
    EXPECT_EQ(ResolveProgramDirectory(root / "bin"), root / "share" / "vantrel");
}

TEST(ResolveProgramDirectory, StaysWithTheExecutableFolderWhenNeitherExists) {
    TempDir root;
    std::filesystem::create_directories(root / "bin");
    // With neither a config file nor a share folder, the executable's folder is kept.
    EXPECT_EQ(ResolveProgramDirectory(root / "bin"), root / "bin");
}

TEST(ResolveProgramDirectory, AFolderNamedConfigXmlDoesNotCount) {
    TempDir root;
    // A folder named config.xml does not count; only a regular file does.
    std::filesystem::create_directories(root / "bin" / "config.xml");
    std::filesystem::create_directories(root / "share" / "vantrel");
    EXPECT_EQ(ResolveProgramDirectory(root / "bin"), root / "share" / "vantrel");
}

TEST(ExecutableDirectory, IsTheFolderOfTheRunningProgram) {
    const std::filesystem::path dir = ExecutableDirectory();
    ASSERT_FALSE(dir.empty());
    // VANTREL_BUILD_BIN_DIR comes from the build. equivalent compares the folders' identity on
    // disk, so the path spellings may differ.
    EXPECT_TRUE(std::filesystem::equivalent(dir, VANTREL_BUILD_BIN_DIR));
}

TEST(ProgramFiles, AreNamedBelowTheProgramDirectory) {
    const std::filesystem::path program = "/opt/program";
    EXPECT_EQ(ConfigFile(program), program / "config.xml");
    EXPECT_EQ(LanguageFile(program, 2052), program / "language" / "2052.lan");
    EXPECT_EQ(SkinDirectory(program, "dark"), program / "skins" / "dark");
}

TEST(DataFolders, AreNamedAfterTheInstance) {
    const std::filesystem::path base = "/data";
    // The instance name is joined with " Files" to form one folder name.
    EXPECT_EQ(DataFolder(base, "Vantrel"), base / "Vantrel Files");
    EXPECT_EQ(DatabaseFolder(base, "Vantrel"), base / "Vantrel Files" / "db");
    EXPECT_EQ(TempFolder(base, "Vantrel"), base / "Vantrel Files" / "temp");
}

TEST(DataFolders, AnEmptyInstanceNameGivesABlankBeforeFiles) {
    // The name is joined as it is, so an empty name leaves a folder called " Files" with a leading
    // space.
    EXPECT_EQ(DataFolder("/data", ""), std::filesystem::path("/data") / " Files");
    EXPECT_EQ(DatabaseFolder("/data", ""), std::filesystem::path("/data") / " Files" / "db");
}

class EnvironmentFoldersTest : public ::testing::Test {
protected:
    TempDir home_;
    ScopedEnv home_env_{"HOME", home_.path().c_str()};
    // Both XDG variables are given nullptr for each test, so the defaults below HOME apply unless
    // a test sets them again.
    ScopedEnv data_env_{"XDG_DATA_HOME", nullptr};
    ScopedEnv config_env_{"XDG_CONFIG_HOME", nullptr};
};

TEST_F(EnvironmentFoldersTest, DataHomeFollowsXdgDataHome) {
    ScopedEnv data("XDG_DATA_HOME", (home_ / "data").c_str());
    EXPECT_EQ(DataHome(), home_ / "data");
    EXPECT_EQ(DataFolder("Vantrel"), home_ / "data" / "Vantrel Files");
    EXPECT_EQ(DatabaseFolder("Vantrel"), home_ / "data" / "Vantrel Files" / "db");
    EXPECT_EQ(TempFolder("Vantrel"), home_ / "data" / "Vantrel Files" / "temp");
}

TEST_F(EnvironmentFoldersTest, DataHomeDefaultsBelowHome) {
    EXPECT_EQ(DataHome(), home_.path() / ".local/share");
    // An empty XDG_DATA_HOME counts as unset.
    ScopedEnv empty("XDG_DATA_HOME", "");
    EXPECT_EQ(DataHome(), home_.path() / ".local/share");
}

TEST_F(EnvironmentFoldersTest, RelativeXdgFoldersAreIgnored) {
    // Relative values are ignored, and the defaults below HOME are used instead.
    ScopedEnv data("XDG_DATA_HOME", "relative/data");
    ScopedEnv config("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(DataHome(), home_.path() / ".local/share");
    EXPECT_EQ(ConfigHome(), home_.path() / ".config");
}

TEST_F(EnvironmentFoldersTest, ConfigHomeFollowsXdgConfigHomeAndDefaultsBelowHome) {
    EXPECT_EQ(ConfigHome(), home_.path() / ".config");
    ScopedEnv config("XDG_CONFIG_HOME", (home_ / "cfg").c_str());
    EXPECT_EQ(ConfigHome(), home_ / "cfg");
}

TEST_F(EnvironmentFoldersTest, HomeComesFromTheEnvironmentFirst) {
    EXPECT_EQ(HomeDirectory(), home_.path());
}

TEST_F(EnvironmentFoldersTest, HomeFallsBackToThePasswordDatabase) {
    ScopedEnv no_home("HOME", nullptr);
    const passwd* entry = getpwuid(getuid());
    // Skips when the current user has no password entry to compare with.
    if (entry == nullptr || entry->pw_dir == nullptr) GTEST_SKIP() << "this user has no password entry";
    EXPECT_EQ(HomeDirectory(), std::filesystem::path(entry->pw_dir));
    // An empty HOME also falls back to the password entry.
    ScopedEnv empty_home("HOME", "");
    EXPECT_EQ(HomeDirectory(), std::filesystem::path(entry->pw_dir));
}

TEST(CreateDirectories, CreatesAllMissingParents) {
    TempDir root;
    const auto path = root / "a" / "b c" / "db";
    EXPECT_TRUE(CreateDirectories(path));
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST(CreateDirectories, SucceedsForAnExistingDirectory) {
    TempDir root;
    EXPECT_TRUE(CreateDirectories(root.path()));
}

TEST(CreateDirectories, FailsWhenAFileIsInTheWay) {
    TempDir root;
    WriteFileBytes(root / "file", "x");
    // A regular file where the folder should be gives false, both for that path and for a path
    // below it.
    EXPECT_FALSE(CreateDirectories(root / "file"));
    EXPECT_FALSE(CreateDirectories(root / "file" / "below"));
}

}  // namespace
}  // namespace vantrel
