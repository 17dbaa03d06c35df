#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

// The longest name a user may give a macro or a profile, in characters
// (UTF-16 units, as the names are counted everywhere else).
inline constexpr std::size_t kMaxItemNameUnits = 64;

// A typed name as it is stored: white space trimmed at both ends. Nothing
// when that leaves an empty name or one longer than kMaxItemNameUnits.
std::optional<std::string> CheckedItemName(std::string_view typed);

}  // namespace vantrel
