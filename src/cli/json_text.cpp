#include "cli/json_text.h"

#include <cstdio>

namespace vantrel {


}  // namespace vantrel
