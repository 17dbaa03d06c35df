#pragma once

#include <string>
#include <string_view>

namespace vantrel {

// A JSON string literal of UTF-8 text, quotes included.
std::string JsonQuoted(std::string_view text);

}  // namespace vantrel
