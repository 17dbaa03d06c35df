#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

// Reader for initialisation files ("[section]" headers and "key=value"
// lines), following the rules of the Windows private-profile reader that
// the language files were written for:
// - section and key names are matched without regard to ASCII case, with
//   white space around them ignored; only the first section of a name counts
//   and within it the first line with the key wins;
// - white space around values is trimmed, then one pair of enclosing quotes
//   (both ' or both ") is removed;
// - a line whose first non-blank character is ';' is a comment; a line
//   without '=' is a key with an empty value; lines before the first section
//   belong to no section;
// - a file starting with the UTF-16LE byte-order mark is UTF-16, a UTF-8
//   byte-order mark is skipped, anything else is UTF-8 (invalid bytes become
//   U+FFFD); lines end with LF or CR LF;
// - a value is cut to kMaxIniValueUnits UTF-16 units, on a code-point
//   boundary, as the reader's 260-unit buffer holds 259 and the terminator.
// Files larger than kMaxIniFileBytes are treated as unreadable.

inline constexpr std::size_t kMaxIniValueUnits = 259;
inline constexpr std::size_t kMaxIniFileBytes = 64u << 20;

// The value of `key` in `section`, or nothing when the file, the section or
// the key is missing. The file is read on every call.
std::optional<std::string> ReadIniString(const std::filesystem::path& path, std::string_view section,
                                         std::string_view key);

// Every key of `section` with its value (cut as above), for callers that
// need all texts at once. Keys are folded to ASCII lower case, so looking up
// a lower-cased name matches as ReadIniString does; the first line of a key
// wins. Empty when the file or the section is missing.
std::map<std::string, std::string> ReadIniSection(const std::filesystem::path& path, std::string_view section);

}  // namespace vantrel
