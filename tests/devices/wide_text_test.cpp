/*
 * Checks WideToUtf8, which turns wide-character text into UTF-8, across one- to four-byte
 * encodings and the empty string.
 */
#include "devices/wide_text.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(WideToUtf8, AsciiTextStaysAsItIs) { EXPECT_EQ(WideToUtf8(L"Vantrel V7"), "Vantrel V7"); }

TEST(WideToUtf8, EncodesTwoThreeAndFourByteCharacters) {
    EXPECT_EQ(WideToUtf8(L"\u00e9"), "\xc3\xa9");
    EXPECT_EQ(WideToUtf8(L"\u9f20\u6807"), "\xe9\xbc\xa0\xe6\xa0\x87");
    EXPECT_EQ(WideToUtf8(std::wstring(1, static_cast<wchar_t>(0x1F5B1))), "\xf0\x9f\x96\xb1");
}

TEST(WideToUtf8, SurrogatesAndValuesBeyondUnicodeBecomeReplacementCharacters) {
    // A lone surrogate, a value just past the Unicode range and a negative value each become one
    // replacement character, while the letter between them passes through unchanged.
    const std::wstring text = {static_cast<wchar_t>(0xD800), L'A', static_cast<wchar_t>(0x110000),
                               static_cast<wchar_t>(-1)};
    EXPECT_EQ(WideToUtf8(text), "\xef\xbf\xbd" "A" "\xef\xbf\xbd" "\xef\xbf\xbd");
}

TEST(WideToUtf8, EmptyTextGivesEmptyText) { EXPECT_EQ(WideToUtf8(L""), ""); }

}  // namespace
}  // namespace vantrel
