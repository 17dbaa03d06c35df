#pragma once

#include <vector>

#include "devices/hid_backend.h"

namespace vantrel {

// hidapi lists an interface once per usage pair of its report descriptor.
// This keeps one entry per path, in the order the paths first appear: the
// entry with the configuration usage (page 0x0001, usage 0x0000) when the
// path has one, else the path's first entry.
std::vector<HidDeviceInfo> OnePerPath(std::vector<HidDeviceInfo> entries);

}  // namespace vantrel
