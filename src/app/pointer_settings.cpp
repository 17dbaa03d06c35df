/*
 * Converts between the pointer page's slider positions, its speed 1 to 20, double-click times and
 * libinput's speed, and picks the pointer backend for the running desktop. The slider and speed
 * mappings clamp their input, so out-of-range values still give in-range results. PointerSettings
 * holds one backend, made at construction, and passes each call on to it.
 */
#include "app/pointer_settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <strings.h>

#include "app/gnome_pointer_settings.h"
#include "app/kde_pointer_settings.h"

namespace vantrel {

namespace {

// libinput speed = (speed - kSpeedCentre) / kSpeedScale.
constexpr int kSpeedCentre = 10;
constexpr double kSpeedScale = 10.0;

// Double-click slider: 900 ms at position 0, 70 ms less per step, to 200 ms.
constexpr int kDoubleClickSlowest = 900;
constexpr int kDoubleClickStep = 70;
constexpr int kDoubleClickPositions = 10;

constexpr std::string_view kKdeDesktop = "KDE";

std::unique_ptr<PointerBackend> BackendFor(PointerDesktop desktop) {
    if (desktop == PointerDesktop::kKde) return std::make_unique<KdePointerSettings>();
    return std::make_unique<GnomePointerSettings>();
}

PointerDesktop RunningDesktop() {
    const char* current = std::getenv("XDG_CURRENT_DESKTOP");
    return PointerDesktopFor(current ? current : "");
}

}  // namespace

// ---- mappings --------------------------------------------------------------

int SpeedForSliderPosition(int position) {
    // Example: position 0 gives speed 1, 19 gives 20, and -3 gives 1.
    return std::clamp(position + 1, kMinPointerSpeed, kMaxPointerSpeed);
}

int DoubleClickTimeForSliderPosition(int position) {
    return kDoubleClickSlowest - kDoubleClickStep * std::clamp(position, 0, kDoubleClickPositions);
}

int SliderPositionForDoubleClickTime(int milliseconds) {
    // Example: 600 ms is (900 - 600) / 70 = 4.29 steps, rounded to position 4; 100 ms gives 11.4,
    // clamped to 10.
    const double steps = static_cast<double>(kDoubleClickSlowest - static_cast<double>(milliseconds)) /
                         kDoubleClickStep;
    return static_cast<int>(std::lround(std::clamp(steps, 0.0, double{kDoubleClickPositions})));
}

double LibinputSpeedFor(int speed) {
    return (std::clamp(speed, kMinPointerSpeed, kMaxPointerSpeed) - kSpeedCentre) / kSpeedScale;
}

int SpeedFromLibinput(double libinput_speed) {
    // NaN passes through std::clamp unchanged, so non-finite input maps to the centre speed 10
    // instead.
    if (!std::isfinite(libinput_speed)) return kSpeedCentre;
    const double speed = std::clamp(libinput_speed * kSpeedScale + kSpeedCentre, double{kMinPointerSpeed},
                                    double{kMaxPointerSpeed});
    // Example: -0.35 gives 6.5, which lround rounds away from zero to 7.
    return static_cast<int>(std::lround(speed));
}

// Locale-independent, so a desktop with a decimal comma still gets "-0.9".
std::string FormatLibinputSpeed(double value) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    // Fixed notation with one decimal can outgrow the buffer for very large values (1e40 needs 43
    // characters), which yields "0.0".
    return error == std::errc() ? std::string(buffer, end) : std::string("0.0");
}

PointerDesktop PointerDesktopFor(std::string_view current_desktop) {
    while (!current_desktop.empty()) {
        const std::size_t colon = current_desktop.find(':');
        const std::string_view name = current_desktop.substr(0, colon);
        // The match ignores case but needs the whole entry: "kde" matches, "KDE-extra" does not.
        // Example: "X-Cinnamon:KDE" gives kKde; "ubuntu:GNOME" and empty text give kGnome.
        if (name.size() == kKdeDesktop.size() &&
            ::strncasecmp(name.data(), kKdeDesktop.data(), kKdeDesktop.size()) == 0) {
            return PointerDesktop::kKde;
        }
        if (colon == std::string_view::npos) break;
        current_desktop.remove_prefix(colon + 1);
    }
    return PointerDesktop::kGnome;
}

// ---- the running desktop's backend ----------------------------------------

PointerSettings::PointerSettings() : backend_(BackendFor(RunningDesktop())) {}

// A null backend falls back to GNOME's, so backend_ is never null and the forwarding calls need no
// check.
PointerSettings::PointerSettings(std::unique_ptr<PointerBackend> backend)
    : backend_(backend ? std::move(backend) : BackendFor(PointerDesktop::kGnome)) {}

}  // namespace vantrel
