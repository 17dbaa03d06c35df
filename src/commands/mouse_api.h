#pragma once

#include <string>
#include <vector>

#include "commands/command_outcome.h"
#include "commands/mouse_results.h"

namespace vantrel {

// The commands that talk to the mouse, on the model in force and its
// active profile: each stores what it changes, then carries it to the
// mouse. One implementation runs them on a session of its own, another asks
// the running window over the session bus; a caller cannot tell which.
class MouseApi {
public:
    virtual ~MouseApi() = default;

    virtual Outcome<DeviceList> ListDevices() = 0;
    virtual Outcome<ReadBack> ReadSettings() = 0;
    // The profile's name.
    virtual Outcome<std::string> UseProfile(int profile) = 0;
    // The profile the file went into.
    virtual Outcome<int> ImportProfile(const std::string& file) = 0;
    virtual Outcome<Done> SetSetting(const std::string& key, const std::string& value) = 0;
    // The button's function as the window names it.
    virtual Outcome<std::string> SetButton(int key_code, int kind, int value, int value2) = 0;
    virtual Outcome<Done> ResetButton(int key_code) = 0;
    virtual Outcome<Done> AssignMacro(int key_code, int macro) = 0;
    // Brightness and speed below 0 keep the stored ones; colours are
    // 0xBBGGRR, at most seven.
    virtual Outcome<LightingSet> SetLighting(int mode, int brightness, int speed, const std::vector<int>& colours) = 0;
    virtual Outcome<Done> RestoreDefaults() = 0;
    virtual Outcome<VersionReport> CheckForUpdates() = 0;
    // From `image` when it is not empty, else from the update server: only
    // a newer version unless `force`. The progress lines.
    virtual Outcome<std::vector<std::string>> UpdateFirmware(const std::string& image, bool force) = 0;
};

}  // namespace vantrel
