#pragma once

#include <ctime>
#include <filesystem>

// Damaged database files are never deleted: they are renamed beside
// themselves so the user's settings can still be recovered by hand.

namespace vantrel {

// "<file>.corrupt-<UTC time as 20261208T235959Z>", with "-1", "-2" ... added
// while a file of that name exists.
std::filesystem::path CorruptFileName(const std::filesystem::path& file, std::time_t when);

// Renames `file` to CorruptFileName(file, when), and its journal files
// ("-journal", "-wal", "-shm") along with it so that none of them is applied
// to a new database at the old path. Returns the new path, or an empty path
// when `file` could not be renamed.
std::filesystem::path MoveCorruptFileAside(const std::filesystem::path& file, std::time_t when);

}  // namespace vantrel
