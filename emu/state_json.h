#pragma once

#include <string>

namespace vantrel::emu {

class EmulatedMouse;

// The mouse's state as one JSON object on one line, fields in this order:
// model_id, mode ("wired" or "receiver"), link, dpi {count, index,
// registers (X of the six stages)}, colors, report_rate, liftoff,
// sensor_options, power, key_table (hex of the 27 bytes), macros (slot in
// decimal to hex data, key_code byte first), light {mode, brightness, speed,
// colors}, firmware {started, finished, blocks, bytes, sha256, crc_errors},
// commands ("0x03" style keys to counts). Colours are the 24-bit values as
// they travel, bits 0-7 first; bytes are lower-case hex without spaces.
std::string FormatStateJson(const EmulatedMouse& mouse);

}  // namespace vantrel::emu
