#include "protocol/setting_commands.h"

#include <algorithm>
#include <cstdio>

#include "protocol/sensor_table.h"

namespace vantrel {

namespace {

// ---------------------------------------------------------------------------
// Data layouts. A set command carries the layout from buffer position 5 and
// the answer to its get command carries the same layout from read position
// 4.

// 0x02 / 0x12
struct ReportRateData {
    std::uint8_t report_rate;  // kReportRateChoices code
};
static_assert(sizeof(ReportRateData) == 1);
constexpr std::uint8_t kReportRateLength = sizeof(ReportRateData);

// 0x03 / 0x13
struct DpiStageRegisters {
    Le16 x;  // DpiToRegister of the stage's DPI
    Le16 y;  // the same value again
};
static_assert(sizeof(DpiStageRegisters) == 4);

struct DpiStagesData {
    std::uint8_t index_and_count;  // (active stage << 4) | stages in use
    DpiStageRegisters stages[kDpiStageCount];
};
static_assert(sizeof(DpiStagesData) == 25);
// The mouse takes 0x25 (37) in this command's length byte although only 25
// data bytes follow; it is sent as the mouse expects it, not as counted.
constexpr std::uint8_t kDpiStagesLength = 0x25;

constexpr unsigned kNibbleBits = 4;
constexpr std::uint8_t kLowNibble = 0x0F;

// 0x04 / 0x14
struct DpiColoursData {
    Colour24 stages[kDpiStageCount];  // colour of stage i
};
static_assert(sizeof(DpiColoursData) == 18);
constexpr std::uint8_t kDpiColoursLength = sizeof(DpiColoursData);  // 0x12

// 0x06 / 0x16
struct LiftoffSensorData {
    std::uint8_t liftoff_height;  // lift-off distance code
    std::uint8_t sensor_bit3;     // 1 when "sensor_flag" has kSensorFlagBit3, else 0
    std::uint8_t sensor_bit2;     // 1 when "sensor_flag" has kSensorFlagBit2, else 0
};
static_assert(sizeof(LiftoffSensorData) == 3);
// The mouse reads five data bytes here; the last two stay 0.
constexpr std::uint8_t kLiftoffSensorLength = 0x05;

// 0x07 / 0x17
struct PowerData {
    std::uint8_t sleep_light;
    std::uint8_t move_wakeup;
    std::uint8_t move_closelight;
    std::uint8_t button_respondtime;
};
static_assert(sizeof(PowerData) == 4);
constexpr std::uint8_t kPowerLength = sizeof(PowerData);

// 0x20
struct FirmwareVersionData {
    std::uint8_t major;  // written as upper-case hex without padding
    std::uint8_t minor;  // written as two upper-case hex digits
};
static_assert(sizeof(FirmwareVersionData) == 2);

// ---------------------------------------------------------------------------

std::uint8_t IndexAndCount(int count, int index) {
    const int stages = std::clamp(count, kMinDpiStagesInUse, kMaxDpiStagesInUse);
    const int active = std::clamp(index, 0, stages - 1);
    return static_cast<std::uint8_t>((active << kNibbleBits) | stages);
}

std::uint8_t FlagByte(int flags, int bit) { return (flags & bit) != 0 ? 1 : 0; }

}  // namespace

OutgoingCommand EncodeReportRate(int report_rate) {
    const ReportRateData data{ClampToByte(report_rate)};
    return MakeSetCommand(CommandCode::kReportRate, kReportRateLength, data);
}

OutgoingCommand EncodeDpiStages(const DpiStageSettings& settings, int sensor_code) {
    DpiStagesData data{};
    data.index_and_count = IndexAndCount(settings.dpi_count, settings.dpi_index);
    for (int i = 0; i < kDpiStageCount; ++i) {
        const Le16 reg = ToLe16(static_cast<unsigned>(DpiToRegister(sensor_code, settings.dpi_values[i])));
        data.stages[i] = {reg, reg};
    }
    return MakeSetCommand(CommandCode::kDpiStages, kDpiStagesLength, data);
}

OutgoingCommand EncodeDpiColours(const DpiColours& colours) {
    DpiColoursData data{};
    for (int i = 0; i < kDpiStageCount; ++i) data.stages[i] = ToColour24(colours[i]);
    return MakeSetCommand(CommandCode::kDpiColours, kDpiColoursLength, data);
}

OutgoingCommand EncodeLiftoffSensor(const LiftoffSensorSettings& settings) {
    const LiftoffSensorData data{ClampToByte(settings.liftoff_height), FlagByte(settings.sensor_flag, kSensorFlagBit3),
                                 FlagByte(settings.sensor_flag, kSensorFlagBit2)};
    return MakeSetCommand(CommandCode::kLiftoffSensor, kLiftoffSensorLength, data);
}

OutgoingCommand EncodePowerOptions(const PowerSettings& settings) {
    const PowerData data{ClampToByte(settings.sleep_light), ClampToByte(settings.move_wakeup),
                         ClampToByte(settings.move_closelight), ClampToByte(settings.button_respondtime)};
    return MakeSetCommand(CommandCode::kPowerOptions, kPowerLength, data);
}

std::optional<int> DecodeReportRate(std::span<const std::uint8_t> answer) {
    const std::optional<ReportRateData> data = GetAnswerData<ReportRateData>(answer);
    if (!data) return std::nullopt;
    return data->report_rate;
}

std::optional<DpiStagesReadBack> DecodeDpiStages(std::span<const std::uint8_t> answer, int sensor_code) {
    const std::optional<DpiStagesData> data = GetAnswerData<DpiStagesData>(answer);
    if (!data) return std::nullopt;
    DpiStagesReadBack result;
    result.dpi_count = data->index_and_count & kLowNibble;
    result.dpi_index = data->index_and_count >> kNibbleBits;
    for (int i = 0; i < kDpiStageCount; ++i) {
        // Stage 0 is taken from its Y copy, the others from their X copy; a
        // mouse set by this program holds the same value in both.
        const Le16 field = i == 0 ? data->stages[i].y : data->stages[i].x;
        const int dpi = RegisterToDpi(sensor_code, static_cast<std::uint16_t>(FromLe16(field)));
        if (dpi >= kLowestStoredDpi) result.dpi_values[i] = dpi;
    }
    return result;
}

std::optional<DpiColours> DecodeDpiColours(std::span<const std::uint8_t> answer) {
    const std::optional<DpiColoursData> data = GetAnswerData<DpiColoursData>(answer);
    if (!data) return std::nullopt;
    DpiColours colours{};
    for (int i = 0; i < kDpiStageCount; ++i) colours[i] = FromColour24(data->stages[i]);
    return colours;
}

std::optional<LiftoffSensorSettings> DecodeLiftoffSensor(std::span<const std::uint8_t> answer) {
    const std::optional<LiftoffSensorData> data = GetAnswerData<LiftoffSensorData>(answer);
    if (!data) return std::nullopt;
    LiftoffSensorSettings settings;
    settings.liftoff_height = data->liftoff_height;
    settings.sensor_flag = (data->sensor_bit2 == 1 ? kSensorFlagBit2 : 0) + (data->sensor_bit3 == 1 ? kSensorFlagBit3 : 0);
    return settings;
}

std::optional<PowerSettings> DecodePowerOptions(std::span<const std::uint8_t> answer) {
    const std::optional<PowerData> data = GetAnswerData<PowerData>(answer);
    if (!data) return std::nullopt;
    return PowerSettings{data->sleep_light, data->move_wakeup, data->move_closelight, data->button_respondtime};
}

std::optional<std::string> DecodeFirmwareVersion(std::span<const std::uint8_t> answer) {
    const std::optional<FirmwareVersionData> data = GetAnswerData<FirmwareVersionData>(answer);
    if (!data) return std::nullopt;
    char text[8];
    std::snprintf(text, sizeof text, "%X%02X", static_cast<unsigned>(data->major), static_cast<unsigned>(data->minor));
    return std::string(text);
}

}  // namespace vantrel
