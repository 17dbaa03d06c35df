#pragma once

#include <optional>
#include <string_view>

namespace vantrel {

// The primary screen as the start-up sees it, before any window toolkit is
// running: its size in pixels and the DPI its desktop draws at.
struct ScreenFacts {
    int width = 0;
    int height = 0;
    int dpi = 96;
};

// Reads the primary screen from the X server ($DISPLAY) with XRandR: the
// primary output (else the first connected output that shows a picture), its
// mode's size, and as DPI the desktop's "Xft.dpi" resource when it is set,
// else the output's pixels per inch from its physical size. Without RandR
// the whole X screen is taken. Nothing when no X server answers.
std::optional<ScreenFacts> ProbePrimaryScreen();

// Pixels per inch of `pixels` across `millimetres`, rounded; 96 when the
// size is unknown (0 or less).
int DpiFromPhysicalSize(int pixels, int millimetres);

// The "Xft.dpi" value of an X resource database text (lines "name:\tvalue"),
// rounded; nothing when it is missing or not a positive number.
std::optional<int> XftDpiFromResources(std::string_view resources);

// Whether the program starts DPI-aware: decided from the monitor scale of
// the screen's DPI (dpi_awareness.h); a screen that could not be read is
// never aware.
bool StartsDpiAware(const std::optional<ScreenFacts>& screen);

}  // namespace vantrel
