#pragma once

#include <filesystem>
#include <string>

namespace vantrel {

class DataStore;

// Profile exchange files: one profile's button assignments (layer 0), its
// lighting effects, DPI stages and device options as an XML document with
// the root element "profile". Macros themselves are not carried; an
// assignment to a macro carries only its values.

// Writes `profile` to `path`, naming it `profile_name` (the name the window
// shows). The lighting section is written only when `has_lighting` (the
// model has lighting). False when the store has no such profile (nothing is
// written) or the file cannot be written.
bool ExportProfile(DataStore& store, int profile, const std::string& profile_name,
                   bool has_lighting, const std::filesystem::path& path);

// Reads a profile file into `current_profile`. The file is taken when it
// parses and its root "profile" holds a "profileinfo": the profile is then
// renamed after the file (ProfileNameFromFile; the name inside the file is
// not read), all its assignments are deleted, and whatever sections the
// file has are stored, each searched forward from the last one found, in
// the order keyitems, Lightitems (only when `has_lighting`), Mouse_DPI,
// Mouse. Assignments whose two values are 0 store nothing; lighting only
// updates the profile's existing rows; settings only update existing rows,
// as the file's text without validation, except that the stage count, its
// flag and the active stage are taken only when they are numbers (missing
// or other text keeps the profile's own). All of that is one transaction: a
// store failure part-way changes nothing. Returns whether the file was taken
// and stored; false leaves the profile as it was.
bool ImportProfile(DataStore& store, int current_profile, bool has_lighting,
                   const std::filesystem::path& path);

// The file's name without its folder and without its last four characters
// (UTF-16 units; the ".xml"); "" for a name of four characters or fewer.
std::string ProfileNameFromFile(const std::filesystem::path& path);

}  // namespace vantrel
