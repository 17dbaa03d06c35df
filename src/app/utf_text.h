#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vantrel {

// Conversions between the UTF-16 files and texts that Windows-born data
// carries and the UTF-8 text used everywhere inside the program. Every
// function accepts any bytes: what cannot be decoded becomes U+FFFD, so the
// result is always valid UTF-8.

// UTF-16LE bytes (without a byte-order mark) to UTF-8. An odd trailing byte
// and unpaired surrogates become U+FFFD.
std::string Utf16LeToUtf8(std::string_view bytes);

// The same text with every invalid UTF-8 sequence replaced by U+FFFD.
std::string SanitiseUtf8(std::string_view text);

// UTF-8 text as UTF-16 units; what cannot be decoded becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);

// Bytes that each stand for the character with that code (U+0000 to U+00FF)
// as UTF-8: the way a four-byte identity a device reports becomes text.
std::string Latin1ToUtf8(std::string_view bytes);

// How many UTF-16 units valid UTF-8 text takes: 1 per code point below
// U+10000, 2 above.
std::size_t Utf16Length(std::string_view utf8);

// The longest leading part of valid UTF-8 text that fits in `max_units`
// UTF-16 units. The cut falls on a code-point boundary, so a character that
// needs a surrogate pair is dropped whole when only one unit is left.
std::string_view CutToUtf16Units(std::string_view utf8, std::size_t max_units);

}  // namespace vantrel
