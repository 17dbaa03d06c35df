#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/app_profile_engine.h"

namespace vantrel {

// The name and start of one process, from the text of /proc/PID/stat.
struct ProcessStat {
    std::string comm;               // field 2, without its parentheses
    unsigned long long started = 0;  // field 22: clock ticks after boot
};

// nullopt for text that is not a stat line (a process that went while it
// was read leaves an empty or cut one). The name may hold spaces and
// parentheses; the last ')' ends it.
std::optional<ProcessStat> ParseProcessStat(std::string_view text);

// The names a "running" rule matches a process by: the process name the
// kernel keeps (what ps and top show: "steam", "blender"), and the file name
// of its executable when that differs ("python3.11" for a script called
// "backup"). The kernel cuts process names to 15 bytes, so a cut name is
// given whole from the executable's file name when that starts with it.
std::vector<std::string> ProcessNames(const std::string& comm, const std::string& exe_file_name);

// The programs of user `uid` that run now: one entry per process and name.
// Processes that end during the scan are passed over.
std::vector<RunningProgram> ScanRunningPrograms(uid_t uid, const std::filesystem::path& proc_root = "/proc");

}  // namespace vantrel
