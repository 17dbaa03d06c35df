#pragma once

#include <string>
#include <string_view>

namespace vantrel {

// Wide text as C libraries hand it over (UTF-32 code points in wchar_t on
// Linux) to UTF-8. Values that are no Unicode scalar value (surrogates,
// beyond U+10FFFF, negative) become U+FFFD.
std::string WideToUtf8(std::wstring_view text);

}  // namespace vantrel
