#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/cli_context.h"
#include "cli/commands.h"
#include "cli/json_text.h"

namespace vantrel {

// One output object: `fields` are "name":value pairs already in JSON.
inline std::string JsonObject(const std::vector<std::string>& fields) {
    std::string out = "{";
    for (std::size_t i = 0; i < fields.size(); ++i) out += (i ? "," : "") + fields[i];
    return out + "}";
}

inline std::string JsonField(const std::string& name, const std::string& json_value) {
    return JsonQuoted(name) + ":" + json_value;
}

inline std::string JsonArray(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
    return out + "]";
}

// The setting keys of a profile, in the store's own order.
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

// The names `key set` takes for the kinds 1 to 9 of a button's function.
inline constexpr const char* kKeyKindNames[] = {"mouse", "keyboard", "media", "macro", "dpi",
                                                "special", "parametric", "shortcut", "disabled"};

// Whole-number arguments; a usage error names what was wanted.
inline bool NumberArgument(CliContext& cli, const std::string& text, const char* what, int& value) {
    const std::optional<int> number = StrictNumber(text);
    if (!number) {
        cli.Usage(std::string("The ") + what + " must be a number, not \"" + text + "\".");
        return false;
    }
    value = *number;
    return true;
}

inline bool ArgumentCount(CliContext& cli, const CommandArgs& args, std::size_t least, std::size_t most,
                          const char* usage) {
    if (args.size() >= least && args.size() <= most) return true;
    cli.Usage(std::string("Usage: vantrelctl ") + usage);
    return false;
}

// Prints `text` lines or the JSON object.
inline int Print(CliContext& cli, const std::string& text, const std::string& json) {
    cli.Out() << (cli.Json() ? json + "\n" : text);
    return kExitOk;
}

}  // namespace vantrel
