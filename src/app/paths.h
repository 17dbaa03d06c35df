#pragma once

#include <filesystem>
#include <string>

namespace vantrel {

// Where the program finds its read-only data and keeps its per-user files.
// Functions that consult the environment have a variant that takes the base
// folder, which is what the environment-reading one resolves to.

// The folder that holds the running executable (from /proc/self/exe); empty
// when it cannot be determined.
std::filesystem::path ExecutableDirectory();

// The program directory for an executable in `exe_dir`: the executable's own
// folder when "config.xml" stands beside it (a build tree or an unpacked
// copy), otherwise "../share/vantrel" when that folder exists (an installed
// build), otherwise the executable's folder again.
std::filesystem::path ResolveProgramDirectory(const std::filesystem::path& exe_dir);
std::filesystem::path ProgramDirectory();

// <program directory>/config.xml
std::filesystem::path ConfigFile(const std::filesystem::path& program_dir);
// <program directory>/language/<id>.lan
std::filesystem::path LanguageFile(const std::filesystem::path& program_dir, int language_id);
// <program directory>/skins/<theme>
std::filesystem::path SkinDirectory(const std::filesystem::path& program_dir, const std::string& theme);

// The user's home folder: $HOME, or the password database's entry when it
// is unset or empty.
std::filesystem::path HomeDirectory();
// $XDG_CONFIG_HOME when it is an absolute path, otherwise ~/.config.
std::filesystem::path ConfigHome();
// $XDG_DATA_HOME when it is an absolute path, otherwise ~/.local/share.
std::filesystem::path DataHome();

// <data home>/<instance> Files. An empty instance name gives the folder
// " Files" (a blank before "Files").
std::filesystem::path DataFolder(const std::filesystem::path& data_home, const std::string& instance_name);
std::filesystem::path DataFolder(const std::string& instance_name);
// <data folder>/db: the per-model settings databases.
std::filesystem::path DatabaseFolder(const std::filesystem::path& data_home, const std::string& instance_name);
std::filesystem::path DatabaseFolder(const std::string& instance_name);
// <data folder>/temp: downloads are unpacked here.
std::filesystem::path TempFolder(const std::filesystem::path& data_home, const std::string& instance_name);
std::filesystem::path TempFolder(const std::string& instance_name);

// Creates `path` with all missing parents. True when it is a directory
// afterwards (also when it already was one).
bool CreateDirectories(const std::filesystem::path& path);

}  // namespace vantrel
