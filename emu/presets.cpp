/*
 * Builds the fixed table of factory models and turns one of them into a mouse configuration.
 * Factory fills the settings every model shares and takes only the DPI field, stage registers and
 * light effect per model. ConfigFor then copies the identity fields of the preset for the chosen
 * link mode and attaches those factory settings.
 */
#include "emu/presets.h"

#include <algorithm>
#include <string>

namespace vantrel::emu {

namespace {

// Stage colours of every model: red, green, blue, yellow, magenta, cyan, each
// with its red part in bits 0-7.
constexpr std::array<std::uint32_t, kDpiStages> kStageColours = {
    0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00,
};

// The built-in assignments of buttons 0 to 8: left, right, middle, the two
// side buttons, DPI cycle, then nothing.
constexpr std::array<std::uint8_t, kKeyTableBytes> kFactoryKeyTable = {
    0x10, 0x01, 0x00, 0x10, 0x02, 0x00, 0x10, 0x04, 0x00, 0x10, 0x08, 0x00, 0x10, 0x10, 0x00,
    0x40, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
};

// Active stage goes in the high nibble and stage count in the low one, so DpiField(1, 6) is 0x16;
// each must be below 16 to fit its nibble.
constexpr std::uint8_t DpiField(std::uint8_t active_stage, std::uint8_t stage_count) {
    return static_cast<std::uint8_t>((active_stage << 4) | stage_count);
}

constexpr std::array<DpiStage, kDpiStages> Stages(const std::array<std::uint16_t, kDpiStages>& registers) {
    std::array<DpiStage, kDpiStages> stages{};
    // Both fields of every stage get the same register value.
    for (std::size_t i = 0; i < kDpiStages; ++i) {
        stages[i] = {registers[i], registers[i]};
    }
    return stages;
}

constexpr MouseSettings Factory(std::uint8_t dpi_field, const std::array<std::uint16_t, kDpiStages>& registers,
                                LightEffect light) {
    MouseSettings settings;
    settings.dpi_field = dpi_field;
    settings.stages = Stages(registers);
    settings.stage_colours = kStageColours;
    settings.report_rate = 1;  // 1000 Hz
    settings.liftoff = 1;
    settings.sensor_options = {1, 0};
    settings.power = {1, 1, 0, 8};
    settings.key_table = kFactoryKeyTable;
    settings.light = light;
    return settings;
}

// Stage registers follow each sensor's encoding of the model's default DPI
// stages: sensor 0x95 takes DPI / 50 - 1, 0x11 and 0x05 take DPI / 50 in
// this range.
constexpr std::array<MousePreset, 3> kPresets = {{
    {101, "V7PW", "Vantrel V7 Pro Wireless", {0x1209, 0x0001}, UsbIds{0x1209, 0x0002}, "Vantrel V7 Pro Receiver",
     0x0001, 0x95, 0x40, 1, 5, 80, 1,
     Factory(DpiField(1, 6), {7, 15, 31, 63, 127, 255}, {3, 10, 5, {0x0000FF, 0, 0, 0, 0, 0, 0}})},
    {102, "V5ER", "Vantrel V5 Ergo", {0x1209, 0x0003}, std::nullopt, "", 0x0001, 0x11, 0x10, 1, 2, 100, 0,
     Factory(DpiField(1, 5), {16, 32, 48, 64, 96, 128}, {0, 10, 5, {0x0000FF, 0, 0, 0, 0, 0, 0}})},
    {103, "V3LT", "Vantrel V3 Lite", {0x1209, 0x0004}, std::nullopt, "", 0x0001, 0x05, 0x00, 1, 0, 100, 0,
     Factory(DpiField(1, 4), {8, 16, 32, 48, 64, 128}, {0, 0, 0, {}})},
}};

}  // namespace

// The span covers the static table in the order it is written; FindPreset does not depend on that
// order.
std::span<const MousePreset> Presets() { return kPresets; }

// This is a linear search over the table. The returned pointer refers into a static array and
// stays valid for the whole program.
const MousePreset* FindPreset(int device_type) {
    const auto found = std::find_if(kPresets.begin(), kPresets.end(),
                                    [device_type](const MousePreset& p) { return p.device_type == device_type; });
    return found == kPresets.end() ? nullptr : &*found;
}

std::optional<MouseConfig> ConfigFor(const MousePreset& preset, LinkMode mode) {
    // The wired ids are always present, so only receiver mode can fail: V7PW has receiver ids,
    // while V5ER and V3LT give nothing here.
    if (mode == LinkMode::kReceiver && !preset.receiver) {
        return std::nullopt;
    }
    const bool receiver = mode == LinkMode::kReceiver;
    const UsbIds ids = receiver ? *preset.receiver : preset.wired;
    MouseConfig config;
    MouseIdentity& id = config.identity;
    id.model_id = std::string(preset.model_id);
    id.mode = mode;
    id.vid = ids.vid;
    id.pid = ids.pid;
    // The string_view fields are copied into owned strings, so the config holds its own text.
    id.product = std::string(receiver ? preset.receiver_product : preset.product);
    id.info_value = preset.info_value;
    id.sensor = preset.sensor;
    id.rate_capability = preset.rate_capability;
    id.firmware_major = preset.firmware_major;
    id.firmware_minor = preset.firmware_minor;
    id.battery_a = preset.battery_a;
    id.battery_b = preset.battery_b;
    // The factory settings are copied whole, and the same values serve both link modes.
    config.factory = preset.factory;
    return config;
}

}  // namespace vantrel::emu
