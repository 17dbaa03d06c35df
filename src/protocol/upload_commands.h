#pragma once

// The uploads of a profile's buttons, macros and lighting: the key table
// 0x09, the macro packets 0x08, the lighting effect 0x05 and its read-back
// 0x15, the lighting step 0x0E and restore defaults 0x0F. What the key-table
// bytes and the macro events mean is the key model's business; here they are
// bytes that are put into reports.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "protocol/command_frame.h"
#include "store/records.h"

namespace vantrel {

// ---------------------------------------------------------------------------
// Constants

// Key table: 3 bytes per button in key_code order, buttons 0 to 19. One
// 33-byte write carries table bytes 0 to 26 (buttons 0 to 8); the checksum
// takes the place of table byte 27.
constexpr std::size_t kKeyTableLength = 60;
constexpr std::size_t kKeyTableBytesSent = kDataLast - kDataFirst + 1;  // 27
using KeyTable = std::array<std::uint8_t, kKeyTableLength>;

// Macro data: the button's key_code (its macro slot), then 4 bytes per event.
constexpr std::size_t kMacroEventBytes = 4;
using MacroEvent = std::array<std::uint8_t, kMacroEventBytes>;
constexpr std::size_t kMacroPacketBytes = kDataLast - kDataFirst + 1;  // 27 data bytes per packet
constexpr std::size_t kMacroOnePacketEvents = 6;                       // 25 bytes, sent as a one-packet command
// The packet index and count are 4 bits each: 15 packets of 27 bytes hold
// 1 + 4 x 101 bytes.
constexpr std::size_t kMaxMacroEvents = (kMaxPacketCount * kMacroPacketBytes - 1) / kMacroEventBytes;
static_assert(kMaxMacroEvents == 101);

// Lighting: colours a record carries, and the colour count of mode 2.
constexpr std::size_t kLightColourCount = 7;

// ---------------------------------------------------------------------------
// Results

// The packets of one macro upload, in sending order, each a 33-byte write.
// When the macro cannot be described, there are no packets and `error` says
// why.
struct MacroPackets {
    std::vector<OutgoingCommand> packets;
    std::string error;

    bool Ok() const { return error.empty(); }
};

// What the answer to 0x15 holds.
struct LightingReadBack {
    int mode = 0;        // becomes the current light mode
    int brightness = 0;  // 0 to 15
    int speed = 0;       // 0 to 15
};

// ---------------------------------------------------------------------------
// Encoders. Each returns the finished command (checksum written) and its
// write length.

// 0x09: positions 5 to 64 hold the 60 table bytes before the checksum
// replaces table byte 27 at position 32; 33-byte write.
OutgoingCommand EncodeKeyTable(const KeyTable& table);

// 0x08: up to 6 events go in one packet (packet field 0x01, length 1 + 4n);
// more go in ceil((1 + 4n) / 27) packets, packet i with packet field
// (i << 4) | count, 27 data bytes from macro byte 27i (fewer in the last).
// More than 101 events cannot be numbered in 4 bits and are refused.
MacroPackets EncodeMacro(std::uint8_t key_code, std::span<const MacroEvent> events);

// 0x05 for the light mode with the record's brightness, speed and colours:
// modes 0, 4, 5 carry the mode and (brightness << 4) | speed; mode 1 a zero
// byte more; mode 2 the colour count 7 and seven colours; mode 3 colour 1;
// any other mode no data at all. Brightness and speed are clamped to 0..15,
// colours masked to 24 bits. 65-byte write.
OutgoingCommand EncodeLighting(int mode, const LightRecord& light);

// 0x0E: one data byte 0x01; 33-byte write.
OutgoingCommand EncodeLightingStep();

// 0x0F: one data byte 0xFF; 33-byte write.
OutgoingCommand EncodeRestoreDefaults();

// ---------------------------------------------------------------------------
// Decoder

// 0x15: the mode from position 4, brightness from the high and speed from
// the low 4 bits of position 5; none when the answer is shorter.
std::optional<LightingReadBack> DecodeLighting(std::span<const std::uint8_t> answer);

}  // namespace vantrel
