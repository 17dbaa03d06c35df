/*
 * Tests RoundStageDpi and SliderDpi against the sensor table. RoundStageDpi takes a typed DPI,
 * limits it to DpiLimits (step up to highest) and rounds it to the nearest step the sensor can
 * hold, taking the lower step on a tie. SliderDpi turns a slider position back into a DPI within
 * the same limits. LimitsOf builds the sensor's own limits from its SensorFor row, and some tests
 * pass narrower or nonsense limits instead.
 */
#include "ui/main/dpi_values.h"

#include <gtest/gtest.h>

#include "protocol/sensor_table.h"

namespace vantrel {
namespace {

// Step and highest DPI are taken straight from the sensor's row in the table.
DpiLimits LimitsOf(int sensor) {
    const SensorRow& row = SensorFor(sensor);
    return {row.step, row.highest_dpi};
}

TEST(RoundStageDpi, ATypedValueBelowTheStepBecomesTheStep) {
    // 0 and negative values both rise to the sensor's step: 100 for 0x95, 50 for 0x11.
    EXPECT_EQ(RoundStageDpi(0x95, LimitsOf(0x95), 0), 100);
    EXPECT_EQ(RoundStageDpi(0x95, LimitsOf(0x95), -400), 100);
    EXPECT_EQ(RoundStageDpi(0x11, LimitsOf(0x11), 10), 50);
}

TEST(RoundStageDpi, ATypedValueAboveTheHighestBecomesTheHighest) {
    EXPECT_EQ(RoundStageDpi(0x95, LimitsOf(0x95), 99999), 26000);
    EXPECT_EQ(RoundStageDpi(0x11, LimitsOf(0x11), 24001), 24000);
}

TEST(RoundStageDpi, AValueBetweenStepsGoesToTheNearestStep) {
    EXPECT_EQ(RoundStageDpi(0x95, LimitsOf(0x95), 1234), 1200);
    EXPECT_EQ(RoundStageDpi(0x95, LimitsOf(0x95), 1260), 1300);
    EXPECT_EQ(RoundStageDpi(0x05, LimitsOf(0x05), 1224), 1200);
    EXPECT_EQ(RoundStageDpi(0x05, LimitsOf(0x05), 1226), 1250);
}

TEST(RoundStageDpi, ATieBetweenTwoStepsTakesTheLowerOne) {
    // 1250 lies halfway between 1200 and 1300 and goes down.
    EXPECT_EQ(RoundStageDpi(0x95, LimitsOf(0x95), 1250), 1200);
}

TEST(RoundStageDpi, ValuesWhereTheSensorCountsInThousandsGoToAThousand) {
    // 0x11 runs 50 DPI steps to 10000, 100 to 12000, then 1000 from 13000.
    EXPECT_EQ(RoundStageDpi(0x11, LimitsOf(0x11), 14400), 14000);
    // Between 14000 and 15000 the midpoint is 14500, so 14400 goes down and 14600 goes up; 12400
    // and 12600 split the same way around the 12000 to 13000 gap.
    EXPECT_EQ(RoundStageDpi(0x11, LimitsOf(0x11), 14600), 15000);
    EXPECT_EQ(RoundStageDpi(0x11, LimitsOf(0x11), 12400), 12000);
    EXPECT_EQ(RoundStageDpi(0x11, LimitsOf(0x11), 12600), 13000);
    EXPECT_EQ(RoundStageDpi(0x11, LimitsOf(0x11), 11150), 11100);
    EXPECT_EQ(RoundStageDpi(0x11, LimitsOf(0x11), 9975), 9950);
}

TEST(RoundStageDpi, EveryRoundedValueIsAStepTheSliderCanShow) {
    for (int sensor : {0x11, 0x04, 0x05, 0x12, 0x25, 0x26, 0x35, 0x10, 0x19, 0x95, 0x96, 0x00}) {
        const DpiLimits limits = LimitsOf(sensor);
        // Each sensor is tried every 113 DPI, from 0 to 500 above its highest, so most typed
        // values fall between steps.
        for (int typed = 0; typed <= limits.highest + 500; typed += 113) {
            const int dpi = RoundStageDpi(sensor, limits, typed);
            ASSERT_GE(dpi, limits.step) << "sensor " << sensor << " typed " << typed;
            ASSERT_LE(dpi, limits.highest) << "sensor " << sensor << " typed " << typed;
            ASSERT_EQ(dpi % limits.step, 0) << "sensor " << sensor << " typed " << typed;
            // Converting to a slider position and back must return the same DPI, so the slider can
            // show every rounded value.
            ASSERT_EQ(SliderToDpi(sensor, DpiToSlider(sensor, dpi)), dpi) << "sensor " << sensor << " typed " << typed;
        }
    }
}

TEST(RoundStageDpi, ALimitNarrowerThanTheSensorsIsKept) {
    // A limit below the sensor's highest caps the value, and a larger step raises a small value to
    // that step.
    EXPECT_EQ(RoundStageDpi(0x95, DpiLimits{100, 8000}, 12000), 8000);
    EXPECT_EQ(RoundStageDpi(0x95, DpiLimits{400, 8000}, 100), 400);
}

TEST(RoundStageDpi, NonsenseLimitsGiveAValueInsteadOfACrash) {
    // Zero limits still give 1 instead of failing.
    EXPECT_EQ(RoundStageDpi(0x95, DpiLimits{0, 0}, 800), 1);
    EXPECT_GT(RoundStageDpi(0x95, DpiLimits{-5, -10}, 800), 0);
}

TEST(SliderDpi, APositionGivesTheDpiTheSliderStandsFor) {
    // Position 15 gives (15 + 1) * 50 = 800.
    EXPECT_EQ(SliderDpi(0x95, LimitsOf(0x95), 15), 800);  // d / 50 - 1 backwards
    EXPECT_EQ(SliderDpi(0x11, LimitsOf(0x11), 221), 13000);
    EXPECT_EQ(SliderDpi(0x04, LimitsOf(0x04), 32), 3200);
}

TEST(SliderDpi, PositionsBeyondTheRangeStayInsideTheSensorsDpi) {
    // Positions past either end are held to the limits: 100 at the bottom, 26000 or the narrower
    // 8000 at the top.
    EXPECT_EQ(SliderDpi(0x95, LimitsOf(0x95), 9999), 26000);
    EXPECT_EQ(SliderDpi(0x95, LimitsOf(0x95), -3), 100);
    EXPECT_EQ(SliderDpi(0x95, DpiLimits{100, 8000}, 520), 8000);
}

}  // namespace
}  // namespace vantrel
