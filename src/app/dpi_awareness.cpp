/*
 * Two pure functions: one maps the screen's DPI to a monitor scale value, the other uses screen
 * size and that scale to choose DPI awareness.
 */
#include "app/dpi_awareness.h"

namespace vantrel {

namespace {

constexpr int kBaseDpi = 96;
constexpr int kBaseScale = 100;
constexpr int kNarrowWidth = 1400;
constexpr int kLowHeight = 800;
constexpr int kFullHdWidth = 1920;
constexpr int kFullHdHeight = 1080;
constexpr int kFullHdScaleLimit = 125;

}  // namespace

int MonitorScaleFromDpi(int dpi) {
    if (dpi <= kBaseDpi) return kBaseScale;
    switch (dpi) {
        case 120: return 125;
        // From 144 up, each listed DPI is its own scale value, so 144 gives 144.
        case 144: return 144;
        case 168: return 168;
        case 192: return 192;
        default: return kBaseScale;
    }
}

bool ShouldBeDpiAware(int width, int height, int scale) {
    if (width < kNarrowWidth || height < kLowHeight) return true;
    // For example, 1920 x 1080 at 144 gives true, at 125 it gives false, and 2560 x 1440 gives
    // false at any scale.
    return width == kFullHdWidth && height == kFullHdHeight && scale > kFullHdScaleLimit;
}

}  // namespace vantrel
