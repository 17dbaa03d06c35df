#pragma once

#include "tool/json_quote.h"

#include <string>
#include <string_view>

namespace vantrel {

// A JSON string literal of UTF-8 text, quotes included.

}  // namespace vantrel
