/*
 * Tests how macro records become the byte events a device replays. RecordDesc gives each record's
 * display text. EncodeMacro turns delay, key and mouse-button records into four-byte events,
 * folding each run of delays into the gap of the event before it, and MacroUploadData puts a slot
 * byte in front. The last tests read the records from a DataStore.
 */
#include "keys/macro_encoding.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "store/datastore.h"
#include "support/test_support.h"

namespace vantrel {
namespace {

std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string text;
    for (const uint8_t byte : bytes) {
        char part[4];
        std::snprintf(part, sizeof part, "%02X", byte);
        if (!text.empty()) text += ' ';
        text += part;
    }
    return text;
}

// Types 1 to 5 are delay, key down, key up, button down and button up, as the helpers below name
// them; other types are used as records to be skipped.
MacroRecord Record(int type, int value) {
    MacroRecord record;
    record.macro_id = 1;
    record.type = type;
    record.value = value;
    return record;
}

MacroRecord Delay(int ms) { return Record(1, ms); }
MacroRecord KeyDown(int vk) { return Record(2, vk); }
MacroRecord KeyUp(int vk) { return Record(3, vk); }
MacroRecord ButtonDown(int mask) { return Record(4, mask); }
MacroRecord ButtonUp(int mask) { return Record(5, mask); }

struct Encoded {
    int count;
    std::string hex;
};

// Runs EncodeMacro on a fresh buffer and keeps the returned event count beside the hex text.
Encoded Encode(const std::vector<MacroRecord>& records) {
    std::vector<uint8_t> events;
    const int count = EncodeMacro(records, events);
    return {count, Hex(events)};
}

// ---- record descriptions ----

TEST(RecordDesc, DelaysShowTheirMilliseconds) {
    EXPECT_EQ(RecordDesc(1, 25), "25 ms");
    EXPECT_EQ(RecordDesc(1, 0), "0 ms");
    EXPECT_EQ(RecordDesc(1, 31000), "31000 ms");
}

TEST(RecordDesc, KeysShowAnArrowTwoSpacesAndTheKeyName) {
    // Types 2 and 3 differ only in the arrow before the two spaces, and the name is KeyName's
    // text.
    EXPECT_EQ(RecordDesc(2, 65), "\xE2\x86\x93  A");
    EXPECT_EQ(RecordDesc(3, 65), "\xE2\x86\x91  A");
    EXPECT_EQ(RecordDesc(2, 160), "\xE2\x86\x93  Shift");
    EXPECT_EQ(RecordDesc(3, 33), "\xE2\x86\x91  Page Up");
}

TEST(RecordDesc, MouseButtonsShowTheirShortNames) {
    EXPECT_EQ(RecordDesc(4, 1), "\xE2\x86\x93  LB");
    EXPECT_EQ(RecordDesc(5, 1), "\xE2\x86\x91  LB");
    EXPECT_EQ(RecordDesc(4, 2), "\xE2\x86\x93  RB");
    EXPECT_EQ(RecordDesc(5, 4), "\xE2\x86\x91  MB");
    EXPECT_EQ(RecordDesc(4, 8), "\xE2\x86\x93  Backward");
    EXPECT_EQ(RecordDesc(5, 16), "\xE2\x86\x91  Forward");
}

TEST(MouseButtonKeys, EachButtonHasItsMaskVirtualKeyAndName) {
    const MouseButtonKey* back = ButtonOfVirtualKey(5);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->mask, 8);
    EXPECT_EQ(back->name, "Backward");
    ASSERT_NE(ButtonOfMask(16), nullptr);
    EXPECT_EQ(ButtonOfMask(16)->vk, 6);
    // Both lookups return the same entry pointer for button 2, so masks and virtual keys share one
    // table.
    EXPECT_EQ(ButtonOfVirtualKey(2), ButtonOfMask(2));
    EXPECT_EQ(ButtonOfVirtualKey(3), nullptr) << "3 is the cancel key, no button";
    EXPECT_EQ(ButtonOfVirtualKey('A'), nullptr);
    EXPECT_EQ(ButtonOfMask(3), nullptr) << "two buttons at once are no button";
}

TEST(RecordDesc, WhatHasNoNameGivesNoText) {
    // Unnamed keys, masks with two bits or none, and types 0 and 6 all give an empty string.
    EXPECT_EQ(RecordDesc(2, 12), "");   // a key without a name
    EXPECT_EQ(RecordDesc(4, 3), "");    // two buttons at once
    EXPECT_EQ(RecordDesc(5, 0), "");
    EXPECT_EQ(RecordDesc(0, 65), "");
    EXPECT_EQ(RecordDesc(6, 65), "");
}

// ---- events ----

TEST(EncodeMacro, NoRecordsOrOnlyDelaysGiveNoEvents) {
    EXPECT_EQ(Encode({}).count, 0);
    const Encoded delays = Encode({Delay(10), Delay(20)});
    EXPECT_EQ(delays.count, 0);
    EXPECT_EQ(delays.hex, "");
}

TEST(EncodeMacro, ReplacesWhatTheEventBufferHeld) {
    std::vector<uint8_t> events = {1, 2, 3};
    // The buffer is replaced, not appended to, so the three old bytes are gone.
    EXPECT_EQ(EncodeMacro({KeyDown(65)}, events), 1);
    EXPECT_EQ(Hex(events), "30 01 00 04");
}

TEST(EncodeMacro, ADelayBetweenEventsGoesIntoTheEarlierEventLittleEndian) {
    const Encoded encoded = Encode({KeyDown(65), Delay(50), KeyUp(65)});
    EXPECT_EQ(encoded.count, 2);
    // Each event is four bytes: a flag (30 for key down, B0 for key up), the gap after the event
    // as 16 bits low byte first, and the usage. 50 ms is 32 00, 300 is 0x012C sent as 2C 01, and
    // the last event's gap is 1.
    EXPECT_EQ(encoded.hex, "30 32 00 04 B0 01 00 04");
    EXPECT_EQ(Encode({KeyDown(65), Delay(300), KeyUp(65)}).hex, "30 2C 01 04 B0 01 00 04");
}

TEST(EncodeMacro, SeveralDelaysInARowAreSummed) {
    EXPECT_EQ(Encode({KeyDown(65), Delay(200), Delay(100), KeyUp(65)}).hex, "30 2C 01 04 B0 01 00 04");
}

TEST(EncodeMacro, DelaysBeforeTheFirstEventJoinTheFirstGap) {
    // 10 ms before the first event plus 5 after it give 15, sent as 0F 00.
    EXPECT_EQ(Encode({Delay(10), KeyDown(65), Delay(5), KeyUp(65)}).hex, "30 0F 00 04 B0 01 00 04");
    EXPECT_EQ(Encode({Delay(10), KeyDown(65), KeyUp(65)}).hex, "30 0A 00 04 B0 01 00 04");
}

TEST(EncodeMacro, DelaysAfterTheLastEventAreNotSent) {
    EXPECT_EQ(Encode({KeyDown(65), Delay(20), KeyUp(65), Delay(300)}).hex, "30 14 00 04 B0 01 00 04");
    EXPECT_EQ(Encode({Delay(100), KeyDown(65), Delay(200)}).hex, "30 01 00 04");
}

TEST(EncodeMacro, AGapIsAtLeastOneMillisecond) {
    // Missing, zero or negative gaps are raised to 1, sent as 01 00.
    EXPECT_EQ(Encode({KeyDown(65), KeyUp(65)}).hex, "30 01 00 04 B0 01 00 04");
    EXPECT_EQ(Encode({KeyDown(65), Delay(0), KeyUp(65)}).hex, "30 01 00 04 B0 01 00 04");
    EXPECT_EQ(Encode({KeyDown(65), Delay(-40), KeyUp(65)}).hex, "30 01 00 04 B0 01 00 04");
}

TEST(EncodeMacro, AGapLongerThanSixteenBitsIsHeldAtTheLongestOne) {
    // 3 × 31000 = 93000 exceeds 65535 and is held at FF FF instead of wrapping.
    EXPECT_EQ(Encode({KeyDown(65), Delay(31000), Delay(31000), Delay(31000), KeyUp(65)}).hex,
              "30 FF FF 04 B0 01 00 04");
    EXPECT_EQ(Encode({KeyDown(65), Delay(65535), KeyUp(65)}).hex, "30 FF FF 04 B0 01 00 04");
}

TEST(EncodeMacro, TheSumRestartsAfterEachEvent) {
    // Each event gets only the delays between it and the next event: 7 for the first, 3 for the
    // second, then 1.
    EXPECT_EQ(Encode({KeyDown(65), Delay(7), KeyDown(66), Delay(3), KeyUp(66), KeyUp(65)}).hex,
              "30 07 00 04 30 03 00 05 B0 01 00 05 B0 01 00 04");
}

TEST(EncodeMacro, OrdinaryKeysCarryTheirHidUsage) {
    // 116 gives 0x3E, 108 gives 0x58, 48 gives 0x27 and 302 gives 0xEB, matching the usages
    // ToHidUsage returns.
    EXPECT_EQ(Encode({KeyDown(116), KeyUp(108), KeyDown(48), KeyDown(302)}).hex,
              "30 01 00 3E B0 01 00 58 30 01 00 27 30 01 00 EB");
}

TEST(EncodeMacro, AKeyWithoutUsageIsStillAnEvent) {
    EXPECT_EQ(Encode({KeyDown(12), KeyUp(12)}).hex, "30 01 00 00 B0 01 00 00");
}

TEST(EncodeMacro, ModifierKeysCarryTheirModifierBit) {
    // Modifiers use flag 20 for down or A0 for up and carry ToModifierBit's bit, from left Ctrl 01
    // through right Windows 80.
    EXPECT_EQ(Encode({KeyDown(162), KeyDown(160), KeyDown(164), KeyDown(91)}).hex,
              "20 01 00 01 20 01 00 02 20 01 00 04 20 01 00 08");
    EXPECT_EQ(Encode({KeyUp(163), KeyUp(161), KeyUp(165), KeyUp(92)}).hex,
              "A0 01 00 10 A0 01 00 20 A0 01 00 40 A0 01 00 80");
}

TEST(EncodeMacro, TheGenericShiftIsNotAModifierEvent) {
    // 16 is not a modifier and has no usage, so it becomes a key-down event with usage 0.
    EXPECT_EQ(Encode({KeyDown(16)}).hex, "30 01 00 00");
}

TEST(EncodeMacro, MouseButtonsCarryTheLowByteOfTheirMask) {
    // Buttons use flag 10 or 90, and mask 0x108 sends only 08.
    EXPECT_EQ(Encode({ButtonDown(1), Delay(10), ButtonUp(1), ButtonDown(16), ButtonUp(0x108)}).hex,
              "10 0A 00 01 90 01 00 01 10 01 00 10 90 01 00 08");
}

TEST(EncodeMacro, RecordsOfOtherTypesAreSkippedWithoutBreakingTheGap) {
    // Types 6, 0 and 99 are dropped, yet the 20 ms delay between them still joins the first key's
    // gap.
    const Encoded encoded =
        Encode({KeyDown(65), Record(6, 1), Delay(20), Record(0, 65), Record(99, 2), KeyUp(65)});
    EXPECT_EQ(encoded.count, 2);
    EXPECT_EQ(encoded.hex, "30 14 00 04 B0 01 00 04");
    EXPECT_EQ(Encode({Record(7, 1), Record(-1, 1)}).count, 0);
}

// ---- upload data ----

TEST(MacroUploadData, StartsWithTheSlotThenTheEvents) {
    std::vector<uint8_t> events;
    ASSERT_EQ(EncodeMacro({KeyDown(65), Delay(50), KeyUp(65)}, events), 2);
    const std::vector<uint8_t> data = MacroUploadData(3, events);
    // The size is one slot byte plus four bytes per event.
    EXPECT_EQ(data.size(), 1u + 4u * 2u);
    EXPECT_EQ(Hex(data), "03 30 32 00 04 B0 01 00 04");
}

TEST(MacroUploadData, AMacroWithoutEventsIsTheSlotAlone) {
    EXPECT_EQ(Hex(MacroUploadData(7, {})), "07");
}

// ---- from the store ----

class MacroStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(dir_.path() / "db");
        ASSERT_TRUE(store_.OpenForDevice(dir_.path(), "model"));
    }

    test::TempDir dir_;
    DataStore store_;
};

TEST_F(MacroStoreTest, StoredRecordsAreEncodedInIndexOrder) {
    const int macro_id = store_.AddMacro("Custom 1");
    ASSERT_GT(macro_id, 0);
    // Inserted out of order: the index, not the row order, decides.
    ASSERT_GT(store_.AddMacroRecord(macro_id, 3, 2, RecordDesc(3, 65), 65, 1002), 0);
    ASSERT_GT(store_.AddMacroRecord(macro_id, 2, 0, RecordDesc(2, 65), 65, 1000), 0);
    ASSERT_GT(store_.AddMacroRecord(macro_id, 1, 1, RecordDesc(1, 40), 40, 1001), 0);
    ASSERT_GT(store_.AddMacroRecord(macro_id, 1, 3, RecordDesc(1, 90), 90, 1003), 0);

    std::vector<uint8_t> events;
    // In order, the records are key down, 40 ms, key up and 90 ms, so the gap is 0x28 and the
    // trailing 90 ms is dropped.
    EXPECT_EQ(EncodeMacro(store_, macro_id, events), 2);
    EXPECT_EQ(Hex(events), "30 28 00 04 B0 01 00 04");
}

TEST_F(MacroStoreTest, AMacroWithoutRecordsGivesNoEvents) {
    const int macro_id = store_.AddMacro("Custom 1");
    std::vector<uint8_t> events = {9, 9};
    EXPECT_EQ(EncodeMacro(store_, macro_id, events), 0);
    // The stale 9, 9 are cleared, and an id with no macro also gives 0 events.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(EncodeMacro(store_, 12345, events), 0);
}

}  // namespace
}  // namespace vantrel
