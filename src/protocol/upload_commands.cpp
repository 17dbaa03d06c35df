/*
 * Turns a profile's key table, macro events and lighting settings into finished device commands,
 * and reads the lighting answer back. Each fixed payload is a packed struct whose size is checked
 * at compile time and is handed to MakeSetCommand. Macros instead are cut into raw byte runs that
 * MacroPacket copies to kDataPos and finalizes itself. Lighting picks its layout by mode, and
 * every layout begins with the same mode and brightness-speed head that DecodeLighting reads from
 * the answer.
 */
#include "protocol/upload_commands.h"

#include <algorithm>

namespace vantrel {

namespace {

// ---------------------------------------------------------------------------
// Data layouts, from buffer position 5 (answers: from read position 4).

// 0x09
struct KeyTableData {
    std::uint8_t table[kKeyTableLength];  // 3 bytes per button, key_code order
};
static_assert(sizeof(KeyTableData) == 60);
// The mouse takes 0x0F as this command's length byte whatever the table holds.
constexpr std::uint8_t kKeyTableLengthByte = 0x0F;

// 0x05 and 0x15: every lighting layout starts with these two bytes.
struct LightingHead {
    std::uint8_t mode;              // the current light mode
    std::uint8_t brightness_speed;  // (brightness << 4) | speed, 4 bits each
};
static_assert(sizeof(LightingHead) == 2);

// Mode 1.
struct LightingPaddedData {
    LightingHead head;
    std::uint8_t zero;  // always 0
};
static_assert(sizeof(LightingPaddedData) == 3);

// Mode 2.
struct LightingPaletteData {
    LightingHead head;
    std::uint8_t colour_count;              // always kLightColourCount
    Colour24 colours[kLightColourCount];    // color_value1 to color_value7
};
static_assert(sizeof(LightingPaletteData) == 0x18);

// Mode 3.
struct LightingColourData {
    LightingHead head;
    Colour24 colour;  // color_value1
};
static_assert(sizeof(LightingColourData) == 5);

constexpr unsigned kNibbleBits = 4;
constexpr std::uint8_t kLowNibble = 0x0F;

// 0x0E and 0x0F
struct OneByteData {
    std::uint8_t value;
};
static_assert(sizeof(OneByteData) == 1);
constexpr std::uint8_t kLightingStepValue = 0x01;
constexpr std::uint8_t kRestoreDefaultsValue = 0xFF;

// ---------------------------------------------------------------------------

LightingHead MakeLightingHead(int mode, const LightRecord& light) {
    // Brightness goes in the high nibble and speed in the low: brightness 10 and speed 3 give
    // 0xA3.
    const unsigned brightness = ClampToNibble(light.brightness);
    const unsigned speed = ClampToNibble(light.speed);
    return {ClampToByte(mode), static_cast<std::uint8_t>((brightness << kNibbleBits) | speed)};
}

OutgoingCommand LightingWithoutData() {
    // Unknown modes get a command with length byte 0 and no data, written at kCommandLength.
    OutgoingCommand command{MakeCommand(CommandCode::kLighting, kOnePacket, 0), kCommandLength};
    Finalize(command.buffer);
    return command;
}

template <typename Data>
OutgoingCommand LightingCommand(const Data& data) {
    // The length byte is the layout's size: 2 for the bare head, 3 with the zero byte, 24 with the
    // palette and 5 with one colour.
    return MakeSetCommand(CommandCode::kLighting, static_cast<std::uint8_t>(sizeof(Data)), data);
}

std::vector<std::uint8_t> MacroData(std::uint8_t key_code, std::span<const MacroEvent> events) {
    std::vector<std::uint8_t> data;
    // One key_code byte followed by each event's 4 bytes in order: 10 events make 41 bytes.
    data.reserve(1 + events.size() * kMacroEventBytes);
    data.push_back(key_code);
    for (const MacroEvent& event : events) data.insert(data.end(), event.begin(), event.end());
    return data;
}

OutgoingCommand MacroPacket(std::uint8_t packet_field, std::span<const std::uint8_t> bytes) {
    OutgoingCommand command{
        MakeCommand(CommandCode::kMacro, packet_field, static_cast<std::uint8_t>(bytes.size())), kShortWrite};
    // Every caller passes at most 27 bytes: the one-packet case holds at most 25 and split packets
    // are cut to kMacroPacketBytes.
    std::copy(bytes.begin(), bytes.end(), command.buffer.begin() + kDataPos);
    Finalize(command.buffer);
    return command;
}

}  // namespace

OutgoingCommand EncodeKeyTable(const KeyTable& table) {
    KeyTableData data{};
    std::copy(table.begin(), table.end(), data.table);
    // Finalize writes the checksum over positions 5 to 31 into position 32,
    // over table byte 27: only positions 0 to 32 travel.
    return MakeSetCommand(CommandCode::kKeyTable, kKeyTableLengthByte, data, kShortWrite);
}

MacroPackets EncodeMacro(std::uint8_t key_code, std::span<const MacroEvent> events) {
    MacroPackets result;
    // Checked before any data is built, so a macro that could not be numbered yields no packets at
    // all.
    if (events.size() > kMaxMacroEvents) {
        result.error = "a macro of " + std::to_string(events.size()) + " events cannot be sent: at most " +
                       std::to_string(kMaxMacroEvents) + " events fit the " + std::to_string(kMaxPacketCount) +
                       " packets one upload can number";
        return result;
    }
    const std::vector<std::uint8_t> data = MacroData(key_code, events);
    // Six events make 25 bytes and fit one packet; a seventh makes 29, which is split into packets
    // of 27 and 2 bytes.
    if (events.size() <= kMacroOnePacketEvents) {
        result.packets.push_back(MacroPacket(kOnePacket, data));
        return result;
    }
    // Rounds up: 41 bytes need 2 packets, bytes 0 to 26 and then 27 to 40.
    const std::size_t count = (data.size() + kMacroPacketBytes - 1) / kMacroPacketBytes;
    const std::span<const std::uint8_t> all(data);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t first = i * kMacroPacketBytes;
        const std::size_t length = std::min(kMacroPacketBytes, data.size() - first);
        // The field combines this packet's index with the total count; for 2 packets the header's
        // (i << 4) | count gives 0x02 and 0x12.
        const std::uint8_t field = PacketField(static_cast<unsigned>(i), static_cast<unsigned>(count));
        result.packets.push_back(MacroPacket(field, all.subspan(first, length)));
    }
    return result;
}

OutgoingCommand EncodeLighting(int mode, const LightRecord& light) {
    const LightingHead head = MakeLightingHead(mode, light);
    switch (mode) {
        case 0:
        case 4:
        case 5:
            return LightingCommand(head);
        case 1:
            return LightingCommand(LightingPaddedData{head, 0});
        case 2: {
            // The colour array starts zeroed and is then filled with all seven record colours,
            // whatever the mode uses.
            LightingPaletteData data{head, static_cast<std::uint8_t>(kLightColourCount), {}};
            for (std::size_t i = 0; i < kLightColourCount; ++i) data.colours[i] = ToColour24(light.color_value[i]);
            return LightingCommand(data);
        }
        case 3:
            // Mode 3 uses only the record's first colour.
            return LightingCommand(LightingColourData{head, ToColour24(light.color_value[0])});
        default:
            return LightingWithoutData();
    }
}

OutgoingCommand EncodeLightingStep() {
    return MakeSetCommand(CommandCode::kLightingStep, sizeof(OneByteData), OneByteData{kLightingStepValue},
                          kShortWrite);
}

OutgoingCommand EncodeRestoreDefaults() {
    return MakeSetCommand(CommandCode::kRestoreDefaults, sizeof(OneByteData), OneByteData{kRestoreDefaultsValue},
                          kShortWrite);
}

std::optional<LightingReadBack> DecodeLighting(std::span<const std::uint8_t> answer) {
    const std::optional<LightingHead> head = GetAnswerData<LightingHead>(answer);
    if (!head) return std::nullopt;
    // A second byte of 0xA3 reads back as brightness 10 and speed 3, the inverse of
    // MakeLightingHead.
    return LightingReadBack{head->mode, head->brightness_speed >> kNibbleBits, head->brightness_speed & kLowNibble};
}

}  // namespace vantrel
