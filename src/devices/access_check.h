#pragma once

#include <vector>

#include "devices/device_manager.h"
#include "devices/hid_backend.h"

namespace vantrel {

// True when an interface of a supported model is attached but refuses to
// open for lack of permission: the mouse is there, the user may not use it
// (on a real machine the udev rule is missing or the mouse was plugged in
// before it was installed). Opens and closes the interfaces it checks, so
// it is meant for the moment no supported device could be opened; false
// when every refusal had another reason or nothing supported is attached.
bool SupportedMouseAccessDenied(HidBackend& backend, const std::vector<SupportedModel>& models);

}  // namespace vantrel
