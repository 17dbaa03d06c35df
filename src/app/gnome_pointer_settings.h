#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "app/pointer_backend.h"

namespace vantrel {

// GNOME's mouse keys (org.gnome.desktop.peripherals.mouse), changed through
// the gsettings program: speed 1..20 -> "speed" (speed - 10) / 10, enhanced
// precision -> "accel-profile" 'default' or 'flat', double-click ->
// "double-click" in ms. GNOME has no wheel-lines key. GSETTINGS_BACKEND and
// XDG_CONFIG_HOME (inherited) choose where the values go. Availability is
// probed once per object, on first use.
class GnomePointerSettings : public PointerBackend {
public:
    // An empty `program` means "gsettings" looked up on PATH when probed.
    explicit GnomePointerSettings(std::filesystem::path program = {},
                                  std::chrono::milliseconds timeout = std::chrono::seconds(5));

    // True when the program exists and "list-keys" of the mouse schema
    // succeeds.
    bool Available() override;

    PointerApply ApplySpeed(int speed) override;
    PointerApply ApplyPrecision(bool enhanced) override;
    PointerApply ApplyDoubleClickTime(int milliseconds) override;
    // Always kNotSupported; nothing is run.
    PointerApply ApplyWheelLines(int lines) override;

    bool ReadSpeed(int& speed) override;
    // 'flat' reads as off, every other profile as on.
    bool ReadPrecision(bool& enhanced) override;
    bool ReadDoubleClickTime(int& milliseconds) override;

private:
    PointerApply Set(const char* key, const std::string& value);
    bool Get(const char* key, std::string& value);

    std::filesystem::path program_;
    std::chrono::milliseconds timeout_;
    std::optional<bool> available_;
};

}  // namespace vantrel
