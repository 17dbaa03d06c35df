#pragma once

#include <filesystem>
#include <string>

namespace vantrel {

// The autostart entry that starts the program when the user logs in: the
// desktop entry <config home>/autostart/<instance>.desktop, whose Exec line
// is the executable's full path followed by " -autorun". The entry exists
// while the user wants the program started with the session; nothing here
// reads the "-autorun" argument back.
//
// An instance name that is empty or is not a plain file name names no entry:
// writes fail, Exists answers false and Remove has nothing to do.

// <config home>/autostart/<instance>.desktop; empty for an unusable name.
std::filesystem::path AutorunEntryPath(const std::filesystem::path& config_home, const std::string& instance_name);

// The text of the entry: [Desktop Entry] with Type=Application,
// Name=<instance>, Exec=<executable> -autorun (the path quoted and escaped as
// the Desktop Entry rules ask when it holds blanks or other reserved
// characters) and X-GNOME-Autostart-enabled=true.
std::string AutorunEntryText(const std::filesystem::path& executable, const std::string& instance_name);

// Writes the entry (making the autostart folder when it is missing); the
// file is replaced atomically (a temporary file, then rename). False when
// the entry could not be written; an old entry stays untouched then.
bool WriteAutorunEntry(const std::filesystem::path& config_home, const std::string& instance_name,
                       const std::filesystem::path& executable);
// Deletes the entry. True when no entry is left (also when there was none).
bool RemoveAutorunEntry(const std::filesystem::path& config_home, const std::string& instance_name);
// True when the entry file exists.
bool AutorunEntryExists(const std::filesystem::path& config_home, const std::string& instance_name);

// The same for the current user's config home (ConfigHome(), paths.h) and,
// for the write, the running executable.
bool WriteAutorunEntry(const std::string& instance_name);
bool RemoveAutorunEntry(const std::string& instance_name);
bool AutorunEntryExists(const std::string& instance_name);

// The full path of the running executable (/proc/self/exe); empty when it
// cannot be read.
std::filesystem::path RunningExecutable();

}  // namespace vantrel
