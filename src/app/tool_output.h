#pragma once

#include <charconv>
#include <string_view>
#include <system_error>

namespace vantrel {

// Reading what the desktop's tools print (helper_program.h).

// Without the blanks and line ends around it.
inline std::string_view TrimOutput(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// The whole text as one number (an int or a double, "C" locale); false for
// anything else, an empty text included.
template <typename Number>
bool ParseWholeNumber(std::string_view text, Number& number) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    return error == std::errc() && stop == end && !text.empty();
}

}  // namespace vantrel
