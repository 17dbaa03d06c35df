/*
 * Maps the backend's pointer operations onto reads and writes of GNOME's mouse schema keys, run
 * through the helper-program runner. Every Apply and Read call goes through Set or Get, and both
 * call Available first. That probe locates the program and runs list-keys once, caches the answer
 * in available_ and, on success, replaces program_ with the located path. Get strips the printed
 * answer down to the bare value before the Read methods parse it.
 */
#include "app/gnome_pointer_settings.h"

#include <charconv>
#include <string_view>
#include <utility>

#include "app/helper_program.h"
#include "app/pointer_settings.h"
#include "app/tool_output.h"

namespace vantrel {

namespace {

constexpr char kProgramName[] = "gsettings";
constexpr char kMouseSchema[] = "org.gnome.desktop.peripherals.mouse";
constexpr char kSpeedKey[] = "speed";                // double, -1 to 1
constexpr char kAccelKey[] = "accel-profile";        // enum 'default', 'flat', 'adaptive'
constexpr char kDoubleClickKey[] = "double-click";   // int, milliseconds
constexpr char kAccelOn[] = "default";
constexpr char kAccelOff[] = "flat";

// The printed value without a type annotation ("int32 400") or quotes.
std::string_view BareValue(std::string_view printed) {
    std::string_view value = TrimOutput(printed);
    // Keeps only the last space-separated word, so a typed answer such as "int32 400" becomes
    // "400" while "0.5" passes unchanged; then one pair of single quotes is removed, turning
    // "'flat'" into "flat".
    const std::size_t space = value.rfind(' ');
    if (space != std::string_view::npos) value = value.substr(space + 1);
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

}  // namespace

GnomePointerSettings::GnomePointerSettings(std::filesystem::path program, std::chrono::milliseconds timeout)
    : program_(std::move(program)), timeout_(timeout) {}

bool GnomePointerSettings::Available() {
    // The probe runs only while available_ is empty, so a failed probe is remembered too and later
    // calls return false without running anything.
    if (!available_) {
        const std::filesystem::path located = FindHelperProgram(program_.empty() ? kProgramName : program_);
        bool usable = false;
        if (!located.empty()) {
            usable = RunHelperProgram(located, {"list-keys", kMouseSchema}, timeout_).Succeeded();
        }
        // On failure program_ keeps what the caller gave; only the cached answer changes.
        program_ = usable ? located : program_;
        available_ = usable;
    }
    return *available_;
}

PointerApply GnomePointerSettings::Set(const char* key, const std::string& value) {
    if (!Available()) return PointerApply::kUnavailable;
    return RunHelperProgram(program_, {"set", kMouseSchema, key, value}, timeout_).Succeeded() ? PointerApply::kApplied
                                                                                               : PointerApply::kFailed;
}

bool GnomePointerSettings::Get(const char* key, std::string& value) {
    value.clear();
    if (!Available()) return false;
    const HelperResult run = RunHelperProgram(program_, {"get", kMouseSchema, key}, timeout_);
    if (!run.Succeeded()) return false;
    value = std::string(BareValue(run.out));
    // An empty answer counts as failure, so the Read methods never parse an empty string.
    return !value.empty();
}

PointerApply GnomePointerSettings::ApplySpeed(int speed) {
    return Set(kSpeedKey, FormatLibinputSpeed(LibinputSpeedFor(speed)));
}

PointerApply GnomePointerSettings::ApplyPrecision(bool enhanced) {
    return Set(kAccelKey, enhanced ? kAccelOn : kAccelOff);
}

PointerApply GnomePointerSettings::ApplyDoubleClickTime(int milliseconds) {
    // Zero and negative times are refused before the availability probe, so this returns kFailed
    // even when gsettings is missing.
    if (milliseconds < 1) return PointerApply::kFailed;
    return Set(kDoubleClickKey, std::to_string(milliseconds));
}

PointerApply GnomePointerSettings::ApplyWheelLines(int /*lines*/) { return PointerApply::kNotSupported; }

bool GnomePointerSettings::ReadSpeed(int& speed) {
    std::string text;
    double value = 0.0;
    // Both steps must succeed before `speed` is written; on failure the caller's value is left as
    // it was.
    if (!Get(kSpeedKey, text) || !ParseWholeNumber(text, value)) return false;
    speed = SpeedFromLibinput(value);
    return true;
}

bool GnomePointerSettings::ReadPrecision(bool& enhanced) {
    std::string text;
    if (!Get(kAccelKey, text)) return false;
    enhanced = text != kAccelOff;
    return true;
}

bool GnomePointerSettings::ReadDoubleClickTime(int& milliseconds) {
    std::string text;
    int value = 0;
    if (!Get(kDoubleClickKey, text) || !ParseWholeNumber(text, value)) return false;
    milliseconds = value;
    return true;
}

}  // namespace vantrel
