#pragma once

#include <string>
#include <string_view>

namespace vantrel {

// `text` as a JSON string: quotes and backslashes escaped, control bytes as
// \u00XX; other bytes (UTF-8) pass unchanged.
std::string JsonQuoted(std::string_view text);

}  // namespace vantrel
