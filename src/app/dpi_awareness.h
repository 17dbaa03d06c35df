#pragma once

namespace vantrel {

// The monitor scale value of the primary screen's DPI: at most 96 gives 100;
// 120, 144, 168 and 192 give 125, 144, 168 and 192; any other DPI gives 100.
int MonitorScaleFromDpi(int dpi);

// Whether the program draws its fixed-size window at physical pixels instead
// of letting the desktop scale it: on any screen narrower than 1400 or lower
// than 800 pixels (the scaled window would not fit), and on a 1920 x 1080
// screen whose monitor scale value is above 125.
bool ShouldBeDpiAware(int width, int height, int scale);

}  // namespace vantrel
