#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/kwin_input_devices.h"
#include "app/pointer_backend.h"

namespace vantrel {

// KDE Plasma's pointer options, kept where Plasma keeps them and written
// with its own kwriteconfig6 (Plasma 6) or kwriteconfig5 (Plasma 5) below
// XDG_CONFIG_HOME:
//   speed 1..20   -> kcminputrc [Mouse] XLbInptPointerAcceleration (speed - 10) / 10
//   precision     -> kcminputrc [Mouse] XLbInptAccelProfileFlat false (on) / true (off)
//   double-click  -> kdeglobals [KDE] DoubleClickInterval (ms)
//   wheel lines   -> kdeglobals [KDE] WheelScrollLines
// An X11 session applies kcminputrc when it starts. On Wayland KWin applies
// speed and profile to every mouse at once when it is on the session bus
// (pointerAcceleration, pointerAccelerationProfileFlat/Adaptive), and keeps
// them itself. The running programs are told that kdeglobals changed.
class KdePointerSettings : public PointerBackend {
public:
    struct Tools {
        std::filesystem::path kwriteconfig;  // empty: kwriteconfig6, else kwriteconfig5, on PATH
        std::filesystem::path kreadconfig;   // empty: the kreadconfig of the same version
        std::filesystem::path gdbus;         // empty: gdbus on PATH
    };

    explicit KdePointerSettings(Tools tools = {}, std::chrono::milliseconds timeout = std::chrono::seconds(5));

    // True when kwriteconfig is here.
    bool Available() override;

    PointerApply ApplySpeed(int speed) override;
    PointerApply ApplyPrecision(bool enhanced) override;
    PointerApply ApplyDoubleClickTime(int milliseconds) override;
    PointerApply ApplyWheelLines(int lines) override;

    // From the files; a key not written yet reads as Plasma's default
    // (speed 10, the adaptive profile, 400 ms). False without kreadconfig.
    bool ReadSpeed(int& speed) override;
    bool ReadPrecision(bool& enhanced) override;
    bool ReadDoubleClickTime(int& milliseconds) override;

private:
    struct Key {
        const char* file;
        const char* group;
        const char* name;
    };

    bool Write(const Key& key, const std::string& value, bool boolean = false);
    std::optional<std::string> Read(const Key& key, const char* fallback);
    // Sets the properties on every mouse KWin has; true also when KWin is
    // not on the bus (the files are all there is then).
    bool SetOnKWinMice(const std::vector<std::pair<std::string, std::string>>& properties);
    PointerApply Globals(const Key& key, int value);

    std::filesystem::path kwriteconfig_;
    std::filesystem::path kreadconfig_;
    std::chrono::milliseconds timeout_;
    KWinInputDevices kwin_;
};

}  // namespace vantrel
