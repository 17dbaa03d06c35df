/*
 * Turns command-line words into bounded unsigned values and rejects any word that is not wholly
 * digits of the chosen base. The emptiness, length and digit checks all run before ParseDecimal or
 * ParseHex is called, so those helpers only ever see short, well-formed text. A value above `max`
 * gives nothing, as does a malformed word.
 */
#include "emu/arg_numbers.h"

#include <algorithm>
#include <cctype>

#include "tool/numbers.h"

namespace vantrel::emu {

namespace {
// Enough digits for any 32-bit value; longer words could overflow before the range check.
constexpr std::size_t kMaxDecimalDigits = 9;
// Nine decimal digits top out at 999999999 and seven hex digits at 0xFFFFFFF, both below 2^32.
constexpr std::size_t kMaxHexDigits = 7;
}  // namespace

std::optional<unsigned> ParseDecimalArgument(std::string_view text, unsigned max) {
    if (text.empty() || text.size() > kMaxDecimalDigits ||
        !std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
        return std::nullopt;
    }
    const auto value = static_cast<unsigned>(ParseDecimal(text));
    return value <= max ? std::optional<unsigned>(value) : std::nullopt;
}

std::optional<unsigned> ParseHexArgument(std::string_view text, unsigned max) {
    std::string_view digits = text;
    // The prefix is stripped only when something follows it, so "0x" alone keeps its 'x', fails
    // the digit check and is rejected.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits.remove_prefix(2);
    }
    if (digits.empty() || digits.size() > kMaxHexDigits ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
        return std::nullopt;
    }
    const unsigned value = ParseHex(digits);
    return value <= max ? std::optional<unsigned>(value) : std::nullopt;
}

}  // namespace vantrel::emu
