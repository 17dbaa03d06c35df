#pragma once

#include <optional>
#include <string>

#include "commands/command_view.h"
#include "commands/mouse_api.h"
#include "ui/session/device_session.h"

namespace vantrel {

// The mouse commands on a session whose tasks run on the calling thread:
// the command-line tool's own session, or the window's on its worker. Like
// a page's edit, each writes the store first, then runs the task that
// carries the change, and tells the views to show the store again.
class MouseOperations : public MouseApi {
public:
    // `events` hears what the session shows while a command runs; its
    // messages are the command's failure.
    MouseOperations(DeviceSession& session, CommandView& events);

    Outcome<DeviceList> ListDevices() override;
    Outcome<ReadBack> ReadSettings() override;
    Outcome<std::string> UseProfile(int profile) override;
    Outcome<int> ImportProfile(const std::string& file) override;
    Outcome<Done> SetSetting(const std::string& key, const std::string& value) override;
    Outcome<std::string> SetButton(int key_code, int kind, int value, int value2) override;
    Outcome<Done> ResetButton(int key_code) override;
    Outcome<Done> AssignMacro(int key_code, int macro) override;
    Outcome<LightingSet> SetLighting(int mode, int brightness, int speed, const std::vector<int>& colours) override;
    Outcome<Done> RestoreDefaults() override;
    Outcome<VersionReport> CheckForUpdates() override;
    Outcome<std::vector<std::string>> UpdateFirmware(const std::string& image, bool force) override;

private:
    // Runs `task`; the messages it raised, as one failure.
    std::optional<Failure> Run(Task task);
    std::optional<Failure> MessagesSoFar() const;
    int Profile() const;
    void CheckVersions();

    DeviceSession& session_;
    CommandView& events_;
    std::size_t messages_before_ = 0;
};

// Why a mouse command cannot run on what the session found: no supported
// mouse (or one this user may not open, or one that does not answer), a
// receiver without its mouse, a store that would not open. Nothing when it
// can. `need_mouse` false asks only for the store.
std::optional<Failure> MouseMissing(DeviceSession& session, bool need_mouse);

// Why a supported mouse that is attached is not listed, or "".
std::string MouseProblem(DeviceSession& session);

// The setting keys a profile holds, in the store's own order.
inline constexpr const char* kSettingKeys[] = {
    "version", "lightmode", "sleep_light", "move_wakeup", "move_closelight", "report_rate",
    "report_rate_wireless", "report_count", "report_flag", "button_respondtime", "sensor_flag",
    "liftoff_height", "scroll_flag", "e-sports_flag", "leftbtn_lock", "dpi_flag", "dpi_index", "dpi_count",
    "dpi_group0_value", "dpi_group1_value", "dpi_group2_value", "dpi_group3_value", "dpi_group4_value",
    "dpi_group5_value", "dpi_group6_value", "dpi_group7_value", "dpi_group0_rgb", "dpi_group1_rgb",
    "dpi_group2_rgb", "dpi_group3_rgb", "dpi_group4_rgb", "dpi_group5_rgb", "dpi_group6_rgb", "dpi_group7_rgb",
    "dpi_group8_rgb", "mouse_speed", "mouse_sensitivity", "wheel_scrollflag", "wheel_scrolllines",
    "doubleclick_time",
};

// The names a button's function kinds 1 to 9 go by.
inline constexpr const char* kKeyKindNames[] = {"mouse", "keyboard", "media", "macro", "dpi",
                                                "special", "parametric", "shortcut", "disabled"};

// Limits of the lighting command.
constexpr int kLightModes = 6;
constexpr int kLightLevels = 15;
constexpr int kLightColours = 7;

}  // namespace vantrel
