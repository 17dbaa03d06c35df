/*
 * Writes Plasma's pointer options into its configuration files by running kwriteconfig, reads them
 * back with the matching kreadconfig and, on Wayland, also pushes speed and profile to KWin's
 * devices through KWinInputDevices. The constructor resolves both tools once, and Available
 * depends only on the writer. Speed and profile changes write the file and then set the KWin
 * properties, reporting kApplied only when both parts succeed. Double-click time and wheel lines
 * go to kdeglobals, followed by a change notification.
 */
#include "app/kde_pointer_settings.h"

#include <utility>

#include "app/helper_program.h"
#include "app/pointer_settings.h"
#include "app/tool_output.h"

namespace vantrel {

namespace {

constexpr const char* kWriteConfigNames[] = {"kwriteconfig6", "kwriteconfig5"};
constexpr const char* kReadConfigNames[] = {"kreadconfig6", "kreadconfig5"};

constexpr char kInputFile[] = "kcminputrc";
constexpr char kGlobalsFile[] = "kdeglobals";
constexpr char kMouseGroup[] = "Mouse";
constexpr char kGlobalsGroup[] = "KDE";

// Plasma's values for keys it has not written yet.
constexpr char kDefaultAcceleration[] = "0";
constexpr char kDefaultFlat[] = "false";
constexpr char kDefaultDoubleClick[] = "400";

// KWin's properties of a device.
constexpr char kKWinAcceleration[] = "pointerAcceleration";
constexpr char kKWinFlat[] = "pointerAccelerationProfileFlat";
constexpr char kKWinAdaptive[] = "pointerAccelerationProfileAdaptive";

const char* BoolText(bool value) { return value ? "true" : "false"; }
std::string GVariantBool(bool value) { return std::string("<") + BoolText(value) + ">"; }

// The first of `names` on PATH (the newer Plasma's first).
template <std::size_t N>
std::filesystem::path FirstFound(const char* const (&names)[N]) {
    for (const char* name : names) {
        // Names are tried in array order, so kwriteconfig6 is preferred whenever both are
        // installed.
        if (std::filesystem::path found = FindHelperProgram(name); !found.empty()) return found;
    }
    return {};
}

// kreadconfig5 beside kwriteconfig5, kreadconfig6 beside kwriteconfig6.
std::filesystem::path MatchingReader(const std::filesystem::path& writer) {
    std::string name = writer.filename().string();
    // For "kwriteconfig6" the five letters "write" become "read", giving "kreadconfig6", which is
    // looked up first in the writer's folder and then on PATH; a writer name without "write",
    // including an empty path, falls back to the first reader found.
    const std::size_t at = name.find("write");
    if (at == std::string::npos) return FirstFound(kReadConfigNames);
    name.replace(at, 5, "read");
    std::filesystem::path reader = FindHelperProgram(writer.parent_path() / name);
    return reader.empty() ? FindHelperProgram(name) : reader;
}

}  // namespace

// kreadconfig_ is built from kwriteconfig_; this works because kwriteconfig_ is declared first and
// so initialised first, and reordering the members would hand MatchingReader an empty path.
KdePointerSettings::KdePointerSettings(Tools tools, std::chrono::milliseconds timeout)
    : kwriteconfig_(tools.kwriteconfig.empty() ? FirstFound(kWriteConfigNames) : FindHelperProgram(tools.kwriteconfig)),
      kreadconfig_(tools.kreadconfig.empty() ? MatchingReader(kwriteconfig_) : FindHelperProgram(tools.kreadconfig)),
      timeout_(timeout),
      kwin_(std::move(tools.gdbus), timeout) {}

// No process is run; a missing kreadconfig leaves the backend available and only makes the Read
// methods fail.
bool KdePointerSettings::Available() { return !kwriteconfig_.empty(); }

bool KdePointerSettings::Write(const Key& key, const std::string& value, bool boolean) {
    std::vector<std::string> arguments = {"--file", key.file, "--group", key.group, "--key", key.name};
    if (boolean) arguments.insert(arguments.end(), {"--type", "bool"});
    // A negative speed ("-0.9") would read as an option.
    arguments.insert(arguments.end(), {"--", value});
    return RunHelperProgram(kwriteconfig_, arguments, timeout_).Succeeded();
}

std::optional<std::string> KdePointerSettings::Read(const Key& key, const char* fallback) {
    if (kreadconfig_.empty()) return std::nullopt;
    // --default makes kreadconfig print the fallback when the key is absent, so an unwritten key
    // reads as Plasma's default instead of empty.
    const HelperResult run = RunHelperProgram(
        kreadconfig_, {"--file", key.file, "--group", key.group, "--key", key.name, "--default", fallback}, timeout_);
    if (!run.Succeeded()) return std::nullopt;
    return std::string(TrimOutput(run.out));
}

bool KdePointerSettings::SetOnKWinMice(const std::vector<std::pair<std::string, std::string>>& properties) {
    const std::optional<std::vector<std::string>> mice = kwin_.Mice();
    // KWin not answering on the bus is no failure: the file write stands on its own.
    if (!mice) return true;
    bool all = true;
    for (const std::string& mouse : *mice) {
        // Set is called before && so that a failure on one mouse does not short-circuit the
        // remaining mice and properties.
        for (const auto& [property, value] : properties) all = kwin_.Set(mouse, property, value) && all;
    }
    return all;
}

PointerApply KdePointerSettings::ApplySpeed(int speed) {
    if (!Available()) return PointerApply::kUnavailable;
    const std::string value = FormatLibinputSpeed(LibinputSpeedFor(speed));
    // Both steps run even if the first fails; the file gets the plain number while KWin gets it
    // wrapped in angle brackets as GVariant text.
    const bool written = Write({kInputFile, kMouseGroup, "XLbInptPointerAcceleration"}, value);
    const bool applied = SetOnKWinMice({{kKWinAcceleration, "<" + value + ">"}});
    return written && applied ? PointerApply::kApplied : PointerApply::kFailed;
}

PointerApply KdePointerSettings::ApplyPrecision(bool enhanced) {
    if (!Available()) return PointerApply::kUnavailable;
    const bool written = Write({kInputFile, kMouseGroup, "XLbInptAccelProfileFlat"}, BoolText(!enhanced), true);
    // Both, as Plasma's own mouse settings set them.
    const bool applied = SetOnKWinMice({{kKWinFlat, GVariantBool(!enhanced)}, {kKWinAdaptive, GVariantBool(enhanced)}});
    return written && applied ? PointerApply::kApplied : PointerApply::kFailed;
}

PointerApply KdePointerSettings::Globals(const Key& key, int value) {
    // Values below 1 are refused before the availability check, so this returns kFailed even
    // without kwriteconfig.
    if (value < 1) return PointerApply::kFailed;
    if (!Available()) return PointerApply::kUnavailable;
    if (!Write(key, std::to_string(value))) return PointerApply::kFailed;
    // Programs that are not told read the new value when they next start.
    kwin_.TellMouseSettingsChanged();
    return PointerApply::kApplied;
}

PointerApply KdePointerSettings::ApplyDoubleClickTime(int milliseconds) {
    return Globals({kGlobalsFile, kGlobalsGroup, "DoubleClickInterval"}, milliseconds);
}

PointerApply KdePointerSettings::ApplyWheelLines(int lines) {
    return Globals({kGlobalsFile, kGlobalsGroup, "WheelScrollLines"}, lines);
}

bool KdePointerSettings::ReadSpeed(int& speed) {
    const std::optional<std::string> text = Read({kInputFile, kMouseGroup, "XLbInptPointerAcceleration"},
                                                 kDefaultAcceleration);
    double value = 0.0;
    if (!text || !ParseWholeNumber(*text, value)) return false;
    speed = SpeedFromLibinput(value);
    return true;
}

bool KdePointerSettings::ReadPrecision(bool& enhanced) {
    const std::optional<std::string> text = Read({kInputFile, kMouseGroup, "XLbInptAccelProfileFlat"}, kDefaultFlat);
    // Only the exact words true and false are accepted; anything else fails instead of guessing a
    // profile.
    if (!text || (*text != "true" && *text != "false")) return false;
    // The stored key means flat, so false maps to enhanced precision.
    enhanced = *text == "false";
    return true;
}

bool KdePointerSettings::ReadDoubleClickTime(int& milliseconds) {
    const std::optional<std::string> text = Read({kGlobalsFile, kGlobalsGroup, "DoubleClickInterval"},
                                                 kDefaultDoubleClick);
    int value = 0;
    if (!text || !ParseWholeNumber(*text, value)) return false;
    milliseconds = value;
    return true;
}

}  // namespace vantrel
