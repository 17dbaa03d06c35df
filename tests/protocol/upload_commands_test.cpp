/*
 * Checks the bytes of the commands sent to the mouse: the key table (0x09), macros (0x08) split
 * over packets, lighting (0x05), the lighting step (0x0E), restore defaults (0x0F), and the
 * decoding of a lighting read-back (0x15). Expected buffers come from CommandWith as
 * position/value pairs, with every other position zero. In every command shown, position 1 holds
 * the command, 3 a packet field and 4 a length field. The data starts at 5, and position 32 holds
 * the low byte of the sum of the data bytes. Sent cuts a command to its write_length, so tests
 * that compare through it ignore anything past the write.
 */
#include "protocol/upload_commands.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "protocol/golden_bytes.h"

namespace vantrel {
namespace {

using test::CommandWith;
using test::SameBytes;

// Only the first write_length bytes go to the mouse; comparing this span leaves out whatever the
// buffer holds beyond them.
std::span<const std::uint8_t> Sent(const OutgoingCommand& command) {
    return std::span<const std::uint8_t>(command.buffer).first(command.write_length);
}

// Precondition: n must not exceed report.size(), because the end iterator is formed without a
// check; each call here passes 33.
std::vector<std::uint8_t> FirstBytes(const std::vector<std::uint8_t>& report, std::size_t n) {
    return std::vector<std::uint8_t>(report.begin(), report.begin() + static_cast<std::ptrdiff_t>(n));
}

// Event e (from 1): e A0 B0 C0, so every event is told apart by its first byte.
std::vector<MacroEvent> Events(std::size_t n) {
    std::vector<MacroEvent> events;
    // The cast keeps the event number in one byte; the largest count used here is 102, so no two
    // events share a first byte.
    for (std::size_t e = 1; e <= n; ++e) events.push_back({static_cast<std::uint8_t>(e), 0xA0, 0xB0, 0xC0});
    return events;
}

LightRecord Light(int brightness, int speed) {
    LightRecord light;
    light.brightness = brightness;
    light.speed = speed;
    // Brightness and speed go in unclamped, so the encoder's own clamping can be tested. The last
    // colour has a bit above the low 24, and the mode 2 test expects it dropped (0x1FFFFFF is sent
    // as FF FF FF).
    const int colours[7] = {0x0000FF, 0x00FF00, 0xFF0000, 0x123456, 0x654321, 0xABCDEF, 0x1FFFFFF};
    for (int i = 0; i < 7; ++i) light.color_value[i] = colours[i];
    return light;
}

// --- 0x09 key table ---------------------------------------------------------

TEST(EncodeKeyTable, SendsTableBytes0To26AndTheChecksumInPlaceOfByte27) {
    KeyTable table{};
    // table[i] = i + 1, so positions 5 to 31 should read 1 to 27 and the checksum is their sum.
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<std::uint8_t>(i + 1);
    const OutgoingCommand command = EncodeKeyTable(table);
    // 33 bytes: positions 0 to 4 of header, 27 table bytes at 5 to 31, and the checksum at 32.
    EXPECT_EQ(command.write_length, 33u);
    // Checksum: 1 + 2 + ... + 27 = 378 = 0x17A.
    const auto expected = CommandWith({{1, 0x09},  {3, 0x01},  {4, 0x0F},  {5, 1},    {6, 2},    {7, 3},    {8, 4},
                                       {9, 5},     {10, 6},    {11, 7},    {12, 8},   {13, 9},   {14, 10},  {15, 11},
                                       {16, 12},   {17, 13},   {18, 14},   {19, 15},  {20, 16},  {21, 17},  {22, 18},
                                       {23, 19},   {24, 20},   {25, 21},   {26, 22},  {27, 23},  {28, 24},  {29, 25},
                                       {30, 26},   {31, 27},   {32, 0x7A}});
    // Position 4 is expected to hold 0x0F even though 27 table bytes follow; table[27] onward is
    // not sent, and position 32 carries the checksum instead.
    EXPECT_TRUE(SameBytes(FirstBytes(expected, 33), Sent(command)));
}

// table[27] = 0x42 must appear nowhere. Position 32 is 0x01, the sum of the sent bytes, of which
// only table[0] is non-zero, and table[28] is not sent either.
TEST(EncodeKeyTable, SendsTheChecksumAtPosition32WhenButton9HasANonZeroFirstByte) {
    KeyTable table{};
    table[27] = 0x42;  // button 9, first code byte
    table[28] = 0x05;
    table[0] = 0x01;   // button 0
    const OutgoingCommand command = EncodeKeyTable(table);
    // Every position other than 1, 3, 4, 5 and 32 is expected to be zero.
    EXPECT_TRUE(SameBytes(FirstBytes(CommandWith({{1, 0x09}, {3, 0x01}, {4, 0x0F}, {5, 0x01}, {32, 0x01}}), 33),
                          Sent(command)));
}

// --- 0x08 macros ----------------------------------------------------------------

TEST(EncodeMacro, SendsSixEventsInOnePacketOfLength0x19) {
    // Six events are 1 + 6 x 4 = 25 macro bytes, key code first, which fit one packet: position 3
    // is 0x01 and position 4 is 0x19.
    const MacroPackets macro = EncodeMacro(0x03, Events(6));
    ASSERT_TRUE(macro.Ok());
    ASSERT_EQ(macro.packets.size(), 1u);
    // Checksum: 3 + (1 + ... + 6) + 6 x (0xA0 + 0xB0 + 0xC0) = 3192 = 0xC78.
    const auto expected = CommandWith({{1, 0x08},  {3, 0x01},  {4, 0x19},  {5, 0x03},  {6, 0x01},  {7, 0xA0},
                                       {8, 0xB0},  {9, 0xC0},  {10, 0x02}, {11, 0xA0}, {12, 0xB0}, {13, 0xC0},
                                       {14, 0x03}, {15, 0xA0}, {16, 0xB0}, {17, 0xC0}, {18, 0x04}, {19, 0xA0},
                                       {20, 0xB0}, {21, 0xC0}, {22, 0x05}, {23, 0xA0}, {24, 0xB0}, {25, 0xC0},
                                       {26, 0x06}, {27, 0xA0}, {28, 0xB0}, {29, 0xC0}, {32, 0x78}});
    EXPECT_EQ(macro.packets[0].write_length, 33u);
    EXPECT_TRUE(SameBytes(FirstBytes(expected, 33), Sent(macro.packets[0])));
}

TEST(EncodeMacro, SendsSevenEventsAs27BytesThen2) {
    // Seven events are 29 bytes: 27 fill the first packet (length 0x1B) and 2 spill into the
    // second. Position 3 reads 0x02 then 0x12: the low nibble counts the packets and the high
    // nibble is the packet's index.
    const MacroPackets macro = EncodeMacro(0x03, Events(7));
    ASSERT_TRUE(macro.Ok());
    ASSERT_EQ(macro.packets.size(), 2u);
    // Packet 0: the six events above, then event 7's first two bytes; 3192 + 7 + 0xA0 = 0xD1F.
    const auto first = CommandWith({{1, 0x08},  {3, 0x02},  {4, 0x1B},  {5, 0x03},  {6, 0x01},  {7, 0xA0},
                                    {8, 0xB0},  {9, 0xC0},  {10, 0x02}, {11, 0xA0}, {12, 0xB0}, {13, 0xC0},
                                    {14, 0x03}, {15, 0xA0}, {16, 0xB0}, {17, 0xC0}, {18, 0x04}, {19, 0xA0},
                                    {20, 0xB0}, {21, 0xC0}, {22, 0x05}, {23, 0xA0}, {24, 0xB0}, {25, 0xC0},
                                    {26, 0x06}, {27, 0xA0}, {28, 0xB0}, {29, 0xC0}, {30, 0x07}, {31, 0xA0},
                                    {32, 0x1F}});
    // Packet 1: the last two bytes of event 7; 0xB0 + 0xC0 = 0x170.
    const auto second = CommandWith({{1, 0x08}, {3, 0x12}, {4, 0x02}, {5, 0xB0}, {6, 0xC0}, {32, 0x70}});
    // Each packet carries its own checksum, summed over its own data bytes only.
    EXPECT_TRUE(SameBytes(FirstBytes(first, 33), Sent(macro.packets[0])));
    EXPECT_TRUE(SameBytes(FirstBytes(second, 33), Sent(macro.packets[1])));
}

TEST(EncodeMacro, SendsTwentyEventsAsThreeFullPackets) {
    // Twenty events are 1 + 80 = 81 bytes, exactly three full packets of 27.
    const MacroPackets macro = EncodeMacro(0x03, Events(20));
    ASSERT_TRUE(macro.Ok());
    ASSERT_EQ(macro.packets.size(), 3u);
    // Packet field = index x 16 + number of packets: 0x03, 0x13 and 0x23.
    const std::uint8_t fields[] = {0x03, 0x13, 0x23};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(macro.packets[i].buffer[3], fields[i]);
        EXPECT_EQ(macro.packets[i].buffer[4], 27);
        EXPECT_EQ(macro.packets[i].write_length, 33u);
    }
    // Macro byte 27 (packet 1's first) is byte 2 of event 7; byte 54 (packet 2's first) byte 1 of event 14.
    EXPECT_EQ(macro.packets[1].buffer[5], 0xB0);
    // Macro byte k (the key code is byte 0) belongs to event (k - 1) / 4 + 1 at offset (k - 1) %
    // 4. Byte 28 is event 7's 0xC0, and byte 29 is event 8's first byte, 0x08.
    EXPECT_EQ(macro.packets[1].buffer[6], 0xC0);
    EXPECT_EQ(macro.packets[1].buffer[7], 0x08);
    EXPECT_EQ(macro.packets[2].buffer[5], 0xA0);
    // Event 20 fills positions 28 to 31 of the last packet.
    EXPECT_EQ(macro.packets[2].buffer[28], 0x14);
    EXPECT_EQ(macro.packets[2].buffer[29], 0xA0);
    EXPECT_EQ(macro.packets[2].buffer[30], 0xB0);
    EXPECT_EQ(macro.packets[2].buffer[31], 0xC0);
}

TEST(EncodeMacro, SendsAMacroWithoutEventsAsItsKeyCodeAlone) {
    // With no events the macro is the key code alone: one packet with length 1 and checksum 5. An
    // empty list still yields a packet.
    const MacroPackets macro = EncodeMacro(0x05, {});
    ASSERT_TRUE(macro.Ok());
    ASSERT_EQ(macro.packets.size(), 1u);
    EXPECT_TRUE(SameBytes(FirstBytes(CommandWith({{1, 0x08}, {3, 0x01}, {4, 0x01}, {5, 0x05}, {32, 0x05}}), 33),
                          Sent(macro.packets[0])));
}

TEST(EncodeMacro, Accepts101EventsInFifteenPackets) {
    // 101 events are 1 + 404 = 405 bytes = 15 x 27. Fifteen is the most the low nibble of position
    // 3 can count: the first packet reads 0x0F and the last, index 14, reads 0xEF.
    const MacroPackets macro = EncodeMacro(0x03, Events(101));
    ASSERT_TRUE(macro.Ok());
    ASSERT_EQ(macro.packets.size(), 15u);
    EXPECT_EQ(macro.packets.front().buffer[3], 0x0F);
    EXPECT_EQ(macro.packets.back().buffer[3], 0xEF);
    EXPECT_EQ(macro.packets.back().buffer[4], 27);  // 405 bytes fill the fifteen packets exactly
    // Event 101 starts at macro byte 401, offset 23 of the last packet, which starts at byte 378,
    // so it lands at position 28.
    EXPECT_EQ(macro.packets.back().buffer[28], 101);
}

TEST(EncodeMacro, Refuses102EventsWithAReasonInsteadOfOverflowingThePacketField) {
    // 102 events need 409 bytes, or 16 packets, one more than position 3 can count. The encoder
    // returns no packets and an error naming both the count asked for and the limit.
    const MacroPackets macro = EncodeMacro(0x03, Events(102));
    EXPECT_FALSE(macro.Ok());
    EXPECT_TRUE(macro.packets.empty());
    EXPECT_NE(macro.error.find("102"), std::string::npos) << macro.error;
    EXPECT_NE(macro.error.find("101"), std::string::npos) << macro.error;
}

// --- 0x05 lighting --------------------------------------------------------------

TEST(EncodeLighting, Modes0And4And5SendModeAndBrightnessSpeed) {
    // Position 6 packs brightness in the high nibble and speed in the low, so 10 and 5 give 0xA5.
    // Modes 0, 4 and 5 send the mode and that byte: length 2, checksum mode + 0xA5.
    const LightRecord light = Light(10, 5);
    EXPECT_TRUE(SameBytes(CommandWith({{1, 0x05}, {3, 0x01}, {4, 0x02}, {5, 0x00}, {6, 0xA5}, {32, 0xA5}}),
                          EncodeLighting(0, light).buffer));
    EXPECT_TRUE(SameBytes(CommandWith({{1, 0x05}, {3, 0x01}, {4, 0x02}, {5, 0x04}, {6, 0xA5}, {32, 0xA9}}),
                          EncodeLighting(4, light).buffer));
    EXPECT_TRUE(SameBytes(CommandWith({{1, 0x05}, {3, 0x01}, {4, 0x02}, {5, 0x05}, {6, 0xA5}, {32, 0xAA}}),
                          EncodeLighting(5, light).buffer));
    // Lighting is written as 65 bytes, yet the checksum stays at position 32. These tests compare
    // the whole buffer, not just the part that is sent.
    EXPECT_EQ(EncodeLighting(0, light).write_length, 65u);
}

// Mode 1 appends a zero byte: length 3, and the checksum 1 + 0xA5 = 0xA6 is unchanged by it.
TEST(EncodeLighting, Mode1SendsAZeroByteMore) {
    EXPECT_TRUE(SameBytes(CommandWith({{1, 0x05}, {3, 0x01}, {4, 0x03}, {5, 0x01}, {6, 0xA5}, {32, 0xA6}}),
                          EncodeLighting(1, Light(10, 5)).buffer));
}

TEST(EncodeLighting, Mode2SendsSevenColours) {
    // Checksum: 2 + 0xA5 + 7 + 3 x 0xFF + (0x56 + 0x34 + 0x12) + (0x21 + 0x43 + 0x65) + (0xEF + 0xCD + 0xAB)
    //           + 3 x 0xFF = 2676 = 0xA74.
    const OutgoingCommand command = EncodeLighting(2, Light(10, 5));
    EXPECT_EQ(command.write_length, 65u);
    EXPECT_TRUE(SameBytes(CommandWith({{1, 0x05},  {3, 0x01},  {4, 0x18},  {5, 0x02},  {6, 0xA5},  {7, 0x07},
                                       {8, 0xFF},  {12, 0xFF}, {16, 0xFF}, {17, 0x56}, {18, 0x34}, {19, 0x12},
                                       {20, 0x21}, {21, 0x43}, {22, 0x65}, {23, 0xEF}, {24, 0xCD}, {25, 0xAB},
                                       {26, 0xFF}, {27, 0xFF}, {28, 0xFF}, {32, 0x74}}),
                          command.buffer));
}

// Mode 3 sends the mode, the nibble byte and the first colour low byte first (FF 00 00): length 5,
// checksum 3 + 0xA5 + 0xFF = 0x1A7, low byte 0xA7.
TEST(EncodeLighting, Mode3SendsTheFirstColour) {
    EXPECT_TRUE(SameBytes(CommandWith({{1, 0x05}, {3, 0x01}, {4, 0x05}, {5, 0x03}, {6, 0xA5}, {7, 0xFF}, {32, 0xA7}}),
                          EncodeLighting(3, Light(10, 5)).buffer));
}

// Modes outside 0 to 5 keep only the command and position 3, and still write 65 bytes; 256 is not
// wrapped around to mode 0.
TEST(EncodeLighting, AnyOtherModeSendsLengthZeroAndNoData) {
    const OutgoingCommand command = EncodeLighting(6, Light(10, 5));
    EXPECT_EQ(command.write_length, 65u);
    EXPECT_TRUE(SameBytes(CommandWith({{1, 0x05}, {3, 0x01}}), command.buffer));
    EXPECT_TRUE(SameBytes(CommandWith({{1, 0x05}, {3, 0x01}}), EncodeLighting(-1, Light(10, 5)).buffer));
    EXPECT_TRUE(SameBytes(CommandWith({{1, 0x05}, {3, 0x01}}), EncodeLighting(256, Light(10, 5)).buffer));
}

// Each value is clamped to 0..15 before packing: 16 becomes 15 and -1 becomes 0, giving 0xF0; 300
// on both gives 0xFF.
TEST(EncodeLighting, ClampsBrightnessAndSpeedToTheirNibbles) {
    EXPECT_EQ(EncodeLighting(0, Light(16, -1)).buffer[6], 0xF0);
    EXPECT_EQ(EncodeLighting(0, Light(-3, 20)).buffer[6], 0x0F);
    EXPECT_EQ(EncodeLighting(0, Light(300, 300)).buffer[6], 0xFF);
}

// --- 0x0E, 0x0F -----------------------------------------------------------------

TEST(EncodeLightingStep, IsAThirtyThreeByteWriteOfOneByte01) {
    // The single data byte 0x01 is also the whole checksum.
    const OutgoingCommand command = EncodeLightingStep();
    EXPECT_EQ(command.write_length, 33u);
    EXPECT_TRUE(SameBytes(CommandWith({{1, 0x0E}, {3, 0x01}, {4, 0x01}, {5, 0x01}, {32, 0x01}}), command.buffer));
}

TEST(EncodeRestoreDefaults, IsAThirtyThreeByteWriteOfOneByteFF) {
    // The single data byte 0xFF is also the whole checksum.
    const OutgoingCommand command = EncodeRestoreDefaults();
    EXPECT_EQ(command.write_length, 33u);
    EXPECT_TRUE(SameBytes(CommandWith({{1, 0x0F}, {3, 0x01}, {4, 0x01}, {5, 0xFF}, {32, 0xFF}}), command.buffer));
}

// --- 0x15 read-back ---------------------------------------------------------------

TEST(DecodeLighting, ReadsModeThenBrightnessAndSpeedFromTheNibblesOfPosition5) {
    // Index 4 of the answer is the mode, and index 5 holds brightness (high nibble) and speed (low
    // nibble), so 0xA5 gives 10 and 5. A five-byte answer lacks index 5 and decodes to nothing.
    const std::array<std::uint8_t, 6> answer = {0x15, 0x00, 0x00, 0x00, 0x03, 0xA5};
    const std::optional<LightingReadBack> light = DecodeLighting(answer);
    ASSERT_TRUE(light.has_value());
    EXPECT_EQ(light->mode, 3);
    EXPECT_EQ(light->brightness, 10);
    EXPECT_EQ(light->speed, 5);
    const std::array<std::uint8_t, 5> short_answer = {0x15, 0x00, 0x00, 0x00, 0x03};
    EXPECT_FALSE(DecodeLighting(short_answer).has_value());
}

}  // namespace
}  // namespace vantrel
