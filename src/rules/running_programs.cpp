/*
 * Lists one user's processes from a proc file system and names each process the way a "running"
 * rule matches it. ScanRunningPrograms walks the all-digit folders under proc_root and keeps those
 * owned by uid. It parses each folder's stat file with ParseProcessStat, then combines the
 * kernel's name with the executable's file name through ProcessNames. Each process yields one
 * RunningProgram per distinct name, all with the same start tick. A process that disappears
 * partway through fails one of these reads and is skipped; the scan goes on.
 */
#include "rules/running_programs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>

namespace vantrel {

namespace {

// The kernel's TASK_COMM_LEN less its terminator.
constexpr std::size_t kCommBytes = 15;
// stat fields after the name: 3 state ... 22 starttime, so starttime is the
// 20th field counted from the state.
constexpr int kStartFieldAfterName = 20;
// A running binary that was replaced or removed shows up as a link target ending in this suffix.
constexpr char kDeletedSuffix[] = " (deleted)";

// Only all-digit names are process folders; entries such as "self" or "sys" are skipped.
bool IsProcessFolder(const std::filesystem::directory_entry& entry) {
    const std::string name = entry.path().filename().string();
    return !name.empty() && name.find_first_not_of("0123456789") == std::string::npos;
}

// The stream is read to its end rather than by a size taken beforehand, which proc files do not
// report. A file that cannot be opened gives an empty string, and ParseProcessStat rejects that.
std::string ReadSmallFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The executable's file name; empty for a kernel thread or another user's process.
std::string ExecutableFileName(const std::filesystem::path& process) {
    std::error_code error;
    std::string target = std::filesystem::read_symlink(process / "exe", error).string();
    if (error) return {};
    const std::string_view deleted = kDeletedSuffix;
    // For "/usr/bin/foo (deleted)" the suffix is dropped, so the file name is "foo" and still
    // matches a rule. A target made of nothing but the suffix is left as it is.
    if (target.size() > deleted.size() && target.ends_with(deleted)) target.resize(target.size() - deleted.size());
    return std::filesystem::path(target).filename().string();
}

}  // namespace

std::optional<ProcessStat> ParseProcessStat(std::string_view text) {
    const std::size_t open = text.find('(');
    // The last ')' ends the name, so one with parentheses of its own survives: "42 (a) b) S 1 ..."
    // gives comm "a) b".
    const std::size_t close = text.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) return std::nullopt;
    ProcessStat stat;
    stat.comm = std::string(text.substr(open + 1, close - open - 1));
    // Only the text after the name is split on white space, so spaces inside the name do not shift
    // the field count.
    std::istringstream fields{std::string(text.substr(close + 1))};
    std::string field;
    // The loop leaves the 20th token, starttime, in field. A line with fewer tokens, as a cut read
    // leaves, returns nullopt.
    for (int i = 0; i < kStartFieldAfterName; ++i) {
        if (!(fields >> field)) return std::nullopt;
    }
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), stat.started);
    // The token must be all digits and fit in unsigned long long; trailing characters or an
    // overflow make the whole line invalid.
    if (error != std::errc() || end != field.data() + field.size()) return std::nullopt;
    return stat;
}

std::vector<std::string> ProcessNames(const std::string& comm, const std::string& exe_file_name) {
    std::vector<std::string> names;
    // A comm of exactly 15 bytes may have been cut. With comm "gnome-control-c" and exe
    // "gnome-control-center", cut is true and the exe name is pushed once; the second push is
    // skipped because it equals the first. With "backup" and "python3.11" both names are returned.
    // With both empty the result is empty.
    const bool cut = comm.size() == kCommBytes && exe_file_name.starts_with(comm);
    if (!comm.empty()) names.push_back(cut ? exe_file_name : comm);
    if (!exe_file_name.empty() && (names.empty() || exe_file_name != names.front())) names.push_back(exe_file_name);
    return names;
}

std::vector<RunningProgram> ScanRunningPrograms(uid_t uid, const std::filesystem::path& proc_root) {
    std::vector<RunningProgram> programs;
    std::error_code error;
    // If proc_root cannot be opened, error is set and the loop runs zero times, so the result is
    // empty.
    for (const auto& entry : std::filesystem::directory_iterator(proc_root, error)) {
        if (!IsProcessFolder(entry)) continue;
        struct stat owner{};
        // The owner of the /proc/PID folder is compared with uid. A folder that is gone since the
        // listing fails stat and is skipped.
        if (::stat(entry.path().c_str(), &owner) != 0 || owner.st_uid != uid) continue;
        const std::optional<ProcessStat> stat = ParseProcessStat(ReadSmallFile(entry.path() / "stat"));
        if (!stat) continue;
        for (std::string& name : ProcessNames(stat->comm, ExecutableFileName(entry.path()))) {
            // Each name is moved into its own entry, and every entry of the process carries the
            // same start tick.
            programs.push_back(RunningProgram{std::move(name), stat->started});
        }
    }
    return programs;
}

}  // namespace vantrel
