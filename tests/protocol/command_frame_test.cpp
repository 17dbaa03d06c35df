/*
 * Fixes the byte layout of the 65-byte command buffer and of the reports read back from the mouse.
 * It covers the header that MakeCommand writes, the checksum over positions 5 to 31 that Finalize
 * stores at 32, and the get commands. It also covers how a report is told apart as an answer or a
 * notification, the layout of the device information, and the helpers that clamp values or split
 * them into bytes. Expected buffers are written with CommandWith and compared with SameBytes, so a
 * failure names each position that differs.
 */
#include "protocol/command_frame.h"

#include <array>
#include <cstdint>

#include <gtest/gtest.h>

#include "protocol/golden_bytes.h"

namespace vantrel {
namespace {

using test::CommandWith;
using test::SameBytes;

// --- checksum ---------------------------------------------------------------

TEST(Checksum, IsZeroWhenEveryDataByteIsZero) {
    // The header bytes (code, 0x01, 0x25) are non-zero and the result is still 0, which shows that
    // they are not summed.
    CommandBuffer buffer = MakeCommand(CommandCode::kDpiStages, 0x01, 0x25);
    Finalize(buffer);
    EXPECT_EQ(buffer[32], 0x00);
    EXPECT_EQ(Checksum(buffer), 0x00);
}

// The buffers differ in code, byte 2 and both arguments, but share data bytes 0x10 + 0x20 = 0x30.
TEST(Checksum, IgnoresCodeStatusPacketFieldAndLength) {
    CommandBuffer first = MakeCommand(CommandCode::kReportRate, 0x01, 0x01);
    CommandBuffer second = MakeCommand(CommandCode::kMacro, 0x23, 0x1B);
    second[2] = 0x7F;
    for (CommandBuffer* buffer : {&first, &second}) {
        (*buffer)[5] = 0x10;
        (*buffer)[31] = 0x20;
    }
    EXPECT_EQ(Checksum(first), 0x30);
    EXPECT_EQ(Checksum(second), 0x30);
}

TEST(Checksum, KeepsTheLowEightBitsOfTheSum) {
    CommandBuffer buffer{};
    for (std::size_t i = 5; i <= 31; ++i) buffer[i] = 0xFF;  // 27 x 255 = 6885 = 0x1AE5
    EXPECT_EQ(Checksum(buffer), 0xE5);
}

// Only position 5 counts; positions 32, 33 and 64 lie outside the summed range 5 to 31.
TEST(Checksum, LeavesOutPosition32AndThePadding) {
    CommandBuffer buffer{};
    buffer[5] = 0x01;
    buffer[32] = 0x80;
    buffer[33] = 0x40;
    buffer[64] = 0x20;
    EXPECT_EQ(Checksum(buffer), 0x01);
}

// The power-options code is 0x07, with its arguments at 3 and 4; the data bytes 0x01 + 0x08 give
// the checksum 0x09.
TEST(Finalize, WritesTheChecksumAtPosition32) {
    CommandBuffer buffer = MakeCommand(CommandCode::kPowerOptions, 0x01, 0x04);
    buffer[5] = 0x01;
    buffer[8] = 0x08;
    Finalize(buffer);
    EXPECT_TRUE(SameBytes(CommandWith({{1, 0x07}, {3, 0x01}, {4, 0x04}, {5, 0x01}, {8, 0x08}, {32, 0x09}}), buffer));
}

// --- command header -----------------------------------------------------------

TEST(MakeCommand, FillsTheHeaderAndZeroesEverythingElse) {
    // Byte 1 is the code and bytes 3 and 4 are the two arguments; bytes 0 and 2 stay zero.
    const CommandBuffer buffer = MakeCommand(CommandCode::kMacro, 0x12, 0x02);
    EXPECT_TRUE(SameBytes(CommandWith({{1, 0x08}, {3, 0x12}, {4, 0x02}}), buffer));
}

// The index is shifted left by four and the count is added: (1, 2) gives 0x12 and (14, 15) gives
// 0xEF.
TEST(PacketField, PutsTheIndexInTheHighAndTheCountInTheLowNibble) {
    EXPECT_EQ(PacketField(0, 1), 0x01);
    EXPECT_EQ(PacketField(1, 2), 0x12);
    EXPECT_EQ(PacketField(14, 15), 0xEF);
}

TEST(MakeGetCommand, IsAThirtyThreeByteWriteWithOnlyTheCode) {
    const OutgoingCommand command = MakeGetCommand(CommandCode::kGetDpiStages);
    // Only the first 33 bytes are written: the header, the data bytes and the checksum position.
    EXPECT_EQ(command.write_length, 33u);
    EXPECT_TRUE(SameBytes(CommandWith({{1, 0x13}}), command.buffer));
}

TEST(MakeGetCommand, UsesTheCodesOfTheReadBack) {
    EXPECT_EQ(MakeGetCommand(CommandCode::kDeviceInfo).buffer[1], 0x10);
    EXPECT_EQ(MakeGetCommand(CommandCode::kPrepareRead).buffer[1], 0x11);
    EXPECT_EQ(MakeGetCommand(CommandCode::kGetReportRate).buffer[1], 0x12);
    EXPECT_EQ(MakeGetCommand(CommandCode::kGetDpiColours).buffer[1], 0x14);
    EXPECT_EQ(MakeGetCommand(CommandCode::kGetLighting).buffer[1], 0x15);
    EXPECT_EQ(MakeGetCommand(CommandCode::kGetLiftoffSensor).buffer[1], 0x16);
    EXPECT_EQ(MakeGetCommand(CommandCode::kGetPowerOptions).buffer[1], 0x17);
    EXPECT_EQ(MakeGetCommand(CommandCode::kGetFirmwareVersion).buffer[1], 0x20);
}

// --- answers and notifications ----------------------------------------------

TEST(IsAnswer, AcceptsStatusZeroWhateverTheCode) {
    // Byte 1 is the status; any report of at least two bytes with status 0 is an answer, whatever
    // byte 0 holds.
    const std::uint8_t done[] = {0x12, 0x00, 0x00, 0x00, 0x01};
    const std::uint8_t other_code[] = {0x55, 0x00};
    EXPECT_TRUE(IsAnswer(done, sizeof done));
    EXPECT_TRUE(IsAnswer(other_code, sizeof other_code));
}

TEST(IsAnswer, RejectsANonZeroStatusAndReportsTooShortToHoldOne) {
    const std::uint8_t busy[] = {0x12, 0x01, 0x00, 0x00};
    const std::uint8_t one_byte[] = {0x12};
    EXPECT_FALSE(IsAnswer(busy, sizeof busy));
    EXPECT_FALSE(IsAnswer(one_byte, sizeof one_byte));
    // A length too short to hold the status byte is refused before anything is read, so a null
    // pointer with length 0 is refused too.
    EXPECT_FALSE(IsAnswer(one_byte, std::size_t{0}));
    EXPECT_FALSE(IsAnswer(nullptr, std::size_t{0}));
}

TEST(IsAnswer, NeverTakesANotificationWithStatusByteZero) {
    // 0xC0 and 0xC2 are kept out of IsAnswer even when byte 1 is 0, so a notification is never
    // mistaken for the answer the session is waiting for.
    const std::uint8_t link_lost[] = {0xC0, 0x00, 0x00, 0x00};
    const std::uint8_t dpi_zero[] = {0xC2, 0x00};
    EXPECT_FALSE(IsAnswer(link_lost, sizeof link_lost));
    EXPECT_FALSE(IsAnswer(dpi_zero, sizeof dpi_zero));
}

TEST(IsNotification, RecognisesOnlyTheTwoReportCodes) {
    const std::uint8_t link[] = {0xC0, 0x01};
    const std::uint8_t dpi[] = {0xC2, 0x23};
    // 0xC1 lies between the two report codes and is not one of them.
    const std::uint8_t near_miss[] = {0xC1, 0x00};
    const std::uint8_t answer[] = {0x13, 0x00};
    EXPECT_TRUE(IsNotification(link, sizeof link));
    EXPECT_TRUE(IsNotification(dpi, sizeof dpi));
    EXPECT_FALSE(IsNotification(near_miss, sizeof near_miss));
    EXPECT_FALSE(IsNotification(answer, sizeof answer));
    EXPECT_FALSE(IsNotification(link, std::size_t{0}));
}

// --- device information -----------------------------------------------------

TEST(ParseDeviceInfo, ReadsEveryFieldAtItsPosition) {
    // Layout by position: 0 is the code, 4 to 7 the model id, 8 and 9 a value stored low byte
    // first (0x34, 0x12 gives 0x1234), 10 the sensor code, 11 the rate capability, 12 and 13 the
    // battery and 14 the radio link.
    const std::array<std::uint8_t, 15> answer = {0x10, 0x00, 0x00, 0x00, 'V',  'P',  '7',  'W',
                                                 0x34, 0x12, 0x11, 0x20, 0x55, 0x64, 0x01};
    const std::optional<DeviceInfo> info = ParseDeviceInfo(answer);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->model_id, "VP7W");
    EXPECT_EQ(info->value, 0x1234);
    EXPECT_EQ(info->sensor_code, 0x11);
    EXPECT_EQ(info->rate_capability, 0x20);
    EXPECT_EQ(info->battery_first, 0x55);
    EXPECT_EQ(info->battery_second, 0x64);
    EXPECT_EQ(info->radio_link, 1);
    EXPECT_TRUE(info->Linked());
}

TEST(ParseDeviceInfo, KeepsAllFourModelIdBytesAndSeesALinkOfZeroAsNoMouse) {
    // 'A' and 'B' are followed by two zero bytes, which stay in the id, so its length is 4 rather
    // than 2.
    std::array<std::uint8_t, 65> answer{};
    answer[0] = 0x10;
    answer[4] = 'A';
    answer[5] = 'B';
    const std::optional<DeviceInfo> info = ParseDeviceInfo(answer);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->model_id, std::string("AB\0\0", 4));
    EXPECT_FALSE(info->Linked());
}

TEST(ParseDeviceInfo, RefusesAnAnswerWithoutTheRadioLinkByte) {
    // Fourteen bytes end just before position 14, so the radio link byte is missing and the answer
    // is refused.
    const std::array<std::uint8_t, 14> answer = {0x10, 0x00, 0x00, 0x00, 'V', 'P', '7', 'W', 0, 0, 0x11, 0, 0, 0};
    EXPECT_FALSE(ParseDeviceInfo(answer).has_value());
}

TEST(ReportRateChoiceCount, FollowsTheCapabilityByte) {
    // Only the single values 0x10, 0x20 and 0x40 raise the count; 0x30, which combines two of
    // them, and any other value give 4.
    EXPECT_EQ(ReportRateChoiceCount(0x10), 5);
    EXPECT_EQ(ReportRateChoiceCount(0x20), 6);
    EXPECT_EQ(ReportRateChoiceCount(0x40), 7);
    EXPECT_EQ(ReportRateChoiceCount(0x00), 4);
    EXPECT_EQ(ReportRateChoiceCount(0x30), 4);
    EXPECT_EQ(ReportRateChoiceCount(0x80), 4);
}

// --- byte fields --------------------------------------------------------------

TEST(ByteFields, ClampInsteadOfWrapping) {
    // Values outside the range are pinned to the nearest end rather than wrapped, so 300 gives
    // 0xFF instead of 300 − 256 = 44.
    EXPECT_EQ(ClampToByte(300), 0xFF);
    EXPECT_EQ(ClampToByte(-1), 0x00);
    EXPECT_EQ(ClampToByte(255), 0xFF);
    EXPECT_EQ(ClampToByte(44), 44);
    EXPECT_EQ(ClampToNibble(16), 0x0F);
    EXPECT_EQ(ClampToNibble(-5), 0x00);
    EXPECT_EQ(ClampToNibble(9), 9);
}

TEST(ByteFields, ColoursTravelLowBitsFirstMaskedTo24Bits) {
    // 0x1ABCDEF has 25 bits; the top 0x1 is dropped and the rest goes out as 0xEF, 0xCD, 0xAB. −1
    // comes back as 0xFFFFFF.
    const Colour24 colour = ToColour24(0x1ABCDEF);
    EXPECT_EQ(colour.bits0_7, 0xEF);
    EXPECT_EQ(colour.bits8_15, 0xCD);
    EXPECT_EQ(colour.bits16_23, 0xAB);
    EXPECT_EQ(FromColour24(ToColour24(-1)), 0xFFFFFF);
    const Le16 value = ToLe16(0x0207);
    EXPECT_EQ(value.low, 0x07);
    EXPECT_EQ(value.high, 0x02);
}

}  // namespace
}  // namespace vantrel
