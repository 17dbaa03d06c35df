/*
 * Tests ReadIniString and ReadIniSection on hand-written texts.lan files in a temporary folder.
 * The cases cover section and key matching, trimming, quotes, comments, repeated keys and
 * sections, line ends, UTF-16 and UTF-8 input, and cutting long values to 259 UTF-16 units. Each
 * read opens the file anew, so edits between calls are seen.
 */
#include "app/ini_reader.h"

#include <string>

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace vantrel {
namespace {

using test::TempDir;
using test::WriteFileBytes;

const std::string kZhong = "\xE4\xB8\xAD";          // U+4E2D
const std::string kEmoji = "\xF0\x9F\x98\x80";      // U+1F600
const std::string kReplacement = "\xEF\xBF\xBD";    // U+FFFD

// UTF-16LE bytes of ASCII text, for building files by hand.
std::string AsciiToUtf16Le(const std::string& text) {
    // Each byte gets a zero byte after it, which is correct only for ASCII input.
    std::string out;
    for (const char c : text) {
        out += c;
        out += '\0';
    }
    return out;
}

class IniReaderTest : public ::testing::Test {
protected:
    // Every call overwrites the same file and returns its path.
    std::filesystem::path Write(const std::string& bytes) {
        const auto path = dir_ / "texts.lan";
        WriteFileBytes(path, bytes);
        return path;
    }

    TempDir dir_;
};

TEST_F(IniReaderTest, FindsAKeyInItsSection) {
    const auto path = Write("[OTHER]\n100=wrong\n[LAN]\n100=Hello\n101=World\n");
    EXPECT_EQ(ReadIniString(path, "LAN", "100"), "Hello");
    EXPECT_EQ(ReadIniString(path, "LAN", "101"), "World");
    EXPECT_EQ(ReadIniString(path, "OTHER", "100"), "wrong");
}

TEST_F(IniReaderTest, MatchesSectionAndKeyNamesWithoutRegardToCase) {
    const auto path = Write("[lan]\nTitle=Settings\n");
    EXPECT_EQ(ReadIniString(path, "LAN", "title"), "Settings");
    EXPECT_EQ(ReadIniString(path, "Lan", "TITLE"), "Settings");
}

// No value is nullopt, which stays distinct from an empty value such as the one for a line without
// an equals sign.
TEST_F(IniReaderTest, MissingFileSectionOrKeyGivesNothing) {
    EXPECT_EQ(ReadIniString(dir_ / "absent.lan", "LAN", "1"), std::nullopt);
    const auto path = Write("[LAN]\n1=one\n");
    EXPECT_EQ(ReadIniString(path, "MAIN", "1"), std::nullopt);
    EXPECT_EQ(ReadIniString(path, "LAN", "2"), std::nullopt);
}

TEST_F(IniReaderTest, AFolderInPlaceOfTheFileGivesNothing) {
    std::filesystem::create_directory(dir_ / "folder.lan");
    EXPECT_EQ(ReadIniString(dir_ / "folder.lan", "LAN", "1"), std::nullopt);
}

TEST_F(IniReaderTest, KeysBeforeTheFirstSectionBelongToNone) {
    const auto path = Write("1=orphan\n[LAN]\n2=two\n");
    EXPECT_EQ(ReadIniString(path, "LAN", "1"), std::nullopt);
    EXPECT_EQ(ReadIniString(path, "LAN", "2"), "two");
}

// Blanks inside the brackets are trimmed, and the section and key asked for are trimmed the same
// way.
TEST_F(IniReaderTest, TrimsWhiteSpaceAroundNamesAndValues) {
    const auto path = Write("  [ LAN ]  \n \t 7 \t=  spaced out text \t\n");
    EXPECT_EQ(ReadIniString(path, "LAN", "7"), "spaced out text");
    EXPECT_EQ(ReadIniString(path, " LAN ", " 7 "), "spaced out text");
}

// One pair is removed only when the first and last characters are the same quote; trimming comes
// first, as key 7 shows, and a lone quote in key 5 is not a pair.
TEST_F(IniReaderTest, RemovesOnePairOfMatchingEnclosingQuotes) {
    const auto path = Write(
        "[LAN]\n"
        "1=\"  keeps inner blanks  \"\n"
        "2='single'\n"
        "3=\"\"twice\"\"\n"
        "4=\"mismatched'\n"
        "5=\"\n"
        "6=say \"hi\"\n"
        "7=  \"quoted after trim\"  \n");
    EXPECT_EQ(ReadIniString(path, "LAN", "1"), "  keeps inner blanks  ");
    EXPECT_EQ(ReadIniString(path, "LAN", "2"), "single");
    EXPECT_EQ(ReadIniString(path, "LAN", "3"), "\"twice\"");
    EXPECT_EQ(ReadIniString(path, "LAN", "4"), "\"mismatched'");
    EXPECT_EQ(ReadIniString(path, "LAN", "5"), "\"");
    EXPECT_EQ(ReadIniString(path, "LAN", "6"), "say \"hi\"");
    EXPECT_EQ(ReadIniString(path, "LAN", "7"), "quoted after trim");
}

// Only a semicolon at the start of a line, after blanks, makes a comment; inside a value it stays.
TEST_F(IniReaderTest, SkipsCommentLines) {
    const auto path = Write("[LAN]\n;1=commented\n   ; 2=indented comment\n1=real\n3=a ; not a comment\n");
    EXPECT_EQ(ReadIniString(path, "LAN", "1"), "real");
    EXPECT_EQ(ReadIniString(path, "LAN", "2"), std::nullopt);
    EXPECT_EQ(ReadIniString(path, "LAN", "3"), "a ; not a comment");
}

// The later [LAN] is skipped whole, so key 2, found only there, is missing too.
TEST_F(IniReaderTest, KeepsTheFirstOfRepeatedKeysAndTheFirstOfRepeatedSections) {
    const auto path = Write("[LAN]\n1=first\n1=second\n[MAIN]\n[LAN]\n1=third\n2=only later\n");
    EXPECT_EQ(ReadIniString(path, "LAN", "1"), "first");
    EXPECT_EQ(ReadIniString(path, "LAN", "2"), std::nullopt);
}

// The first equals sign splits key and value, so any further ones stay in the value.
TEST_F(IniReaderTest, ALineWithoutEqualsSignIsAKeyWithAnEmptyValue) {
    const auto path = Write("[LAN]\nlonely\n1==starts with equals\n");
    EXPECT_EQ(ReadIniString(path, "LAN", "lonely"), "");
    EXPECT_EQ(ReadIniString(path, "LAN", "1"), "=starts with equals");
}

TEST_F(IniReaderTest, AcceptsCrLfLineEnds) {
    const auto path = Write("[LAN]\r\n1=one\r\n2=two\r\n");
    EXPECT_EQ(ReadIniString(path, "LAN", "1"), "one");
    EXPECT_EQ(ReadIniString(path, "LAN", "2"), "two");
}

// The FF FE mark selects UTF-16LE; the text comes back as UTF-8, with the surrogate pair joined
// into one character.
TEST_F(IniReaderTest, ReadsUtf16LittleEndianFilesWithAByteOrderMark) {
    const std::string zhong_utf16("\x2D\x4E", 2);
    const std::string emoji_utf16("\x3D\xD8\x00\xDE", 4);
    const auto path = Write("\xFF\xFE" + AsciiToUtf16Le("[LAN]\r\n5=") + zhong_utf16 + emoji_utf16 +
                            AsciiToUtf16Le("\r\n6=plain\r\n"));
    EXPECT_EQ(ReadIniString(path, "LAN", "5"), kZhong + kEmoji);
    EXPECT_EQ(ReadIniString(path, "LAN", "6"), "plain");
}

TEST_F(IniReaderTest, SkipsAUtf8ByteOrderMark) {
    const auto path = Write("\xEF\xBB\xBF[LAN]\n1=" + kZhong + "\n");
    EXPECT_EQ(ReadIniString(path, "LAN", "1"), kZhong);
}

TEST_F(IniReaderTest, ReplacesInvalidUtf8SoTheResultStaysValid) {
    const auto path = Write("[LAN]\n1=a\xFF" "b\n");
    EXPECT_EQ(ReadIniString(path, "LAN", "1"), "a" + kReplacement + "b");
}

// A value of exactly 259 units is kept whole.
TEST_F(IniReaderTest, CutsLongAsciiValuesTo259Units) {
    const auto path = Write("[LAN]\n1=" + std::string(300, 'a') + "\n2=" + std::string(259, 'b') + "\n");
    EXPECT_EQ(ReadIniString(path, "LAN", "1"), std::string(259, 'a'));
    EXPECT_EQ(ReadIniString(path, "LAN", "2"), std::string(259, 'b'));
}

// Each of these characters is 3 bytes but one unit, so the cut keeps 259 characters, 777 bytes.
TEST_F(IniReaderTest, CutsLongCjkValuesTo259Characters) {
    std::string long_text;
    for (int i = 0; i < 300; ++i) long_text += kZhong;
    std::string expected;
    for (int i = 0; i < 259; ++i) expected += kZhong;
    const auto path = Write("[LAN]\n1=" + long_text + "\n");
    EXPECT_EQ(ReadIniString(path, "LAN", "1"), expected);
}

// The emoji takes two units: after 258 units it would reach 260 and is dropped whole; after 257 it
// ends at exactly 259 and only the tail goes.
TEST_F(IniReaderTest, DropsASurrogatePairThatStraddlesTheCut) {
    const std::string straddling = std::string(258, 'a') + kEmoji + "tail";
    const std::string fitting = std::string(257, 'a') + kEmoji + "tail";
    const auto path = Write("[LAN]\n1=" + straddling + "\n2=" + fitting + "\n");
    EXPECT_EQ(ReadIniString(path, "LAN", "1"), std::string(258, 'a'));
    EXPECT_EQ(ReadIniString(path, "LAN", "2"), std::string(257, 'a') + kEmoji);
}

// Quotes come off first, so all 259 kept units are letters rather than a quote and 258 letters.
TEST_F(IniReaderTest, RemovesQuotesBeforeCutting) {
    const auto path = Write("[LAN]\n1=\"" + std::string(300, 'q') + "\"\n");
    EXPECT_EQ(ReadIniString(path, "LAN", "1"), std::string(259, 'q'));
}

TEST_F(IniReaderTest, SeesEditsBetweenCalls) {
    const auto path = Write("[LAN]\n1=before\n");
    EXPECT_EQ(ReadIniString(path, "LAN", "1"), "before");
    Write("[LAN]\n1=after\n");
    EXPECT_EQ(ReadIniString(path, "LAN", "1"), "after");
}

// Keys are folded to lower case, the first of "Abc" and "abc" wins, the value is trimmed and
// unquoted, and the repeated [lan] with key 9 is ignored.
TEST_F(IniReaderTest, SectionReadFoldsKeysKeepsFirstValuesAndCuts) {
    const auto path = Write("[MAIN]\nx=1\n[LAN]\nAbc= \"one\" \n1=" + std::string(280, 'z') + "\nabc=two\n[lan]\n9=late\n");
    const auto entries = ReadIniSection(path, "lan");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries.at("abc"), "one");
    EXPECT_EQ(entries.at("1"), std::string(259, 'z'));
}

// A missing file or section gives an empty map rather than an error.
TEST_F(IniReaderTest, SectionReadOfAMissingFileOrSectionIsEmpty) {
    EXPECT_TRUE(ReadIniSection(dir_ / "absent.lan", "LAN").empty());
    EXPECT_TRUE(ReadIniSection(Write("[MAIN]\n1=x\n"), "LAN").empty());
}

}  // namespace
}  // namespace vantrel
