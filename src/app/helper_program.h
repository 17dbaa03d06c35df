#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace vantrel {

// The desktop's own command-line tools (gsettings, kwriteconfig5, gdbus),
// run as the pointer-settings backends need them: without a shell, the
// arguments as a vector, standard input empty, standard error discarded,
// standard output kept (up to 64 KiB), and a time-out after which the tool
// is killed. The environment is inherited, so XDG_CONFIG_HOME,
// GSETTINGS_BACKEND or DBUS_SESSION_BUS_ADDRESS choose where it works.

struct HelperResult {
    bool finished = false;  // ended by itself within the time-out
    int exit_code = -1;     // -1 when it ended by a signal
    std::string out;

    bool Succeeded() const { return finished && exit_code == 0; }
};

HelperResult RunHelperProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                              std::chrono::milliseconds timeout);

// A name without a slash is looked up on PATH, as a shell would; a path is
// taken as it is. Empty when no executable file is found.
std::filesystem::path FindHelperProgram(const std::filesystem::path& name_or_path);

}  // namespace vantrel
