// Commands that talk to the mouse: each reads its arguments, asks the mouse
// through the running window or this process's own session, and prints
// what it got the same way either way.
#include <algorithm>
#include <cctype>
#include <iterator>

#include "bus/signal_watch.h"
#include "cli/command_support.h"
#include "commands/mouse_operations.h"
#include "keys/key_function.h"

namespace vantrel {

namespace {

// Each byte goes through unsigned char because std::tolower is undefined for negative values other
// than EOF.
std::string LowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A plain number is taken only in 1 to 9, and a number outside that range, such as 0 or 10, is
// refused without trying the names. Any other text is matched against kKeyKindNames ignoring case,
// and the name at index i gives i + 1, so the first name gives 1.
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

// Accepts only 1 to kKeyTableButtons - 1, so both 0 and kKeyTableButtons itself are refused. A
// code out of range is reported with the failure status rather than as a usage error.
bool KeyCodeArgument(CliContext& cli, const std::string& text, int& key_code) {
    if (!NumberArgument(cli, text, "key code", key_code)) return false;
    if (key_code <= 0 || key_code >= kKeyTableButtons) {
        cli.Fail(kExitFailure, "The key code " + text + " is not a button that can be assigned.");
        return false;
    }
    return true;
}

// The command's output when it succeeded, its sentence when not.
template <typename T>
int Report(CliContext& cli, const Outcome<T>& outcome, const std::string& text, const std::string& json) {
    // Callers build text and json before the outcome is checked, so those strings must not read a
    // value that may be missing; that is why callers fall back to an empty name or a default
    // LightingSet.
    if (!outcome) return cli.Fail(kExitFailure, outcome.Error().sentence);
    return Print(cli, text, json);
}

}  // namespace

int CmdDevices(CliContext& cli, const CommandArgs& args) {
    if (!ArgumentCount(cli, args, 0, 0, "devices")) return kExitUsage;
    // A nonzero status means the mouse could not be opened and that has already been reported; the
    // command just returns it. This is the only caller here that passes false.
    if (const int status = cli.OpenMouse(false)) return status;
    const Outcome<DeviceList> list = cli.Mouse().ListDevices();
    // Each device becomes a tab-separated line and a JSON object in the same loop, so both outputs
    // list the devices in the same order.
    if (!list) return cli.Fail(kExitFailure, list.Error().sentence);
    std::string text;
    std::vector<std::string> items;
    for (const DeviceRow& row : list->rows) {
        text += std::to_string(row.type) + "\t" + row.name + "\t" + row.mode + "\t" + (row.linked ? "linked" : "not linked") +
                "\trelease " + std::to_string(row.release) + "\tmodel id " + row.model_id + "\n";
        items.push_back(JsonObject(
            {JsonField("type", std::to_string(row.type)), JsonField("name", JsonQuoted(row.name)),
             JsonField("mode", JsonQuoted(row.mode)), JsonField("link", row.linked ? "true" : "false"),
             JsonField("release", std::to_string(row.release)), JsonField("model_id", JsonQuoted(row.model_id))}));
    }
    // A mouse this user may not open, or one that does not answer, is not
    // "no mouse": the sentence on standard error says which.
    if (items.empty() && !list->problem.empty()) cli.Fail(kExitOk, list->problem);
    // When nothing was found and no problem was given, only the plain text gets the sentence; the
    // JSON output still has an empty devices array.
    if (items.empty() && list->problem.empty()) text = "No supported mouse is attached.\n";
    return Print(cli, text, JsonObject({JsonField("devices", JsonArray(items))}));
}

int CmdRead(CliContext& cli, const CommandArgs& args) {
    if (!ArgumentCount(cli, args, 0, 0, "read")) return kExitUsage;
    // Settings come back as key and value strings, so every JSON value is quoted even when it is a
    // number. They keep the order of back->settings, after a first line that names the profile.
    if (const int status = cli.OpenMouse()) return status;
    const Outcome<ReadBack> back = cli.Mouse().ReadSettings();
    if (!back) return cli.Fail(kExitFailure, back.Error().sentence);
    std::string text;
    std::vector<std::string> fields;
    for (const auto& [key, value] : back->settings) {
        text += key + "=" + value + "\n";
        fields.push_back(JsonField(key, JsonQuoted(value)));
    }
    const std::string profile = std::to_string(back->profile);
    return Print(cli, "profile " + profile + " " + back->name + "\n" + text,
                 JsonObject({JsonField("profile", profile), JsonField("name", JsonQuoted(back->name)),
                             JsonField("settings", JsonObject(fields))}));
}

int CmdProfileUse(CliContext& cli, const CommandArgs& args) {
    if (!ArgumentCount(cli, args, 1, 1, "profile use ID")) return kExitUsage;
    int profile = 0;
    // The id is parsed before the mouse is opened, so a bad number is a usage error that never
    // touches the device.
    if (!NumberArgument(cli, args[0], "profile id", profile)) return kExitUsage;
    if (const int status = cli.OpenMouse()) return status;
    const Outcome<std::string> name = cli.Mouse().UseProfile(profile);
    const std::string shown = name ? name.Value() : "";
    return Report(cli, name, "Profile " + args[0] + " " + shown + " is in use.\n",
                  JsonObject({JsonField("profile", std::to_string(profile)), JsonField("name", JsonQuoted(shown))}));
}

int CmdProfileImport(CliContext& cli, const CommandArgs& args) {
    if (!ArgumentCount(cli, args, 1, 1, "profile import FILE")) return kExitUsage;
    if (const int status = cli.OpenMouse()) return status;
    // The window may run elsewhere in the file system's eyes: it gets the
    // whole path.
    const std::string file = std::filesystem::absolute(args[0]).string();
    const Outcome<int> profile = cli.Mouse().ImportProfile(file);
    if (!profile) {
        // The sentence names the file as it was typed.
        const bool unreadable = profile.Error().kind == FailureKind::InvalidArgument;
        return cli.Fail(kExitFailure, unreadable ? "The file " + args[0] + " holds no profile that could be imported."
                                                 : profile.Error().sentence);
    }
    const std::string id = std::to_string(profile.Value());
    return Print(cli, "Imported " + args[0] + " into profile " + id + "\n",
                 JsonObject({JsonField("profile", id), JsonField("file", JsonQuoted(args[0]))}));
}

int CmdSet(CliContext& cli, const CommandArgs& args) {
    if (!ArgumentCount(cli, args, 2, 2, "set KEY VALUE")) return kExitUsage;
    const std::string& key = args[0];
    const std::string& value = args[1];
    if (const int status = cli.OpenMouse()) return status;
    // Key and value are not checked here; SetSetting decides whether they are valid, and on
    // success they are echoed as key=value.
    return Report(cli, cli.Mouse().SetSetting(key, value), key + "=" + value + "\n",
                  JsonObject({JsonField("key", JsonQuoted(key)), JsonField("value", JsonQuoted(value))}));
}

int CmdKeySet(CliContext& cli, const CommandArgs& args) {
    // Checks run in a fixed order: kind, values, key code, then the mouse. For "key set 3 7 5",
    // kind is 7, value is 5, and value2 stays 0 because no fourth argument was given.
    if (!ArgumentCount(cli, args, 3, 4, "key set KEY_CODE KIND VALUE [VALUE2]")) return kExitUsage;
    const std::optional<int> kind = KindArgument(args[1]);
    if (!kind) return cli.Usage("The kind must be 1 to 9 or mouse, keyboard, media, macro, dpi, special, parametric, shortcut or disabled.");
    int value = 0;
    int value2 = 0;
    if (!NumberArgument(cli, args[2], "value", value)) return kExitUsage;
    if (args.size() == 4 && !NumberArgument(cli, args[3], "second value", value2)) return kExitUsage;
    int key_code = 0;
    if (!KeyCodeArgument(cli, args[0], key_code)) return kExitFailure;
    if (const int status = cli.OpenMouse()) return status;
    const Outcome<std::string> desc = cli.Mouse().SetButton(key_code, *kind, value, value2);
    const std::string shown = desc ? desc.Value() : "";
    return Report(cli, desc, std::to_string(key_code) + "\t" + shown + "\n",
                  JsonObject({JsonField("key_code", std::to_string(key_code)), JsonField("kind", std::to_string(*kind)),
                              JsonField("value", std::to_string(value)), JsonField("value2", std::to_string(value2)),
                              JsonField("function", JsonQuoted(shown))}));
}

int CmdKeyReset(CliContext& cli, const CommandArgs& args) {
    if (!ArgumentCount(cli, args, 1, 1, "key reset KEY_CODE")) return kExitUsage;
    int key_code = 0;
    // An invalid key code stops the command before the mouse is opened.
    if (!KeyCodeArgument(cli, args[0], key_code)) return kExitFailure;
    if (const int status = cli.OpenMouse()) return status;
    return Report(cli, cli.Mouse().ResetButton(key_code), "Button " + args[0] + " is back at its default.\n",
                  JsonObject({JsonField("key_code", std::to_string(key_code)), JsonField("reset", "true")}));
}

int CmdMacroAssign(CliContext& cli, const CommandArgs& args) {
    if (!ArgumentCount(cli, args, 2, 2, "macro assign KEY_CODE ID")) return kExitUsage;
    int key_code = 0;
    int id = 0;
    // The macro id is parsed before the key code, so when both are bad the usage error is the one
    // reported. Whether the macro exists is left to AssignMacro.
    if (!NumberArgument(cli, args[1], "macro id", id)) return kExitUsage;
    if (!KeyCodeArgument(cli, args[0], key_code)) return kExitFailure;
    if (const int status = cli.OpenMouse()) return status;
    return Report(cli, cli.Mouse().AssignMacro(key_code, id), "Button " + args[0] + " plays macro " + args[1] + ".\n",
                  JsonObject({JsonField("key_code", std::to_string(key_code)), JsonField("macro", std::to_string(id))}));
}

int CmdLight(CliContext& cli, const CommandArgs& args) {
    // Allowed counts are 1, or 3 up to 3 + kLightColours. Two arguments, a brightness without a
    // speed, are refused.
    if (args.size() != 1 && args.size() < 3) return cli.Usage("Usage: vantrelctl light MODE [BRIGHTNESS SPEED [RRGGBB ...]]");
    if (args.size() > 3 + kLightColours) return cli.Usage("At most seven colours can be given.");
    int mode = 0;
    if (!NumberArgument(cli, args[0], "mode", mode)) return kExitUsage;
    if (mode < 0 || mode >= kLightModes) return cli.Usage("The mode must be 0 to 5.");
    // Brightness and speed stay -1 when only MODE is given and are passed to SetLighting as -1.
    int brightness = -1;
    int speed = -1;
    if (args.size() >= 3) {
        if (!NumberArgument(cli, args[1], "brightness", brightness) || !NumberArgument(cli, args[2], "speed", speed)) return kExitUsage;
        // Both ranges are inclusive at kLightLevels, unlike mode, which must stay below
        // kLightModes.
        if (brightness < 0 || brightness > kLightLevels || speed < 0 || speed > kLightLevels) {
            return cli.Usage("Brightness and speed must be 0 to 15.");
        }
    }
    std::vector<int> colours;
    // Colours are parsed in order from the fourth argument on, and the first one that does not
    // parse ends the command.
    for (std::size_t i = 3; i < args.size(); ++i) {
        const std::optional<int> colour = ColourArgument(args[i]);
        if (!colour) return cli.Usage("A colour must be six hex digits RRGGBB, not \"" + args[i] + "\".");
        colours.push_back(*colour);
    }
    if (const int status = cli.OpenMouse()) return status;
    const Outcome<LightingSet> set = cli.Mouse().SetLighting(mode, brightness, speed, colours);
    const LightingSet levels = set ? set.Value() : LightingSet{};
    // The printed brightness and speed are the ones SetLighting reports back, not the arguments,
    // so they are shown even when only MODE was given.
    return Report(cli, set,
                  "Lighting mode " + args[0] + ", brightness " + std::to_string(levels.brightness) + ", speed " +
                      std::to_string(levels.speed) + "\n",
                  JsonObject({JsonField("mode", std::to_string(mode)), JsonField("brightness", std::to_string(levels.brightness)),
                              JsonField("speed", std::to_string(levels.speed))}));
}

int CmdRestoreDefaults(CliContext& cli, const CommandArgs& args) {
    if (!ArgumentCount(cli, args, 0, 0, "restore-defaults")) return kExitUsage;
    if (const int status = cli.OpenMouse()) return status;
    return Report(cli, cli.Mouse().RestoreDefaults(), "The mouse is back at its defaults.\n",
                  JsonObject({JsonField("restored", "true")}));
}

int CmdUpdateCheck(CliContext& cli, const CommandArgs& args) {
    if (!ArgumentCount(cli, args, 0, 0, "update check")) return kExitUsage;
    if (const int status = cli.OpenMouse()) return status;
    const Outcome<VersionReport> report = cli.Mouse().CheckForUpdates();
    if (!report) return cli.Fail(kExitFailure, report.Error().sentence);
    // Notes go to standard error with the success status, so they never change the exit status.
    for (const std::string& note : report->notes) cli.Fail(kExitOk, note);
    std::string text = "firmware " + report->firmware_version + "\n";
    std::vector<std::string> items;
    for (const VersionRow& row : report->versions) {
        text += row.which + ": " + row.label + "\n";
        items.push_back(JsonObject({JsonField("which", JsonQuoted(row.which)), JsonField("status", std::to_string(row.status)),
                                    JsonField("label", JsonQuoted(row.label))}));
    }
    // No version rows only adds a sentence to the plain text; JSON still gets an empty versions
    // array.
    if (items.empty()) text += "The update server could not be reached.\n";
    return Print(cli, text, JsonObject({JsonField("firmware_version", JsonQuoted(report->firmware_version)),
                                        JsonField("versions", JsonArray(items))}));
}

int CmdUpdateFirmware(CliContext& cli, const CommandArgs& args) {
    // Only three shapes are accepted: no arguments, "--force" alone, or "--image FILE". For
    // example "--image" alone or "--force --image x" is a usage error.
    const bool with_image = args.size() == 2 && args[0] == "--image";
    const bool force = args.size() == 1 && args[0] == "--force";
    if (!with_image && !force && !args.empty()) {
        return cli.Usage("Usage: vantrelctl update firmware [--force | --image FILE]");
    }
    if (const int status = cli.OpenMouse()) return status;
    // The image path is made absolute for the same reason as in profile import. An empty string
    // means no image was given.
    const std::string image = with_image ? std::filesystem::absolute(args[1]).string() : "";
    const Outcome<std::vector<std::string>> progress = cli.Mouse().UpdateFirmware(image, force);
    if (!progress) return cli.Fail(kExitFailure, progress.Error().sentence);
    std::string text;
    std::vector<std::string> items;
    // Progress lines are printed only after UpdateFirmware returns, then followed by the success
    // sentence.
    for (const std::string& line : progress.Value()) {
        text += line + "\n";
        items.push_back(JsonQuoted(line));
    }
    return Print(cli, text + "The firmware was updated.\n",
                 JsonObject({JsonField("updated", "true"), JsonField("progress", JsonArray(items))}));
}

int CmdWatch(CliContext& cli, const CommandArgs& args) {
    if (!ArgumentCount(cli, args, 0, 0, "watch")) return kExitUsage;
    // Watching opens no mouse; it passes the JSON flag and both streams to WatchSignals and
    // returns its status as the exit status.
    return WatchSignals(cli.Json(), cli.Out(), cli.Err());
}

}  // namespace vantrel
