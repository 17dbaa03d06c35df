#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vantrel {

// The autostart entry that starts the program when the user logs in: the
// desktop entry <config home>/autostart/<entry id>.desktop, whose Exec line
// is the executable's full path followed by " -autorun". The program's entry
// id is its application id (application_id.h). The entry exists while the
// user wants the program started with the session; nothing here reads the
// "-autorun" argument back.
//
// An entry id that is empty or is not a plain file name names no entry:
// writes fail, Exists answers false and Remove has nothing to do.

// <config home>/autostart/<entry id>.desktop; empty for an unusable id.
std::filesystem::path AutorunEntryPath(const std::filesystem::path& config_home, const std::string& entry_id);

// The text of the entry: [Desktop Entry] with Type=Application,
// Name=<name>, Exec=<executable> -autorun (the path quoted and escaped as
// the Desktop Entry rules ask when it holds blanks or other reserved
// characters) and X-GNOME-Autostart-enabled=true.
std::string AutorunEntryText(const std::filesystem::path& executable, const std::string& name);

// Writes the entry (making the autostart folder when it is missing), `name`
// the one the desktop's list of startup programs shows; the file is replaced
// atomically (a temporary file, then rename). False when the entry could not
// be written; an old entry stays untouched then.
bool WriteAutorunEntry(const std::filesystem::path& config_home, const std::string& entry_id,
                       const std::filesystem::path& executable, const std::string& name);
// Deletes the entry. True when no entry is left (also when there was none).
bool RemoveAutorunEntry(const std::filesystem::path& config_home, const std::string& entry_id);
// True when the entry file exists.
bool AutorunEntryExists(const std::filesystem::path& config_home, const std::string& entry_id);

// What MigrateAutorunEntry did.
enum class AutorunMigration {
    kNothing,   // no old entry
    kMoved,     // an old entry was replaced by the entry `entry_id`
    kDropped,   // an old entry was removed: the desktop had switched it off,
                // or the entry `entry_id` was there already
    kFailed,    // the new entry could not be written; the old one is kept
};

// Earlier versions named the entry otherwise (`old_ids`, e.g. "vantrel").
// An old entry that the desktop switched off (Hidden=true or
// X-GNOME-Autostart-enabled=false) is removed and nothing replaces it: the
// user did not want the program started. Any other old entry becomes the
// entry `entry_id`, written as WriteAutorunEntry does, and is then removed,
// so the program never starts twice with the session.
AutorunMigration MigrateAutorunEntry(const std::filesystem::path& config_home, const std::vector<std::string>& old_ids,
                                     const std::string& entry_id, const std::filesystem::path& executable,
                                     const std::string& name);

// The program's own entry (its application id) in the current user's config
// home (ConfigHome(), paths.h), written for the running executable with
// Name=<instance name>.
bool WriteAutorunEntry(const std::string& instance_name);
bool RemoveAutorunEntry();
bool AutorunEntryExists();
// At start-up: the entries earlier versions wrote ("vantrel.desktop" and
// "<instance name>.desktop") become the program's own.
AutorunMigration MigrateAutorunEntry(const std::string& instance_name);

// The full path of the running executable (/proc/self/exe); empty when it
// cannot be read.
std::filesystem::path RunningExecutable();

}  // namespace vantrel
