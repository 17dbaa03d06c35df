#include "app/autorun_entry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <system_error>

#include "app/paths.h"
#include "tool/unique_fd.h"

namespace vantrel {

namespace {

constexpr const char* kAutostartFolder = "autostart";
constexpr const char* kEntrySuffix = ".desktop";
constexpr const char* kAutorunArgument = " -autorun";
constexpr std::string_view kTempPattern = ".autorun-XXXXXX";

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

}  // namespace

std::filesystem::path AutorunEntryPath(const std::filesystem::path& config_home, const std::string& instance_name) {
    if (!IsPlainFileName(instance_name)) return {};
    return config_home / kAutostartFolder / (instance_name + kEntrySuffix);
}

std::string AutorunEntryText(const std::filesystem::path& executable, const std::string& instance_name) {
    std::string text = "[Desktop Entry]\n";
    text += "Type=Application\n";
    text += "Name=" + StringValue(instance_name) + "\n";
    text += "Exec=" + StringValue(ExecArgument(executable.string()) + kAutorunArgument) + "\n";
    text += "X-GNOME-Autostart-enabled=true\n";
    return text;
}

bool WriteAutorunEntry(const std::filesystem::path& config_home, const std::string& instance_name,
                       const std::filesystem::path& executable) {
    const std::filesystem::path entry = AutorunEntryPath(config_home, instance_name);
    if (entry.empty() || executable.empty()) return false;
    if (!CreateDirectories(entry.parent_path())) return false;
    return ReplaceFile(entry, AutorunEntryText(executable, instance_name));
}

bool RemoveAutorunEntry(const std::filesystem::path& config_home, const std::string& instance_name) {
    const std::filesystem::path entry = AutorunEntryPath(config_home, instance_name);
    if (entry.empty()) return true;
    std::error_code error;
    std::filesystem::remove(entry, error);
    return !error;
}

bool AutorunEntryExists(const std::filesystem::path& config_home, const std::string& instance_name) {
    const std::filesystem::path entry = AutorunEntryPath(config_home, instance_name);
    std::error_code error;
    return !entry.empty() && std::filesystem::is_regular_file(entry, error);
}

bool WriteAutorunEntry(const std::string& instance_name) {
    return WriteAutorunEntry(ConfigHome(), instance_name, RunningExecutable());
}

bool RemoveAutorunEntry(const std::string& instance_name) { return RemoveAutorunEntry(ConfigHome(), instance_name); }

bool AutorunEntryExists(const std::string& instance_name) { return AutorunEntryExists(ConfigHome(), instance_name); }

std::filesystem::path RunningExecutable() {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : exe;
}

}  // namespace vantrel
