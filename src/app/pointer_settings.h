#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/pointer_backend.h"

namespace vantrel {

// The desktop's pointer options (pointer speed, enhanced precision,
// double-click time, wheel lines) as the pointer page sets them for every
// program at once, through the backend of the running desktop: KDE
// Plasma's (kde_pointer_settings.h) where XDG_CURRENT_DESKTOP names KDE,
// GNOME's keys (gnome_pointer_settings.h) everywhere else. The per-profile
// copies ("mouse_speed", "mouse_sensitivity", "wheel_scrollflag",
// "wheel_scrolllines", "doubleclick_time") are the caller's to store.

// Pointer speed as the page and the store count it.
inline constexpr int kMinPointerSpeed = 1;
inline constexpr int kMaxPointerSpeed = 20;

// Speed slider position p (0 to 19) stands for speed p + 1; clamped to 1..20.
int SpeedForSliderPosition(int position);
// Double-click slider positions 0 to 10 give 900 - 70 x position ms (900 to
// 200); positions outside are clamped.
int DoubleClickTimeForSliderPosition(int position);
// The slider position nearest to a double-click time (0 to 10).
int SliderPositionForDoubleClickTime(int milliseconds);

// libinput's pointer speed (-1 to 1), which both desktops store, for a
// speed 1..20: (speed - 10) / 10; the speed is clamped to 1..20 first.
double LibinputSpeedFor(int speed);
// The speed 1..20 nearest to a libinput speed.
int SpeedFromLibinput(double libinput_speed);
// With one decimal and a point whatever the locale ("-0.9").
std::string FormatLibinputSpeed(double value);

enum class PointerDesktop { kGnome, kKde };

// The desktop whose settings apply, from XDG_CURRENT_DESKTOP (a
// colon-separated list; "KDE" among them on Plasma).
PointerDesktop PointerDesktopFor(std::string_view current_desktop);

// The backend of the running desktop, or the one given.
class PointerSettings : public PointerBackend {
public:
    // Chosen by XDG_CURRENT_DESKTOP as it is when the object is made.
    PointerSettings();
    explicit PointerSettings(std::unique_ptr<PointerBackend> backend);

    bool Available() override { return backend_->Available(); }
    PointerApply ApplySpeed(int speed) override { return backend_->ApplySpeed(speed); }
    PointerApply ApplyPrecision(bool enhanced) override { return backend_->ApplyPrecision(enhanced); }
    PointerApply ApplyDoubleClickTime(int milliseconds) override {
        return backend_->ApplyDoubleClickTime(milliseconds);
    }
    PointerApply ApplyWheelLines(int lines) override { return backend_->ApplyWheelLines(lines); }
    bool ReadSpeed(int& speed) override { return backend_->ReadSpeed(speed); }
    bool ReadPrecision(bool& enhanced) override { return backend_->ReadPrecision(enhanced); }
    bool ReadDoubleClickTime(int& milliseconds) override { return backend_->ReadDoubleClickTime(milliseconds); }

private:
    std::unique_ptr<PointerBackend> backend_;
};

}  // namespace vantrel
