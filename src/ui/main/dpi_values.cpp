#include "ui/main/dpi_values.h"

#include <algorithm>
#include <cstdlib>

#include "protocol/sensor_table.h"

namespace vantrel {

namespace {

// A DPI the slider can show: its position maps back to the same DPI.
bool OnSliderGrid(int sensor_code, int dpi) { return SliderToDpi(sensor_code, DpiToSlider(sensor_code, dpi)) == dpi; }

DpiLimits Sane(const DpiLimits& limits) {
    DpiLimits sane = limits;
    sane.step = std::max(1, sane.step);
    sane.highest = std::max(sane.step, sane.highest);
    return sane;
}

}  // namespace

int RoundStageDpi(int sensor_code, const DpiLimits& given, int typed_dpi) {
    const DpiLimits limits = Sane(given);
    const int wanted = std::clamp(typed_dpi, limits.step, limits.highest);
    // The range holds at most a few thousand multiples of the step, so a
    // walk over them is cheaper than reasoning about every sensor's pitch.
    int best = limits.step;
    int best_distance = -1;
    for (int dpi = limits.step; dpi <= limits.highest; dpi += limits.step) {
        if (!OnSliderGrid(sensor_code, dpi)) continue;
        const int distance = std::abs(dpi - wanted);
        if (best_distance < 0 || distance < best_distance) {
            best = dpi;
            best_distance = distance;
        }
        if (dpi > wanted) break;  // every later candidate is further away
    }
    return best;
}

int SliderDpi(int sensor_code, const DpiLimits& given, int position) {
    const DpiLimits limits = Sane(given);
    return std::clamp(SliderToDpi(sensor_code, position), limits.step, limits.highest);
}

}  // namespace vantrel
