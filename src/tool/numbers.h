#pragma once

#include <string>
#include <string_view>

namespace vantrel {

// Decimal text to integer as the data files and the store use it: leading
// white space, an optional sign and leading digits; anything else gives 0.
// Values beyond the int range saturate.
int ParseDecimal(std::string_view text);

// Whether `text` is a decimal number and nothing else: an optional sign and
// at least one digit, with white space allowed only around it.
bool IsDecimal(std::string_view text);

// Hexadecimal text to integer, with or without a "0x" prefix, either case;
// text that does not parse gives 0. Values beyond 32 bits saturate.
unsigned ParseHex(std::string_view text);

// "%d" of a value.
std::string FormatDecimal(long long value);

}  // namespace vantrel
