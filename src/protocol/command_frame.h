#pragma once

// The frame every command and answer of the configuration interface shares:
// positions of the header, the checksum, the command codes, the device
// information answer, and the byte fields the other protocol files put into
// their data areas. Everything here is pure: bytes in, bytes out.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>

#include "devices/report_buffer.h"

namespace vantrel {

// ---------------------------------------------------------------------------
// Constants

// A command as written: 65 bytes, position 0 the HID report number. The
// device layer sends it and owns kShortWrite (33), kChecksumPos (32),
// kDataFirst (5) and kDataLast (31).
using CommandBuffer = ReportBuffer;
constexpr std::size_t kCommandLength = kLongWrite;

// Command header, buffer positions.
constexpr std::size_t kReportNumberPos = 0;  // always 0x00
constexpr std::size_t kCodePos = 1;          // CommandCode
constexpr std::size_t kStatusPos = 2;        // always 0x00 in a command
constexpr std::size_t kPacketFieldPos = 3;   // (packet index << 4) | packet count
constexpr std::size_t kLengthPos = 4;        // number of data bytes that follow
constexpr std::size_t kDataPos = kDataFirst; // command data byte k sits at kDataPos + k

// Answer, read-buffer positions (the HID read drops the report number).
constexpr std::size_t kAnswerDataPos = 4;  // answer data byte k sits at kAnswerDataPos + k

// Packet field of a one-packet set command and of a get command.
constexpr std::uint8_t kOnePacket = 0x01;
constexpr std::uint8_t kGetPacketField = 0x00;

// (index << 4) | count; both are 4-bit fields, so at most 15 packets.
constexpr std::uint8_t PacketField(unsigned index, unsigned count) {
    return static_cast<std::uint8_t>(((index & 0x0F) << 4) | (count & 0x0F));
}
constexpr unsigned kMaxPacketCount = 15;

// Set commands use codes below 0x10; a setting's get code is its set code
// with bit 4 set.
enum class CommandCode : std::uint8_t {
    kReportRate = 0x02,
    kDpiStages = 0x03,
    kDpiColours = 0x04,
    kLighting = 0x05,
    kLiftoffSensor = 0x06,
    kPowerOptions = 0x07,
    kMacro = 0x08,
    kKeyTable = 0x09,
    kLightingStep = 0x0E,     // one data byte 0x01; the lighting effect is read back after it
    kRestoreDefaults = 0x0F,  // one data byte 0xFF
    kDeviceInfo = 0x10,
    kPrepareRead = 0x11,      // sent before the other reads; its answer is not used
    kGetReportRate = 0x12,
    kGetDpiStages = 0x13,
    kGetDpiColours = 0x14,
    kGetLighting = 0x15,
    kGetLiftoffSensor = 0x16,
    kGetPowerOptions = 0x17,
    kGetFirmwareVersion = 0x20,
};

constexpr std::uint8_t kGetCodeBit = 0x10;

constexpr CommandCode GetCodeOf(CommandCode set_code) {
    return static_cast<CommandCode>(static_cast<std::uint8_t>(set_code) | kGetCodeBit);
}
static_assert(GetCodeOf(CommandCode::kReportRate) == CommandCode::kGetReportRate);
static_assert(GetCodeOf(CommandCode::kDpiStages) == CommandCode::kGetDpiStages);
static_assert(GetCodeOf(CommandCode::kDpiColours) == CommandCode::kGetDpiColours);
static_assert(GetCodeOf(CommandCode::kLighting) == CommandCode::kGetLighting);
static_assert(GetCodeOf(CommandCode::kLiftoffSensor) == CommandCode::kGetLiftoffSensor);
static_assert(GetCodeOf(CommandCode::kPowerOptions) == CommandCode::kGetPowerOptions);

// Report-rate capability byte of the device information.
constexpr std::uint8_t kRateCapability2000 = 0x10;  // up to 2000 Hz
constexpr std::uint8_t kRateCapability4000 = 0x20;  // up to 4000 Hz
constexpr std::uint8_t kRateCapability8000 = 0x40;  // up to 8000 Hz; any other value: up to 1000 Hz

constexpr std::size_t kModelIdLength = 4;

// ---------------------------------------------------------------------------
// Byte fields shared by the report layouts. Every layout below and in the
// other protocol files is made of single bytes only, so it has no padding and
// its size is exactly the sum of its fields (each one guarded by a
// static_assert).

// A 16-bit value as it travels: low byte first.
struct Le16 {
    std::uint8_t low;   // bits 0-7
    std::uint8_t high;  // bits 8-15
};
static_assert(sizeof(Le16) == 2);

constexpr Le16 ToLe16(unsigned value) {
    return {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>((value >> 8) & 0xFF)};
}
constexpr unsigned FromLe16(Le16 field) { return field.low | (static_cast<unsigned>(field.high) << 8); }

// A 24-bit colour as it travels: bits 0-7 first.
struct Colour24 {
    std::uint8_t bits0_7;
    std::uint8_t bits8_15;
    std::uint8_t bits16_23;
};
static_assert(sizeof(Colour24) == 3);

// Masks the value to 24 bits, so a stored colour out of range never spills.
constexpr Colour24 ToColour24(int colour) {
    const unsigned v = static_cast<unsigned>(colour) & 0xFFFFFFu;
    return {static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>((v >> 8) & 0xFF),
            static_cast<std::uint8_t>((v >> 16) & 0xFF)};
}
constexpr int FromColour24(Colour24 field) {
    return static_cast<int>(field.bits0_7 | (static_cast<unsigned>(field.bits8_15) << 8) |
                            (static_cast<unsigned>(field.bits16_23) << 16));
}

// Settings kept as decimal text may hold anything; a byte field gets the
// nearest value it can carry instead of the value's low 8 bits.
constexpr std::uint8_t ClampToByte(int value) {
    return static_cast<std::uint8_t>(value < 0 ? 0 : (value > 0xFF ? 0xFF : value));
}
constexpr std::uint8_t ClampToNibble(int value) {
    return static_cast<std::uint8_t>(value < 0 ? 0 : (value > 0x0F ? 0x0F : value));
}

// ---------------------------------------------------------------------------
// Device information (answer to 0x10), answer data from read position 4.

struct DeviceInfoAnswer {
    char model_id[kModelIdLength];  // positions 4-7: four ASCII characters, compared with the catalogue's dev_id
    Le16 value;                     // positions 8, 9: kept with the device facts, meaning not fixed
    std::uint8_t sensor_code;       // position 10: selects the DPI range and encoding
    std::uint8_t rate_capability;   // position 11: kRateCapability*
    std::uint8_t battery_first;     // position 12: passed to the battery display
    std::uint8_t battery_second;    // position 13: passed to the battery display
    std::uint8_t radio_link;        // position 14: 0 = the receiver has no mouse connected
};
static_assert(sizeof(DeviceInfoAnswer) == 11);

struct DeviceInfo {
    std::string model_id;  // always kModelIdLength bytes, as read
    int value = 0;         // 16-bit
    int sensor_code = 0;
    int rate_capability = 0;
    int battery_first = 0;
    int battery_second = 0;
    int radio_link = 0;

    bool Linked() const { return radio_link != 0; }
};

// ---------------------------------------------------------------------------
// A finished command and how many of its bytes travel.
struct OutgoingCommand {
    CommandBuffer buffer{};
    std::size_t write_length = kCommandLength;  // kShortWrite or kCommandLength
};

// ---------------------------------------------------------------------------
// Layout access: copy a byte layout into a command's data area, or out of an
// answer's data area.

template <typename Data>
void PutCommandData(CommandBuffer& buffer, const Data& data) {
    static_assert(std::is_trivially_copyable_v<Data> && alignof(Data) == 1);
    static_assert(kDataPos + sizeof(Data) <= std::tuple_size_v<CommandBuffer>);
    std::memcpy(buffer.data() + kDataPos, &data, sizeof(Data));
}

// The layout at the answer's data position; none when the answer is too short
// to hold it.
template <typename Data>
std::optional<Data> GetAnswerData(std::span<const std::uint8_t> answer) {
    static_assert(std::is_trivially_copyable_v<Data> && alignof(Data) == 1);
    if (answer.size() < kAnswerDataPos + sizeof(Data)) return std::nullopt;
    Data data;
    std::memcpy(&data, answer.data() + kAnswerDataPos, sizeof(Data));
    return data;
}

// ---------------------------------------------------------------------------
// Functions

// Low 8 bits of the sum of positions 5 to 31: the header (positions 1 to 4)
// and everything from position 32 on are left out.
std::uint8_t Checksum(const CommandBuffer& buffer);

// A zeroed buffer with the header filled: report number 0, the code, status
// 0, the packet field and the data length. The checksum is not written.
CommandBuffer MakeCommand(CommandCode code, std::uint8_t packet_field, std::uint8_t data_length);

// Writes the checksum at position 32. Call it after the data is in place: a
// data area longer than 27 bytes (the key table) loses its byte at position
// 32 to the checksum.
void Finalize(CommandBuffer& buffer);

// A read report that answers a command: at least two bytes, status 0 at
// position 1, and not a notification.
bool IsAnswer(const std::uint8_t* report, std::size_t n);

// A report the mouse sends by itself (position 0 is 0xC0 or 0xC2); such a
// report is never an answer.
bool IsNotification(const std::uint8_t* report, std::size_t n);

// A get command: position 1 the code, every other position 0 (so the
// checksum is 0); a 33-byte write.
OutgoingCommand MakeGetCommand(CommandCode code);

// The device information of a 0x10 answer; none when fewer than 15 bytes
// were read.
std::optional<DeviceInfo> ParseDeviceInfo(std::span<const std::uint8_t> answer);

// How many report rates the mouse offers: 5 for capability 0x10, 6 for 0x20,
// 7 for 0x40, 4 for anything else.
int ReportRateChoiceCount(int rate_capability);

// A set command in one packet: the header, the layout as its data (unused
// positions 0), the checksum.
template <typename Data>
OutgoingCommand MakeSetCommand(CommandCode code, std::uint8_t data_length, const Data& data,
                               std::size_t write_length = kCommandLength) {
    OutgoingCommand command{MakeCommand(code, kOnePacket, data_length), write_length};
    PutCommandData(command.buffer, data);
    Finalize(command.buffer);
    return command;
}

}  // namespace vantrel
