/*
 * Talks to KWin's input-device objects on the session bus by running gdbus and parsing its printed
 * replies. The constructor resolves gdbus once, and an empty path makes every call return false or
 * nothing. Mice reads the manager's device list, then asks each device whether it is a pointer and
 * a touchpad. Set writes one property on one device, and TellMouseSettingsChanged emits the
 * KGlobalSettings change signal. ParseGdbusStringArray and ParseGdbusBool decode property replies
 * through PropertyValue.
 */
#include "app/kwin_input_devices.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "app/helper_program.h"
#include "app/tool_output.h"

namespace vantrel {

namespace {

constexpr char kProgramName[] = "gdbus";
constexpr char kService[] = "org.kde.KWin";
constexpr char kManagerPath[] = "/org/kde/KWin/InputDevice";
constexpr char kManagerInterface[] = "org.kde.KWin.InputDeviceManager";
constexpr char kDeviceInterface[] = "org.kde.KWin.InputDevice";
constexpr char kDevicesProperty[] = "devicesSysNames";  // as: the devices' system names
constexpr char kPointerProperty[] = "pointer";          // b: moves the pointer
constexpr char kTouchpadProperty[] = "touchpad";        // b
constexpr char kPropertiesGet[] = "org.freedesktop.DBus.Properties.Get";
constexpr char kPropertiesSet[] = "org.freedesktop.DBus.Properties.Set";

// KGlobalSettings' change signal: type 3 "settings changed", category 0
// "mouse".
constexpr char kGlobalSettingsPath[] = "/KGlobalSettings";
constexpr char kNotifyChange[] = "org.kde.KGlobalSettings.notifyChange";
constexpr char kSettingsChanged[] = "3";
constexpr char kMouseCategory[] = "0";

// gdbus's own limit for a call, in seconds; ours (the helper's) is the
// backstop.
constexpr char kCallTimeoutSeconds[] = "2";

// "(<" value ">,)" -> value.
std::optional<std::string_view> PropertyValue(std::string_view printed) {
    const std::string_view text = TrimOutput(printed);
    constexpr std::string_view kOpen = "(<";
    constexpr std::string_view kClose = ">,)";
    // Example: "(<true>,)" yields "true", and "(<>,)" yields an empty value; text shorter than
    // both markers together, such as "(<>)", is rejected.
    if (text.size() < kOpen.size() + kClose.size() || text.substr(0, kOpen.size()) != kOpen ||
        text.substr(text.size() - kClose.size()) != kClose) {
        return std::nullopt;
    }
    return text.substr(kOpen.size(), text.size() - kOpen.size() - kClose.size());
}

// A device name that is safe as the last element of an object path.
bool IsPathElement(std::string_view name) {
    // Only letters, digits and underscore pass, the characters a D-Bus object path element may
    // hold; a '/' or other character would make the path invalid or name a different object.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

std::string DevicePath(const std::string& device) { return std::string(kManagerPath) + "/" + device; }

}  // namespace

std::optional<std::vector<std::string>> ParseGdbusStringArray(std::string_view printed) {
    std::optional<std::string_view> value = PropertyValue(printed);
    if (!value) return std::nullopt;
    std::string_view list = *value;
    // After the annotation is removed, "[]" yields an empty list rather than a failure.
    if (list.substr(0, 4) == "@as ") list.remove_prefix(4);  // the empty array's type annotation
    if (list.size() < 2 || list.front() != '[' || list.back() != ']') return std::nullopt;
    list = list.substr(1, list.size() - 2);
    std::vector<std::string> items;
    // Items are split at each comma, so "['event3', 'event5']" yields event3 and event5; a quoted
    // name containing a comma fails the quote check and makes the whole reply fail.
    while (!TrimOutput(list).empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view item = TrimOutput(list.substr(0, comma));
        if (item.size() < 2 || item.front() != '\'' || item.back() != '\'') return std::nullopt;
        items.emplace_back(item.substr(1, item.size() - 2));
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return items;
}

std::optional<bool> ParseGdbusBool(std::string_view printed) {
    const std::optional<std::string_view> value = PropertyValue(printed);
    // A nullopt value compares unequal to both words, so an unparseable reply yields nothing.
    if (value == "true") return true;
    if (value == "false") return false;
    return std::nullopt;
}

KWinInputDevices::KWinInputDevices(std::filesystem::path gdbus, std::chrono::milliseconds timeout)
    : gdbus_(FindHelperProgram(gdbus.empty() ? std::filesystem::path(kProgramName) : std::move(gdbus))),
      timeout_(timeout) {}

bool KWinInputDevices::GetProperty(const std::string& path, const std::string& interface,
                                   const std::string& property, std::string& printed) {
    if (gdbus_.empty()) return false;
    HelperResult run = RunHelperProgram(gdbus_,
                                        {"call", "--session", "--timeout", kCallTimeoutSeconds, "--dest", kService,
                                         "--object-path", path, "--method", kPropertiesGet, interface, property},
                                        timeout_);
    // printed is replaced even when the call fails, so callers must check the result before
    // parsing it.
    printed = std::move(run.out);
    return run.Succeeded();
}

std::optional<std::vector<std::string>> KWinInputDevices::Mice() {
    std::string printed;
    if (!GetProperty(kManagerPath, kManagerInterface, kDevicesProperty, printed)) return std::nullopt;
    std::optional<std::vector<std::string>> devices = ParseGdbusStringArray(printed);
    if (!devices) return std::nullopt;
    std::vector<std::string> mice;
    for (const std::string& device : *devices) {
        // Names unfit for an object path are skipped rather than failing the whole list.
        if (!IsPathElement(device)) continue;
        // A property that cannot be read or parsed counts as false; a device is kept only when
        // pointer is true and touchpad is not.
        const bool pointer = GetProperty(DevicePath(device), kDeviceInterface, kPointerProperty, printed) &&
                             ParseGdbusBool(printed) == true;
        const bool touchpad = GetProperty(DevicePath(device), kDeviceInterface, kTouchpadProperty, printed) &&
                              ParseGdbusBool(printed) == true;
        if (pointer && !touchpad) mice.push_back(device);
    }
    return mice;
}

bool KWinInputDevices::Set(const std::string& device, const std::string& property, const std::string& value) {
    // The device name is checked here too because it is appended to the object path.
    if (gdbus_.empty() || !IsPathElement(device)) return false;
    // `value` must be GVariant text, such as "<0.5>" or "<true>", as the callers build it.
    return RunHelperProgram(gdbus_,
                            {"call", "--session", "--timeout", kCallTimeoutSeconds, "--dest", kService,
                             "--object-path", DevicePath(device), "--method", kPropertiesSet, kDeviceInterface,
                             property, value},
                            timeout_)
        .Succeeded();
}

bool KWinInputDevices::TellMouseSettingsChanged() {
    if (gdbus_.empty()) return false;
    // Success means only that gdbus exited with status zero; nothing confirms that any program
    // received the signal.
    return RunHelperProgram(gdbus_,
                            {"emit", "--session", "--object-path", kGlobalSettingsPath, "--signal", kNotifyChange,
                             kSettingsChanged, kMouseCategory},
                            timeout_)
        .Succeeded();
}

}  // namespace vantrel
