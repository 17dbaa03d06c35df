#pragma once

// What a mouse's sensor code means for DPI: the allowed range, the slider the
// DPI page shows, and the conversions between a DPI value, the register value
// that travels in the DPI commands, and the slider position. The conversions
// are the mouse's own encodings, integer division truncating, including the
// places where the two directions do not meet (0x26 below 5000 DPI reads
// back 100 less than written; 0x96 reads back r x 50, not r x 50 + 50 as
// 0x95; the slider of 0x19 counts in 50 DPI as that of an unknown sensor).

#include <cstdint>
#include <optional>
#include <string_view>

namespace vantrel {

// The DPI facts a device has before its information is read, which are also
// those of a sensor the table does not know.
constexpr int kDefaultDpiStep = 50;
constexpr int kDefaultHighestDpi = 26000;

// One row of the sensor table.
struct SensorRow {
    std::optional<int> code;        // none for the row of every other sensor
    int step = 0;                   // DPI; also the lowest allowed DPI and the slider's step
    int highest_dpi = 0;            // DPI
    int slider_maximum = 0;         // slider position
    std::optional<int> slider_minimum;  // slider position; none: the slider's own default stays
    std::string_view highest_label;     // text at the slider's top end
    std::string_view lowest_label;      // text at the slider's bottom end
};

// The row of the sensor, or the row of every other sensor.
const SensorRow& SensorFor(int sensor_code);

// The DPI limited to [step, highest DPI] of the sensor.
int ClampDpi(int sensor_code, int dpi);

// The register value the DPI commands carry for the DPI, after ClampDpi.
int DpiToRegister(int sensor_code, int dpi);

// The DPI a read-back register value stands for.
int RegisterToDpi(int sensor_code, std::uint16_t reg);

// The DPI slider's position for the DPI, as the DPI page shows it. The DPI is
// not clamped first, so a value outside the sensor's range gives a position
// outside the slider's range.
int DpiToSlider(int sensor_code, int dpi);

// The DPI a slider position stands for: DpiToSlider run backwards branch by
// branch (the position times the branch's DPI per position, plus the
// branch's offset), then ClampDpi, so the result is never below the step nor
// above the highest DPI. DpiToSlider(SliderToDpi(p)) == p for every position
// from 1 to the slider maximum except three, where the conversion has
// no DPI for the position inside the range: 0x26 at 50 gives 5000 (which
// the table shows at 49), 0x95 at 520 gives its highest 26000 (shown at 519)
// and 0x19 at 1 gives its step 100 (shown at 2). Position 0 and below give
// the step.
int SliderToDpi(int sensor_code, int position);

}  // namespace vantrel
