/*
 * Checks ExtractZip, which unpacks a zip file into a destination folder and fills a reason string
 * when it refuses one. Each case builds an archive with test::WriteZip from ZipEntrySpec rows. A
 * row holds a name and data, then a flag that stores the data uncompressed, a Unix mode and a
 * declared size. The archive is extracted into work/temp, which sits beside an empty work/outside
 * folder. Listing of both folders shows what was written. An accepted archive yields exactly its
 * entries, and a refused one must leave both folders as they were, even for entries that came
 * before the bad one.
 */
#include "update/archive.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "update/test_zip.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using test::ZipEntrySpec;

// Every path below `folder`, relative, links not followed.
std::set<std::string> Listing(const fs::path& folder) {
    // A sorted set, so the expected listings can be written in any order and compare regardless of
    // how the iterator walks the tree.
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        names.insert(fs::relative(entry.path(), folder).string());
    }
    return names;
}

class ArchiveTest : public ::testing::Test {
protected:
    // Listing iterates these folders, so both must exist; an empty listing then means nothing was
    // written.
    void SetUp() override {
        fs::create_directories(destination_);
        fs::create_directories(outside_);
    }

    // Each call rewrites archive_, so one case can extract several archives in turn into the same
    // destination; limits defaults to an ArchiveLimits built with its own defaults.
    bool Extract(const std::vector<ZipEntrySpec>& entries, const ArchiveLimits& limits = {}) {
        EXPECT_TRUE(test::WriteZip(archive_, entries));
        return ExtractZip(archive_, destination_, reason_, limits);
    }

    // Must stay declared first: the path members below are initialised from it in declaration
    // order.
    test::TempDir dir_;
    fs::path archive_ = dir_ / "update.zip";
    // One level below work, so a name that climbs out with ../outside lands exactly in outside_,
    // where the refusal cases look for it.
    fs::path destination_ = dir_ / "work" / "temp";
    fs::path outside_ = dir_ / "work" / "outside";
    // Receives ExtractZip's refusal text; cases search it for key words and stream it when an
    // assertion fails.
    std::string reason_;
};

TEST_F(ArchiveTest, UnpacksFilesAndFolders) {
    // Mixes an explicit folder entry, a stored file and a file whose parent folders have no
    // entries of their own.
    ASSERT_TRUE(Extract({{"firmware     -106.bin", std::string(1000, '\x5A')},
                         {"docs/", ""},
                         {"docs/readme.txt", "hello", true},
                         {"nested/deeper/data.bin", "payload"}}))
        << reason_;
    EXPECT_EQ(reason_, "");
    EXPECT_EQ(test::ReadFileBytes(destination_ / "firmware     -106.bin"), std::string(1000, '\x5A'));
    EXPECT_EQ(test::ReadFileBytes(destination_ / "docs" / "readme.txt"), "hello");
    EXPECT_EQ(test::ReadFileBytes(destination_ / "nested" / "deeper" / "data.bin"), "payload");
    // nested and nested/deeper appear although only the file named them, and nothing beyond the
    // entries is created.
    EXPECT_EQ(Listing(destination_), (std::set<std::string>{"firmware     -106.bin", "docs", "docs/readme.txt",
                                                            "nested", "nested/deeper", "nested/deeper/data.bin"}));
}

TEST_F(ArchiveTest, BackslashesSeparateFolders) {
    // A backslash in an entry name is taken as a folder separator, giving dir/file.txt.
    ASSERT_TRUE(Extract({{"dir\\file.txt", "made on Windows"}})) << reason_;
    EXPECT_EQ(test::ReadFileBytes(destination_ / "dir" / "file.txt"), "made on Windows");
}

TEST_F(ArchiveTest, ReplacesAnOlderFileOfTheSameName) {
    // The destination already holds a file of the entry's name; extraction overwrites it.
    test::WriteFileBytes(destination_ / "setup.exe", "old");
    ASSERT_TRUE(Extract({{"setup.exe", "new"}})) << reason_;
    EXPECT_EQ(test::ReadFileBytes(destination_ / "setup.exe"), "new");
}

TEST_F(ArchiveTest, CreatesAMissingDestination) {
    ASSERT_TRUE(test::WriteZip(archive_, {{"a.txt", "a"}}));
    // Neither fresh nor fresh/temp exists, so ExtractZip must create both levels.
    const fs::path fresh = dir_ / "fresh" / "temp";
    ASSERT_TRUE(ExtractZip(archive_, fresh, reason_)) << reason_;
    EXPECT_EQ(test::ReadFileBytes(fresh / "a.txt"), "a");
}

TEST_F(ArchiveTest, AnArchiveOfFoldersUnpacksTheFolders) {
    // The leading ./ of "./c/" is dropped, so the folder appears as plain c.
    ASSERT_TRUE(Extract({{"a/", ""}, {"a/b/", ""}, {"./c/", ""}})) << reason_;
    EXPECT_EQ(Listing(destination_), (std::set<std::string>{"a", "a/b", "c"}));
}

// --- Refused archives: nothing is written, inside or outside -------------

TEST_F(ArchiveTest, RefusesAnEntryThatClimbsOut) {
    // good.txt comes before the bad entry and is still absent, and the reason quotes the offending
    // name.
    EXPECT_FALSE(Extract({{"good.txt", "fine"}, {"../outside/evil", "bad"}}));
    EXPECT_NE(reason_.find("\"../outside/evil\""), std::string::npos) << reason_;
    EXPECT_TRUE(Listing(destination_).empty());
    EXPECT_TRUE(Listing(outside_).empty());
}

TEST_F(ArchiveTest, RefusesAClimbHiddenInsideAPath) {
    // From temp, a/b/../.. returns to temp and one more .. reaches work, so the name points at
    // work/outside/evil; refused in slash and backslash spellings alike.
    EXPECT_FALSE(Extract({{"a/b/../../../outside/evil", "bad"}}));
    EXPECT_FALSE(Extract({{"a\\..\\..\\outside\\evil", "bad"}}));
    EXPECT_TRUE(Listing(destination_).empty());
    EXPECT_TRUE(Listing(outside_).empty());
}

TEST_F(ArchiveTest, RefusesAnAbsolutePath) {
    // The same target in three spellings: the native absolute path, the same path led by a
    // backslash, and a drive-letter path.
    const std::string absolute = (outside_ / "abs").string();
    EXPECT_FALSE(Extract({{absolute, "bad"}}));
    EXPECT_NE(reason_.find("absolute"), std::string::npos) << reason_;
    EXPECT_FALSE(Extract({{"\\" + absolute.substr(1), "bad"}}));
    EXPECT_FALSE(Extract({{"C:\\Windows\\evil.dll", "bad"}}));
    EXPECT_TRUE(Listing(destination_).empty());
    EXPECT_TRUE(Listing(outside_).empty());
}

TEST_F(ArchiveTest, RefusesASymbolicLinkEntry) {
    // The first entry is a link to outside_ and the second writes through it; the link entry is
    // refused by its mode, so neither entry is written.
    EXPECT_FALSE(Extract({{"link", outside_.string(), false, S_IFLNK | 0777}, {"link/evil", "bad"}}));
    EXPECT_NE(reason_.find("neither a file nor a folder"), std::string::npos) << reason_;
    EXPECT_TRUE(Listing(destination_).empty());
    EXPECT_TRUE(Listing(outside_).empty());
}

TEST_F(ArchiveTest, RefusesADeviceEntry) {
    // A character-device mode is refused just like a link.
    EXPECT_FALSE(Extract({{"null", "", false, S_IFCHR | 0666}}));
    EXPECT_TRUE(Listing(destination_).empty());
}

TEST_F(ArchiveTest, TakesUnixFilesAndFoldersWithTheirModes) {
    // Unix mode bits on ordinary files and folders do not cause a refusal.
    ASSERT_TRUE(Extract({{"bin/", "", false, S_IFDIR | 0755}, {"bin/tool", "run me", false, S_IFREG | 0755}}))
        << reason_;
    EXPECT_EQ(test::ReadFileBytes(destination_ / "bin" / "tool"), "run me");
}

TEST_F(ArchiveTest, RefusesToWriteThroughALinkAlreadyInTheDestination) {
    // The entry name has no .. at all; it escapes only through a link already present in the
    // destination, which the extraction detects.
    fs::create_directory_symlink(outside_, destination_ / "escape");
    EXPECT_FALSE(Extract({{"escape/evil", "bad"}}));
    EXPECT_NE(reason_.find("outside the destination"), std::string::npos) << reason_;
    EXPECT_TRUE(Listing(outside_).empty());
}

TEST_F(ArchiveTest, RefusesADeclaredSizeBeyondTheCap) {
    // About a kilobyte of archive that claims to unpack to 3.75 GiB.
    EXPECT_FALSE(Extract({{"bomb.bin", std::string(1 << 20, '\0'), false, 0, 0xF0000000u}}));
    // The reason names the cap that was passed.
    EXPECT_NE(reason_.find("more than"), std::string::npos) << reason_;
    EXPECT_TRUE(Listing(destination_).empty());
}

TEST_F(ArchiveTest, RefusesAnArchiveWhoseEntriesTogetherExceedTheCap) {
    ArchiveLimits limits;
    // Each 600 KiB entry fits under the 1 MiB cap on its own, but together they make 1200 KiB, so
    // the cap counts all entries together.
    limits.max_total_bytes = 1 << 20;
    const std::string zeros(600 * 1024, '\0');  // compresses to a few hundred bytes
    EXPECT_FALSE(Extract({{"a.bin", zeros}, {"b.bin", zeros}}, limits));
    EXPECT_TRUE(Listing(destination_).empty());
    // The archive stays under 10000 bytes, so the refusal rests on the unpacked size, not on the
    // archive's size.
    EXPECT_LT(fs::file_size(archive_), 10000u);
}

TEST_F(ArchiveTest, RefusesDataBeyondWhatAnEntryDeclares) {
    // The entry says 10 bytes but its stream holds a megabyte of zeros.
    EXPECT_FALSE(Extract({{"liar.bin", std::string(1 << 20, '\0'), false, 0, 10}}));
    EXPECT_TRUE(Listing(destination_).empty());
}

TEST_F(ArchiveTest, RefusesAnEntryShorterThanItDeclares) {
    // Nine bytes of data against 5000 declared.
    EXPECT_FALSE(Extract({{"short.bin", "only this", false, 0, 5000}}));
    EXPECT_NE(reason_.find("declared size"), std::string::npos) << reason_;
    EXPECT_TRUE(Listing(destination_).empty());
}

TEST_F(ArchiveTest, RefusesTooManyEntries) {
    std::vector<ZipEntrySpec> entries;
    // 1001 entries under the default limits are refused, and the reason states the count.
    for (int i = 0; i < 1001; ++i) entries.push_back({"f" + std::to_string(i), "x"});
    EXPECT_FALSE(Extract(entries));
    EXPECT_NE(reason_.find("1001 entries"), std::string::npos) << reason_;
    EXPECT_TRUE(Listing(destination_).empty());
}

TEST_F(ArchiveTest, TakesAsManyEntriesAsAllowed) {
    ArchiveLimits limits;
    // The cap is inclusive: three entries pass and four fail; the second archive goes into a
    // destination that already holds a, b and c.
    limits.max_entries = 3;
    EXPECT_TRUE(Extract({{"a", "1"}, {"b", "2"}, {"c", "3"}}, limits)) << reason_;
    EXPECT_FALSE(Extract({{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}, limits));
}

TEST_F(ArchiveTest, RefusesATruncatedArchive) {
    ASSERT_TRUE(test::WriteZip(archive_, {{"a.bin", std::string(5000, 'a')}, {"b.bin", std::string(5000, 'b')}}));
    const std::string bytes = test::ReadFileBytes(archive_);
    // Keeping only the first half cuts off the zip's central directory at the end of the file.
    test::WriteFileBytes(archive_, bytes.substr(0, bytes.size() / 2));
    EXPECT_FALSE(ExtractZip(archive_, destination_, reason_));
    EXPECT_NE(reason_, "");
    EXPECT_TRUE(Listing(destination_).empty());
}

TEST_F(ArchiveTest, RefusesAFileThatIsNoArchive) {
    // An HTML page such as a failed download might leave, and then a path where no file exists.
    test::WriteFileBytes(archive_, "<html>not found</html>");
    EXPECT_FALSE(ExtractZip(archive_, destination_, reason_));
    EXPECT_FALSE(ExtractZip(dir_ / "missing.zip", destination_, reason_));
    EXPECT_TRUE(Listing(destination_).empty());
}

TEST_F(ArchiveTest, ACrcErrorFailsTheWholeExtraction) {
    const std::string payload = "0123456789ABCDEF-firmware-bytes-0123456789ABCDEF";
    // second.bin is stored, so its payload appears verbatim in the archive bytes and find can
    // locate it.
    ASSERT_TRUE(test::WriteZip(archive_, {{"first.bin", "intact"}, {"second.bin", payload, true}}));
    std::string bytes = test::ReadFileBytes(archive_);
    const std::size_t at = bytes.find(payload);
    ASSERT_NE(at, std::string::npos);
    bytes[at + 5] ^= 0x01;  // stored data: the change survives, only the CRC notices
    test::WriteFileBytes(archive_, bytes);
    EXPECT_FALSE(ExtractZip(archive_, destination_, reason_));
    EXPECT_NE(reason_.find("CRC"), std::string::npos) << reason_;
    EXPECT_TRUE(Listing(destination_).empty()) << "the intact first entry goes too";
}

TEST_F(ArchiveTest, AFailedExtractionKeepsOlderFilesAndRemovesItsFolders) {
    // An older file of the same name as an archive entry is already in place.
    test::WriteFileBytes(destination_ / "firmware     -105.bin", "older image");
    ASSERT_TRUE(test::WriteZip(archive_, {{"firmware     -105.bin", "newer image"},
                                          {"sub/dir/file", "x"},
                                          {"tail.bin", "tail", true}}));
    std::string bytes = test::ReadFileBytes(archive_);
    // find("tail.bin") hits the name in the entry's local header; searching from 8 bytes later,
    // the name's length, hits the stored data "tail". XOR 0x20 turns its 't' into 'T', so only the
    // CRC check can notice.
    bytes[bytes.find("tail", bytes.find("tail.bin") + 8)] ^= 0x20;
    test::WriteFileBytes(archive_, bytes);
    EXPECT_FALSE(ExtractZip(archive_, destination_, reason_));
    EXPECT_EQ(test::ReadFileBytes(destination_ / "firmware     -105.bin"), "older image");
    // The failure removes sub and sub/dir, which it had created, while the older file keeps its
    // old bytes.
    EXPECT_EQ(Listing(destination_), (std::set<std::string>{"firmware     -105.bin"}));
}

}  // namespace
}  // namespace vantrel
