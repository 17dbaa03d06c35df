#pragma once

#include <filesystem>
#include <string>

#include "store/profile_set.h"

namespace vantrel {

class DataStore;

// Switches the store to a model's database (data folder/db/<device_attr>_data.db)
// and makes sure it holds the model's profiles: on a new file four profiles
// named "<profile_word> 1" to "<profile_word> 4", each with the descriptor's
// factory DPI stages, report rate and power options, profile 1 active.
// Shared by the main window and the command-line tool. Returns the active
// profile (id 0 when the database could not be opened).
ActiveProfile OpenModelProfiles(DataStore& store, const std::filesystem::path& data_folder,
                                const std::filesystem::path& program_dir, const std::string& device_attr,
                                const std::string& profile_word);

}  // namespace vantrel
