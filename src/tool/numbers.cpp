/*
 * Converts between integers and their decimal or hexadecimal text. Both parsers skip leading white
 * space and stop at the first character that is not a digit, so trailing text is ignored rather
 * than rejected. IsDecimal is the strict check: it accepts a whole number with nothing but white
 * space around it.
 */
#include "tool/numbers.h"

#include <climits>
#include <cstdint>

namespace vantrel {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

int ParseDecimal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Capping at INT_MAX + 1 keeps the long long from overflowing on long digit strings and
        // still lets "-2147483648" reach INT_MIN exactly. For example, "99999999999" stops growing
        // at 2147483648, which the positive path then cuts to INT_MAX.
        if (value > static_cast<long long>(INT_MAX) + 1) {
            value = static_cast<long long>(INT_MAX) + 1;
        }
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

bool IsDecimal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // Remembers where the digits must begin, so a lone sign or empty text fails the check below.
    const std::size_t digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i == digits) return false;
    while (i < text.size() && IsSpace(text[i])) ++i;
    return i == text.size();
}

unsigned ParseHex(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    // The i + 1 bound keeps the prefix test inside the text; "0x" with no digits after it skips
    // the prefix and parses to 0.
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) i += 2;
    std::uint64_t value = 0;
    for (int digit; i < text.size() && (digit = HexDigit(text[i])) >= 0; ++i) {
        value = value * 16 + static_cast<unsigned>(digit);
        // The 64-bit accumulator is checked after every digit, so it can never wrap. Nine digits
        // such as "100000000" already exceed 32 bits and return UINT32_MAX.
        if (value > UINT32_MAX) return UINT32_MAX;
    }
    return static_cast<unsigned>(value);
}

std::string FormatDecimal(long long value) { return std::to_string(value); }

}  // namespace vantrel
