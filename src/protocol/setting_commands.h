#pragma once

// The performance settings on the wire: encoders from setting values to the
// set commands 0x02, 0x03, 0x04, 0x06 and 0x07, and decoders of the answers
// to their get commands 0x12, 0x13, 0x14, 0x16, 0x17 and of the firmware
// version 0x20. The caller reads the values from the store (they are the
// settings of the same names) and stores what the decoders return.
//
// Every encoder clamps what it puts into a byte or a nibble: the stored
// values are decimal text that an imported profile or a hand-edited database
// can fill with anything, and a plain cast would send 300 as 44 or -1 as 255,
// or let a stage count of 9 spill into the active-stage nibble, so the mouse
// would run a setting the store does not show. The nearest value the field
// can carry is sent instead.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "protocol/command_frame.h"

namespace vantrel {

// ---------------------------------------------------------------------------
// Constants

constexpr int kDpiStageCount = 6;     // stages the DPI commands always carry
constexpr int kMinDpiStagesInUse = 1;
constexpr int kMaxDpiStagesInUse = kDpiStageCount;

// A read-back stage value below this is not a DPI the mouse can run and is
// not stored.
constexpr int kLowestStoredDpi = 50;

// "report_rate" codes and the rate each one selects, in the order the
// report-rate choices are offered (ReportRateChoiceCount of them).
struct ReportRateChoice {
    int code;  // the byte command 0x02 carries
    int hertz;
};
constexpr std::array<ReportRateChoice, 7> kReportRateChoices{{
    {8, 125}, {4, 250}, {2, 500}, {1, 1000}, {16, 2000}, {32, 4000}, {64, 8000},
}};

// "sensor_flag" bits and the command 0x06 byte each one sets to 1.
constexpr int kSensorFlagBit2 = 4;  // data byte 2
constexpr int kSensorFlagBit3 = 8;  // data byte 1

// ---------------------------------------------------------------------------
// Setting values, named after their settings keys.

struct DpiStageSettings {
    int dpi_count = 1;  // stages in use, 1 to 6
    int dpi_index = 0;  // active stage, from 0, below dpi_count
    std::array<int, kDpiStageCount> dpi_values{};  // "dpi_group0_value" to "dpi_group5_value", DPI
};

// "dpi_group0_rgb" to "dpi_group5_rgb": 24-bit colours.
using DpiColours = std::array<int, kDpiStageCount>;

struct LiftoffSensorSettings {
    int liftoff_height = 0;  // lift-off distance code, one byte
    int sensor_flag = 0;     // kSensorFlagBit2 | kSensorFlagBit3
};

struct PowerSettings {
    int sleep_light = 0;         // one byte each, passed through as the pages set them
    int move_wakeup = 0;
    int move_closelight = 0;
    int button_respondtime = 0;  // debounce time
};

// What the answer to 0x13 holds. dpi_count goes to "dpi_count" and
// "dpi_flag", dpi_index to "dpi_index"; a stage without a value (read back
// below kLowestStoredDpi) keeps its stored value.
struct DpiStagesReadBack {
    int dpi_count = 0;
    int dpi_index = 0;
    std::array<std::optional<int>, kDpiStageCount> dpi_values{};  // DPI
};

// ---------------------------------------------------------------------------
// Encoders. Each returns the finished command (checksum written) and its
// write length, 65 bytes for all of them.

// 0x02: the report-rate code, clamped to a byte.
OutgoingCommand EncodeReportRate(int report_rate);

// 0x03: (active stage << 4) | stage count, then per stage the register value
// for the sensor twice (X, Y), little-endian. The count is clamped to 1..6
// and the active stage to 0..count - 1; every stage value is clamped to the
// sensor's range (ClampDpi) before it is converted.
OutgoingCommand EncodeDpiStages(const DpiStageSettings& settings, int sensor_code);

// 0x04: the six stage colours, 3 bytes each, bits 0-7 first, masked to 24 bits.
OutgoingCommand EncodeDpiColours(const DpiColours& colours);

// 0x06: the lift-off code (clamped to a byte), then 1/0 for sensor_flag bit 3,
// then 1/0 for bit 2.
OutgoingCommand EncodeLiftoffSensor(const LiftoffSensorSettings& settings);

// 0x07: the four power-option bytes, each clamped to a byte.
OutgoingCommand EncodePowerOptions(const PowerSettings& settings);

// ---------------------------------------------------------------------------
// Decoders of answers as the HID read returns them (no report number; answer
// data byte k at position 4 + k). Each gives none when the answer is too
// short for its layout; the status is the exchange's business.

// 0x12: the report-rate code (position 4).
std::optional<int> DecodeReportRate(std::span<const std::uint8_t> answer);

// 0x13: count and active stage from position 4; stage 0 from positions 7 and
// 8, stage i (1 to 5) from 5 + 4i and 6 + 4i, converted for the sensor.
std::optional<DpiStagesReadBack> DecodeDpiStages(std::span<const std::uint8_t> answer, int sensor_code);

// 0x14: stage i's colour from positions 4 + 3i to 6 + 3i, bits 0-7 first.
std::optional<DpiColours> DecodeDpiColours(std::span<const std::uint8_t> answer);

// 0x16: the lift-off code (position 4); sensor_flag = 4 if position 6 is 1,
// plus 8 if position 5 is 1.
std::optional<LiftoffSensorSettings> DecodeLiftoffSensor(std::span<const std::uint8_t> answer);

// 0x17: positions 4 to 7.
std::optional<PowerSettings> DecodePowerOptions(std::span<const std::uint8_t> answer);

// 0x20: "%X%02X" of positions 4 and 5 ("1" "05" gives "105").
std::optional<std::string> DecodeFirmwareVersion(std::span<const std::uint8_t> answer);

}  // namespace vantrel
