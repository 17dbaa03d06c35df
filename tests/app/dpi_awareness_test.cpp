/*
 * Tests how a DPI value becomes a scale and how the screen width, height and that scale decide DPI
 * awareness. Only 120, 144, 168 and 192 have scales of their own; every other DPI, zero, negative
 * and larger values alike, gives 100.
 */
#include "app/dpi_awareness.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(MonitorScaleFromDpi, LowDpiIsOneHundred) {
    EXPECT_EQ(MonitorScaleFromDpi(96), 100);
    EXPECT_EQ(MonitorScaleFromDpi(72), 100);
    EXPECT_EQ(MonitorScaleFromDpi(0), 100);
    // Zero and negative DPI do not fail but fall back to 100.
    EXPECT_EQ(MonitorScaleFromDpi(-5), 100);
}

TEST(MonitorScaleFromDpi, TheDesktopScalingStepsHaveTheirOwnValues) {
    // Only 120 is turned into a percentage; the other steps keep their DPI number as the scale.
    EXPECT_EQ(MonitorScaleFromDpi(120), 125);
    EXPECT_EQ(MonitorScaleFromDpi(144), 144);
    EXPECT_EQ(MonitorScaleFromDpi(168), 168);
    EXPECT_EQ(MonitorScaleFromDpi(192), 192);
}

TEST(MonitorScaleFromDpi, AnyOtherDpiIsOneHundred) {
    EXPECT_EQ(MonitorScaleFromDpi(97), 100);
    EXPECT_EQ(MonitorScaleFromDpi(110), 100);
    EXPECT_EQ(MonitorScaleFromDpi(121), 100);
    // 240 and 288 are above every listed step and still give 100.
    EXPECT_EQ(MonitorScaleFromDpi(240), 100);
    EXPECT_EQ(MonitorScaleFromDpi(288), 100);
}

// Width below 1400 is enough on its own, whatever the height; 1400 itself is not narrow.
TEST(ShouldBeDpiAware, ANarrowScreenIsAlwaysAware) {
    EXPECT_TRUE(ShouldBeDpiAware(1399, 1200, 100));
    EXPECT_TRUE(ShouldBeDpiAware(1366, 768, 100));
    EXPECT_FALSE(ShouldBeDpiAware(1400, 900, 100));
}

// Height below 800 is enough on its own; 800 is not low even at scale 192.
TEST(ShouldBeDpiAware, ALowScreenIsAlwaysAware) {
    EXPECT_TRUE(ShouldBeDpiAware(2560, 799, 100));
    EXPECT_FALSE(ShouldBeDpiAware(2560, 800, 192));
}

// 1920 by 1080 needs a scale above 125: MonitorScaleFromDpi(120) gives 125 and stays unaware, 144
// and up become aware.
TEST(ShouldBeDpiAware, FullHdIsAwareOnlyAboveOneHundredTwentyFive) {
    EXPECT_FALSE(ShouldBeDpiAware(1920, 1080, 100));
    EXPECT_FALSE(ShouldBeDpiAware(1920, 1080, MonitorScaleFromDpi(120)));
    EXPECT_TRUE(ShouldBeDpiAware(1920, 1080, MonitorScaleFromDpi(144)));
    EXPECT_TRUE(ShouldBeDpiAware(1920, 1080, MonitorScaleFromDpi(168)));
    EXPECT_TRUE(ShouldBeDpiAware(1920, 1080, MonitorScaleFromDpi(192)));
}

TEST(ShouldBeDpiAware, OtherLargeScreensAreNeverAware) {
    EXPECT_FALSE(ShouldBeDpiAware(1920, 1200, 192));
    EXPECT_FALSE(ShouldBeDpiAware(2560, 1440, 144));
    // One pixel wider than 1920 no longer counts as that screen, even at 192.
    EXPECT_FALSE(ShouldBeDpiAware(1921, 1080, 192));
}

}  // namespace
}  // namespace vantrel
