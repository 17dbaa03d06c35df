#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "store/records.h"

namespace vantrel {

class DataStore;

// Macro exchange files: XML documents with the root element "macro" that
// users keep or share. The single-macro layout holds one macro
// ("macroinfo" and "macroitems"); the all-macros layout holds every macro of
// the store ("macro_item", each with an optional "record_item").
//
// Imports always add new macros with new ids and never touch existing ones.
// The files come from anywhere: a file that does not parse adds nothing, and
// missing elements or attributes read as empty text (numbers as 0). Each
// import is one transaction, so a store failure part-way leaves no half of
// it behind; it then reports nothing added.

// Writes the macro `macro_id` in the single-macro layout, named
// `displayed_name` (the name its list entry shows). False when the store has
// no such macro (nothing is written) or the file cannot be written.
bool ExportMacro(DataStore& store, int macro_id, const std::string& displayed_name,
                 const std::filesystem::path& path);

// Writes every macro of the store, in id order, in the all-macros layout.
// False when the file cannot be written.
bool ExportAllMacros(DataStore& store, const std::filesystem::path& path);

// Adds the macro of a single-macro file with its records. Returns the macros
// added (none or one), with their new ids, for the caller's lists.
std::vector<MacroInfo> ImportMacro(DataStore& store, const std::filesystem::path& path);

// Adds every macro of an all-macros file, in document order, with their
// records. Returns the macros added.
std::vector<MacroInfo> ImportAllMacros(DataStore& store, const std::filesystem::path& path);

}  // namespace vantrel
