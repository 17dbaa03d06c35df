#pragma once

#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

namespace vantrel {

// The desktop's pointer options (pointer speed, enhanced precision,
// double-click time) as the pointer page sets them for every program at
// once. On Linux they are GNOME's mouse keys, changed through the gsettings
// program; wheel lines have no GNOME key. The per-profile copies
// ("mouse_speed", "mouse_sensitivity", "wheel_scrollflag",
// "wheel_scrolllines", "doubleclick_time") are the caller's to store.

// What happened to one setting handed to the desktop.
enum class PointerApply {
    kApplied,       // the desktop took the value
    kUnavailable,   // no gsettings or no mouse schema here: skipped, only the stored copy counts
    kNotSupported,  // the desktop has no such setting: only the stored copy counts
    kFailed,        // refused: gsettings failed, did not finish in time, or the value is unusable
};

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

// GNOME's speed (-1 to 1) for a speed 1..20: (speed - 10) / 10; the speed is
// clamped to 1..20 first.
double GnomeSpeedFor(int speed);
// The speed 1..20 nearest to a GNOME speed.
int SpeedFromGnome(double gnome_speed);

// Runs gsettings (found on PATH, or the program given) without a shell, its
// arguments as a vector, with a time-out; the environment is inherited, so
// GSETTINGS_BACKEND and XDG_CONFIG_HOME choose where the values go.
// Availability is probed once per object, on first use.
class PointerSettings {
public:
    // An empty `program` means "gsettings" looked up on PATH when probed.
    explicit PointerSettings(std::filesystem::path program = {},
                             std::chrono::milliseconds timeout = std::chrono::seconds(5));

    // True when the program exists and "list-keys" of the mouse schema
    // succeeds. Any thread may ask.
    bool Available();

    // Speed 1..20 (clamped) to "speed".
    PointerApply ApplySpeed(int speed);
    // Enhanced precision on: "accel-profile" 'default', off: 'flat'.
    PointerApply ApplyPrecision(bool enhanced);
    // Milliseconds to "double-click"; a time below 1 ms is refused unsent.
    PointerApply ApplyDoubleClickTime(int milliseconds);
    // GNOME has no wheel-lines key: always kNotSupported, nothing is run.
    PointerApply ApplyWheelLines(int lines);

    // The desktop's current values; false when unavailable or unreadable.
    bool ReadSpeed(int& speed);
    // 'flat' reads as off, every other profile as on.
    bool ReadPrecision(bool& enhanced);
    bool ReadDoubleClickTime(int& milliseconds);

private:
    PointerApply Set(const char* key, const std::string& value);
    bool Get(const char* key, std::string& value);

    std::filesystem::path program_;
    std::chrono::milliseconds timeout_;
    std::mutex probe_mutex_;
    std::optional<bool> available_;
};

}  // namespace vantrel
