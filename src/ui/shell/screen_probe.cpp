/*
 * Reads the primary screen's size and DPI straight from the X server, for the start-up decision on
 * DPI awareness. ProbePrimaryScreen opens $DISPLAY while an error handler that ignores errors is
 * installed. It takes the picture of the primary output through RandR 1.3 or later; failing that,
 * the first connected output with a picture; failing that, the whole X screen. The DPI comes from
 * the Xft.dpi resource when it parses, else from the picture's width in pixels and millimetres.
 * The X objects sit in unique_ptr with their Xlib free calls, so every return frees them.
 */
#include "ui/shell/screen_probe.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/dpi_awareness.h"

namespace vantrel {

namespace {

constexpr int kUnknownDpi = 96;
constexpr double kMillimetresPerInch = 25.4;
constexpr std::string_view kXftDpiName = "Xft.dpi:";

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
struct ResourcesFree {
    void operator()(XRRScreenResources* resources) const { XRRFreeScreenResources(resources); }
};
struct OutputFree {
    void operator()(XRROutputInfo* output) const { XRRFreeOutputInfo(output); }
};
struct CrtcFree {
    void operator()(XRRCrtcInfo* crtc) const { XRRFreeCrtcInfo(crtc); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;
using ResourcesPtr = std::unique_ptr<XRRScreenResources, ResourcesFree>;
using OutputPtr = std::unique_ptr<XRROutputInfo, OutputFree>;
using CrtcPtr = std::unique_ptr<XRRCrtcInfo, CrtcFree>;

// Xlib's default error handler ends the process; while the probe runs a
// failed request only makes the probe fall back.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

class ScopedErrorHandler {
public:
    ScopedErrorHandler() : previous_(XSetErrorHandler(IgnoreXError)) {}
    ~ScopedErrorHandler() { XSetErrorHandler(previous_); }
    ScopedErrorHandler(const ScopedErrorHandler&) = delete;
    ScopedErrorHandler& operator=(const ScopedErrorHandler&) = delete;

private:
    XErrorHandler previous_;
};

// A picture on an output: its size in pixels and, along the width, in mm.
struct OutputPicture {
    int width = 0;
    int height = 0;
    int width_mm = 0;
};

std::optional<OutputPicture> PictureOf(Display* display, XRRScreenResources* resources, RROutput output) {
    const OutputPtr info(XRRGetOutputInfo(display, resources, output));
    // An output that is not connected, or has no CRTC, shows no picture and is skipped.
    if (!info || info->connection != RR_Connected || info->crtc == 0) return std::nullopt;
    const CrtcPtr crtc(XRRGetCrtcInfo(display, resources, info->crtc));
    // A CRTC with zero width or height shows nothing, so the output is skipped as well.
    if (!crtc || crtc->width == 0 || crtc->height == 0) return std::nullopt;
    // The physical size belongs to the panel; a quarter turn swaps it
    // against the picture.
    const bool turned = (crtc->rotation & (RR_Rotate_90 | RR_Rotate_270)) != 0;
    OutputPicture picture;
    picture.width = static_cast<int>(crtc->width);
    picture.height = static_cast<int>(crtc->height);
    // For example, a panel 527 mm wide and 296 mm high, turned a quarter, gives a picture 1080
    // pixels wide that is measured against 296 mm.
    picture.width_mm = static_cast<int>(turned ? info->mm_height : info->mm_width);
    return picture;
}

bool HasRandr13(Display* display) {
    int event_base = 0;
    int error_base = 0;
    int major = 0;
    int minor = 0;
    if (!XRRQueryExtension(display, &event_base, &error_base)) return false;
    if (!XRRQueryVersion(display, &major, &minor)) return false;
    // XRRGetScreenResourcesCurrent and XRRGetOutputPrimary need RandR 1.3: version 1.2 gives
    // false, while 1.3 and 2.0 give true.
    return major > 1 || (major == 1 && minor >= 3);
}

std::optional<OutputPicture> PrimaryPicture(Display* display) {
    if (!HasRandr13(display)) return std::nullopt;
    const Window root = DefaultRootWindow(display);
    const ResourcesPtr resources(XRRGetScreenResourcesCurrent(display, root));
    if (!resources) return std::nullopt;
    const RROutput primary = XRRGetOutputPrimary(display, root);
    // A primary of 0 means none is set; the other outputs are then tried in the server's order.
    if (primary != 0) {
        if (auto picture = PictureOf(display, resources.get(), primary)) return picture;
    }
    for (int i = 0; i < resources->noutput; ++i) {
        if (auto picture = PictureOf(display, resources.get(), resources->outputs[i])) return picture;
    }
    return std::nullopt;
}

OutputPicture WholeScreen(Display* display) {
    const int screen = DefaultScreen(display);
    OutputPicture picture;
    picture.width = DisplayWidth(display, screen);
    picture.height = DisplayHeight(display, screen);
    // The core protocol's size of the whole screen, which spans every monitor at once.
    picture.width_mm = DisplayWidthMM(display, screen);
    return picture;
}

}  // namespace

int DpiFromPhysicalSize(int pixels, int millimetres) {
    if (pixels <= 0 || millimetres <= 0) return kUnknownDpi;
    // For example, 1920 pixels across 508 mm give 1920 × 25.4 / 508 = 96, and 2560 pixels across
    // 597 mm give 108.9, rounded to 109.
    return static_cast<int>(std::lround(pixels * kMillimetresPerInch / millimetres));
}

std::optional<int> XftDpiFromResources(std::string_view resources) {
    std::size_t start = 0;
    while (start < resources.size()) {
        std::size_t end = resources.find('\n', start);
        if (end == std::string_view::npos) end = resources.size();
        const std::string_view line = resources.substr(start, end - start);
        // When the last line has no newline, end is the size, so start passes the size and the
        // loop ends.
        start = end + 1;
        // The first line that begins exactly with the name decides, even when its value then fails
        // to parse.
        if (!line.starts_with(kXftDpiName)) continue;
        const std::string value(line.substr(kXftDpiName.size()));
        char* rest = nullptr;
        const double dpi = std::strtod(value.c_str(), &rest);
        // strtod skips the blanks after the colon: "Xft.dpi:\t120.4" gives 120, "Xft.dpi:\tabc"
        // leaves rest at the start and gives nothing, and values outside 1 to 10000 are refused.
        if (rest == value.c_str() || !std::isfinite(dpi) || dpi < 1 || dpi > 10000) return std::nullopt;
        return static_cast<int>(std::lround(dpi));
    }
    return std::nullopt;
}

std::optional<ScreenFacts> ProbePrimaryScreen() {
    const char* name = std::getenv("DISPLAY");
    // Without a display name there is no X server to ask.
    if (name == nullptr || name[0] == '\0') return std::nullopt;
    // Declared before the display, so the display is closed while errors are still ignored, and
    // only then is the previous handler put back.
    ScopedErrorHandler errors;
    const DisplayPtr display(XOpenDisplay(name));
    if (!display) return std::nullopt;
    // WholeScreen runs either way, as the argument of value_or, but its result is used only when
    // PrimaryPicture found nothing.
    const OutputPicture picture = PrimaryPicture(display.get()).value_or(WholeScreen(display.get()));
    ScreenFacts facts;
    facts.width = picture.width;
    facts.height = picture.height;
    const char* resources = XResourceManagerString(display.get());
    // XResourceManagerString gives null when no resources are set on the server, and that falls
    // back to the physical size.
    const std::optional<int> xft_dpi = resources ? XftDpiFromResources(resources) : std::nullopt;
    // The physical size is used only when no usable Xft.dpi was found; an unknown size gives 96.
    facts.dpi = xft_dpi.value_or(DpiFromPhysicalSize(picture.width, picture.width_mm));
    return facts;
}

bool StartsDpiAware(const std::optional<ScreenFacts>& screen) {
    if (!screen) return false;
    return ShouldBeDpiAware(screen->width, screen->height, MonitorScaleFromDpi(screen->dpi));
}

}  // namespace vantrel
