#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// KWin's input devices on the session bus (service org.kde.KWin, the
// manager at /org/kde/KWin/InputDevice, one object per device below it with
// the interface org.kde.KWin.InputDevice), reached through the gdbus
// program. On a Plasma Wayland session KWin applies a changed property at
// once and keeps it in kcminputrc itself; elsewhere KWin is not on the bus
// and there is nothing to reach. DBUS_SESSION_BUS_ADDRESS (inherited)
// names the bus.
class KWinInputDevices {
public:
    // An empty `gdbus` means "gdbus" looked up on PATH.
    explicit KWinInputDevices(std::filesystem::path gdbus = {},
                              std::chrono::milliseconds timeout = std::chrono::seconds(5));

    // The system names ("event5") of the devices that move the pointer and
    // are not touchpads; nothing when KWin is not on the bus.
    std::optional<std::vector<std::string>> Mice();
    // Sets a property of one device; `value` in GVariant text ("<0.5>",
    // "<true>"). False when KWin refused it or is not there.
    bool Set(const std::string& device, const std::string& property, const std::string& value);
    // Tells the running programs that the mouse settings of kdeglobals
    // changed, as Plasma's own settings do (KGlobalSettings.notifyChange,
    // settings changed, mouse). False when no bus took the signal.
    bool TellMouseSettingsChanged();

private:
    bool GetProperty(const std::string& path, const std::string& interface, const std::string& property,
                     std::string& printed);

    std::filesystem::path gdbus_;
    std::chrono::milliseconds timeout_;
};

// gdbus prints a property as "(<value>,)". These read that text; nullopt
// for anything else.
std::optional<std::vector<std::string>> ParseGdbusStringArray(std::string_view printed);
std::optional<bool> ParseGdbusBool(std::string_view printed);

}  // namespace vantrel
