#pragma once

#include <vector>

#include "app/language.h"
#include "catalogue/descriptor.h"
#include "commands/mouse_results.h"
#include "store/datastore.h"

namespace vantrel {

// Every button of the model with the function `profile` gives it, as the
// buttons page names them.
std::vector<ButtonRow> ButtonRows(DataStore& store, int profile, const Descriptor& descriptor, const Language& texts);

}  // namespace vantrel
