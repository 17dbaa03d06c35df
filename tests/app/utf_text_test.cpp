/*
 * Tests the UTF helpers. They decode UTF-16LE to UTF-8, repair UTF-8, count the UTF-16 units in
 * UTF-8 text, convert UTF-8 to UTF-16 and Latin-1 to UTF-8, and cut UTF-8 text to a budget of
 * UTF-16 units. Bad input is replaced by U+FFFD rather than rejected.
 */
#include "app/utf_text.h"

#include <string>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// U+1F600, four bytes in UTF-8 and a surrogate pair in UTF-16.
const std::string kEmoji = "\xF0\x9F\x98\x80";
// U+4E2D, three bytes in UTF-8 and one UTF-16 unit.
const std::string kZhong = "\xE4\xB8\xAD";
// U+FFFD in UTF-8, the replacement for every bad unit or byte below.
const std::string kReplacement = "\xEF\xBF\xBD";

TEST(Utf16LeToUtf8, DecodesBasicAndSupplementaryCharacters) {
    // The explicit length keeps the embedded zero bytes. Read little-endian, the units are 0041,
    // 4E2D, D83D and DE00, and the last two pair into the emoji.
    const std::string bytes("A\0\x2D\x4E\x3D\xD8\x00\xDE", 8);
    EXPECT_EQ(Utf16LeToUtf8(bytes), "A" + kZhong + kEmoji);
}

TEST(Utf16LeToUtf8, ReplacesUnpairedSurrogatesAndAnOddTrailingByte) {
    // A high surrogate followed by 'A' is unpaired and gives one replacement. A lone low surrogate
    // gives one too, and so does the stray third byte.
    EXPECT_EQ(Utf16LeToUtf8(std::string("\x3D\xD8" "A\0", 4)), kReplacement + "A");
    EXPECT_EQ(Utf16LeToUtf8(std::string("\x00\xDE", 2)), kReplacement);
    EXPECT_EQ(Utf16LeToUtf8(std::string("A\0B", 3)), "A" + kReplacement);
}

// Each bad byte gets its own replacement: two for the overlong form, three for the encoded
// surrogate, two for the cut sequence.
TEST(SanitiseUtf8, KeepsValidTextAndReplacesEachInvalidByte) {
    EXPECT_EQ(SanitiseUtf8("abc" + kZhong + kEmoji), "abc" + kZhong + kEmoji);
    EXPECT_EQ(SanitiseUtf8("a\xFF" "b"), "a" + kReplacement + "b");
    // An overlong "/" and an encoded surrogate are not valid UTF-8.
    EXPECT_EQ(SanitiseUtf8("\xC0\xAF"), kReplacement + kReplacement);
    EXPECT_EQ(SanitiseUtf8("\xED\xA0\x80"), kReplacement + kReplacement + kReplacement);
    // A sequence cut off by the end of the text.
    EXPECT_EQ(SanitiseUtf8("x\xE4\xB8"), "x" + kReplacement + kReplacement);
}

TEST(Utf16Length, CountsSupplementaryCharactersAsTwoUnits) {
    EXPECT_EQ(Utf16Length(""), 0u);
    EXPECT_EQ(Utf16Length("abc"), 3u);
    EXPECT_EQ(Utf16Length(kZhong + kZhong), 2u);
    EXPECT_EQ(Utf16Length("a" + kEmoji), 3u);
}

TEST(Utf8ToUtf16, GivesOneUnitPerBasicCharacterAndAPairAboveIt) {
    EXPECT_EQ(Utf8ToUtf16(""), u"");
    EXPECT_EQ(Utf8ToUtf16("A" + kZhong + kEmoji), std::u16string(u"A\u4E2D\U0001F600"));
    EXPECT_EQ(Utf8ToUtf16("a\xFF" "b"), std::u16string(u"a\uFFFDb")) << "a byte that starts no character";
}

TEST(Latin1ToUtf8, MakesEveryByteTheCharacterWithItsCode) {
    EXPECT_EQ(Latin1ToUtf8("V7PW"), "V7PW");
    EXPECT_EQ(Latin1ToUtf8("\xC4" "B"), "\xC3\x84" "B");
    EXPECT_EQ(Latin1ToUtf8(std::string("A\0", 2)), std::string("A\0", 2));
    // Bytes from 0x80 up take two UTF-8 bytes each, yet every byte still counts as one UTF-16
    // unit, which gives 4.
    EXPECT_EQ(Utf16Length(Latin1ToUtf8("\xFF\x80\x01\x7F")), 4u);
}

TEST(CutToUtf16Units, CutsOnCodePointBoundaries) {
    EXPECT_EQ(CutToUtf16Units("abcdef", 4), "abcd");
    EXPECT_EQ(CutToUtf16Units("ab", 4), "ab");
    EXPECT_EQ(CutToUtf16Units(kZhong + kZhong + kZhong, 2), kZhong + kZhong);
    // "ab" is 2 units and the emoji 2 more, so 4 fits exactly.
    EXPECT_EQ(CutToUtf16Units("ab" + kEmoji, 4), "ab" + kEmoji);
}

TEST(CutToUtf16Units, DropsASurrogatePairThatWouldStraddleTheLimit) {
    // "abc" uses 3 of the 4 units and the emoji needs 2. It is dropped whole, and the cut stops
    // there, so "d" is not added.
    EXPECT_EQ(CutToUtf16Units("abc" + kEmoji + "d", 4), "abc");
    EXPECT_EQ(CutToUtf16Units(kEmoji, 1), "");
}

}  // namespace
}  // namespace vantrel
