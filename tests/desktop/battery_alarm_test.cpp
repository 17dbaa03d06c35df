/*
 * Checks BatteryAlarm, which turns a stream of battery percentages per device type into at most
 * one warning per level (20, 10 and 5) in each discharge. Reading returns the level it warns at,
 * or nothing, and the Warnings helper feeds a whole run of readings and keeps the levels returned,
 * in order. The cases cover readings that waver around a level, drops past several levels,
 * recharging, a single stray high reading, values that are no percentage, and two device types
 * kept apart.
 */
#include "ui/main/battery_alarm.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantrel {
namespace {

constexpr int kMouse = 101;

// The warnings a run of readings gives, in order.
std::vector<int> Warnings(BatteryAlarm& alarm, const std::vector<int>& readings, int device_type = kMouse) {
    std::vector<int> warned;
    for (const int percent : readings) {
        // Reading gives an empty optional when no warning is due, so only the levels actually
        // warned at are collected.
        if (const std::optional<int> level = alarm.Reading(device_type, percent)) warned.push_back(*level);
    }
    return warned;
}

TEST(BatteryAlarm, ADischargeFromFullWarnsAtTwentyTenAndFiveOnceEach) {
    BatteryAlarm alarm;
    std::vector<int> readings;
    for (int percent = 100; percent >= 1; --percent) readings.push_back(percent);
    EXPECT_EQ(Warnings(alarm, readings), (std::vector<int>{20, 10, 5}));
}

TEST(BatteryAlarm, TheWarningComesWithTheFirstReadingAtOrBelowTheLevel) {
    BatteryAlarm alarm;
    EXPECT_FALSE(alarm.Reading(kMouse, 21));
    EXPECT_EQ(alarm.Reading(kMouse, 20), 20);
    EXPECT_FALSE(alarm.Reading(kMouse, 19));
}

TEST(BatteryAlarm, AReadingThatWaversAroundALevelWarnsOnce) {
    BatteryAlarm alarm;
    EXPECT_EQ(Warnings(alarm, {22, 20, 21, 19, 23, 20, 18}), std::vector<int>{20});
}

TEST(BatteryAlarm, FallingPastSeveralLevelsAtOnceWarnsAboutTheLowestOnly) {
    BatteryAlarm alarm;
    // The drop from 60 to 8 passes both 20 and 10 in one step; only 10 is reported, and 5 stays
    // due until a reading reaches it, here 4.
    EXPECT_EQ(Warnings(alarm, {60, 8, 7, 6}), std::vector<int>{10});
    EXPECT_EQ(alarm.Reading(kMouse, 4), 5);
}

TEST(BatteryAlarm, ChargingBackAboveALevelWarnsAtItAgainInTheNextDischarge) {
    BatteryAlarm alarm;
    // 19 warns at 20; 40 and then 60 count as a recharge, so falling back to 20 warns at 20 a
    // second time.
    EXPECT_EQ(Warnings(alarm, {19, 40, 60, 30, 20}), (std::vector<int>{20, 20}));
}

TEST(BatteryAlarm, OneHighReadingBetweenLowOnesIsNoCharge) {
    // A value kept from an earlier read can come between two fresh ones.
    BatteryAlarm alarm;
    // Unlike the run above, a lone 80 between 15, 14 and 13 does not re-arm the level, so 20 is
    // reported once.
    EXPECT_EQ(Warnings(alarm, {80, 15, 80, 14, 80, 13}), std::vector<int>{20});
}

TEST(BatteryAlarm, AMouseThatIsLowAlreadyWarnsAtItsFirstReading) {
    BatteryAlarm alarm;
    EXPECT_EQ(alarm.Reading(kMouse, 15), 20);
}

TEST(BatteryAlarm, ReadingsThatAreNoPercentageChangeNothing) {
    BatteryAlarm alarm;
    // 0, -1, 101 and 255 all lie outside 1 to 100; they give no warning and leave the alarm as it
    // was, so 18 afterwards still warns at 20.
    EXPECT_EQ(Warnings(alarm, {0, -1, 101, 255}), std::vector<int>{});
    EXPECT_EQ(alarm.Reading(kMouse, 18), 20) << "a real reading still warns";
}

TEST(BatteryAlarm, EachMouseHasItsOwnDischarge) {
    BatteryAlarm alarm;
    EXPECT_EQ(alarm.Reading(101, 15), 20);
    EXPECT_EQ(alarm.Reading(102, 15), 20);
    EXPECT_FALSE(alarm.Reading(101, 14));
}

}  // namespace
}  // namespace vantrel
