/*
 * Checks three text-to-number helpers: ParseDecimal reads an optional sign and leading digits into
 * an int, stopping at the first non-digit and saturating at the int limits; IsDecimal accepts only
 * a signed number with optional blanks around it; ParseHex reads hex digits in either case, with
 * or without a 0x prefix.
 */
#include "tool/numbers.h"

#include <climits>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(ParseDecimal, ReadsSignAndLeadingDigitsAndIgnoresTheRest) {
    EXPECT_EQ(ParseDecimal("42"), 42);
    EXPECT_EQ(ParseDecimal("  -17"), -17);
    EXPECT_EQ(ParseDecimal("+8"), 8);
    EXPECT_EQ(ParseDecimal("3abc"), 3);
    EXPECT_EQ(ParseDecimal("abc"), 0);
    EXPECT_EQ(ParseDecimal(""), 0);
    // A sign with no digits, like text with none, gives 0.
    EXPECT_EQ(ParseDecimal("-"), 0);
}

TEST(ParseDecimal, SaturatesBeyondTheIntRange) {
    EXPECT_EQ(ParseDecimal("99999999999999999999"), INT_MAX);
    EXPECT_EQ(ParseDecimal("-99999999999999999999"), INT_MIN);
    // INT_MIN itself parses exactly, though its magnitude is one above INT_MAX.
    EXPECT_EQ(ParseDecimal("-2147483648"), INT_MIN);
}

TEST(IsDecimal, TakesASignedNumberWithBlanksAroundAndNothingElse) {
    EXPECT_TRUE(IsDecimal("42"));
    EXPECT_TRUE(IsDecimal(" -17 "));
    EXPECT_TRUE(IsDecimal("+8"));
    EXPECT_TRUE(IsDecimal("99999999999999999999")) << "too large still is a number; ParseDecimal saturates it";
    EXPECT_FALSE(IsDecimal(""));
    EXPECT_FALSE(IsDecimal("  "));
    EXPECT_FALSE(IsDecimal("-"));
    EXPECT_FALSE(IsDecimal("3abc"));
    EXPECT_FALSE(IsDecimal("1 2"));
    EXPECT_FALSE(IsDecimal("0x10"));
}

TEST(ParseHex, AcceptsEitherCaseWithOrWithoutPrefix) {
    EXPECT_EQ(ParseHex("248A"), 0x248Au);
    EXPECT_EQ(ParseHex("248a"), 0x248Au);
    EXPECT_EQ(ParseHex("0x1209"), 0x1209u);
    EXPECT_EQ(ParseHex("0X000f"), 0xFu);
    EXPECT_EQ(ParseHex("zz"), 0u);
    EXPECT_EQ(ParseHex("0x"), 0u);
    // Too many digits saturate at the 32-bit maximum rather than wrapping.
    EXPECT_EQ(ParseHex("1FFFFFFFFF"), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace vantrel
