// The recording rules without a window: the rows each keyboard event adds
// in the three delay modes, their stamps, and the delay left at the end.

#include "ui/main/macro_recorder.h"

#include <gtest/gtest.h>

namespace vantrel::test {
namespace {

// Drives MacroRecorder and the free row builders directly, with explicit millisecond times, and
// compares the returned MacroRow values field by field. Each recording test calls Start with a
// delay mode, a fixed delay and a start time. It then feeds OnKey events, each returning the rows
// that event adds, and ends with Stop, whose optional result is the trailing delay row. Row stamps
// count up from kStart, so the first event row carries kStart + 1. The remaining tests cover click
// and key-press row groups, InsertStamps, the button choice table and the conversion between rows
// and stored records.
constexpr std::uint64_t kStart = 5000;
// Prefix that a down row's desc carries before the key or button name; kUp is the matching prefix
// for up rows, and both are compared as raw bytes.
const std::string kDown = "\xE2\x86\x93  ";
const std::string kUp = "\xE2\x86\x91  ";

TEST(MacroRecorder, RecordedDelaysPutThePauseBetweenEventsButNoneBeforeTheFirst) {
    MacroRecorder recorder;
    recorder.Start(DelayMode::Recorded, 0, kStart);
    // The last argument tells whether the list already holds an event; with false no delay row
    // comes first, even though 400 ms passed since Start.
    const auto first = recorder.OnKey(false, 65, "A", kStart + 400, false);
    ASSERT_EQ(first.size(), 1u) << "the first event has no delay before it";
    // Key-down row: desc is the prefix plus the name, type 2, value the key code 65, and stamp
    // kStart + 1, the first stamp after the start.
    EXPECT_EQ(first[0], (MacroRow{kDown + "A", 2, 65, static_cast<int>(kStart) + 1}));
    const auto second = recorder.OnKey(true, 65, "A", kStart + 520, true);
    ASSERT_EQ(second.size(), 2u);
    // The delay is the gap between the events, 520 - 400 = 120 ms, written as "120 ms" with type
    // 1; it takes stamp kStart + 2, so the up row after it gets kStart + 3.
    EXPECT_EQ(second[0], (MacroRow{"120 ms", 1, 120, static_cast<int>(kStart) + 2}));
    EXPECT_EQ(second[1], (MacroRow{kUp + "A", 3, 65, static_cast<int>(kStart) + 3}));
}

TEST(MacroRecorder, RecordedPausesAreCutAt31000AndAZeroPauseAddsNoDelay) {
    MacroRecorder recorder;
    recorder.Start(DelayMode::Recorded, 0, kStart);
    recorder.OnKey(false, 65, "A", kStart, false);
    // Both events fall at kStart, so the zero gap adds only the up row.
    const auto same_moment = recorder.OnKey(true, 65, "A", kStart, true);
    ASSERT_EQ(same_moment.size(), 1u) << "no delay row when no time passed";
    // The 90000 ms gap is over the cap, so the delay row holds 31000 instead.
    const auto long_pause = recorder.OnKey(false, 66, "B", kStart + 90000, true);
    ASSERT_EQ(long_pause.size(), 2u);
    EXPECT_EQ(long_pause[0].value, 31000);
    // Stop 45 ms after the last event returns that gap as a type 1 trailing row.
    const auto trailing = recorder.Stop(kStart + 90000 + 45, true);
    ASSERT_TRUE(trailing.has_value()) << "the time since the last event is left at the end";
    EXPECT_EQ(trailing->value, 45);
    EXPECT_EQ(trailing->type, 1);
}

TEST(MacroRecorder, FixedDelaysGoBetweenEventsAndAtTheEndOnlyOnceTheListHoldsAnEvent) {
    MacroRecorder recorder;
    recorder.Start(DelayMode::Fixed, 50, kStart);
    // Fixed mode ignores the 3 ms and 9 ms times: the first event adds only its own row, and the
    // second adds a 50 ms delay before its row.
    EXPECT_EQ(recorder.OnKey(false, 65, "A", kStart + 3, false).size(), 1u);
    const auto second = recorder.OnKey(true, 65, "A", kStart + 9, true);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].value, 50);
    // The trailing delay is the fixed 50 even though only 1 ms passed since the last event.
    const auto trailing = recorder.Stop(kStart + 10, true);
    ASSERT_TRUE(trailing.has_value());
    EXPECT_EQ(trailing->value, 50);

    // Start again begins a fresh recording; Stop with false, an empty list, returns no row.
    recorder.Start(DelayMode::Fixed, 50, kStart);
    EXPECT_FALSE(recorder.Stop(kStart + 10, false).has_value()) << "no trailing delay in an empty list";
    // With a fixed delay of 0, no delay row is added even though the list already holds an event.
    recorder.Start(DelayMode::Fixed, 0, kStart);
    EXPECT_EQ(recorder.OnKey(false, 65, "A", kStart + 3, true).size(), 1u) << "a fixed delay of 0 adds nothing";
}

TEST(MacroRecorder, NoDelayModeAddsOnlyEvents) {
    MacroRecorder recorder;
    // A fixed delay of 50 is passed, but None mode adds no delay rows between events or at Stop.
    recorder.Start(DelayMode::None, 50, kStart);
    recorder.OnKey(false, 65, "A", kStart + 100, false);
    EXPECT_EQ(recorder.OnKey(true, 65, "A", kStart + 900, true).size(), 1u);
    EXPECT_FALSE(recorder.Stop(kStart + 2000, true).has_value());
}

TEST(MacroRecorder, KeysWithoutANameAndKeysAfterTheStopAreDropped) {
    MacroRecorder recorder;
    recorder.Start(DelayMode::Recorded, 0, kStart);
    // An event with an empty key name adds no rows.
    EXPECT_TRUE(recorder.OnKey(false, 255, "", kStart + 1, false).empty());
    // After Stop, Recording is false and OnKey returns no rows even for a named key.
    recorder.Stop(kStart + 2, false);
    EXPECT_FALSE(recorder.Recording());
    EXPECT_TRUE(recorder.OnKey(false, 65, "A", kStart + 3, false).empty());
}

TEST(MacroRows, AnInsertedClickIsDownDelayUpDelayWithTheClickStampOnBothButtonRows) {
    // ClickRows(4, 700): down (type 4) and up (type 5) rows share button value 4 and stamp 700,
    // and each is followed by a 10 ms delay stamped 701 and 702.
    const auto rows = ClickRows(4, 700);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (MacroRow{kDown + "MB", 4, 4, 700}));
    EXPECT_EQ(rows[1], (MacroRow{"10 ms", 1, 10, 701}));
    EXPECT_EQ(rows[2], (MacroRow{kUp + "MB", 5, 4, 700}));
    EXPECT_EQ(rows[3], (MacroRow{"10 ms", 1, 10, 702}));
    // KeyPressRows builds the same shape with types 2 and 3, checked here only at the down and up
    // positions.
    const auto key = KeyPressRows(66, "B", 900);
    EXPECT_EQ(key[0], (MacroRow{kDown + "B", 2, 66, 900}));
    EXPECT_EQ(key[2], (MacroRow{kUp + "B", 3, 66, 900}));
}

TEST(MacroRows, InsertStampsNeverRepeatWithinOneMillisecond) {
    InsertStamps stamps;
    // A second call in the same millisecond returns 1003, three past the first, because a click's
    // rows use the stamp and the two after it (700, 701, 702 above); a later time such as 5000
    // comes back unchanged.
    const int first = stamps.Next(1000);
    const int second = stamps.Next(1000);
    EXPECT_EQ(first, 1000);
    EXPECT_EQ(second, 1003) << "a click uses its stamp and the two after it";
    EXPECT_EQ(stamps.Next(5000), 5000);
}

TEST(MacroRows, TheEventButtonListOffersTheFiveButtonsAndTheTwoScrollDirections) {
    // Seven choices; ids 3 and 5 to 8 are found, while 4 gives nullptr.
    const auto& choices = ButtonChoices();
    ASSERT_EQ(choices.size(), 7u);
    EXPECT_EQ(ButtonDownRow(*FindButtonChoice(5)), (MacroRow{kDown + "Forward", 4, 16, 0}));
    EXPECT_EQ(ButtonUpRow(*FindButtonChoice(6)), (MacroRow{kUp + "Backward", 5, 8, 0}));
    EXPECT_EQ(ButtonUpRow(*FindButtonChoice(3)).value, 2);
    // The scroll choices keep one desc for both rows, and choice 7 carries the up prefix in both;
    // only value and type differ, 1 and 4 down, 2 and 5 up.
    EXPECT_EQ(ButtonDownRow(*FindButtonChoice(7)), (MacroRow{kUp + "Scroll Up", 4, 1, 0}));
    EXPECT_EQ(ButtonUpRow(*FindButtonChoice(7)), (MacroRow{kUp + "Scroll Up", 5, 2, 0}));
    EXPECT_EQ(ButtonDownRow(*FindButtonChoice(8)).desc, kDown + "Scroll Down");
    EXPECT_EQ(ButtonUpRow(*FindButtonChoice(8)).desc, kDown + "Scroll Down");
    EXPECT_EQ(FindButtonChoice(4), nullptr);
}

TEST(MacroRows, RecordsKeepTheRowOrderAsIndexAndTheStampAsDelayTime) {
    // Records get macro_id 9 and record_index equal to the row position, and a row's stamp becomes
    // delay_time, so the key row stamped 78 has delay_time 78; RowsOf turns records back into
    // equal rows.
    const auto records = RecordsOf(9, {DelayRow(20, 77), KeyRow(false, 65, "A", 78)});
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].macro_id, 9);
    EXPECT_EQ(records[1].record_index, 1);
    EXPECT_EQ(records[1].delay_time, 78);
    EXPECT_EQ(records[0].value, 20);
    EXPECT_EQ(RowsOf(records)[1], KeyRow(false, 65, "A", 78));
}

}  // namespace
}  // namespace vantrel::test
