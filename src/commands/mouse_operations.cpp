/*
 * Carries out the mouse commands on a DeviceSession: each checks its arguments, writes the change
 * into the session's DataStore, tells the views to reload and then runs the session task that
 * sends it to the mouse. Failure is read off the shared CommandView: every message it received
 * after this object was built is joined into one Failed outcome. Setting keys find their task
 * through kTaskOfKey or the dpi_group key shape. MouseMissing and MouseProblem turn what the
 * session found into a failure or a reason text.
 */
#include "commands/mouse_operations.h"

#include <algorithm>
#include <cctype>

#include "devices/access_check.h"
#include "keys/display_text.h"
#include "keys/key_function.h"
#include "keys/key_names.h"
#include "keys/profile_file.h"
#include "update/versions.h"

namespace vantrel {

namespace {

// Text ids for the session's Language: MouseProblem picks from the first two, MouseMissing uses
// the third.
constexpr int kPermissionText = 903;
constexpr int kNotAnsweringText = 986;
constexpr int kReceiverWithoutMouseText = 58;
// Function kinds as the numbers SetButton receives, taken from KeyFunctionKind so the comparisons
// follow that enum.
constexpr int kMacroKind = static_cast<int>(KeyFunctionKind::Macro);
constexpr int kKeyboardKind = static_cast<int>(KeyFunctionKind::Keyboard);
// Highest kind SetButton accepts, matching the nine names in kKeyKindNames.
constexpr int kKinds = 9;

// Maps a setting key to the session task that sends it; pointer_kind goes with the task into
// Task::Pointer.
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
    {"button_respondtime", task::kPowerOptions, 0}, {"mouse_speed", task::kPointer, kPointerSpeed},
    {"wheel_scrolllines", task::kPointer, kPointerWheelLines}, {"doubleclick_time", task::kPointer, kPointerDoubleClick},
};

// A stage key is the prefix, at least one character that must all be digits, then the suffix:
// dpi_group3_value is 16 characters, more than 9 plus 6, and its middle is 3, so it matches;
// dpi_group_value is exactly 15 and fails the length test.
bool IsStageKey(const std::string& key, const std::string& suffix) {
    const std::string prefix = "dpi_group";
    if (key.size() <= prefix.size() + suffix.size() || key.rfind(prefix, 0) != 0 ||
        key.compare(key.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    const std::string digits = key.substr(prefix.size(), key.size() - prefix.size() - suffix.size());
    return std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Stage shapes are tested before the table, and the rows they return carry an empty key because
// only task and pointer_kind are read. A key found in neither gives nullopt, and SetSetting then
// stores it without running a task.
std::optional<TaskOfKey> TaskOfSetting(const std::string& key) {
    if (IsStageKey(key, "_value")) return TaskOfKey{"", task::kDpiStages, 0};
    if (IsStageKey(key, "_rgb")) return TaskOfKey{"", task::kDpiColours, 0};
    for (const TaskOfKey& row : kTaskOfKey) {
        if (key == row.key) return row;
    }
    return std::nullopt;
}

// The virtual key whose HID usage is `usage`, for its name.
std::string KeyNameOfUsage(int usage) {
    // Scans virtual keys 1 to 255 and names the first whose ToHidUsage equals `usage`; no match
    // gives an empty name.
    for (int vk = 1; vk < 256; ++vk) {
        if (ToHidUsage(vk) == usage) return KeyName(vk);
    }
    return "";
}

std::string KeyboardDesc(int usage, int modifiers) {
    // Each mask tests two bits and either one sets the flag; usage 0 passes no key name, so only
    // the modifiers are described.
    const bool ctrl = (modifiers & 0x11) != 0;
    const bool shift = (modifiers & 0x22) != 0;
    const bool alt = (modifiers & 0x44) != 0;
    const bool win = (modifiers & 0x88) != 0;
    return KeyboardDisplayText(shift, ctrl, win, alt, usage == 0 ? "" : KeyNameOfUsage(usage));
}

std::optional<Failure> CheckKeyCode(int key_code) {
    // Accepts 1 up to one below kKeyTableButtons; zero, negatives and larger codes fail as
    // InvalidArgument.
    if (key_code > 0 && key_code < kKeyTableButtons) return std::nullopt;
    return InvalidArgument("The key code " + std::to_string(key_code) + " is not a button that can be assigned.");
}

// Any mode other than 1 is reported as wired.
const char* ModeName(int mode) { return mode == 1 ? "receiver" : "wired"; }

}  // namespace

std::string MouseProblem(DeviceSession& session) {
    // A permission refusal outranks an unanswered entry; with neither, text stays 0 and the result
    // is empty.
    DeviceManager& devices = session.Devices();
    int text = 0;
    if (SupportedMouseAccessDenied(devices.Backend(), devices.SupportedModels())) {
        text = kPermissionText;
    } else if (devices.HasUnansweredEntry()) {
        text = kNotAnsweringText;
    }
    return text == 0 ? "" : session.GetLanguage().Text(text);
}

// Checks in order: no device type or no device present is NoDevice, but only when need_mouse; a
// profile of 0 or less fails even without need_mouse; last, a mouse that is present but not
// connected is NoDevice. The first NoDevice sentence prefers MouseProblem's reason over the
// generic one.
std::optional<Failure> MouseMissing(DeviceSession& session, bool need_mouse) {
    const DeviceFacts facts = session.Facts();
    if (facts.device_type == 0 || !facts.device_present) {
        if (!need_mouse) return std::nullopt;
        const std::string problem = MouseProblem(session);
        return Failure{FailureKind::NoDevice, problem.empty() ? "No supported mouse is attached." : problem};
    }
    if (facts.profile <= 0) return Failed("The settings store could not be opened.");
    // Only a receiver whose mouse is away is shown without being connected.
    if (need_mouse && !facts.device_connected) {
        return Failure{FailureKind::NoDevice, session.GetLanguage().Text(kReceiverWithoutMouseText)};
    }
    return std::nullopt;
}

// messages_before_ is counted once here, so MessagesSoFar reports every message shown since this
// object was built, not only those of the last task.
MouseOperations::MouseOperations(DeviceSession& session, CommandView& events)
    : session_(session), events_(events), messages_before_(events.Messages().size()) {}

int MouseOperations::Profile() const { return session_.Facts().profile; }

// With messages_before_ 2 and four messages now, messages 2 and 3 are joined by a newline into one
// Failed sentence; no new message means no failure.
std::optional<Failure> MouseOperations::MessagesSoFar() const {
    const std::vector<std::string> messages = events_.Messages();
    if (messages.size() <= messages_before_) return std::nullopt;
    std::string sentence;
    for (std::size_t i = messages_before_; i < messages.size(); ++i) {
        sentence += (sentence.empty() ? "" : "\n") + messages[i];
    }
    return Failed(sentence);
}

// The task runs to its end on this thread before the messages are read, so its own messages are
// included.
std::optional<Failure> MouseOperations::Run(Task task) {
    session_.RunTask(std::move(task));
    return MessagesSoFar();
}

Outcome<DeviceList> MouseOperations::ListDevices() {
    DeviceList list;
    for (const auto& entry : session_.Devices().Entries()) {
        // Entries without a positive device type, whether unidentified or unmatched, are not
        // listed.
        if (entry->device_type <= 0) continue;
        const DeviceModelEntry* model = session_.GetCatalogue().FindModel(entry->device_type);
        // The catalogue name is preferred; a type missing from the catalogue shows the device's
        // product string.
        list.rows.push_back({entry->device_type, model ? model->name : entry->product, ModeName(entry->mode),
                             entry->link_state == kLinkConnected, entry->release, entry->model_id});
    }
    // The reason is looked for only when nothing is listed.
    if (list.rows.empty()) list.problem = MouseProblem(session_);
    return list;
}

Outcome<ReadBack> MouseOperations::ReadSettings() {
    const DeviceFacts facts = session_.Facts();
    ReadBack back{facts.profile, facts.profile_name, {}};
    // Keys the store does not hold for the profile are left out; the rest keep kSettingKeys order.
    for (const char* key : kSettingKeys) {
        std::string value;
        if (session_.Store().GetSetting(facts.profile, key, value)) back.settings.emplace_back(key, value);
    }
    return back;
}

Outcome<std::string> MouseOperations::UseProfile(int profile) {
    std::string name;
    // The profile is checked through its name before anything switches, so an unknown number
    // changes nothing.
    if (!session_.Store().GetProfileName(profile, name)) {
        return InvalidArgument("There is no profile " + std::to_string(profile) + ".");
    }
    session_.SwitchProfile(profile, false);
    session_.Show(view::ReloadPages{});
    // Everything of the new profile is written to the mouse; a message from that write fails the
    // command, though the switch has already happened.
    if (auto failure = Run(task::kWriteAll)) return *failure;
    return name;
}

Outcome<int> MouseOperations::ImportProfile(const std::string& file) {
    const int profile = Profile();
    // The file goes into the profile in force, not a new one, so the number returned is that
    // profile.
    if (!vantrel::ImportProfile(session_.Store(), profile, session_.CurrentDescriptor().light_page, file)) {
        return InvalidArgument("The file " + file + " holds no profile that could be imported.");
    }
    // As in the window: the profile is made current again, which takes the
    // file's name and its lighting effect, before all of it is written.
    session_.SwitchProfile(profile, false);
    session_.Show(view::ReloadPages{});
    if (auto failure = Run(task::kWriteAll)) return *failure;
    return profile;
}

Outcome<Done> MouseOperations::SetSetting(const std::string& key, const std::string& value) {
    DataStore& store = session_.Store();
    const int profile = Profile();
    std::string old;
    // Only keys the profile already holds may be set; reading the old value is the existence test.
    if (!store.GetSetting(profile, key, old)) return InvalidArgument("The profile has no setting " + key + ".");
    if (!store.SetSetting(profile, key, value)) return Failed("The setting could not be stored.");
    // The wireless rate follows the wired one so both stay equal.
    if (key == "report_rate") store.SetSetting(profile, "report_rate_wireless", value);
    session_.Show(view::ReloadPages{});
    // Keys without a task are stored and shown again, but no task runs for them.
    if (const std::optional<TaskOfKey> row = TaskOfSetting(key)) {
        if (auto failure = Run(Task::Pointer(row->task, row->pointer_kind))) return *failure;
    }
    return Done{};
}

Outcome<std::string> MouseOperations::SetButton(int key_code, int kind, int value, int value2) {
    // The kind is checked before the key code, so a bad kind is reported first.
    if (kind < 1 || kind > kKinds) return InvalidArgument("The kind must be 1 to 9.");
    if (auto failure = CheckKeyCode(key_code)) return *failure;
    KeyAssignment row;
    row.profile = Profile();
    row.key_code = key_code;
    row.macro_type = kind;
    row.macro_value = value;
    row.macro_value2 = value2;
    // The stored description depends on the kind: keyboard text from usage and modifiers, a
    // macro's own name, otherwise the common DisplayText.
    if (kind == kKeyboardKind) {
        row.macro_desc = KeyboardDesc(value, value2);
    } else if (kind == kMacroKind) {
        MacroInfo macro;
        // For the macro kind `value` is a macro id, and that macro must exist.
        if (!session_.Store().GetMacro(value, macro)) return InvalidArgument("There is no macro " + std::to_string(value) + ".");
        row.macro_desc = macro.name;
    } else {
        row.macro_desc = DisplayText(row, session_.GetLanguage());
    }
    // Rejected after the description is built but before anything is stored, so a zero pair
    // changes nothing.
    if (value == 0 && value2 == 0) return InvalidArgument("A function needs a value other than 0.");
    // A result of 0 or below from SetKeyAssignment counts as not stored.
    if (session_.Store().SetKeyAssignment(row) <= 0) return Failed("The assignment could not be stored.");
    // Macro assignments are marked pending on the session before the key table task runs.
    if (kind == kMacroKind) session_.SetPendingMacro(key_code);
    session_.Show(view::ReloadPages{});
    if (auto failure = Run(task::kKeyTable)) return *failure;
    return DisplayText(row, session_.GetLanguage());
}

Outcome<Done> MouseOperations::ResetButton(int key_code) {
    if (auto failure = CheckKeyCode(key_code)) return *failure;
    KeyAssignment row;
    row.profile = Profile();
    row.key_code = key_code;
    row.macro_type = static_cast<int>(KeyFunctionKind::Mouse);
    session_.Store().SetKeyAssignment(row);  // both values 0: the row goes, the button is back at its default
    session_.Show(view::ReloadPages{});
    if (auto failure = Run(task::kKeyTable)) return *failure;
    return Done{};
}

Outcome<Done> MouseOperations::AssignMacro(int key_code, int macro_id) {
    // The same store write, pending mark and task as a macro SetButton, with the macro looked up
    // before the row is built; macro_value2 is left at its default.
    if (auto failure = CheckKeyCode(key_code)) return *failure;
    MacroInfo macro;
    if (!session_.Store().GetMacro(macro_id, macro)) return InvalidArgument("There is no macro " + std::to_string(macro_id) + ".");
    KeyAssignment row;
    row.profile = Profile();
    row.key_code = key_code;
    row.macro_type = kMacroKind;
    row.macro_value = macro_id;
    row.macro_desc = macro.name;
    if (session_.Store().SetKeyAssignment(row) <= 0) return Failed("The assignment could not be stored.");
    session_.SetPendingMacro(key_code);
    session_.Show(view::ReloadPages{});
    if (auto failure = Run(task::kKeyTable)) return *failure;
    return Done{};
}

Outcome<LightingSet> MouseOperations::SetLighting(int mode, int brightness, int speed, const std::vector<int>& colours) {
    // Checks in order: mode 0 to kLightModes - 1, the levels, the number of colours, then each
    // colour within 24 bits.
    if (mode < 0 || mode >= kLightModes) return InvalidArgument("The mode must be 0 to 5.");
    // Levels count as given when either is 0 or more, and then both must be 0 to kLightLevels:
    // brightness 5 with speed -1 fails, while -1 and -1 keep the stored pair.
    const bool levels_given = brightness >= 0 || speed >= 0;
    if (levels_given && (brightness < 0 || brightness > kLightLevels || speed < 0 || speed > kLightLevels)) {
        return InvalidArgument("Brightness and speed must be 0 to 15.");
    }
    if (colours.size() > static_cast<std::size_t>(kLightColours)) return InvalidArgument("At most seven colours can be given.");
    if (std::any_of(colours.begin(), colours.end(), [](int c) { return c < 0 || c > 0xFFFFFF; })) {
        return InvalidArgument("A colour must be a value from 0 to 0xFFFFFF.");
    }
    DataStore& store = session_.Store();
    const int profile = Profile();
    // Called before GetLight so that the profile has lighting records to read.
    session_.EnsureLightRecords(profile);
    LightRecord record;
    if (!store.GetLight(profile, mode, record)) return Failed("The profile has no lighting record for that mode.");
    if (levels_given) {
        record.brightness = brightness;
        record.speed = speed;
    }
    // Colours fill slots from 0; slots past those given keep their stored values, so two colours
    // change only slots 0 and 1.
    for (std::size_t i = 0; i < colours.size(); ++i) record.color_value[i] = colours[i];
    // The record and the active mode are both stored before the lightmode setting and the
    // session's mode follow them.
    if (!store.UpdateLight(profile, mode, record) || !store.SetActiveLightMode(profile, mode)) {
        return Failed("The lighting could not be stored.");
    }
    store.SetSetting(profile, "lightmode", std::to_string(mode));
    session_.SetLightMode(mode);
    session_.Show(view::ReloadLightingPage{});
    if (auto failure = Run(task::kLighting)) return *failure;
    // Returns the record's levels, which are the stored ones when none were given.
    return LightingSet{record.brightness, record.speed};
}

Outcome<Done> MouseOperations::RestoreDefaults() {
    session_.ForgetReadModels();
    if (auto failure = Run(task::kRestoreDefaults)) return *failure;
    return Done{};
}

// The mouse's firmware version (a wired mouse tells it only when asked, as
// the window does at start), then the server's versions to compare with.
void MouseOperations::CheckVersions() {
    // The firmware version is fetched first so that the version check has the mouse's version to
    // compare.
    session_.RunTask(task::kFirmwareVersion);
    session_.RunTask(task::kVersionCheck);
}

Outcome<VersionReport> MouseOperations::CheckForUpdates() {
    // Counted before the tasks, so only statuses this check produced are reported.
    const std::size_t versions_before = events_.Versions().size();
    CheckVersions();
    VersionReport report;
    // Messages during the check become a note instead of failing it.
    if (auto failure = MessagesSoFar()) report.notes.push_back(failure->sentence);
    report.firmware_version = session_.Facts().firmware_version;
    const std::vector<view::VersionStatus> versions = events_.Versions();
    for (std::size_t i = versions_before; i < versions.size(); ++i) {
        // which 1 is the application, any other value the firmware.
        report.versions.push_back({versions[i].which == 1 ? "application" : "firmware", versions[i].status, versions[i].label});
    }
    return report;
}

Outcome<std::vector<std::string>> MouseOperations::UpdateFirmware(const std::string& image, bool force) {
    const std::size_t progress_before = events_.Progress().size();
    bool ok = true;
    // A file image is flashed without any version check; the server path checks versions first.
    if (!image.empty()) {
        ok = session_.UpdateFirmwareFromFile(image);
    } else {
        CheckVersions();
        const DeviceFacts facts = session_.Facts();
        // An empty server version after the check means nothing was offered.
        if (facts.server_firmware_version.empty()) return Failed("No firmware is offered for this mouse.");
        // As the window offers it: only a newer firmware, unless asked for.
        if (facts.firmware_status != kVersionNewer && !force) {
            return Failed("The mouse has firmware " + facts.firmware_version + " and the server offers " +
                          facts.server_firmware_version + ", which is not newer; --force flashes it anyway.");
        }
        session_.RunTask(task::kFirmwareUpdate);
    }
    // Messages outrank a false result from the file update, so the session's own explanation is
    // reported first.
    if (auto failure = MessagesSoFar()) return *failure;
    if (!ok) return Failed("The firmware could not be updated.");
    const std::vector<std::string> progress = events_.Progress();
    // Only the progress lines added during this update are returned.
    return std::vector<std::string>(progress.begin() + static_cast<long>(progress_before), progress.end());
}

}  // namespace vantrel
