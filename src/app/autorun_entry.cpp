#include "app/autorun_entry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string_view>
#include <system_error>

#include "app/application_id.h"
#include "app/paths.h"
#include "tool/unique_fd.h"

namespace vantrel {

namespace {

constexpr const char* kAutostartFolder = "autostart";
constexpr const char* kEntrySuffix = ".desktop";
constexpr const char* kAutorunArgument = " -autorun";
constexpr std::string_view kTempPattern = ".autorun-XXXXXX";
// What earlier versions called the entry, besides the instance name.
constexpr const char* kOldEntryId = "vantrel";
// An entry the desktop has switched off says so with one of these lines.
constexpr std::string_view kSwitchedOff[] = {"Hidden=true", "X-GNOME-Autostart-enabled=false"};

// Characters that make an Exec argument need quotes.
constexpr std::string_view kReservedInExec = " \t\n\"'\\><~|&;$*?#()`";
// Characters that need a backslash inside a quoted Exec argument.
constexpr std::string_view kEscapedInQuotes = "\"`$\\";

bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// One Exec argument: quoted when it holds a reserved character, with every
// literal '%' doubled so that it is not taken for a field code.
std::string ExecArgument(std::string_view argument) {
    const bool quote = argument.find_first_of(kReservedInExec) != std::string_view::npos;
    std::string out;
    if (quote) out += '"';
    for (const char c : argument) {
        if (quote && kEscapedInQuotes.find(c) != std::string_view::npos) out += '\\';
        out += c;
        if (c == '%') out += '%';
    }
    if (quote) out += '"';
    return out;
}

// The escapes of a desktop-entry string value, applied to the whole value
// after the Exec quoting (so a literal backslash in a path ends up as four).
std::string StringValue(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default: out += c; break;
        }
    }
    return out;
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Writes `text` to a new file beside `target` and renames it over `target`,
// so a reader sees the old entry or the new one, never a partial file.
bool ReplaceFile(const std::filesystem::path& target, std::string_view text) {
    std::string temp_path = (target.parent_path() / kTempPattern).string();
    UniqueFd temp(::mkostemp(temp_path.data(), O_CLOEXEC));
    if (!temp.Valid()) return false;
    bool written = WriteAll(temp.Get(), text) && ::fchmod(temp.Get(), 0644) == 0 && ::fsync(temp.Get()) == 0;
    temp.Reset();
    written = written && ::rename(temp_path.c_str(), target.c_str()) == 0;
    if (!written) ::unlink(temp_path.c_str());
    return written;
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// True when the entry's [Desktop Entry] group holds a line that switches it
// off; an entry that cannot be read counts as on.
bool SwitchedOff(const std::filesystem::path& entry) {
    std::ifstream in(entry);
    bool in_entry_group = false;
    for (std::string line; std::getline(in, line);) {
        const std::string_view text = TrimBlanks(line);
        if (!text.empty() && text.front() == '[') {
            in_entry_group = text == "[Desktop Entry]";
            continue;
        }
        if (!in_entry_group) continue;
        for (const std::string_view off : kSwitchedOff) {
            if (text == off) return true;
        }
    }
    return false;
}

}  // namespace

std::filesystem::path AutorunEntryPath(const std::filesystem::path& config_home, const std::string& entry_id) {
    if (!IsPlainFileName(entry_id)) return {};
    return config_home / kAutostartFolder / (entry_id + kEntrySuffix);
}

std::string AutorunEntryText(const std::filesystem::path& executable, const std::string& name) {
    std::string text = "[Desktop Entry]\n";
    text += "Type=Application\n";
    text += "Name=" + StringValue(name) + "\n";
    text += "Exec=" + StringValue(ExecArgument(executable.string()) + kAutorunArgument) + "\n";
    text += "X-GNOME-Autostart-enabled=true\n";
    return text;
}

bool WriteAutorunEntry(const std::filesystem::path& config_home, const std::string& entry_id,
                       const std::filesystem::path& executable, const std::string& name) {
    const std::filesystem::path entry = AutorunEntryPath(config_home, entry_id);
    if (entry.empty() || executable.empty()) return false;
    if (!CreateDirectories(entry.parent_path())) return false;
    return ReplaceFile(entry, AutorunEntryText(executable, name));
}

bool RemoveAutorunEntry(const std::filesystem::path& config_home, const std::string& entry_id) {
    const std::filesystem::path entry = AutorunEntryPath(config_home, entry_id);
    if (entry.empty()) return true;
    std::error_code error;
    std::filesystem::remove(entry, error);
    return !error;
}

bool AutorunEntryExists(const std::filesystem::path& config_home, const std::string& entry_id) {
    const std::filesystem::path entry = AutorunEntryPath(config_home, entry_id);
    std::error_code error;
    return !entry.empty() && std::filesystem::is_regular_file(entry, error);
}

AutorunMigration MigrateAutorunEntry(const std::filesystem::path& config_home, const std::vector<std::string>& old_ids,
                                     const std::string& entry_id, const std::filesystem::path& executable,
                                     const std::string& name) {
    AutorunMigration result = AutorunMigration::kNothing;
    for (const std::string& old_id : old_ids) {
        if (old_id == entry_id || !AutorunEntryExists(config_home, old_id)) continue;
        const bool wanted = !SwitchedOff(AutorunEntryPath(config_home, old_id));
        if (wanted && !AutorunEntryExists(config_home, entry_id)) {
            if (!WriteAutorunEntry(config_home, entry_id, executable, name)) return AutorunMigration::kFailed;
            result = AutorunMigration::kMoved;
        } else if (result == AutorunMigration::kNothing) {
            result = AutorunMigration::kDropped;
        }
        RemoveAutorunEntry(config_home, old_id);
    }
    return result;
}

bool WriteAutorunEntry(const std::string& instance_name) {
    return WriteAutorunEntry(ConfigHome(), kApplicationId, RunningExecutable(), instance_name);
}

bool RemoveAutorunEntry() { return RemoveAutorunEntry(ConfigHome(), kApplicationId); }

bool AutorunEntryExists() { return AutorunEntryExists(ConfigHome(), kApplicationId); }

AutorunMigration MigrateAutorunEntry(const std::string& instance_name) {
    return MigrateAutorunEntry(ConfigHome(), {kOldEntryId, instance_name}, kApplicationId, RunningExecutable(),
                               instance_name);
}

std::filesystem::path RunningExecutable() {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : exe;
}

}  // namespace vantrel
