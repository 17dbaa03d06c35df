#pragma once

namespace vantrel {

// Whether this process has a session bus to use: an address in the
// environment, or the bus socket in the runtime folder. Without either,
// asking for the bus would start one.
bool SessionBusConfigured();

}  // namespace vantrel
