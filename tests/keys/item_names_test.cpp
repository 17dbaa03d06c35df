#include "keys/item_names.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(ItemNames, ANameIsStoredWithoutTheSpacesAroundIt) {
    EXPECT_EQ(CheckedItemName("  Sniper burst\t"), "Sniper burst");
    EXPECT_EQ(CheckedItemName("a  b"), "a  b") << "spaces inside stay";
}

TEST(ItemNames, AnEmptyNameIsRefused) {
    EXPECT_FALSE(CheckedItemName(""));
    EXPECT_FALSE(CheckedItemName(" \t "));
}

TEST(ItemNames, SixtyFourCharactersAreTakenAndSixtyFiveRefused) {
    EXPECT_TRUE(CheckedItemName(std::string(64, 'x')));
    EXPECT_FALSE(CheckedItemName(std::string(65, 'x')));
}

TEST(ItemNames, CharactersAreCountedAsTheWindowCountsThem) {
    // 64 Chinese characters are 64 units; one outside the basic plane is two.
    std::string chinese;
    for (int i = 0; i < 64; ++i) chinese += "\xE5\xAE\x8F";  // 宏
    EXPECT_TRUE(CheckedItemName(chinese));
    std::string wide;
    for (int i = 0; i < 33; ++i) wide += "\xF0\x9F\x8E\xAE";  // a game controller, two units each
    EXPECT_FALSE(CheckedItemName(wide)) << "66 units";
}

}  // namespace
}  // namespace vantrel
