/*
 * Tests PartialFile's write-then-commit behaviour: data goes to a temporary file in the
 * destination's folder, and Commit replaces the destination with it. Every path that ends without
 * a commit leaves no temporary file behind: destruction, Discard and a failed Commit. Each test
 * uses its own TempDir, so the entry counts in the folder are exact.
 */
#include "update/partial_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include "support/test_support.h"

namespace vantrel {
namespace {

// Counts every entry directly in folder, files and subfolders alike, without descending; the tests
// use it to prove that no temporary file was left over.
std::size_t EntriesIn(const std::filesystem::path& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
    return count;
}

TEST(PartialFileTest, WritesUnderATemporaryNameBesideTheDestination) {
    test::TempDir dir;
    PartialFile file;
    ASSERT_TRUE(file.Open(dir / "image.bin"));
    ASSERT_TRUE(file.Write("abc", 3));
    EXPECT_FALSE(std::filesystem::exists(dir / "image.bin"));
    EXPECT_EQ(file.TemporaryPath().parent_path(), dir.path());
    EXPECT_TRUE(std::filesystem::exists(file.TemporaryPath()));
}

TEST(PartialFileTest, CommitMovesTheFileIntoPlace) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "image.bin", "old content");
    PartialFile file;
    ASSERT_TRUE(file.Open(dir / "image.bin"));
    ASSERT_TRUE(file.Write("new", 3));
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(test::ReadFileBytes(dir / "image.bin"), "new");
    // One entry: the temporary file took the destination's place rather than staying beside it.
    EXPECT_EQ(EntriesIn(dir.path()), 1u);
    EXPECT_FALSE(file.IsPending());
}

TEST(PartialFileTest, AnUncommittedFileIsRemovedWithTheObject) {
    test::TempDir dir;
    {
        PartialFile file;
        ASSERT_TRUE(file.Open(dir / "image.bin"));
        ASSERT_TRUE(file.Write("abc", 3));
    }
    // Zero entries: the destructor removed the temporary file, and no destination was ever made.
    EXPECT_EQ(EntriesIn(dir.path()), 0u);
}

TEST(PartialFileTest, AClosedFileWaitsForItsCommit) {
    test::TempDir dir;
    PartialFile file;
    ASSERT_TRUE(file.Open(dir / "a"));
    ASSERT_TRUE(file.Write("xyz", 3));
    ASSERT_TRUE(file.Close());
    // Writing after Close fails, yet the data written before Close still commits below.
    EXPECT_FALSE(file.Write("more", 4));
    EXPECT_FALSE(std::filesystem::exists(dir / "a"));
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(test::ReadFileBytes(dir / "a"), "xyz");
}

TEST(PartialFileTest, DiscardLeavesTheDestinationAlone) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "a", "keep");
    PartialFile file;
    ASSERT_TRUE(file.Open(dir / "a"));
    file.Discard();
    EXPECT_EQ(test::ReadFileBytes(dir / "a"), "keep");
    EXPECT_EQ(EntriesIn(dir.path()), 1u);
    // After Discard nothing is pending, so Commit has nothing to move and fails.
    EXPECT_FALSE(file.Commit());
}

TEST(PartialFileTest, MovingHandsOverTheTemporaryFile) {
    test::TempDir dir;
    PartialFile first;
    ASSERT_TRUE(first.Open(dir / "a"));
    PartialFile second = std::move(first);
    // The moved-from object no longer owns the temporary file, so its destructor cannot delete
    // what second commits.
    EXPECT_FALSE(first.IsPending());
    ASSERT_TRUE(second.Write("moved", 5));
    ASSERT_TRUE(second.Commit());
    EXPECT_EQ(test::ReadFileBytes(dir / "a"), "moved");
}

TEST(PartialFileTest, AMissingFolderCannotTakeTheFile) {
    test::TempDir dir;
    PartialFile file;
    EXPECT_FALSE(file.Open(dir / "missing" / "a"));
    EXPECT_FALSE(file.Write("x", 1));
}

TEST(PartialFileTest, ACommitOverAFolderFailsAndCleansUp) {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "a" / "inside");
    PartialFile file;
    ASSERT_TRUE(file.Open(dir / "a"));
    EXPECT_FALSE(file.Commit());
    // The only entry left is the folder itself: the failed Commit removed the temporary file and
    // kept the folder and its content.
    EXPECT_EQ(EntriesIn(dir.path()), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a" / "inside"));
}

}  // namespace
}  // namespace vantrel
