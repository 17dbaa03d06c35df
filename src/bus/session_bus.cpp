/*
 * Decides from the environment alone whether a session bus exists: a non-empty bus address, or a
 * bus socket under a non-empty runtime directory.
 */
#include "bus/session_bus.h"

#include <cstdlib>
#include <filesystem>

namespace vantrel {

bool SessionBusConfigured() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != '\0') return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    return runtime != nullptr && *runtime != '\0' && std::filesystem::exists(std::filesystem::path(runtime) / "bus", error);
}

}  // namespace vantrel
