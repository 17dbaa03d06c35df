#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "emu/mouse_config.h"

namespace vantrel::emu {

struct UsbIds {
    std::uint16_t vid = 0;
    std::uint16_t pid = 0;
};

// One model as it leaves the factory, keyed by the catalogue's device type.
struct MousePreset {
    int device_type = 0;
    std::string_view model_id;
    std::string_view product;
    UsbIds wired;
    std::optional<UsbIds> receiver;  // none for a model sold without one
    std::string_view receiver_product;
    std::uint16_t info_value = 0;
    std::uint8_t sensor = 0;
    std::uint8_t rate_capability = 0;
    std::uint8_t firmware_major = 0;
    std::uint8_t firmware_minor = 0;
    std::uint8_t battery_a = 0;
    std::uint8_t battery_b = 0;
    MouseSettings factory;
};

// Every preset, in device type order.
std::span<const MousePreset> Presets();

// The preset of a device type, or nullptr when there is none.
const MousePreset* FindPreset(int device_type);

// The mouse a preset describes, attached as `mode`; nothing when the model
// has no receiver and `mode` asks for one.
std::optional<MouseConfig> ConfigFor(const MousePreset& preset, LinkMode mode);

}  // namespace vantrel::emu
