#pragma once

namespace vantrel {

// What happened to one setting handed to the desktop.
enum class PointerApply {
    kApplied,       // the desktop took the value
    kUnavailable,   // the desktop's tools are not here: skipped, only the stored copy counts
    kNotSupported,  // the desktop has no such setting: only the stored copy counts
    kFailed,        // refused: the tool failed, did not finish in time, or the value is unusable
};

// The desktop's pointer options as the pointer page sets them for every
// program at once, in the program's own units: speed 1 to 20, enhanced
// precision on or off, double-click time in milliseconds, wheel lines. One
// implementation per desktop (GNOME's keys, KDE Plasma's configuration);
// PointerSettings (pointer_settings.h) picks the one of the running desktop.
// Calls run the desktop's tools and wait for them (with a time-out), so
// they belong on the worker, never on the UI thread.
class PointerBackend {
public:
    virtual ~PointerBackend() = default;

    // True when this desktop's tools are here to take the values.
    virtual bool Available() = 0;

    // Speed 1..20 (clamped).
    virtual PointerApply ApplySpeed(int speed) = 0;
    // Enhanced precision on: the desktop's accelerated profile; off: flat.
    virtual PointerApply ApplyPrecision(bool enhanced) = 0;
    // Milliseconds; a time below 1 ms is refused unsent.
    virtual PointerApply ApplyDoubleClickTime(int milliseconds) = 0;
    virtual PointerApply ApplyWheelLines(int lines) = 0;

    // The desktop's current values; false when unavailable or unreadable.
    virtual bool ReadSpeed(int& speed) = 0;
    virtual bool ReadPrecision(bool& enhanced) = 0;
    virtual bool ReadDoubleClickTime(int& milliseconds) = 0;
};

}  // namespace vantrel
