/*
 * Tests how key assignments become three-byte device codes and then a whole key table. ToHidUsage
 * and ToModifierBit translate virtual keys. DeviceCodeOf turns one KeyAssignment row into a code,
 * given the slot's previous code and the known macros. BuildKeyTable applies rows over the
 * built-in codes of twenty button slots, taking them either from a row list or from a DataStore
 * profile. Expectations compare hex text so that a failure prints the bytes.
 */
#include "keys/key_function.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "store/datastore.h"
#include "support/test_support.h"

namespace vantrel {
namespace {

// Prints a code as three two-digit hex bytes, b0 first, so one EXPECT_EQ compares all three; 16
// chars hold the 8 characters and the terminator.
std::string Hex(const DeviceCode& code) {
    char text[16];
    std::snprintf(text, sizeof text, "%02X %02X %02X", code.b0, code.b1, code.b2);
    return text;
}

// Uses the same format for any byte range, such as a KeyTable or a vector; the cast to unsigned
// prints each byte as a number, not as a character.
template <typename Bytes>
std::string Hex(const Bytes& bytes) {
    std::string text;
    for (const auto byte : bytes) {
        char part[4];
        std::snprintf(part, sizeof part, "%02X", static_cast<unsigned>(byte));
        if (!text.empty()) text += ' ';
        text += part;
    }
    return text;
}

// Builds one assignment in profile 1. key_code picks the button slot and defaults to 3, and the
// kind is stored as its int in macro_type, so tests can also set kinds that have no enumerator.
KeyAssignment Row(KeyFunctionKind kind, int value, int value2 = 0, int key_code = 3) {
    KeyAssignment row;
    row.profile = 1;
    row.key_code = key_code;
    row.macro_type = static_cast<int>(kind);
    row.macro_value = value;
    row.macro_value2 = value2;
    return row;
}

// Only id, play_type and play_times shape the macro's code in these tests; the name and delay_type
// just fill the record.
MacroInfo Macro(int id, int play_type, int play_times) {
    MacroInfo macro;
    macro.macro_id = id;
    macro.name = "Custom " + std::to_string(id);
    macro.play_type = play_type;
    macro.play_times = play_times;
    macro.delay_type = 1;
    return macro;
}

// A slot content no row kind produces, so that "unchanged" bytes show.
constexpr DeviceCode kPrevious = {0xAA, 0xBB, 0xCC};

// ---- ToHidUsage ----

struct UsageCase {
    int vk;
    int usage;
};

// Letters and digits follow virtual-key order: 'M' is 77, and 77 - 65 + 4 = 16. F13 (124) starts
// at 104, not at 70 after F12's 69, so both blocks of function keys are checked at their ends.
TEST(ToHidUsage, MapsEveryListedVirtualKeyToItsUsage) {
    const UsageCase cases[] = {
        {65, 4},    {66, 5},    {77, 16},   {90, 29},                          // letters
        {49, 30},   {53, 34},   {57, 38},   {48, 39},                          // digits
        {13, 40},   {27, 41},   {8, 42},    {9, 43},    {32, 44},              // Enter Esc Bksp Tab Space
        {189, 45},  {187, 46},  {219, 47},  {221, 48},  {220, 49},             // - = [ ] backslash
        {666, 50},                                                             // non-US #
        {186, 51},  {222, 52},  {192, 53},  {188, 54},  {190, 55},  {191, 56}, // ; ' ` , . /
        {20, 57},                                                              // Caps Lock
        {112, 58},  {117, 63},  {123, 69},                                     // F1 F6 F12
        {124, 104}, {130, 110}, {135, 115},                                    // F13 F19 F24
        {44, 70},   {145, 71},  {19, 72},
        {45, 73},   {36, 74},   {33, 75},   {46, 76},   {35, 77},   {34, 78},
        {39, 79},   {37, 80},   {40, 81},   {38, 82},
        {144, 83},  {111, 84},  {106, 85},  {109, 86},  {107, 87},  {108, 88},
        {97, 89},   {101, 93},  {105, 97},  {96, 98},   {110, 99},
        {162, 224}, {160, 225}, {164, 226}, {91, 227},
        {163, 228}, {161, 229}, {165, 230}, {92, 231},
        {93, 101},  {254, 175}, {226, 100},
        {136, 136}, {137, 137}, {138, 138}, {139, 139},
        {301, 236}, {302, 235},
    };
    for (const UsageCase& c : cases) {
        EXPECT_EQ(ToHidUsage(c.vk), c.usage) << "virtual key " << c.vk;
    }
}

TEST(ToHidUsage, KeysOutsideTheTableHaveNoUsage) {
    // Generic Shift/Ctrl/Alt, Clear, the edges of every range and codes no
    // keyboard has.
    const int unlisted[] = {0, -1, 1, 7, 12, 16, 17, 18, 47, 58, 64, 94, 95, 140, 141,
                            159, 166, 185, 193, 223, 227, 253, 255, 300, 303, 665, 667, 100000};
    // Zero means no usage. 47 and 58 sit just outside '0'..'9', 64 is just below 'A', and 140 is
    // just past 139.
    for (const int vk : unlisted) {
        EXPECT_EQ(ToHidUsage(vk), 0) << "virtual key " << vk;
    }
}

// ---- ToModifierBit ----

TEST(ToModifierBit, VirtualKeysAndUsagesOfModifiersGiveTheSameBit) {
    // Each modifier has a virtual key, a usage in 224..231 and a bit. The bit for usage u is 1 <<
    // (u - 224), so 227 gives 1 << 3 = 0x08; the left keys take the low four bits.
    struct Case {
        int vk;
        int usage;
        int bit;
    };
    const Case cases[] = {
        {162, 224, 0x01}, {160, 225, 0x02}, {164, 226, 0x04}, {91, 227, 0x08},
        {163, 228, 0x10}, {161, 229, 0x20}, {165, 230, 0x40}, {92, 231, 0x80},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToModifierBit(c.vk), c.bit) << "virtual key " << c.vk;
        EXPECT_EQ(ToModifierBit(c.usage), c.bit) << "usage " << c.usage;
    }
}

TEST(ToModifierBit, AnyOtherCodeIsReturnedUnchanged) {
    // Non-modifiers come back as they went in, so a result of 4 alone does not show whether the
    // input was the bit 0x04 or the code 4. 223 and 232 border the modifier usages.
    for (const int code : {0, 4, 16, 17, 18, 44, 93, 159, 166, 223, 232, 300, -7}) {
        EXPECT_EQ(ToModifierBit(code), code) << "code " << code;
    }
}

// ---- DeviceCodeOf: one row of the table per case ----

struct CodeCase {
    KeyFunctionKind kind;
    int value;
    int value2;
    DeviceCode expected;
};

// Every case uses button 3, kPrevious as the slot's old content and an empty macro list, so any
// AA, BB or CC in a result shows what was kept.
void ExpectCodes(const std::vector<CodeCase>& cases) {
    for (const CodeCase& c : cases) {
        const DeviceCode code = DeviceCodeOf(Row(c.kind, c.value, c.value2), kPrevious, {});
        EXPECT_EQ(Hex(code), Hex(c.expected))
            << "kind " << static_cast<int>(c.kind) << " value " << c.value << " value2 " << c.value2;
    }
}

TEST(DeviceCodeOf, MouseFunctions) {
    using K = KeyFunctionKind;
    // Mouse value 4 gives 30 32 03, the same bytes as Parametric 50, 3. Values 7 and 8 use 0x20
    // instead of 0x10, and 9 and 10 set only b2.
    ExpectCodes({
        {K::Mouse, 1, 0, {0x10, 0x01, 0x00}},  {K::Mouse, 2, 0, {0x10, 0x04, 0x00}},
        {K::Mouse, 3, 0, {0x10, 0x02, 0x00}},  {K::Mouse, 4, 0, {0x30, 0x32, 0x03}},
        {K::Mouse, 5, 0, {0x10, 0x10, 0x00}},  {K::Mouse, 6, 0, {0x10, 0x08, 0x00}},
        {K::Mouse, 7, 0, {0x20, 0x01, 0x00}},  {K::Mouse, 8, 0, {0x20, 0xFF, 0x00}},
        {K::Mouse, 9, 0, {0x10, 0x00, 0xF5}},  {K::Mouse, 10, 0, {0x10, 0x00, 0xF6}},
    });
}

TEST(DeviceCodeOf, MediaFunctionsAreConsumerUsagesLowByteFirst) {
    using K = KeyFunctionKind;
    // Each value's 16-bit usage is split low byte first: value 1 is usage 0x0183, sent as 83 01.
    ExpectCodes({
        {K::Media, 1, 0, {0x80, 0x83, 0x01}}, {K::Media, 2, 0, {0x80, 0xCD, 0x00}},
        {K::Media, 3, 0, {0x80, 0xB7, 0x00}}, {K::Media, 4, 0, {0x80, 0xB6, 0x00}},
        {K::Media, 5, 0, {0x80, 0xB5, 0x00}}, {K::Media, 6, 0, {0x80, 0xE9, 0x00}},
        {K::Media, 7, 0, {0x80, 0xEA, 0x00}}, {K::Media, 8, 0, {0x80, 0xE2, 0x00}},
    });
}

TEST(DeviceCodeOf, DpiFunctions) {
    using K = KeyFunctionKind;
    ExpectCodes({
        {K::Dpi, 1, 0, {0x40, 0x02, 0x00}},
        {K::Dpi, 2, 0, {0x40, 0x03, 0x00}},
        {K::Dpi, 3, 0, {0x40, 0x01, 0x00}},
    });
}

TEST(DeviceCodeOf, ShortcutsAreConsumerUsagesOrFixedKeyCombinations) {
    using K = KeyFunctionKind;
    // Values 1 to 6 are two-byte usages, so 5 is 0x0223 sent as 23 02. Values 7 to 11 take the
    // keyboard form 0x70, modifier bits, usage; for example, 7 is bit 0x08 of the left Windows key
    // with usage 0x07.
    ExpectCodes({
        {K::Shortcut, 1, 0, {0x80, 0x6F, 0x00}},  {K::Shortcut, 2, 0, {0x80, 0x70, 0x00}},
        {K::Shortcut, 3, 0, {0x80, 0x92, 0x01}},  {K::Shortcut, 4, 0, {0x80, 0x94, 0x01}},
        {K::Shortcut, 5, 0, {0x80, 0x23, 0x02}},  {K::Shortcut, 6, 0, {0x80, 0x8A, 0x01}},
        {K::Shortcut, 7, 0, {0x70, 0x08, 0x07}},  {K::Shortcut, 8, 0, {0x70, 0x08, 0x2B}},
        {K::Shortcut, 9, 0, {0x70, 0x01, 0x06}},  {K::Shortcut, 10, 0, {0x70, 0x01, 0x19}},
        {K::Shortcut, 11, 0, {0x70, 0x01, 0x1B}},
    });
}

TEST(DeviceCodeOf, KeyboardCarriesModifierBitsThenUsage) {
    using K = KeyFunctionKind;
    // b1 takes the low byte of value2 and b2 the usage. A modifier usage with no bits moves its
    // bit into b1 (227 gives 70 08 00), but next to bits its bit goes into b2 (225 with 0x01 gives
    // 70 01 02).
    ExpectCodes({
        {K::Keyboard, 4, 0x00, {0x70, 0x00, 0x04}},    // A
        {K::Keyboard, 4, 0x03, {0x70, 0x03, 0x04}},    // Ctrl+Shift+A
        {K::Keyboard, 58, 0x08, {0x70, 0x08, 0x3A}},   // Windows+F1
        {K::Keyboard, 4, 0x1FF, {0x70, 0xFF, 0x04}},   // only the low byte of the bits
        {K::Keyboard, 0, 0x03, {0x70, 0x03, 0x00}},    // Shift and Ctrl, no key
        {K::Keyboard, 227, 0x00, {0x70, 0x08, 0x00}},  // Windows key alone
        {K::Keyboard, 224, 0x00, {0x70, 0x01, 0x00}},  // left Ctrl alone
        {K::Keyboard, 231, 0x00, {0x70, 0x80, 0x00}},  // right Windows alone
        {K::Keyboard, 225, 0x01, {0x70, 0x01, 0x02}},  // a modifier usage beside bits goes as its bit
        {K::Keyboard, 232, 0x00, {0x70, 0x00, 0xE8}},  // past the modifiers: an ordinary usage
    });
}

TEST(DeviceCodeOf, ParametricCarriesTheLowBytesOfBothParameters) {
    using K = KeyFunctionKind;
    // Both parameters are cut to their low byte: 0x105 gives 05 and 0x1FF gives FF.
    ExpectCodes({
        {K::Parametric, 50, 3, {0x30, 0x32, 0x03}},
        {K::Parametric, 255, 0, {0x30, 0xFF, 0x00}},
        {K::Parametric, 0x105, 0x1FF, {0x30, 0x05, 0xFF}},
    });
}

TEST(DeviceCodeOf, DisabledIsTheSpecialFamilyWithNothingSet) {
    using K = KeyFunctionKind;
    // Unlike Special, Disabled writes all three bytes, so nothing of kPrevious remains.
    ExpectCodes({
        {K::Disabled, 1, 0, {0x60, 0x00, 0x00}},
        {K::Disabled, 0, 0, {0x60, 0x00, 0x00}},
    });
}

TEST(DeviceCodeOf, SpecialSetsB1AndKeepsWhatTheSlotHadElsewhere) {
    using K = KeyFunctionKind;
    // Value 1 sets b1 to 04 and value 2 sets it to 01. Any other value keeps b1 from the previous
    // code, and b2 is always kept.
    ExpectCodes({
        {K::Special, 1, 0, {0x60, 0x04, 0xCC}},
        {K::Special, 2, 0, {0x60, 0x01, 0xCC}},
        {K::Special, 3, 0, {0x60, 0xBB, 0xCC}},
        {K::Special, 0, 0, {0x60, 0xBB, 0xCC}},
    });
}

TEST(DeviceCodeOf, UnlistedValuesGiveTheKindsFamilyByteWithZeros) {
    using K = KeyFunctionKind;
    // Unlisted values still write the family byte and zero the rest, so kPrevious is not kept,
    // unlike with an unknown kind.
    ExpectCodes({
        {K::Mouse, 0, 0, {0x10, 0x00, 0x00}},
        {K::Mouse, 11, 0, {0x10, 0x00, 0x00}},
        {K::Media, 0, 0, {0x80, 0x00, 0x00}},
        {K::Media, 9, 0, {0x80, 0x00, 0x00}},
        {K::Dpi, 4, 0, {0x40, 0x00, 0x00}},
        {K::Shortcut, 12, 0, {0x80, 0x00, 0x00}},
    });
}

TEST(DeviceCodeOf, AKindTheProgramDoesNotKnowKeepsTheSlot) {
    // For these kind numbers the whole previous code comes back unchanged, AA BB CC.
    for (const int kind : {0, 10, -1}) {
        KeyAssignment row = Row(KeyFunctionKind::Mouse, 1);
        row.macro_type = kind;
        EXPECT_EQ(Hex(DeviceCodeOf(row, kPrevious, {})), "AA BB CC") << "kind " << kind;
    }
}

// ---- DeviceCodeOf: macros ----

DeviceCode MacroCodeFor(const MacroInfo& macro, int key_code) {
    // The macro is placed between ids 1 and 99, so DeviceCodeOf has to find it by macro_id rather
    // than by position.
    return DeviceCodeOf(Row(KeyFunctionKind::Macro, macro.macro_id, 0, key_code), kPrevious,
                        {Macro(1, 0, 1), macro, Macro(99, 1, 0)});
}

TEST(DeviceCodeOf, MacroPlayedACountOfTimesCarriesTheCount) {
    // Play type 0 gives b1 = 0x20 | key_code (0x20 | 3 = 0x23) and b2 = the count's low byte. Play
    // type 4 behaves like 0, and 0x1FF is cut to FF.
    EXPECT_EQ(Hex(MacroCodeFor(Macro(7, 0, 5), 3)), "90 23 05");
    EXPECT_EQ(Hex(MacroCodeFor(Macro(7, 0, 1), 4)), "90 24 01");
    EXPECT_EQ(Hex(MacroCodeFor(Macro(7, 4, 2), 3)), "90 23 02");
    EXPECT_EQ(Hex(MacroCodeFor(Macro(7, 0, 0x1FF), 3)), "90 23 FF");
}

TEST(DeviceCodeOf, MacroPlayModesSetTheirFlagAndNoCount) {
    // Types 1 and 3 give 0x10 | slot and type 2 gives 0x40 | slot, each with b2 zero whatever
    // play_times is.
    EXPECT_EQ(Hex(MacroCodeFor(Macro(7, 1, 4), 3)), "90 13 00");
    EXPECT_EQ(Hex(MacroCodeFor(Macro(7, 2, 4), 3)), "90 43 00");
    EXPECT_EQ(Hex(MacroCodeFor(Macro(7, 3, 4), 3)), "90 13 00");
}

TEST(DeviceCodeOf, MacroWithoutPlayCountCarriesOnlyTheSlot) {
    // A count of 0 or below drops the 0x20 flag, leaving b1 = key_code, 06.
    EXPECT_EQ(Hex(MacroCodeFor(Macro(7, 0, 0), 6)), "90 06 00");
    EXPECT_EQ(Hex(MacroCodeFor(Macro(7, 0, -3), 6)), "90 06 00");
}

TEST(DeviceCodeOf, MacroThatNoLongerExistsKeepsThePreviousCode) {
    const KeyAssignment row = Row(KeyFunctionKind::Macro, 42, 0, 3);
    // Macro 42 is not in the list, so the row changes nothing, whether other macros exist or the
    // list is empty.
    EXPECT_EQ(Hex(DeviceCodeOf(row, kPrevious, {Macro(1, 0, 1), Macro(2, 1, 1)})), "AA BB CC");
    EXPECT_EQ(Hex(DeviceCodeOf(row, kPrevious, {})), "AA BB CC");
}

// ---- key table ----

constexpr const char* kBuiltInTable =
    "10 01 00 10 02 00 10 04 00 10 08 00 10 10 00 40 01 00 "
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";

// There are twenty slots of three bytes for key codes 0 to 19. Only slots 0 to 5 have built-in
// codes, and the rest are 00 00 00.
TEST(BuildKeyTable, WithoutRowsEveryButtonHasItsBuiltInCode) {
    EXPECT_EQ(Hex(BuildKeyTable({}, {})), kBuiltInTable);
}

TEST(DefaultDeviceCode, ButtonsBeyondTheBuiltInOnesAreEmpty) {
    // Any key code outside 0..5, whether negative or past the table, gives zeros rather than
    // failing.
    EXPECT_EQ(Hex(DefaultDeviceCode(0)), "10 01 00");
    EXPECT_EQ(Hex(DefaultDeviceCode(5)), "40 01 00");
    EXPECT_EQ(Hex(DefaultDeviceCode(6)), "00 00 00");
    EXPECT_EQ(Hex(DefaultDeviceCode(-1)), "00 00 00");
    EXPECT_EQ(Hex(DefaultDeviceCode(20)), "00 00 00");
}

TEST(BuildKeyTable, RowsOverwriteTheirButtonsSlot) {
    const std::vector<KeyAssignment> rows = {
        Row(KeyFunctionKind::Keyboard, 4, 0x01, 2),   // Ctrl+A on the middle button
        Row(KeyFunctionKind::Media, 2, 0, 9),
        Row(KeyFunctionKind::Macro, 7, 0, 10),
        Row(KeyFunctionKind::Disabled, 1, 0, 19),
    };
    // Slot n starts at byte 3n. Ctrl+A lands in slot 2, media 2 in slot 9, and the macro in slot
    // 10 as 0x40 | 0x0A = 4A; Disabled fills the last slot, 19.
    EXPECT_EQ(Hex(BuildKeyTable(rows, {Macro(7, 2, 1)})),
              "10 01 00 10 02 00 70 01 04 10 08 00 10 10 00 40 01 00 "
              "00 00 00 00 00 00 00 00 00 80 CD 00 90 4A 00 00 00 00 00 00 00 00 00 00 "
              "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 60 00 00");
}

TEST(BuildKeyTable, RowsForButtonsOutsideTheTableAreIgnored) {
    const std::vector<KeyAssignment> rows = {
        Row(KeyFunctionKind::Disabled, 1, 0, 20),
        Row(KeyFunctionKind::Disabled, 1, 0, 25),
        Row(KeyFunctionKind::Disabled, 1, 0, -1),
    };
    // Key codes 20, 25 and -1 fall outside the 20 slots and leave the table as built.
    EXPECT_EQ(Hex(BuildKeyTable(rows, {})), kBuiltInTable);
}

TEST(BuildKeyTable, AMissingMacroAndASpecialKeepWhatTheBuiltInCodeHad) {
    const std::vector<KeyAssignment> rows = {
        Row(KeyFunctionKind::Macro, 42, 0, 1),    // gone: keeps 10 02 00
        Row(KeyFunctionKind::Special, 3, 0, 5),   // keeps b1 01 and b2 00 of 40 01 00
        Row(KeyFunctionKind::Special, 1, 0, 4),   // b1 04, keeps b2 00 of 10 10 00
    };
    // Each row is given the slot's current content as its previous code, here the built-in one, so
    // slot 5's 40 01 00 keeps 01 00 under Special 3.
    const KeyTable table = BuildKeyTable(rows, {Macro(1, 0, 1)});
    EXPECT_EQ(Hex(std::vector<uint8_t>(table.begin(), table.begin() + 18)),
              "10 01 00 10 02 00 10 04 00 10 08 00 60 04 00 60 01 00");
}

TEST(BuildKeyTable, AMissingMacroKeepsTheCodeOfAnEarlierRowForTheSameButton) {
    const std::vector<KeyAssignment> rows = {
        Row(KeyFunctionKind::Keyboard, 4, 0, 7),
        Row(KeyFunctionKind::Macro, 42, 0, 7),
    };
    const KeyTable table = BuildKeyTable(rows, {});
    // Rows apply in order: slot 7 (bytes 21 to 23) first gets 70 00 04, and the later row for a
    // missing macro keeps it.
    EXPECT_EQ(Hex(std::vector<uint8_t>(table.begin() + 21, table.begin() + 24)), "70 00 04");
}

// ---- key table from the store ----

class KeyTableStoreTest : public ::testing::Test {
protected:
    // The ASSERT ends each test early if the store cannot be opened in the temporary folder once
    // its db subfolder exists.
    void SetUp() override {
        std::filesystem::create_directory(dir_.path() / "db");
        ASSERT_TRUE(store_.OpenForDevice(dir_.path(), "model"));
    }

    // Replaces the row's profile and fn_layer, then stores it.
    void Assign(int profile, int fn_layer, KeyAssignment row) {
        row.profile = profile;
        row.fn_layer = fn_layer;
        store_.SetKeyAssignment(row);
    }

    test::TempDir dir_;
    DataStore store_;
};

TEST_F(KeyTableStoreTest, TableHoldsTheProfilesFirstLayerRowsAndItsMacros) {
    // The expected 90 27 03 in slot 7 is the play-count form, 0x20 | 7 with count 3, built from
    // this stored macro.
    const int macro_id = store_.AddMacro("Custom 1", 0, 3, 1, 0);
    ASSERT_GT(macro_id, 0);
    Assign(1, 0, Row(KeyFunctionKind::Dpi, 2, 0, 6));
    Assign(1, 0, Row(KeyFunctionKind::Macro, macro_id, 0, 7));
    Assign(1, 1, Row(KeyFunctionKind::Disabled, 1, 0, 8));  // other layer
    Assign(2, 0, Row(KeyFunctionKind::Disabled, 1, 0, 9));  // other profile

    // Slots 8 and 9 stay zero because only rows of profile 1 with fn_layer 0 reach the table. Slot
    // 6 holds Dpi 2 as 40 03 00.
    EXPECT_EQ(Hex(BuildKeyTable(store_, 1)),
              "10 01 00 10 02 00 10 04 00 10 08 00 10 10 00 40 01 00 "
              "40 03 00 90 27 03 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
              "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
}

TEST_F(KeyTableStoreTest, RestoringADefaultBringsBackTheBuiltInCode) {
    Assign(1, 0, Row(KeyFunctionKind::Keyboard, 4, 0, 1));
    Assign(1, 0, Row(KeyFunctionKind::Keyboard, 5, 0, 8));
    ASSERT_NE(Hex(BuildKeyTable(store_, 1)), kBuiltInTable);

    // DeviceCodeOf alone gives 10 00 00 for Mouse 0, yet here the table shows slot 1's built-in
    // code and slot 8's zeros again.
    Assign(1, 0, Row(KeyFunctionKind::Mouse, 0, 0, 1));
    Assign(1, 0, Row(KeyFunctionKind::Mouse, 0, 0, 8));
    EXPECT_EQ(Hex(BuildKeyTable(store_, 1)), kBuiltInTable);
}

TEST_F(KeyTableStoreTest, AStoreThatIsNotOpenGivesTheBuiltInTable) {
    Assign(1, 0, Row(KeyFunctionKind::Disabled, 1, 0, 2));
    store_.CloseDatabase();
    // Rows saved before the close no longer count once the store is closed.
    EXPECT_EQ(Hex(BuildKeyTable(store_, 1)), kBuiltInTable);
}

}  // namespace
}  // namespace vantrel
