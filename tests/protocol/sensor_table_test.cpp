/*
 * Pins the per-sensor DPI table and the four conversions that use it. SensorFor looks a code up
 * and falls back to one default row for any code it lacks. ClampDpi bounds a DPI by that row's
 * step and highest value. DpiToRegister and RegisterToDpi convert between DPI and register values,
 * and DpiToSlider and SliderToDpi between DPI and slider positions, each in ranges that differ per
 * sensor. The tests fix boundary values, truncating division and the round trips that do not
 * match, so moving any range changes a number checked here.
 */
#include "protocol/sensor_table.h"

#include <climits>
#include <optional>
#include <set>
#include <string_view>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// A code with no row, so every conversion on it uses the default row.
constexpr int kUnknownSensor = 0x77;

// --- rows -----------------------------------------------------------------

struct ExpectedRow {
    // slider_min is set only for 0x95 and 0x96, and high_label is checked as written in the table:
    // 0x96 labels "32000" although its highest DPI is 38000.
    int code;
    int step;
    int highest;
    int slider_max;
    std::optional<int> slider_min;
    std::string_view high_label;
    std::string_view low_label;
};

TEST(SensorFor, GivesEachKnownSensorItsRow) {
    const ExpectedRow rows[] = {
        {0x11, 50, 24000, 232, std::nullopt, "24000", "50"},
        {0x04, 100, 8000, 80, std::nullopt, "8000", "100"},
        {0x05, 50, 12000, 183, std::nullopt, "12000", "50"},
        {0x12, 100, 4800, 48, std::nullopt, "4800", "100"},
        {0x25, 100, 10000, 60, std::nullopt, "10000", "100"},
        {0x26, 200, 10000, 59, std::nullopt, "10000", "200"},
        {0x35, 100, 16000, 160, std::nullopt, "16000", "100"},
        {0x10, 100, 4800, 48, std::nullopt, "4800", "100"},
        {0x19, 100, 30000, 173, std::nullopt, "30000", "100"},
        {0x95, 100, 26000, 520, 2, "26000", "100"},
        {0x96, 100, 38000, 640, 2, "32000", "100"},
    };
    for (const ExpectedRow& expected : rows) {
        // Names the code in any failure, since all rows run in one test.
        SCOPED_TRACE(expected.code);
        const SensorRow& row = SensorFor(expected.code);
        EXPECT_EQ(row.code, expected.code);
        EXPECT_EQ(row.step, expected.step);
        EXPECT_EQ(row.highest_dpi, expected.highest);
        EXPECT_EQ(row.slider_maximum, expected.slider_max);
        EXPECT_EQ(row.slider_minimum, expected.slider_min);
        EXPECT_EQ(row.highest_label, expected.high_label);
        EXPECT_EQ(row.lowest_label, expected.low_label);
    }
}

TEST(SensorFor, GivesAnUnknownSensorTheDefaultRow) {
    // 0x1011 ends in the byte 0x11, which has a row, yet it still gets the default row: the lookup
    // does not cut the code down to one byte.
    for (int code : {0x00, kUnknownSensor, 0x97, 0xFF, 0x1011}) {
        SCOPED_TRACE(code);
        const SensorRow& row = SensorFor(code);
        EXPECT_FALSE(row.code.has_value());
        EXPECT_EQ(row.step, 50);
        EXPECT_EQ(row.highest_dpi, 26000);
        EXPECT_EQ(row.slider_maximum, 520);
        EXPECT_FALSE(row.slider_minimum.has_value());
        EXPECT_EQ(row.highest_label, "26000");
        EXPECT_EQ(row.lowest_label, "50");
    }
}

// --- clamping -------------------------------------------------------------

TEST(ClampDpi, RaisesToTheStepAndLowersToTheHighest) {
    // The result is raised to the step (0 becomes 200 for step 200) and lowered to the highest
    // DPI, with no overflow at INT_MAX or INT_MIN; 1234 is inside 50..26000 and is kept, not
    // rounded to a multiple of 50.
    EXPECT_EQ(ClampDpi(0x26, 0), 200);
    EXPECT_EQ(ClampDpi(0x26, 199), 200);
    EXPECT_EQ(ClampDpi(0x26, 10001), 10000);
    EXPECT_EQ(ClampDpi(0x96, 38000), 38000);
    EXPECT_EQ(ClampDpi(0x96, INT_MAX), 38000);
    EXPECT_EQ(ClampDpi(kUnknownSensor, INT_MIN), 50);
    EXPECT_EQ(ClampDpi(kUnknownSensor, 1234), 1234);
}

// --- DPI to register ------------------------------------------------------

TEST(DpiToRegister, Sensor11HasThreeRangesAndMeetsAt12000And13000) {
    // Up to 10000 the DPI is divided by 50 (800 gives 16). From there to 12000 it counts in 100s
    // from 200 (10100 gives 201). From 13000 it counts in 1000s from 221, so 13999 still gives
    // 221.
    EXPECT_EQ(DpiToRegister(0x11, 0), 1);  // raised to the step 50
    EXPECT_EQ(DpiToRegister(0x11, 800), 16);
    EXPECT_EQ(DpiToRegister(0x11, 10000), 200);
    EXPECT_EQ(DpiToRegister(0x11, 10100), 201);
    EXPECT_EQ(DpiToRegister(0x11, 12000), 220);
    EXPECT_EQ(DpiToRegister(0x11, 13000), 221);
    EXPECT_EQ(DpiToRegister(0x11, 13999), 221);
    EXPECT_EQ(DpiToRegister(0x11, 24000), 232);
    EXPECT_EQ(DpiToRegister(0x11, 30000), 232);  // lowered to the highest 24000
}

TEST(DpiToRegister, Sensor05CountsIn50ThenIn100Above6400) {
    // 6400 / 50 = 128; above that, 128 + (DPI − 6400) / 100, so 12000 gives 128 + 56 = 184. 49 is
    // first raised to the step 50.
    EXPECT_EQ(DpiToRegister(0x05, 6400), 128);
    EXPECT_EQ(DpiToRegister(0x05, 6500), 129);
    EXPECT_EQ(DpiToRegister(0x05, 12000), 184);
    EXPECT_EQ(DpiToRegister(0x05, 49), 1);
}

TEST(DpiToRegister, Sensors25And26CountIn500Above5000) {
    // For 0x25, DPI / 100 up to 5000, then 50 + (DPI − 5000) / 500. 0x26 subtracts 1 below 5000
    // (5000 gives 49) but not above it (5500 gives 51), so it never yields 50.
    EXPECT_EQ(DpiToRegister(0x25, 100), 1);
    EXPECT_EQ(DpiToRegister(0x25, 5000), 50);
    EXPECT_EQ(DpiToRegister(0x25, 5500), 51);
    EXPECT_EQ(DpiToRegister(0x25, 10000), 60);
    EXPECT_EQ(DpiToRegister(0x26, 200), 1);
    EXPECT_EQ(DpiToRegister(0x26, 5000), 49);
    EXPECT_EQ(DpiToRegister(0x26, 5500), 51);
    EXPECT_EQ(DpiToRegister(0x26, 10000), 60);
}

TEST(DpiToRegister, Sensor19CountsIn100BelowAndIn1000Above16000) {
    // Up to 16000 the result is DPI / 100 − 1 (100 gives 0), then 160 + (DPI − 16000) / 1000, so
    // 30000 gives 174.
    EXPECT_EQ(DpiToRegister(0x19, 100), 0);
    EXPECT_EQ(DpiToRegister(0x19, 16000), 159);
    EXPECT_EQ(DpiToRegister(0x19, 17000), 161);
    EXPECT_EQ(DpiToRegister(0x19, 30000), 174);
}

TEST(DpiToRegister, HundredStepSensorsDivideBy100) {
    // The division truncates (4850 gives 48, 1234 gives 12), and 50 is first raised to the step
    // 100.
    EXPECT_EQ(DpiToRegister(0x04, 8000), 80);
    EXPECT_EQ(DpiToRegister(0x04, 50), 1);
    EXPECT_EQ(DpiToRegister(0x10, 4800), 48);
    EXPECT_EQ(DpiToRegister(0x12, 4850), 48);
    EXPECT_EQ(DpiToRegister(0x35, 16000), 160);
    EXPECT_EQ(DpiToRegister(0x35, 1234), 12);
}

TEST(DpiToRegister, Sensors95And96AndUnknownOnesCountFrom50AsZero) {
    // The result is (DPI − 50) / 50 after clamping: 38000 gives 37950 / 50 = 759, and 0 is raised
    // to 50 and gives 0.
    EXPECT_EQ(DpiToRegister(0x95, 100), 1);
    EXPECT_EQ(DpiToRegister(0x95, 26000), 519);
    EXPECT_EQ(DpiToRegister(0x96, 38000), 759);
    EXPECT_EQ(DpiToRegister(0x96, 40000), 759);
    EXPECT_EQ(DpiToRegister(kUnknownSensor, 50), 0);
    EXPECT_EQ(DpiToRegister(kUnknownSensor, 0), 0);
    EXPECT_EQ(DpiToRegister(kUnknownSensor, 26000), 519);
}

// --- register to DPI --------------------------------------------------------

TEST(RegisterToDpi, Sensor11ReadsTheThreeRangesBack) {
    // Reading back counts 50 per register value up to 200, then 100s from 10000, then 1000s from
    // 13000 at 221.
    EXPECT_EQ(RegisterToDpi(0x11, 199), 9950);
    EXPECT_EQ(RegisterToDpi(0x11, 200), 10000);
    EXPECT_EQ(RegisterToDpi(0x11, 220), 12000);
    EXPECT_EQ(RegisterToDpi(0x11, 221), 13000);
    EXPECT_EQ(RegisterToDpi(0x11, 232), 24000);
}

TEST(RegisterToDpi, EachOtherSensorReadsItsRangesBack) {
    // 0x26 reads values below 50 as value × 100, but 50 as 5500, then adds 500 per value, so 60
    // gives 10500 where 0x25 gives 10000. 0x19 reads 160 as 16000, one more than DpiToRegister
    // gives for 16000.
    EXPECT_EQ(RegisterToDpi(0x05, 128), 6400);
    EXPECT_EQ(RegisterToDpi(0x05, 129), 6500);
    EXPECT_EQ(RegisterToDpi(0x05, 184), 12000);
    EXPECT_EQ(RegisterToDpi(0x25, 49), 4900);
    EXPECT_EQ(RegisterToDpi(0x25, 50), 5000);
    EXPECT_EQ(RegisterToDpi(0x25, 60), 10000);
    EXPECT_EQ(RegisterToDpi(0x26, 49), 4900);
    EXPECT_EQ(RegisterToDpi(0x26, 50), 5500);
    EXPECT_EQ(RegisterToDpi(0x26, 60), 10500);
    EXPECT_EQ(RegisterToDpi(0x19, 159), 15900);
    EXPECT_EQ(RegisterToDpi(0x19, 160), 16000);
    EXPECT_EQ(RegisterToDpi(0x19, 174), 30000);
    EXPECT_EQ(RegisterToDpi(0x04, 80), 8000);
    EXPECT_EQ(RegisterToDpi(0x10, 48), 4800);
    EXPECT_EQ(RegisterToDpi(0x12, 1), 100);
    EXPECT_EQ(RegisterToDpi(0x35, 160), 16000);
}

TEST(RegisterToDpi, Sensor96LacksThe50ThatSensor95AndUnknownOnesAdd) {
    // 0x95 and unknown codes read value × 50 + 50; 0x96 reads value × 50. Read-back is not clamped
    // to the highest DPI: 0xFFFF gives 65535 × 50 + 50 = 3276800.
    EXPECT_EQ(RegisterToDpi(0x95, 0), 50);
    EXPECT_EQ(RegisterToDpi(0x95, 519), 26000);
    EXPECT_EQ(RegisterToDpi(0x96, 0), 0);
    EXPECT_EQ(RegisterToDpi(0x96, 759), 37950);
    EXPECT_EQ(RegisterToDpi(kUnknownSensor, 0), 50);
    EXPECT_EQ(RegisterToDpi(kUnknownSensor, 519), 26000);
    EXPECT_EQ(RegisterToDpi(kUnknownSensor, 0xFFFF), 3276800);
}

TEST(RegisterToDpi, KeepsTheDocumentedAsymmetries) {
    // For 0x96, 1000 goes to (1000 − 50) / 50 = 19, and 19 × 50 = 950; for 0x95 the added 50
    // restores 1000.
    EXPECT_EQ(RegisterToDpi(0x26, DpiToRegister(0x26, 3000)), 2900);  // 100 less below 5000
    EXPECT_EQ(RegisterToDpi(0x96, DpiToRegister(0x96, 1000)), 950);
    EXPECT_EQ(RegisterToDpi(0x95, DpiToRegister(0x95, 1000)), 1000);
    EXPECT_EQ(RegisterToDpi(0x11, DpiToRegister(0x11, 13000)), 13000);
}

// --- DPI to slider ----------------------------------------------------------

TEST(DpiToSlider, Sensor11SkipsFrom220To221Between12000And13000) {
    // Up to 10000 the position is DPI / 50; from 10000 to 12000 it counts in 100s, so 11000 gives
    // 210; from 13000 it counts in 1000s from 221.
    EXPECT_EQ(DpiToSlider(0x11, 50), 1);
    EXPECT_EQ(DpiToSlider(0x11, 10000), 200);
    EXPECT_EQ(DpiToSlider(0x11, 11000), 210);
    EXPECT_EQ(DpiToSlider(0x11, 12000), 220);
    EXPECT_EQ(DpiToSlider(0x11, 12500), 221);  // -500 / 1000 truncates to 0
    EXPECT_EQ(DpiToSlider(0x11, 13000), 221);
    EXPECT_EQ(DpiToSlider(0x11, 24000), 232);
}

TEST(DpiToSlider, EachOtherSensorFollowsItsRow) {
    // Here unknown codes divide by 50 without first subtracting 50 (26000 gives 520), while 0x95
    // does subtract it (26000 gives 519), unlike the register mapping, where both subtract.
    EXPECT_EQ(DpiToSlider(0x05, 6400), 128);
    EXPECT_EQ(DpiToSlider(0x05, 12000), 184);
    EXPECT_EQ(DpiToSlider(0x25, 5000), 50);
    EXPECT_EQ(DpiToSlider(0x25, 10000), 60);
    EXPECT_EQ(DpiToSlider(0x26, 200), 1);
    EXPECT_EQ(DpiToSlider(0x26, 5000), 49);
    EXPECT_EQ(DpiToSlider(0x26, 10000), 60);
    EXPECT_EQ(DpiToSlider(0x04, 8000), 80);
    EXPECT_EQ(DpiToSlider(0x35, 16000), 160);
    EXPECT_EQ(DpiToSlider(0x95, 100), 1);
    EXPECT_EQ(DpiToSlider(0x95, 26000), 519);
    EXPECT_EQ(DpiToSlider(0x96, 38000), 759);
    EXPECT_EQ(DpiToSlider(kUnknownSensor, 50), 1);
    EXPECT_EQ(DpiToSlider(kUnknownSensor, 26000), 520);
}

TEST(DpiToSlider, Sensor19CountsIn50AsAnUnknownSensorDoes) {
    // 30000 / 50 gives 600, far above the row's slider maximum of 173; no clamping is done here.
    EXPECT_EQ(DpiToSlider(0x19, 100), 2);
    EXPECT_EQ(DpiToSlider(0x19, 8650), 173);
    EXPECT_EQ(DpiToSlider(0x19, 30000), 600);
}

TEST(DpiToSlider, SurvivesTheExtremesOfTheIntRange) {
    // DpiToSlider does not clamp to the step or to the highest DPI, so these values only check
    // that the arithmetic neither overflows nor traps. For 0x26, INT_MIN / 100 − 1 gives
    // −21474837.
    EXPECT_EQ(DpiToSlider(0x11, INT_MIN), -42949672);  // INT_MIN / 50
    EXPECT_EQ(DpiToSlider(0x11, INT_MAX), 2147691);    // (INT_MAX - 13000) / 1000 + 221
    EXPECT_EQ(DpiToSlider(0x25, INT_MAX), 4295007);   // (INT_MAX - 5000) / 500 + 50
    EXPECT_EQ(DpiToSlider(0x26, INT_MIN), -21474837);
}

// --- slider to DPI ----------------------------------------------------------

TEST(SliderToDpi, Sensor11RunsEachRangeBackwards) {
    // Each range runs backwards: position 210 gives 10000 + 10 × 100, and position 221 starts the
    // 1000s at 13000.
    EXPECT_EQ(SliderToDpi(0x11, 1), 50);
    EXPECT_EQ(SliderToDpi(0x11, 200), 10000);
    EXPECT_EQ(SliderToDpi(0x11, 210), 11000);
    EXPECT_EQ(SliderToDpi(0x11, 220), 12000);
    EXPECT_EQ(SliderToDpi(0x11, 221), 13000);
    EXPECT_EQ(SliderToDpi(0x11, 232), 24000);
}

TEST(SliderToDpi, EachOtherSensorRunsItsRowBackwards) {
    // 0x05 position 183 gives 6400 + 55 × 100 = 11900. 0x26 position 59 gives 5000 + 9 × 500 =
    // 9500. Here 0x96 adds 50 (640 gives 32050), although its register read-back does not.
    EXPECT_EQ(SliderToDpi(0x05, 128), 6400);
    EXPECT_EQ(SliderToDpi(0x05, 129), 6500);
    EXPECT_EQ(SliderToDpi(0x05, 183), 11900);
    EXPECT_EQ(SliderToDpi(0x25, 50), 5000);
    EXPECT_EQ(SliderToDpi(0x25, 51), 5500);
    EXPECT_EQ(SliderToDpi(0x25, 60), 10000);
    EXPECT_EQ(SliderToDpi(0x26, 1), 200);
    EXPECT_EQ(SliderToDpi(0x26, 49), 5000);
    EXPECT_EQ(SliderToDpi(0x26, 51), 5500);
    EXPECT_EQ(SliderToDpi(0x26, 59), 9500);
    EXPECT_EQ(SliderToDpi(0x04, 80), 8000);
    EXPECT_EQ(SliderToDpi(0x10, 48), 4800);
    EXPECT_EQ(SliderToDpi(0x95, 2), 150);
    EXPECT_EQ(SliderToDpi(0x95, 519), 26000);
    EXPECT_EQ(SliderToDpi(0x96, 640), 32050);
    EXPECT_EQ(SliderToDpi(0x19, 173), 8650);
    EXPECT_EQ(SliderToDpi(kUnknownSensor, 1), 50);
    EXPECT_EQ(SliderToDpi(kUnknownSensor, 520), 26000);
}

TEST(SliderToDpi, StaysBetweenTheStepAndTheHighestDpi) {
    // The result is clamped after it is converted: 0x95 position 520 gives 26050, which is lowered
    // to 26000. 0x19 position 1 gives 50, which is raised to the step 100. INT_MAX and INT_MIN
    // still end at the step or the highest DPI.
    EXPECT_EQ(SliderToDpi(0x11, 0), 50);
    EXPECT_EQ(SliderToDpi(0x11, 500), 24000);
    EXPECT_EQ(SliderToDpi(0x26, 0), 200);
    EXPECT_EQ(SliderToDpi(0x95, 520), 26000);
    EXPECT_EQ(SliderToDpi(0x19, 1), 100);
    EXPECT_EQ(SliderToDpi(kUnknownSensor, -7), 50);
    EXPECT_EQ(SliderToDpi(0x11, INT_MAX), 24000);
    EXPECT_EQ(SliderToDpi(0x96, INT_MIN), 100);
}

// 0x26 position 50 is skipped because DPI to slider jumps from 49 (5000) to 51 (5500). 0x95
// position 520 is clamped to 26000, which maps back to 519. 0x19 position 1 is raised to 100,
// which maps back to 2.
TEST(SliderToDpi, IsTheInverseOfDpiToSliderOnEverySliderPositionButTheThreeWithoutADpi) {
    const int codes[] = {0x11, 0x04, 0x05, 0x12, 0x25, 0x26, 0x35, 0x10, 0x19, 0x95, 0x96, kUnknownSensor};
    const std::set<std::pair<int, int>> without_dpi = {{0x26, 50}, {0x95, 520}, {0x19, 1}};
    for (int code : codes) {
        // Positions run up to each row's own slider maximum; for 0x19 that ends at 173, which is
        // 8650 DPI.
        for (int position = 1; position <= SensorFor(code).slider_maximum; ++position) {
            if (without_dpi.count({code, position}) != 0) continue;
            EXPECT_EQ(DpiToSlider(code, SliderToDpi(code, position)), position)
                << "sensor " << code << " position " << position;
        }
    }
}

}  // namespace
}  // namespace vantrel
