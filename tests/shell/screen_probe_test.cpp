/*
 * Tests the pure parts of the screen probe and how it behaves with no usable X server.
 * DpiFromPhysicalSize turns pixels and millimetres into dots per inch. XftDpiFromResources picks
 * the Xft.dpi value out of resource text. StartsDpiAware decides from ScreenFacts, and
 * ProbePrimaryScreen returns nothing when it cannot read a screen.
 */
#include "ui/shell/screen_probe.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace vantrel {
namespace {

TEST(DpiFromPhysicalSize, IsPixelsPerInchRounded) {
    // 508 mm is 20 inches, so 1920 / 20 = 96.
    EXPECT_EQ(DpiFromPhysicalSize(1920, 508), 96);   // 20 inches
    EXPECT_EQ(DpiFromPhysicalSize(2880, 508), 144);
    // 344 mm is about 13.54 inches, and 1920 / 13.54 ≈ 141.8, which rounds to 142.
    EXPECT_EQ(DpiFromPhysicalSize(1920, 344), 142);  // a 15.6" laptop panel
}

TEST(DpiFromPhysicalSize, AnUnknownSizeCountsAsNinetySix) {
    // A size of zero or below on either side gives 96.
    EXPECT_EQ(DpiFromPhysicalSize(1920, 0), 96);
    EXPECT_EQ(DpiFromPhysicalSize(1920, -3), 96);
    EXPECT_EQ(DpiFromPhysicalSize(0, 300), 96);
}

TEST(XftDpiFromResources, FindsTheDesktopsDpiAmongOtherResources) {
    EXPECT_EQ(XftDpiFromResources("Xcursor.size:\t24\nXft.dpi:\t144\nXft.hinting:\t1\n"), 144);
    EXPECT_EQ(XftDpiFromResources("Xft.dpi:\t96"), 96);
}

TEST(XftDpiFromResources, RoundsAFractionalValue) { EXPECT_EQ(XftDpiFromResources("Xft.dpi: 119.8\n"), 120); }

TEST(XftDpiFromResources, MissingOrBrokenValuesGiveNothing) {
    EXPECT_EQ(XftDpiFromResources(""), std::nullopt);
    EXPECT_EQ(XftDpiFromResources("Xcursor.size:\t24\n"), std::nullopt);
    EXPECT_EQ(XftDpiFromResources("Xft.dpi:\tlarge\n"), std::nullopt);
    EXPECT_EQ(XftDpiFromResources("Xft.dpi:\t-120\n"), std::nullopt);
    EXPECT_EQ(XftDpiFromResources("Xft.dpi:\tnan\n"), std::nullopt);
    // The key must be Xft.dpi itself; a longer name that ends in it does not count.
    EXPECT_EQ(XftDpiFromResources("MyXft.dpi:\t144\n"), std::nullopt);
}

TEST(StartsDpiAware, AScreenThatCouldNotBeReadIsNeverAware) { EXPECT_FALSE(StartsDpiAware(std::nullopt)); }

// Among these cases, only 1366x768 at 96 and 1920x1080 at 144 start aware.
TEST(StartsDpiAware, FollowsTheScreensSizeAndScale) {
    EXPECT_TRUE(StartsDpiAware(ScreenFacts{1366, 768, 96}));
    EXPECT_FALSE(StartsDpiAware(ScreenFacts{1920, 1080, 96}));
    EXPECT_FALSE(StartsDpiAware(ScreenFacts{1920, 1080, 120}));
    EXPECT_TRUE(StartsDpiAware(ScreenFacts{1920, 1080, 144}));
    EXPECT_FALSE(StartsDpiAware(ScreenFacts{2560, 1440, 144}));
}

TEST(ProbePrimaryScreen, WithoutAnXServerThereIsNothingToRead) {
    test::ScopedEnv display("DISPLAY", nullptr);
    EXPECT_FALSE(ProbePrimaryScreen().has_value());
}

TEST(ProbePrimaryScreen, AnXServerThatDoesNotAnswerGivesNothing) {
    // Names a display on which no server answers.
    test::ScopedEnv display("DISPLAY", ":4711");
    EXPECT_FALSE(ProbePrimaryScreen().has_value());
}

}  // namespace
}  // namespace vantrel
