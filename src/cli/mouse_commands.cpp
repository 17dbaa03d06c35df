// Commands that talk to the mouse: each stores what it changes, then runs
// the session task that carries it to the device.
#include <algorithm>
#include <cctype>
#include <iterator>

#include "cli/command_support.h"
#include "keys/display_text.h"
#include "keys/key_function.h"
#include "keys/key_names.h"
#include "keys/profile_file.h"
#include "update/versions.h"

namespace vantrel {

namespace {

constexpr int kMacroKind = static_cast<int>(KeyFunctionKind::Macro);
constexpr int kKeyboardKind = static_cast<int>(KeyFunctionKind::Keyboard);
constexpr int kLightModes = 6;
constexpr int kLightLevels = 15;
constexpr int kLightColours = 7;

struct TaskOfKey {
    const char* key;
    int task;
    int pointer_kind;  // 0: not a pointer setting
};

// Keys by name; the stage keys "dpi_group<N>_value" and "dpi_group<N>_rgb"
// are matched by their shape in TaskOfSetting.
constexpr TaskOfKey kTaskOfKey[] = {
    {"dpi_count", task::kDpiStages, 0},          {"dpi_index", task::kDpiStages, 0},
    {"report_rate", task::kReportRate, 0},       {"liftoff_height", task::kLiftoffSensor, 0},
    {"sensor_flag", task::kLiftoffSensor, 0},    {"sleep_light", task::kPowerOptions, 0},
    {"move_wakeup", task::kPowerOptions, 0},     {"move_closelight", task::kPowerOptions, 0},
    {"button_respondtime", task::kPowerOptions, 0}, {"mouse_speed", task::kPointer, 1},
    {"wheel_scrolllines", task::kPointer, 2},    {"doubleclick_time", task::kPointer, 3},
};

bool IsStageKey(const std::string& key, const std::string& suffix) {
    const std::string prefix = "dpi_group";
    if (key.size() <= prefix.size() + suffix.size() || key.rfind(prefix, 0) != 0 ||
        key.compare(key.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    const std::string digits = key.substr(prefix.size(), key.size() - prefix.size() - suffix.size());
    return std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::optional<TaskOfKey> TaskOfSetting(const std::string& key) {
    if (IsStageKey(key, "_value")) return TaskOfKey{"", task::kDpiStages, 0};
    if (IsStageKey(key, "_rgb")) return TaskOfKey{"", task::kDpiColours, 0};
    for (const TaskOfKey& row : kTaskOfKey) {
        if (key == row.key) return row;
    }
    return std::nullopt;
}

const char* ModeName(int mode) { return mode == 1 ? "receiver" : "wired"; }

std::string LowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::optional<int> KindArgument(const std::string& text) {
    if (const std::optional<int> number = StrictNumber(text)) {
        return *number >= 1 && *number <= 9 ? number : std::nullopt;
    }
    const std::string lower = LowerCase(text);
    for (int i = 0; i < static_cast<int>(std::size(kKeyKindNames)); ++i) {
        if (lower == kKeyKindNames[i]) return i + 1;
    }
    return std::nullopt;
}

// The virtual key whose HID usage is `usage`, for its name.
std::string KeyNameOfUsage(int usage) {
    for (int vk = 1; vk < 256; ++vk) {
        if (ToHidUsage(vk) == usage) return KeyName(vk);
    }
    return "";
}

std::string KeyboardDesc(int usage, int modifiers) {
    const bool ctrl = (modifiers & 0x11) != 0;
    const bool shift = (modifiers & 0x22) != 0;
    const bool alt = (modifiers & 0x44) != 0;
    const bool win = (modifiers & 0x88) != 0;
    return KeyboardDisplayText(shift, ctrl, win, alt, usage == 0 ? "" : KeyNameOfUsage(usage));
}

bool KeyCodeArgument(CliContext& cli, const std::string& text, int& key_code) {
    if (!NumberArgument(cli, text, "key code", key_code)) return false;
    if (key_code <= 0 || key_code >= kKeyTableButtons) {
        cli.Fail(kExitFailure, "The key code " + text + " is not a button that can be assigned.");
        return false;
    }
    return true;
}

// The mouse's firmware version (a wired mouse tells it only when asked, as
// the window does at start), then the server's versions to compare with.
void CheckVersions(CliContext& cli) {
    cli.Session().RunTask(task::kFirmwareVersion);
    cli.Session().RunTask(task::kVersionCheck);
}

int RunAndReport(CliContext& cli, Task task, const std::string& text, const std::string& json) {
    cli.Session().RunTask(std::move(task));
    if (cli.ReportMessages()) return kExitFailure;
    return Print(cli, text, json);
}

std::string SettingsText(CliContext& cli, std::string& json) {
    std::string text;
    std::vector<std::string> fields;
    for (const char* key : kSettingKeys) {
        std::string value;
        if (!cli.Store().GetSetting(cli.Profile(), key, value)) continue;
        text += std::string(key) + "=" + value + "\n";
        fields.push_back(JsonField(key, JsonQuoted(value)));
    }
    json = JsonObject(fields);
    return text;
}

}  // namespace

int CmdDevices(CliContext& cli, const CommandArgs& args) {
    if (!ArgumentCount(cli, args, 0, 0, "devices")) return kExitUsage;
    if (const int status = cli.OpenDevice(false)) return status;
    std::string text;
    std::vector<std::string> items;
    for (const auto& entry : cli.Session().Devices().Entries()) {
        if (entry->device_type <= 0) continue;
        const DeviceModelEntry* model = cli.Session().GetCatalogue().FindModel(entry->device_type);
        const std::string name = model ? model->name : entry->product;
        const bool linked = entry->link_state == kLinkConnected;
        text += std::to_string(entry->device_type) + "\t" + name + "\t" + ModeName(entry->mode) + "\t" +
                (linked ? "linked" : "not linked") + "\trelease " + std::to_string(entry->release) + "\tmodel id " +
                entry->model_id + "\n";
        items.push_back(JsonObject(
            {JsonField("type", std::to_string(entry->device_type)), JsonField("name", JsonQuoted(name)),
             JsonField("mode", JsonQuoted(ModeName(entry->mode))), JsonField("link", linked ? "true" : "false"),
             JsonField("release", std::to_string(entry->release)), JsonField("model_id", JsonQuoted(entry->model_id))}));
    }
    // A mouse this user may not open, or one that does not answer, is not
    // "no mouse": the sentence on standard error says which.
    if (items.empty()) text = cli.ReportMouseProblem() ? "" : "No supported mouse is attached.\n";
    return Print(cli, text, JsonObject({JsonField("devices", JsonArray(items))}));
}

int CmdRead(CliContext& cli, const CommandArgs& args) {
    if (!ArgumentCount(cli, args, 0, 0, "read")) return kExitUsage;
    if (const int status = cli.OpenDevice()) return status;
    std::string json;
    const std::string text = SettingsText(cli, json);
    return Print(cli, "profile " + std::to_string(cli.Profile()) + " " + cli.ProfileName() + "\n" + text,
                 JsonObject({JsonField("profile", std::to_string(cli.Profile())),
                             JsonField("name", JsonQuoted(cli.ProfileName())), JsonField("settings", json)}));
}

int CmdProfileUse(CliContext& cli, const CommandArgs& args) {
    if (!ArgumentCount(cli, args, 1, 1, "profile use ID")) return kExitUsage;
    int profile = 0;
    if (!NumberArgument(cli, args[0], "profile id", profile)) return kExitUsage;
    if (const int status = cli.OpenDevice()) return status;
    std::string name;
    if (!cli.Store().GetProfileName(profile, name)) return cli.Fail(kExitFailure, "There is no profile " + args[0] + ".");
    cli.Session().SwitchProfile(profile);
    cli.SetProfile(profile, name);
    return RunAndReport(cli, task::kWriteAll, "Profile " + args[0] + " " + name + " is in use.\n",
                        JsonObject({JsonField("profile", std::to_string(profile)), JsonField("name", JsonQuoted(name))}));
}

int CmdProfileImport(CliContext& cli, const CommandArgs& args) {
    if (!ArgumentCount(cli, args, 1, 1, "profile import FILE")) return kExitUsage;
    if (const int status = cli.OpenDevice()) return status;
    const int profile = cli.Profile();
    if (!ImportProfile(cli.Store(), profile, cli.ModelDescriptor().light_page, args[0])) {
        return cli.Fail(kExitFailure, "The file " + args[0] + " holds no profile that could be imported.");
    }
    // As in the window: the profile is made current again, which takes the
    // file's name and its lighting effect, before all of it is written.
    cli.Session().SwitchProfile(profile);
    const DeviceFacts facts = cli.Session().Facts();
    cli.SetProfile(profile, facts.profile_name);
    return RunAndReport(cli, task::kWriteAll, "Imported " + args[0] + " into profile " + std::to_string(cli.Profile()) + "\n",
                        JsonObject({JsonField("profile", std::to_string(cli.Profile())),
                                    JsonField("file", JsonQuoted(args[0]))}));
}

int CmdSet(CliContext& cli, const CommandArgs& args) {
    if (!ArgumentCount(cli, args, 2, 2, "set KEY VALUE")) return kExitUsage;
    const std::string& key = args[0];
    const std::string& value = args[1];
    if (const int status = cli.OpenDevice()) return status;
    std::string old;
    if (!cli.Store().GetSetting(cli.Profile(), key, old)) return cli.Fail(kExitFailure, "The profile has no setting " + key + ".");
    if (!cli.Store().SetSetting(cli.Profile(), key, value)) return cli.Fail(kExitFailure, "The setting could not be stored.");
    if (key == "report_rate") cli.Store().SetSetting(cli.Profile(), "report_rate_wireless", value);
    const std::string json = JsonObject({JsonField("key", JsonQuoted(key)), JsonField("value", JsonQuoted(value))});
    if (const std::optional<TaskOfKey> row = TaskOfSetting(key)) {
        return RunAndReport(cli, Task::Pointer(row->task, row->pointer_kind), key + "=" + value + "\n",
                            json);
    }
    return Print(cli, key + "=" + value + "\n", json);
}

int CmdKeySet(CliContext& cli, const CommandArgs& args) {
    if (!ArgumentCount(cli, args, 3, 4, "key set KEY_CODE KIND VALUE [VALUE2]")) return kExitUsage;
    const std::optional<int> kind = KindArgument(args[1]);
    if (!kind) return cli.Usage("The kind must be 1 to 9 or mouse, keyboard, media, macro, dpi, special, parametric, shortcut or disabled.");
    int value = 0;
    int value2 = 0;
    if (!NumberArgument(cli, args[2], "value", value)) return kExitUsage;
    if (args.size() == 4 && !NumberArgument(cli, args[3], "second value", value2)) return kExitUsage;
    int key_code = 0;
    if (!KeyCodeArgument(cli, args[0], key_code)) return kExitFailure;
    if (const int status = cli.OpenDevice()) return status;
    KeyAssignment row;
    row.profile = cli.Profile();
    row.key_code = key_code;
    row.macro_type = *kind;
    row.macro_value = value;
    row.macro_value2 = value2;
    if (*kind == kKeyboardKind) {
        row.macro_desc = KeyboardDesc(value, value2);
    } else if (*kind == kMacroKind) {
        MacroInfo macro;
        if (!cli.Store().GetMacro(value, macro)) return cli.Fail(kExitFailure, "There is no macro " + args[2] + ".");
        row.macro_desc = macro.name;
    } else {
        row.macro_desc = DisplayText(row, cli.Texts());
    }
    if (value == 0 && value2 == 0) return cli.Fail(kExitFailure, "A function needs a value other than 0.");
    if (cli.Store().SetKeyAssignment(row) <= 0) return cli.Fail(kExitFailure, "The assignment could not be stored.");
    if (*kind == kMacroKind) cli.Session().SetPendingMacro(key_code);
    const std::string desc = DisplayText(row, cli.Texts());
    return RunAndReport(cli, task::kKeyTable, std::to_string(key_code) + "\t" + desc + "\n",
                        JsonObject({JsonField("key_code", std::to_string(key_code)),
                                    JsonField("kind", std::to_string(*kind)), JsonField("value", std::to_string(value)),
                                    JsonField("value2", std::to_string(value2)), JsonField("function", JsonQuoted(desc))}));
}

int CmdKeyReset(CliContext& cli, const CommandArgs& args) {
    if (!ArgumentCount(cli, args, 1, 1, "key reset KEY_CODE")) return kExitUsage;
    int key_code = 0;
    if (!KeyCodeArgument(cli, args[0], key_code)) return kExitFailure;
    if (const int status = cli.OpenDevice()) return status;
    KeyAssignment row;
    row.profile = cli.Profile();
    row.key_code = key_code;
    row.macro_type = static_cast<int>(KeyFunctionKind::Mouse);
    cli.Store().SetKeyAssignment(row);  // both values 0: the row goes, the button is back at its default
    return RunAndReport(cli, task::kKeyTable, "Button " + args[0] + " is back at its default.\n",
                        JsonObject({JsonField("key_code", std::to_string(key_code)), JsonField("reset", "true")}));
}

int CmdMacroAssign(CliContext& cli, const CommandArgs& args) {
    if (!ArgumentCount(cli, args, 2, 2, "macro assign KEY_CODE ID")) return kExitUsage;
    int key_code = 0;
    int id = 0;
    if (!NumberArgument(cli, args[1], "macro id", id)) return kExitUsage;
    if (!KeyCodeArgument(cli, args[0], key_code)) return kExitFailure;
    if (const int status = cli.OpenDevice()) return status;
    MacroInfo macro;
    if (!cli.Store().GetMacro(id, macro)) return cli.Fail(kExitFailure, "There is no macro " + args[1] + ".");
    KeyAssignment row;
    row.profile = cli.Profile();
    row.key_code = key_code;
    row.macro_type = kMacroKind;
    row.macro_value = id;
    row.macro_desc = macro.name;
    if (cli.Store().SetKeyAssignment(row) <= 0) return cli.Fail(kExitFailure, "The assignment could not be stored.");
    cli.Session().SetPendingMacro(key_code);
    return RunAndReport(cli, task::kKeyTable, "Button " + args[0] + " plays macro " + args[1] + ".\n",
                        JsonObject({JsonField("key_code", std::to_string(key_code)), JsonField("macro", std::to_string(id))}));
}

int CmdLight(CliContext& cli, const CommandArgs& args) {
    if (args.size() != 1 && args.size() < 3) return cli.Usage("Usage: vantrelctl light MODE [BRIGHTNESS SPEED [RRGGBB ...]]");
    if (args.size() > 3 + kLightColours) return cli.Usage("At most seven colours can be given.");
    int mode = 0;
    if (!NumberArgument(cli, args[0], "mode", mode)) return kExitUsage;
    if (mode < 0 || mode >= kLightModes) return cli.Usage("The mode must be 0 to 5.");
    int brightness = -1;
    int speed = -1;
    if (args.size() >= 3) {
        if (!NumberArgument(cli, args[1], "brightness", brightness) || !NumberArgument(cli, args[2], "speed", speed)) return kExitUsage;
        if (brightness < 0 || brightness > kLightLevels || speed < 0 || speed > kLightLevels) {
            return cli.Usage("Brightness and speed must be 0 to 15.");
        }
    }
    std::vector<int> colours;
    for (std::size_t i = 3; i < args.size(); ++i) {
        const std::optional<int> colour = ColourArgument(args[i]);
        if (!colour) return cli.Usage("A colour must be six hex digits RRGGBB, not \"" + args[i] + "\".");
        colours.push_back(*colour);
    }
    if (const int status = cli.OpenDevice()) return status;
    const int profile = cli.Profile();
    cli.Session().EnsureLightRecords(profile);
    LightRecord record;
    if (!cli.Store().GetLight(profile, mode, record)) return cli.Fail(kExitFailure, "The profile has no lighting record for that mode.");
    if (brightness >= 0) {
        record.brightness = brightness;
        record.speed = speed;
    }
    for (std::size_t i = 0; i < colours.size(); ++i) record.color_value[i] = colours[i];
    if (!cli.Store().UpdateLight(profile, mode, record) || !cli.Store().SetActiveLightMode(profile, mode)) {
        return cli.Fail(kExitFailure, "The lighting could not be stored.");
    }
    cli.Store().SetSetting(profile, "lightmode", std::to_string(mode));
    cli.Session().SetLightMode(mode);
    return RunAndReport(cli, task::kLighting,
                        "Lighting mode " + args[0] + ", brightness " + std::to_string(record.brightness) + ", speed " +
                            std::to_string(record.speed) + "\n",
                        JsonObject({JsonField("mode", std::to_string(mode)),
                                    JsonField("brightness", std::to_string(record.brightness)),
                                    JsonField("speed", std::to_string(record.speed))}));
}

int CmdRestoreDefaults(CliContext& cli, const CommandArgs& args) {
    if (!ArgumentCount(cli, args, 0, 0, "restore-defaults")) return kExitUsage;
    if (const int status = cli.OpenDevice()) return status;
    cli.Session().RequestRestoreDefaults();
    return RunAndReport(cli, task::kRestoreDefaults, "The mouse is back at its defaults.\n",
                        JsonObject({JsonField("restored", "true")}));
}

int CmdUpdateCheck(CliContext& cli, const CommandArgs& args) {
    if (!ArgumentCount(cli, args, 0, 0, "update check")) return kExitUsage;
    if (const int status = cli.OpenDevice()) return status;
    CheckVersions(cli);
    cli.ReportMessages();
    const DeviceFacts facts = cli.Session().Facts();
    std::string text = "firmware " + facts.firmware_version + "\n";
    std::vector<std::string> items;
    for (const view::VersionStatus& status : cli.View().Versions()) {
        const char* which = status.which == 1 ? "application" : "firmware";
        text += std::string(which) + ": " + status.label + "\n";
        items.push_back(JsonObject({JsonField("which", JsonQuoted(which)), JsonField("status", std::to_string(status.status)),
                                    JsonField("label", JsonQuoted(status.label))}));
    }
    if (items.empty()) text += "The update server could not be reached.\n";
    return Print(cli, text, JsonObject({JsonField("firmware_version", JsonQuoted(facts.firmware_version)),
                                        JsonField("versions", JsonArray(items))}));
}

int CmdUpdateFirmware(CliContext& cli, const CommandArgs& args) {
    const bool with_image = args.size() == 2 && args[0] == "--image";
    const bool force = args.size() == 1 && args[0] == "--force";
    if (!with_image && !force && !args.empty()) {
        return cli.Usage("Usage: vantrelctl update firmware [--force | --image FILE]");
    }
    if (const int status = cli.OpenDevice()) return status;
    bool ok = true;
    if (with_image) {
        ok = cli.Session().UpdateFirmwareFromFile(args[1]);
    } else {
        CheckVersions(cli);
        const DeviceFacts facts = cli.Session().Facts();
        if (facts.server_firmware_version.empty()) return cli.Fail(kExitFailure, "No firmware is offered for this mouse.");
        // As the window offers it: only a newer firmware, unless asked for.
        if (facts.firmware_status != kVersionNewer && !force) {
            return cli.Fail(kExitFailure, "The mouse has firmware " + facts.firmware_version + " and the server offers " +
                                              facts.server_firmware_version +
                                              ", which is not newer; --force flashes it anyway.");
        }
        cli.Session().RunTask(task::kFirmwareUpdate);
    }
    const std::vector<std::string> progress = cli.View().Progress();
    if (cli.ReportMessages() || !ok) return kExitFailure;
    std::string text;
    std::vector<std::string> items;
    for (const std::string& line : progress) {
        text += line + "\n";
        items.push_back(JsonQuoted(line));
    }
    return Print(cli, text + "The firmware was updated.\n",
                 JsonObject({JsonField("updated", "true"), JsonField("progress", JsonArray(items))}));
}

}  // namespace vantrel
