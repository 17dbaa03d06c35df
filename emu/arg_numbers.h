#pragma once

#include <optional>
#include <string_view>

namespace vantrel::emu {

// Command-line numbers, strictly: the whole word must be the number and it
// must not exceed `max`.
// Decimal digits only.
std::optional<unsigned> ParseDecimalArgument(std::string_view text, unsigned max);
// Hex digits, with or without a "0x" (or "0X") in front.
std::optional<unsigned> ParseHexArgument(std::string_view text, unsigned max);

}  // namespace vantrel::emu
