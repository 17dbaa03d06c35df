#pragma once

#include <memory>

#include "commands/mouse_api.h"

namespace vantrel {

// The running window's mouse commands over the session bus, for a process
// of its own (vantrelctl). Nothing when there is no session bus or no
// window serves on it: the caller then opens the mouse itself.
std::unique_ptr<MouseApi> ConnectToRunningWindow();

}  // namespace vantrel
