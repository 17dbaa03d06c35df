/*
 * Checks the two parsers for numeric command-line values. Hex accepts an optional 0x or 0X prefix
 * and either letter case, while decimal accepts plain digits only. Both return an empty optional
 * when the text is malformed or goes above the given upper limit.
 */
#include "emu/arg_numbers.h"

#include <gtest/gtest.h>

namespace vantrel::emu {
namespace {

TEST(ArgNumbersTest, HexTakesAnOptionalPrefixAndEitherCase) {
    EXPECT_EQ(ParseHexArgument("1209", 0xFFFF), 0x1209u);
    EXPECT_EQ(ParseHexArgument("0x1209", 0xFFFF), 0x1209u);
    EXPECT_EQ(ParseHexArgument("0XfF", 0xFF), 0xFFu);
}

TEST(ArgNumbersTest, HexRefusesJunkAndValuesAboveTheLimit) {
    EXPECT_FALSE(ParseHexArgument("", 0xFF));
    EXPECT_FALSE(ParseHexArgument("0x", 0xFF));
    EXPECT_FALSE(ParseHexArgument("12g", 0xFFFF));
    EXPECT_FALSE(ParseHexArgument("100", 0xFF));
    EXPECT_FALSE(ParseHexArgument("-1", 0xFF));
    // Nine hex digits are more than even a 32-bit limit can hold, so the parser must refuse them
    // rather than wrap around.
    EXPECT_FALSE(ParseHexArgument("123456789", 0xFFFFFFFF));
}

TEST(ArgNumbersTest, DecimalTakesDigitsOnlyWithinTheLimit) {
    EXPECT_EQ(ParseDecimalArgument("0", 10), 0u);
    EXPECT_EQ(ParseDecimalArgument("255", 255), 255u);
    EXPECT_FALSE(ParseDecimalArgument("256", 255));
    EXPECT_FALSE(ParseDecimalArgument("+1", 255));
    EXPECT_FALSE(ParseDecimalArgument(" 1", 255));
    EXPECT_FALSE(ParseDecimalArgument("1x", 255));
    // The eleven digits are far above the limit of 1000 and would not fit in 32 bits either.
    EXPECT_FALSE(ParseDecimalArgument("99999999999", 1000));
}

}  // namespace
}  // namespace vantrel::emu
