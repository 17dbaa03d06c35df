#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace vantrel::emu {

constexpr std::size_t kDpiStages = 6;
constexpr std::size_t kLightColours = 7;
constexpr std::size_t kKeyTableBytes = 27;  // buttons 0 to 8, 3 bytes each, as one packet carries them
constexpr std::uint8_t kLightModeCount = 6;  // effects 0 to 5

// One DPI stage as the sensor takes it: register values, not DPI.
struct DpiStage {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
};

struct LightEffect {
    std::uint8_t mode = 0;        // 0 to 5
    std::uint8_t brightness = 0;  // 4 bits
    std::uint8_t speed = 0;       // 4 bits
    std::array<std::uint32_t, kLightColours> colours{};  // 24-bit, bits 0-7 travel first
};

// Everything the mouse keeps in its own memory and reads back, in its own
// encoding. The factory state is one of these.
struct MouseSettings {
    std::uint8_t dpi_field = 0;  // (active stage << 4) | stage count
    std::array<DpiStage, kDpiStages> stages{};
    std::array<std::uint32_t, kDpiStages> stage_colours{};  // 24-bit, bits 0-7 travel first
    std::uint8_t report_rate = 1;                           // rate code: 8 125 Hz ... 64 8000 Hz
    std::uint8_t liftoff = 0;                               // lift-off distance code
    std::array<std::uint8_t, 2> sensor_options{};           // the two option flags, 0 or 1 each
    std::array<std::uint8_t, 4> power{};                    // sleep/light time, wake on move, light off moving, debounce
    std::array<std::uint8_t, kKeyTableBytes> key_table{};
    LightEffect light;
};

enum class LinkMode { kWired, kReceiver };

// What the mouse (or its receiver) says about itself.
struct MouseIdentity {
    std::string model_id;  // four ASCII characters, answered to 0x10
    LinkMode mode = LinkMode::kWired;
    std::uint16_t vid = 0;
    std::uint16_t pid = 0;
    std::string product;           // the USB product string
    std::uint16_t info_value = 0;  // the 16-bit value of the device information
    std::uint8_t sensor = 0;
    std::uint8_t rate_capability = 0;  // 0x10 up to 2000 Hz, 0x20 4000 Hz, 0x40 8000 Hz, else 1000 Hz
    std::uint8_t firmware_major = 0;
    std::uint8_t firmware_minor = 0;
    std::uint8_t battery_a = 0;
    std::uint8_t battery_b = 0;
};

struct MouseConfig {
    MouseIdentity identity;
    MouseSettings factory;
};

}  // namespace vantrel::emu
