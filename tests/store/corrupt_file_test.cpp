/*
 * Tests derive a name for setting aside a damaged database and the move itself. The name is the
 * file name plus ".corrupt-" and a compact UTC timestamp, with a "-N" counter while that name is
 * taken. The move renames the database and its -journal file to match, and never overwrites an
 * earlier file. The fixed kWhen keeps every expected name predictable.
 */
#include "store/corrupt_file.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace vantrel {
namespace {

// 2026-12-08 23:59:59 UTC.
constexpr std::time_t kWhen = 1796774399;

TEST(CorruptFileName, AppendsTheUtcTime) {
    test::TempDir dir;
    EXPECT_EQ(CorruptFileName(dir / "m_data.db", kWhen), dir / "m_data.db.corrupt-20261208T235959Z");
}

// The counter starts at 1 and goes up by one while each candidate name already exists.
TEST(CorruptFileName, CountsOnWhileTheNameIsTaken) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "m_data.db.corrupt-20261208T235959Z", "1");
    EXPECT_EQ(CorruptFileName(dir / "m_data.db", kWhen), dir / "m_data.db.corrupt-20261208T235959Z-1");
    test::WriteFileBytes(dir / "m_data.db.corrupt-20261208T235959Z-1", "2");
    EXPECT_EQ(CorruptFileName(dir / "m_data.db", kWhen), dir / "m_data.db.corrupt-20261208T235959Z-2");
}

TEST(MoveCorruptFileAside, RenamesTheFileAndItsJournalKeepingTheirBytes) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "m_data.db", "damaged");
    // The journal follows the database, with "-journal" after the new name, and both must keep
    // their bytes.
    test::WriteFileBytes(dir / "m_data.db-journal", "journal");

    const std::filesystem::path aside = MoveCorruptFileAside(dir / "m_data.db", kWhen);
    EXPECT_EQ(aside, dir / "m_data.db.corrupt-20261208T235959Z");
    EXPECT_EQ(test::ReadFileBytes(aside), "damaged");
    EXPECT_EQ(test::ReadFileBytes(dir / "m_data.db.corrupt-20261208T235959Z-journal"), "journal");
    EXPECT_FALSE(std::filesystem::exists(dir / "m_data.db"));
    EXPECT_FALSE(std::filesystem::exists(dir / "m_data.db-journal"));
}

TEST(MoveCorruptFileAside, NeverReplacesAFileSetAsideEarlier) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "m_data.db.corrupt-20261208T235959Z", "first");
    test::WriteFileBytes(dir / "m_data.db", "second");

    const std::filesystem::path aside = MoveCorruptFileAside(dir / "m_data.db", kWhen);
    EXPECT_EQ(aside, dir / "m_data.db.corrupt-20261208T235959Z-1");
    EXPECT_EQ(test::ReadFileBytes(dir / "m_data.db.corrupt-20261208T235959Z"), "first");
    EXPECT_EQ(test::ReadFileBytes(aside), "second");
}

TEST(MoveCorruptFileAside, AMissingFileGivesAnEmptyPath) {
    test::TempDir dir;
    // With nothing to move, an empty path is returned instead of a name.
    EXPECT_TRUE(MoveCorruptFileAside(dir / "absent.db", kWhen).empty());
}

}  // namespace
}  // namespace vantrel
