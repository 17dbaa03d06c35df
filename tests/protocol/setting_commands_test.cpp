/*
 * Pins the byte layout of the settings encoders and the answer decoders against hand-built golden
 * reports. An encoded command is 65 bytes: byte 1 is the command code, byte 3 is 0x01, byte 4 is
 * the data length and the data starts at byte 5. Byte 32 holds the low byte of the sum of the data
 * bytes. Byte-sized fields are clamped to 0..255 rather than wrapped, and colours are masked to 24
 * bits. Answers carry the same fields one position earlier, from byte 4, and the decoders return
 * no value when an answer ends before the last byte they read.
 */
#include "protocol/setting_commands.h"

#include <array>
#include <climits>
#include <cstdint>

#include <gtest/gtest.h>

#include "protocol/golden_bytes.h"

namespace vantrel {
namespace {

using test::CommandWith;
using test::ReportWith;
using test::SameBytes;

// A sensor id with no table of its own, so its DPI registers follow register = dpi / 50 - 1: 800
// goes out as 15, and 15 reads back as 800.
constexpr int kUnknownSensor = 0x77;

// An answer as the HID read returns it: 65 bytes, zero except where listed.
std::vector<std::uint8_t> AnswerWith(std::initializer_list<test::Placed> bytes) { return ReportWith(65, bytes); }

// --- 0x02 report rate -------------------------------------------------------

TEST(EncodeReportRate, SendsTheCodeAsOneDataByte) {
    // Code 4 is the only data byte, so it is also the checksum at byte 32.
    const OutgoingCommand command = EncodeReportRate(4);
    EXPECT_EQ(command.write_length, 65u);
    EXPECT_TRUE(SameBytes(CommandWith({{1, 0x02}, {3, 0x01}, {4, 0x01}, {5, 0x04}, {32, 0x04}}), command.buffer));
}

TEST(EncodeReportRate, ClampsAHostileCodeToAByte) {
    // 300 clamps to 0xFF, which is then also the checksum.
    EXPECT_TRUE(SameBytes(CommandWith({{1, 0x02}, {3, 0x01}, {4, 0x01}, {5, 0xFF}, {32, 0xFF}}),
                          EncodeReportRate(300).buffer));
    // -1 clamps to 0, so the data and checksum bytes stay zero and only the header remains.
    EXPECT_TRUE(SameBytes(CommandWith({{1, 0x02}, {3, 0x01}, {4, 0x01}}), EncodeReportRate(-1).buffer));
}

TEST(ReportRateChoices, ListTheCodesInTheOrderTheyAreOffered) {
    // Code 8 pairs with 125 Hz and code 1 with 1000 Hz, so the offered order follows rising hertz,
    // not rising code.
    const int codes[] = {8, 4, 2, 1, 16, 32, 64};
    const int hertz[] = {125, 250, 500, 1000, 2000, 4000, 8000};
    for (std::size_t i = 0; i < kReportRateChoices.size(); ++i) {
        EXPECT_EQ(kReportRateChoices[i].code, codes[i]);
        EXPECT_EQ(kReportRateChoices[i].hertz, hertz[i]);
    }
}

// --- 0x03 DPI stages --------------------------------------------------------

TEST(EncodeDpiStages, SendsEachStageRegisterTwiceLittleEndianWithLength0x25) {
    // Byte 5 packs the active index into its high nibble and the count into its low nibble, so
    // stage 1 of 6 gives 0x16.
    const DpiStageSettings settings{6, 1, {400, 800, 1600, 3200, 6400, 26000}};
    const OutgoingCommand command = EncodeDpiStages(settings, kUnknownSensor);
    EXPECT_EQ(command.write_length, 65u);
    // Registers 7, 15, 31, 63, 127, 519 (0x0207); checksum 22 + 500 + 4 = 0x20E.
    EXPECT_TRUE(SameBytes(CommandWith({{1, 0x03},  {3, 0x01},  {4, 0x25},  {5, 0x16},  {6, 0x07},  {8, 0x07},
                                       {10, 0x0F}, {12, 0x0F}, {14, 0x1F}, {16, 0x1F}, {18, 0x3F}, {20, 0x3F},
                                       {22, 0x7F}, {24, 0x7F}, {26, 0x07}, {27, 0x02}, {28, 0x07}, {29, 0x02},
                                       {32, 0x0E}}),
                          command.buffer));
}

TEST(EncodeDpiStages, SendsZeroAsTheStepAndTooHighAsTheHighestForSensor11) {
    // Sensor 0x11 has its own mapping. Both 0 and 50 go out as register 1, 10000 as 200, 12000 as
    // 220 and 13000 as 221. 30000 is cut to the highest register, 232. Count 4 with index 3 packs
    // to 0x34.
    const DpiStageSettings settings{4, 3, {0, 12000, 13000, 30000, 50, 10000}};
    // Registers 1, 220, 221, 232, 1, 200; checksum 0x34 + 2 x 875 = 0x70A.
    EXPECT_TRUE(SameBytes(CommandWith({{1, 0x03},  {3, 0x01},  {4, 0x25},  {5, 0x34},  {6, 0x01},  {8, 0x01},
                                       {10, 0xDC}, {12, 0xDC}, {14, 0xDD}, {16, 0xDD}, {18, 0xE8}, {20, 0xE8},
                                       {22, 0x01}, {24, 0x01}, {26, 0xC8}, {28, 0xC8}, {32, 0x0A}}),
                          EncodeDpiStages(settings, 0x11).buffer));
}

TEST(EncodeDpiStages, ClampsTheStageCountToOneToSixAndTheActiveStageBelowIt) {
    // Returns only byte 5, the packed index-and-count byte.
    const auto count_byte = [](int count, int index) {
        const DpiStageSettings settings{count, index, {800, 800, 800, 800, 800, 800}};
        return EncodeDpiStages(settings, kUnknownSensor).buffer[5];
    };
    // Count 0 is raised to 1, and with a single stage the index can only be 0.
    EXPECT_EQ(count_byte(0, 0), 0x01);
    EXPECT_EQ(count_byte(9, 0), 0x06);
    // Count 9 is cut to 6 and index 9 to 5, the last stage, giving 0x56.
    EXPECT_EQ(count_byte(9, 9), 0x56);
    // An index equal to the count is out of range, so 3 drops to 2.
    EXPECT_EQ(count_byte(3, 3), 0x23);
    // A negative index is raised to 0.
    EXPECT_EQ(count_byte(3, -1), 0x03);
    EXPECT_EQ(count_byte(0, 4), 0x01);
    // The extreme ints clamp without overflowing, to count 1 and index 0.
    EXPECT_EQ(count_byte(INT_MIN, INT_MAX), 0x01);
    EXPECT_EQ(count_byte(3, 2), 0x23);
}

// --- 0x04 DPI colours -------------------------------------------------------

TEST(EncodeDpiColours, SendsThreeBytesPerStageLowBitsFirstMaskedTo24Bits) {
    // 0x1ABCDEF loses its top bits to become 0xABCDEF, and -1 becomes 0xFFFFFF. Colour i starts at
    // byte 5 + 3i with its lowest byte first, and 18 data bytes give length 0x12.
    const DpiColours colours = {0x0000FF, 0x00FF00, 0xFF0000, 0x123456, 0x1ABCDEF, -1};
    const OutgoingCommand command = EncodeDpiColours(colours);
    EXPECT_EQ(command.write_length, 65u);
    // Checksum: 3 x 0xFF + 0x56 + 0x34 + 0x12 + 0xEF + 0xCD + 0xAB + 3 x 0xFF = 2301, whose low
    // byte is 0xFD.
    EXPECT_TRUE(SameBytes(CommandWith({{1, 0x04},  {3, 0x01},  {4, 0x12},  {5, 0xFF},  {9, 0xFF},
                                       {13, 0xFF}, {14, 0x56}, {15, 0x34}, {16, 0x12}, {17, 0xEF},
                                       {18, 0xCD}, {19, 0xAB}, {20, 0xFF}, {21, 0xFF}, {22, 0xFF},
                                       {32, 0xFD}}),
                          command.buffer));
}

// --- 0x06 lift-off and sensor ---------------------------------------------------

TEST(EncodeLiftoffSensor, SendsBit3ThenBit2OfTheSensorFlagAsOnes) {
    // Flag 12 has bit 3 set, which becomes byte 6, and bit 2 set, which becomes byte 7. The
    // checksum is 2 + 1 + 1 = 4. The length stays 5 even though only three data bytes are used.
    EXPECT_TRUE(SameBytes(CommandWith({{1, 0x06}, {3, 0x01}, {4, 0x05}, {5, 0x02}, {6, 0x01}, {7, 0x01}, {32, 0x04}}),
                          EncodeLiftoffSensor({2, 12}).buffer));
    // Flag 8 sets only bit 3, so only byte 6 is 1.
    EXPECT_TRUE(SameBytes(CommandWith({{1, 0x06}, {3, 0x01}, {4, 0x05}, {5, 0x01}, {6, 0x01}, {32, 0x02}}),
                          EncodeLiftoffSensor({1, 8}).buffer));
    // Flag 4 sets only bit 2, so only byte 7 is 1.
    EXPECT_TRUE(SameBytes(CommandWith({{1, 0x06}, {3, 0x01}, {4, 0x05}, {5, 0x01}, {7, 0x01}, {32, 0x02}}),
                          EncodeLiftoffSensor({1, 4}).buffer));
    // Flag 3 has neither bit 3 nor bit 2, and the liftoff is 0, so nothing past the header is set.
    EXPECT_TRUE(SameBytes(CommandWith({{1, 0x06}, {3, 0x01}, {4, 0x05}}), EncodeLiftoffSensor({0, 3}).buffer));
}

TEST(EncodeLiftoffSensor, ClampsAHostileLiftoffCode) {
    // 300 clamps to 0xFF and -1 clamps to 0.
    EXPECT_EQ(EncodeLiftoffSensor({300, 0}).buffer[5], 0xFF);
    EXPECT_EQ(EncodeLiftoffSensor({-1, 0}).buffer[5], 0x00);
}

// --- 0x07 power options -------------------------------------------------------

TEST(EncodePowerOptions, SendsTheFourBytesInOrder) {
    // The four values go to bytes 5 to 8; the checksum is 1 + 2 + 3 + 8 = 14.
    const OutgoingCommand command = EncodePowerOptions({1, 2, 3, 8});
    EXPECT_EQ(command.write_length, 65u);
    EXPECT_TRUE(SameBytes(CommandWith({{1, 0x07}, {3, 0x01}, {4, 0x04}, {5, 0x01}, {6, 0x02}, {7, 0x03}, {8, 0x08},
                                       {32, 0x0E}}),
                          command.buffer));
}

TEST(EncodePowerOptions, ClampsEveryByteInsteadOfWrapping) {
    // 300, 255 and 256 all become 0xFF and -1 becomes 0; the checksum is 3 x 0xFF = 765, whose low
    // byte is 0xFD.
    EXPECT_TRUE(SameBytes(CommandWith({{1, 0x07}, {3, 0x01}, {4, 0x04}, {5, 0xFF}, {7, 0xFF}, {8, 0xFF}, {32, 0xFD}}),
                          EncodePowerOptions({300, -1, 255, 256}).buffer));
}

// --- read-back ----------------------------------------------------------------

TEST(DecodeReportRate, ReadsPosition4) {
    // Byte 4 of the answer holds the rate code, 0x10 = 16; byte 0 is not checked.
    EXPECT_EQ(DecodeReportRate(AnswerWith({{0, 0x12}, {4, 0x10}})), 16);
    // Four bytes end before position 4, so no value is returned.
    const std::array<std::uint8_t, 4> short_answer = {0x12, 0x00, 0x00, 0x00};
    EXPECT_FALSE(DecodeReportRate(short_answer).has_value());
}

TEST(DecodeDpiStages, TakesStageZeroFromItsSecondCopyAndTheOthersFromTheirFirst) {
    // Byte 4 = 0x25 unpacks to active index 2 and count 5. Stage i's two little-endian copies sit
    // at 5 + 4i and 7 + 4i.
    const auto answer = AnswerWith({{0, 0x13}, {4, 0x25},
                                    {5, 0xAA}, {6, 0x00}, {7, 0x0F}, {8, 0x00},     // stage 0: X ignored, Y 15
                                    {9, 0x1F}, {10, 0x00}, {11, 0x55}, {12, 0x00},  // stage 1: X 31, Y ignored
                                    {13, 0x07}, {14, 0x02},                         // stage 2: 519
                                    {17, 0x00}, {18, 0x00},                         // stage 3: 0
                                    {21, 0x3F}, {25, 0x7F}});
    const std::optional<DpiStagesReadBack> stages = DecodeDpiStages(answer, kUnknownSensor);
    ASSERT_TRUE(stages.has_value());
    EXPECT_EQ(stages->dpi_count, 5);
    EXPECT_EQ(stages->dpi_index, 2);
    // Each register reads back as (r + 1) x 50: 15 gives 800, 31 gives 1600, 519 gives 26000 and 0
    // gives 50.
    EXPECT_EQ(stages->dpi_values[0], 800);
    EXPECT_EQ(stages->dpi_values[1], 1600);
    EXPECT_EQ(stages->dpi_values[2], 26000);
    EXPECT_EQ(stages->dpi_values[3], 50);
    EXPECT_EQ(stages->dpi_values[4], 3200);
    EXPECT_EQ(stages->dpi_values[5], 6400);
}

TEST(DecodeDpiStages, ReadsRegister221AsThirteenThousandForSensor11) {
    // Stage 0 is read from its second copy at 7, and stages 1 to 3 from 9, 13 and 17.
    const auto answer = AnswerWith({{4, 0x11}, {7, 0xDD}, {9, 0xDC}, {13, 0xC8}, {17, 0xE8}});
    const std::optional<DpiStagesReadBack> stages = DecodeDpiStages(answer, 0x11);
    ASSERT_TRUE(stages.has_value());
    EXPECT_EQ(stages->dpi_values[0], 13000);
    EXPECT_EQ(stages->dpi_values[1], 12000);
    EXPECT_EQ(stages->dpi_values[2], 10000);
    // 232, the highest register, reads as 24000, so encoding 30000 and reading it back gives
    // 24000.
    EXPECT_EQ(stages->dpi_values[3], 24000);
}

TEST(DecodeDpiStages, LeavesAStageThatReadsBackBelow50WithoutAValue) {
    // 0x96 reads register r as r x 50: 0 is below 50, 1 is exactly 50.
    const auto answer = AnswerWith({{4, 0x02}, {7, 0x00}, {9, 0x01}});
    const std::optional<DpiStagesReadBack> stages = DecodeDpiStages(answer, 0x96);
    ASSERT_TRUE(stages.has_value());
    EXPECT_FALSE(stages->dpi_values[0].has_value());
    EXPECT_EQ(stages->dpi_values[1], 50);
    EXPECT_FALSE(stages->dpi_values[2].has_value());
    // Under sensor 0x04 an all-zero answer leaves all six stages without a value.
    const std::optional<DpiStagesReadBack> hundreds = DecodeDpiStages(AnswerWith({{4, 0x01}}), 0x04);
    ASSERT_TRUE(hundreds.has_value());
    for (const std::optional<int>& value : hundreds->dpi_values) EXPECT_FALSE(value.has_value());
}

TEST(DecodeDpiStages, RefusesAnAnswerThatEndsBeforeTheLastStage) {
    const std::vector<std::uint8_t> answer(28, 0x01);  // stage 5's second copy would end at position 28
    EXPECT_FALSE(DecodeDpiStages(answer, kUnknownSensor).has_value());
    // Twenty-nine bytes reach index 28, so the last stage can be read.
    const std::vector<std::uint8_t> full(29, 0x01);
    EXPECT_TRUE(DecodeDpiStages(full, kUnknownSensor).has_value());
}

TEST(DecodeDpiColours, ReadsThreeBytesPerStageFromPosition4) {
    // Colour i is read from 4 + 3i, lowest byte first, so 01 02 03 reads as 0x030201.
    const auto answer = AnswerWith({{4, 0xFF}, {8, 0xFF}, {12, 0xFF}, {13, 0x56}, {14, 0x34}, {15, 0x12},
                                    {16, 0xEF}, {17, 0xCD}, {18, 0xAB}, {19, 0x01}, {20, 0x02}, {21, 0x03}});
    const std::optional<DpiColours> colours = DecodeDpiColours(answer);
    ASSERT_TRUE(colours.has_value());
    const DpiColours expected = {0x0000FF, 0x00FF00, 0xFF0000, 0x123456, 0xABCDEF, 0x030201};
    EXPECT_EQ(*colours, expected);
}

TEST(DecodeLiftoffSensor, BuildsTheSensorFlagFromPositions5And6) {
    // Byte 4 is the liftoff height; byte 5 maps to flag bit 3 (8) and byte 6 to bit 2 (4).
    const auto both = DecodeLiftoffSensor(AnswerWith({{4, 0x03}, {5, 0x01}, {6, 0x01}}));
    ASSERT_TRUE(both.has_value());
    EXPECT_EQ(both->liftoff_height, 3);
    EXPECT_EQ(both->sensor_flag, 12);
    EXPECT_EQ(DecodeLiftoffSensor(AnswerWith({{5, 0x01}}))->sensor_flag, 8);
    EXPECT_EQ(DecodeLiftoffSensor(AnswerWith({{6, 0x01}}))->sensor_flag, 4);
    EXPECT_EQ(DecodeLiftoffSensor(AnswerWith({{5, 0x02}, {6, 0xFF}}))->sensor_flag, 0);  // only 1 counts
}

TEST(DecodePowerOptions, ReadsPositions4To7InOrder) {
    const auto power = DecodePowerOptions(AnswerWith({{4, 0x01}, {5, 0x02}, {6, 0x03}, {7, 0x08}}));
    ASSERT_TRUE(power.has_value());
    EXPECT_EQ(power->sleep_light, 1);
    EXPECT_EQ(power->move_wakeup, 2);
    EXPECT_EQ(power->move_closelight, 3);
    EXPECT_EQ(power->button_respondtime, 8);
}

TEST(DecodeFirmwareVersion, WritesTheMajorUnpaddedAndTheMinorAsTwoDigits) {
    // Major 0x01 prints as "1" and minor 0x05 as "05", giving "105"; hex digits are uppercase.
    EXPECT_EQ(DecodeFirmwareVersion(AnswerWith({{4, 0x01}, {5, 0x05}})), "105");
    EXPECT_EQ(DecodeFirmwareVersion(AnswerWith({{4, 0x1A}, {5, 0x0B}})), "1A0B");
    // A zero major still prints one digit, so the result is "000".
    EXPECT_EQ(DecodeFirmwareVersion(AnswerWith({})), "000");
    EXPECT_EQ(DecodeFirmwareVersion(AnswerWith({{4, 0xFF}, {5, 0xFF}})), "FFFF");
    // Five bytes stop before position 5, where the minor sits, so no value is returned.
    const std::array<std::uint8_t, 5> short_answer = {0x20, 0x00, 0x00, 0x00, 0x01};
    EXPECT_FALSE(DecodeFirmwareVersion(short_answer).has_value());
}

}  // namespace
}  // namespace vantrel
