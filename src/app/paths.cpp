/*
 * Builds the program's folder paths: where read-only data sits relative to the running executable,
 * and where per-user configuration and data go under the home and XDG base folders. The builders
 * that take a base folder only append fixed parts. The others first resolve that base from /proc,
 * the environment or the password database. The per-instance database and temp folders both hang
 * below DataFolder.
 */
#include "app/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "tool/numbers.h"

namespace vantrel {

namespace {

constexpr const char* kConfigFileName = "config.xml";
constexpr const char* kInstalledDataFolder = "../share/vantrel";

// An environment value, or empty text when the variable is unset.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::filesystem::path PasswordHome() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system sets no limit, hence the 16384-byte fallback; a buffer
    // still too small makes getpwuid_r fail, and the home comes back empty.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* result = nullptr;
    // A zero return with a null result means the user has no entry.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || result == nullptr ||
        result->pw_dir == nullptr) {
        return {};
    }
    return result->pw_dir;
}

// An XDG base folder: the variable when it holds an absolute path (relative
// ones are invalid and ignored), otherwise the fallback below home.
std::filesystem::path XdgFolder(const char* variable, const char* fallback_below_home) {
    // An unset or empty variable gives an empty path, which is not absolute, so it falls back as
    // well; a relative value such as "conf" is ignored the same way.
    const std::filesystem::path value = Environment(variable);
    if (value.is_absolute()) return value;
    return HomeDirectory() / fallback_below_home;
}

bool IsRegularFile(const std::filesystem::path& path) {
    // The error_code overloads turn a stat failure, such as no permission on a parent folder, into
    // false instead of an exception.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

bool IsDirectory(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

}  // namespace

std::filesystem::path ExecutableDirectory() {
    std::error_code error;
    // /proc/self/exe links to the executable's resolved path, so a symbolic link used to start the
    // program does not change the result.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : exe.parent_path();
}

std::filesystem::path ResolveProgramDirectory(const std::filesystem::path& exe_dir) {
    // Without this check an empty folder would make the next test look for config.xml in the
    // current working directory.
    if (exe_dir.empty()) return exe_dir;
    if (IsRegularFile(exe_dir / kConfigFileName)) return exe_dir;
    // Example: /usr/bin gives /usr/bin/../share/vantrel, normalised to /usr/share/vantrel.
    const std::filesystem::path installed = (exe_dir / kInstalledDataFolder).lexically_normal();
    if (IsDirectory(installed)) return installed;
    return exe_dir;
}

std::filesystem::path ProgramDirectory() { return ResolveProgramDirectory(ExecutableDirectory()); }

std::filesystem::path ConfigFile(const std::filesystem::path& program_dir) { return program_dir / kConfigFileName; }

std::filesystem::path LanguageFile(const std::filesystem::path& program_dir, int language_id) {
    // Example: language 2052 gives <program directory>/language/2052.lan.
    return program_dir / "language" / (FormatDecimal(language_id) + ".lan");
}

std::filesystem::path SkinDirectory(const std::filesystem::path& program_dir, const std::string& theme) {
    return program_dir / "skins" / theme;
}

std::filesystem::path HomeDirectory() {
    const std::string home = Environment("HOME");
    return home.empty() ? PasswordHome() : std::filesystem::path(home);
}

std::filesystem::path ConfigHome() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }

std::filesystem::path DataHome() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }

std::filesystem::path DataFolder(const std::filesystem::path& data_home, const std::string& instance_name) {
    return data_home / (instance_name + " Files");
}

std::filesystem::path DataFolder(const std::string& instance_name) { return DataFolder(DataHome(), instance_name); }

std::filesystem::path DatabaseFolder(const std::filesystem::path& data_home, const std::string& instance_name) {
    return DataFolder(data_home, instance_name) / "db";
}

std::filesystem::path DatabaseFolder(const std::string& instance_name) {
    return DatabaseFolder(DataHome(), instance_name);
}

std::filesystem::path TempFolder(const std::filesystem::path& data_home, const std::string& instance_name) {
    return DataFolder(data_home, instance_name) / "temp";
}

std::filesystem::path TempFolder(const std::string& instance_name) { return TempFolder(DataHome(), instance_name); }

bool CreateDirectories(const std::filesystem::path& path) {
    std::error_code error;
    // The error is ignored because the folder itself decides: an existing directory counts as
    // success, a path taken by a regular file as failure.
    std::filesystem::create_directories(path, error);
    return IsDirectory(path);
}

}  // namespace vantrel
