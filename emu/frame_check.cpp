#include "emu/frame_check.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

namespace vantrel::emu {

namespace {

// ---- the configuration interface -------------------------------------------

// Command, as written: positions in the 65-byte report.
constexpr std::size_t kCommandSize = 65;
constexpr std::size_t kCodeAt = 1;
constexpr std::size_t kStatusAt = 2;
constexpr std::size_t kPacketFieldAt = 3;  // (packet index << 4) | packet count
constexpr std::size_t kLengthAt = 4;
constexpr std::size_t kDataAt = 5;         // data byte k at 5 + k
constexpr std::size_t kChecksumAt = 32;    // low 8 bits of the sum of positions 5 to 31
constexpr std::size_t kDataSize = kChecksumAt - kDataAt;
constexpr std::uint8_t kOnePacket = 0x01;
constexpr std::uint8_t kGetPacketField = 0x00;

// What a command's header holds and how many data bytes it carries; the
// data bytes after those are 0. Lighting (0x05) and macros (0x08) vary with
// their data and are checked on their own.
struct CommandRule {
    std::uint8_t code;
    std::uint8_t length;   // position 4
    std::size_t carried;   // data bytes in use
};

constexpr CommandRule kSetRules[] = {
    {0x02, 0x01, 1},   // report rate
    {0x03, 0x25, 25},  // DPI: the length byte is 0x25 although 25 bytes follow
    {0x04, 0x12, 18},  // stage colours
    {0x06, 0x05, 3},   // lift-off and two option flags; the length byte says 5
    {0x07, 0x04, 4},   // power options and debounce
    {0x09, 0x0F, 27},  // key table: every data position, whatever the length byte says
    {0x0E, 0x01, 1},   // lighting step, 0x01
    {0x0F, 0x01, 1},   // restore defaults, 0xFF
};
constexpr std::uint8_t kGetCodes[] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x20};

constexpr std::uint8_t kSetLighting = 0x05;
constexpr std::uint8_t kSetMacro = 0x08;
constexpr std::uint8_t kStepLighting = 0x0E;
constexpr std::uint8_t kRestoreFactory = 0x0F;

// Lighting: data 0 the mode, 1 the levels; mode 1 has a 0 at 2, mode 2 the
// colour count 7 at 2. Length 0 carries no data at all.
constexpr std::array<std::uint8_t, 6> kLightLength = {0x02, 0x03, 0x18, 0x05, 0x02, 0x02};
constexpr std::size_t kLightExtraK = 2;
constexpr std::uint8_t kModeWithPad = 1;
constexpr std::uint8_t kModeWithAllColours = 2;
constexpr std::uint8_t kLightColourCount = 7;
// Guard bytes of the one-byte commands.
constexpr std::uint8_t kStepGuard = 0x01;
constexpr std::uint8_t kRestoreGuard = 0xFF;
// Macros: up to 27 bytes per packet; the whole upload is its key_code and
// 4 bytes per event; every packet but the last is full.
constexpr std::size_t kMacroPacketBytes = 27;
constexpr std::size_t kMacroEventBytes = 4;

using Reason = std::string_view;
constexpr Reason kAccepted{};

std::uint8_t Data(std::span<const std::uint8_t> packet, std::size_t k) { return packet[kDataAt + k]; }

const CommandRule* SetRule(std::uint8_t code) {
    const auto* found = std::find_if(std::begin(kSetRules), std::end(kSetRules),
                                     [code](const CommandRule& rule) { return rule.code == code; });
    return found == std::end(kSetRules) ? nullptr : found;
}

bool IsGet(std::uint8_t code) { return std::find(std::begin(kGetCodes), std::end(kGetCodes), code) != std::end(kGetCodes); }

bool AllBytesAre(std::span<const std::uint8_t> bytes, std::uint8_t value) {
    return std::all_of(bytes.begin(), bytes.end(), [value](std::uint8_t byte) { return byte == value; });
}

std::uint8_t ChecksumOf(std::span<const std::uint8_t> packet) {
    unsigned sum = 0;
    for (std::size_t i = kDataAt; i < kChecksumAt; ++i) sum += packet[i];
    return static_cast<std::uint8_t>(sum);
}

// Data bytes from `carried` to the checksum are 0.
Reason CheckUnusedData(std::span<const std::uint8_t> packet, std::size_t carried) {
    return AllBytesAre(packet.subspan(kDataAt + carried, kDataSize - carried), 0) ? kAccepted : "data";
}

Reason CheckGuard(std::span<const std::uint8_t> packet, std::uint8_t guard) {
    return Data(packet, 0) == guard ? kAccepted : "argument";
}

Reason CheckSet(std::span<const std::uint8_t> packet, const CommandRule& rule) {
    if (packet[kPacketFieldAt] != kOnePacket) return "packet-field";
    if (packet[kLengthAt] != rule.length) return "length";
    Reason argument = kAccepted;
    if (rule.code == kStepLighting) argument = CheckGuard(packet, kStepGuard);
    if (rule.code == kRestoreFactory) argument = CheckGuard(packet, kRestoreGuard);
    return argument.empty() ? CheckUnusedData(packet, rule.carried) : argument;
}

Reason CheckLighting(std::span<const std::uint8_t> packet) {
    if (packet[kPacketFieldAt] != kOnePacket) return "packet-field";
    const std::uint8_t length = packet[kLengthAt];
    if (length == 0) return CheckUnusedData(packet, 0);  // an effect the host has no layout for
    const std::uint8_t mode = Data(packet, 0);
    if (mode >= kLightLength.size()) return "argument";
    if (length != kLightLength[mode]) return "length";
    if (mode == kModeWithPad && Data(packet, kLightExtraK) != 0) return "argument";
    if (mode == kModeWithAllColours && Data(packet, kLightExtraK) != kLightColourCount) return "argument";
    return CheckUnusedData(packet, length);
}

// The upload of 1 + 4n bytes travels in `count` packets of 27 bytes, the
// last one holding the rest; one packet is enough up to 25 bytes.
Reason CheckMacro(std::span<const std::uint8_t> packet) {
    const std::size_t index = packet[kPacketFieldAt] >> 4;
    const std::size_t count = packet[kPacketFieldAt] & 0x0F;
    if (count == 0 || index >= count) return "packet-field";
    const std::size_t length = packet[kLengthAt];
    if (length == 0 || length > kMacroPacketBytes) return "length";
    const bool last = index + 1 == count;
    if (!last && length != kMacroPacketBytes) return "length";
    if (last && (kMacroPacketBytes * (count - 1) + length - 1) % kMacroEventBytes != 0) return "length";
    return CheckUnusedData(packet, length);
}

Reason CheckGet(std::span<const std::uint8_t> packet) {
    if (packet[kPacketFieldAt] != kGetPacketField) return "packet-field";
    if (packet[kLengthAt] != 0) return "length";
    return CheckUnusedData(packet, 0);
}

Reason CheckByCode(std::span<const std::uint8_t> packet) {
    const std::uint8_t code = packet[kCodeAt];
    if (IsGet(code)) return CheckGet(packet);
    if (code == kSetLighting) return CheckLighting(packet);
    if (code == kSetMacro) return CheckMacro(packet);
    if (const CommandRule* rule = SetRule(code)) return CheckSet(packet, *rule);
    return "code";
}

// ---- the update channel ----------------------------------------------------

// Update report: positions from its report number; every byte the report
// does not use is 0xFF.
constexpr std::size_t kUpdateSize = 64;
constexpr std::size_t kUpdateChannelAt = 1;
constexpr std::size_t kUpdateCodeAt = 2;
constexpr std::size_t kUpdateReservedAt = 3;
constexpr std::size_t kUpdateArgumentAt = 4;
constexpr std::size_t kFirstBlockAt = 4;
constexpr std::uint8_t kUpdateReportNumber = 0x05;
constexpr std::uint8_t kUpdateChannel = 0x02;
constexpr std::uint8_t kUpdateFill = 0xFF;
constexpr std::uint8_t kStartCode = 0x02;
constexpr std::uint8_t kStartArgument = 0x01;
constexpr std::uint8_t kFinishCode = 0x06;
constexpr std::uint8_t kFinishArgument = 0x02;
constexpr std::size_t kBlockSize = 20;  // the data codes count block bytes: 20, 40 or 60
constexpr std::size_t kMaxBlocks = 3;

// Where the unused bytes begin for a control report with this code, or none
// for a code the channel does not know.
std::optional<std::size_t> UsedBytes(std::span<const std::uint8_t> report) {
    const std::uint8_t code = report[kUpdateCodeAt];
    if (code == kStartCode || code == kFinishCode) return kUpdateArgumentAt + 1;
    const std::size_t blocks = code / kBlockSize;
    if (code % kBlockSize != 0 || blocks < 1 || blocks > kMaxBlocks) return std::nullopt;
    return kFirstBlockAt + blocks * kBlockSize;
}

Reason CheckUpdateArgument(std::span<const std::uint8_t> report) {
    const std::uint8_t code = report[kUpdateCodeAt];
    if (code == kStartCode && report[kUpdateArgumentAt] != kStartArgument) return "argument";
    if (code == kFinishCode && report[kUpdateArgumentAt] != kFinishArgument) return "argument";
    return kAccepted;
}

}  // namespace

std::string_view CheckCommandFrame(std::span<const std::uint8_t> packet) {
    if (packet.size() != kCommandSize) return "write-length";
    if (packet[0] != 0) return "report-number";
    if (packet[kChecksumAt] != ChecksumOf(packet)) return "checksum";
    if (!AllBytesAre(packet.subspan(kChecksumAt + 1), 0)) return "padding";
    if (packet[kStatusAt] != 0) return "status";
    return CheckByCode(packet);
}

std::string_view CheckUpdateFrame(std::span<const std::uint8_t> packet) {
    if (packet.size() != kUpdateSize) return "write-length";
    if (packet[0] != kUpdateReportNumber) return "report-number";
    if (packet[kUpdateChannelAt] != kUpdateChannel) return "channel";
    if (packet[kUpdateReservedAt] != 0) return "reserved";
    const std::optional<std::size_t> used = UsedBytes(packet);
    if (!used) return "code";
    if (const Reason argument = CheckUpdateArgument(packet); !argument.empty()) return argument;
    return AllBytesAre(packet.subspan(*used), kUpdateFill) ? kAccepted : "fill";
}

}  // namespace vantrel::emu
