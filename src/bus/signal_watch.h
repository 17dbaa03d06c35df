#pragma once

#include <ostream>

namespace vantrel {

// Prints the running window's signals as they come, one line each (one
// JSON object a line with `json`), until SIGINT, SIGTERM or SIGHUP. Waits
// for a window that is not there yet. The exit status.
int WatchSignals(bool json, std::ostream& out, std::ostream& err);

}  // namespace vantrel
