/*
 * Looks up a sensor code in a fixed table of DPI limits and slider settings; codes the table does
 * not list share one fallback row. It also converts between DPI, register values and slider
 * positions with each sensor's piecewise linear encoding. ClampDpi feeds DpiToRegister and
 * finishes SliderToDpi, so both of those work on an in-range DPI. RegisterToDpi and DpiToSlider
 * take their input as it comes. The four sensors that count in 100 DPI bypass the per-sensor
 * branches of every conversion.
 */
#include "protocol/sensor_table.h"

#include <algorithm>
#include <array>
#include <limits>

namespace vantrel {

namespace {

// Step and highest DPI in DPI, slider limits in positions. 0x96 clamps at
// 38000 although its upper label reads "32000"; both are what that mouse
// accepts and shows, so neither is "corrected".
constexpr std::array<SensorRow, 11> kSensorRows{{
    {0x11, 50, 24000, 232, std::nullopt, "24000", "50"},
    {0x04, 100, 8000, 80, std::nullopt, "8000", "100"},
    {0x05, 50, 12000, 183, std::nullopt, "12000", "50"},
    {0x12, 100, 4800, 48, std::nullopt, "4800", "100"},
    {0x25, 100, 10000, 60, std::nullopt, "10000", "100"},
    {0x26, 200, 10000, 59, std::nullopt, "10000", "200"},
    {0x35, 100, 16000, 160, std::nullopt, "16000", "100"},
    {0x10, 100, 4800, 48, std::nullopt, "4800", "100"},
    {0x19, 100, 30000, 173, std::nullopt, "30000", "100"},
    {0x95, 100, 26000, 520, 2, "26000", "100"},
    {0x96, 100, 38000, 640, 2, "32000", "100"},
}};

// The row for every unlisted code: step 50, highest 26000, slider up to 520, and the slider's own
// default minimum.
constexpr SensorRow kOtherSensor{std::nullopt, kDefaultDpiStep, kDefaultHighestDpi, 520, std::nullopt, "26000", "50"};

// Sensors whose register, read-back and slider all count in 100 DPI.
bool CountsInHundreds(int sensor_code) {
    // Checked before each per-sensor switch, so these four codes never reach a case there.
    return sensor_code == 0x04 || sensor_code == 0x10 || sensor_code == 0x12 || sensor_code == 0x35;
}

// Slider positions and unclamped DPI values are worked out in 64 bits, so a
// hostile stored value cannot overflow on the way; results are limited to
// the int range.
int ToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// Linear search, first match wins. The reference points into static storage and stays valid.
const SensorRow& SensorFor(int sensor_code) {
    for (const SensorRow& row : kSensorRows) {
        if (row.code == sensor_code) return row;
    }
    return kOtherSensor;
}

int ClampDpi(int sensor_code, int dpi) {
    const SensorRow& row = SensorFor(sensor_code);
    // The step is also the lowest DPI: on 0x26, 100 becomes 200 and 12000 becomes 10000.
    return std::clamp(dpi, row.step, row.highest_dpi);
}

int DpiToRegister(int sensor_code, int dpi) {
    const int d = ClampDpi(sensor_code, dpi);
    // Truncates: 0x04 at 1650 DPI gives 16.
    if (CountsInHundreds(sensor_code)) return d / 100;
    switch (sensor_code) {
        case 0x11:
            // Three slopes: 50 DPI per value up to 10000, 100 above that, 1000 from 13000. So
            // 10500 gives 205 and 15000 gives (15000 - 13000) / 1000 + 221 = 223.
            if (d >= 13000) return (d - 13000) / 1000 + 221;
            if (d > 10000) return (d - 10000) / 100 + 200;
            return d / 50;
        case 0x05:
            if (d > 6400) return (d - 6400) / 100 + 128;
            return d / 50;
        case 0x25:
            if (d > 5000) return (d - 5000) / 500 + 50;
            return d / 100;
        case 0x26:
            if (d > 5000) return (d - 5000) / 500 + 50;
            // Below 5000 this sensor is one lower: 3000 DPI gives 29.
            return d / 100 - 1;
        case 0x19:
            if (d > 16000) return (d - 16000) / 1000 + 160;
            return d / 100 - 1;
        default:  // 0x95, 0x96 and every other sensor
            // 800 DPI gives 15 here. Both 0x95 (15 x 50 + 50) and unknown sensors ((15 + 1) x 50)
            // read 15 back as 800.
            return d / 50 - 1;
    }
}

int RegisterToDpi(int sensor_code, std::uint16_t reg) {
    // Widened to int, so r x 1000 cannot overflow for any 16-bit value (65535 x 1000 fits).
    const int r = reg;
    if (CountsInHundreds(sensor_code)) return r * 100;
    switch (sensor_code) {
        case 0x11:
            if (r < 200) return r * 50;
            if (r <= 220) return (r - 200) * 100 + 10000;
            // Register 223 gives 3 x 1000 + 12000 = 15000, the inverse of DpiToRegister's 15000 to
            // 223.
            return (r - 220) * 1000 + 12000;
        case 0x05:
            if (r < 129) return r * 50;
            // Register 128 is 6400 and 129 starts the second slope at 6500, just as DpiToRegister
            // maps 6500 to 129.
            return (r - 129) * 100 + 6500;
        case 0x25:
            if (r < 50) return r * 100;
            return (r - 50) * 500 + 5000;
        case 0x26:
            if (r < 50) return r * 100;
            return (r - 50) * 500 + 5500;
        case 0x19:
            if (r < 160) return r * 100;
            return (r - 160) * 1000 + 16000;
        case 0x95:
            return r * 50 + 50;
        case 0x96:  // unlike 0x95, without the extra 50
            return r * 50;
        default:
            return (r + 1) * 50;
    }
}

int DpiToSlider(int sensor_code, int dpi) {
    // Widened to 64 bits so the offsets cannot overflow before ToInt limits the result.
    const long long d = dpi;
    if (CountsInHundreds(sensor_code)) return ToInt(d / 100);
    switch (sensor_code) {
        case 0x11:
            if (d <= 10000) return ToInt(d / 50);
            if (d <= 12000) return ToInt((d - 10000) / 100 + 200);
            return ToInt((d - 13000) / 1000 + 221);
        case 0x05:
            if (d <= 6400) return ToInt(d / 50);
            // 8000 DPI gives (8000 - 6400) / 100 + 128 = 144.
            return ToInt((d - 6400) / 100 + 128);
        case 0x25:
            if (d <= 5000) return ToInt(d / 100);
            return ToInt((d - 5000) / 500 + 50);
        case 0x26:
            if (d <= 5000) return ToInt(d / 100 - 1);
            return ToInt((d - 5000) / 500 + 50);
        case 0x95:
        case 0x96:
            // One position below DPI / 50: 800 DPI is position 15.
            return ToInt(d / 50 - 1);
        default:  // every other sensor, 0x19 included: its slider counts in 50 DPI
            return ToInt(d / 50);
    }
}

int SliderToDpi(int sensor_code, int position) {
    // The products are formed in 64 bits. ToInt caps them at the int range and ClampDpi then
    // brings them into the sensor's range, so position 1,000,000 on 0x04 gives 100,000,000 and
    // ends as 8000.
    const long long p = position;
    long long d = 0;
    if (CountsInHundreds(sensor_code)) {
        d = p * 100;
    } else {
        switch (sensor_code) {
            case 0x11:
                if (p <= 200) d = p * 50;
                else if (p <= 220) d = (p - 200) * 100 + 10000;
                else d = (p - 221) * 1000 + 13000;
                break;
            case 0x05:
                d = p <= 128 ? p * 50 : (p - 128) * 100 + 6400;
                break;
            case 0x25:
                d = p <= 50 ? p * 100 : (p - 50) * 500 + 5000;
                break;
            case 0x26:
                // Positions up to 49 sit one stage up: 29 gives 3000, the inverse of DpiToSlider's
                // 3000 to 29.
                d = p <= 49 ? (p + 1) * 100 : (p - 50) * 500 + 5000;
                break;
            case 0x95:
            case 0x96:
                d = (p + 1) * 50;
                break;
            default:
                d = p * 50;
                break;
        }
    }
    return ClampDpi(sensor_code, ToInt(d));
}

}  // namespace vantrel
