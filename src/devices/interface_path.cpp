/*
 * Appends the vendor and product id suffix, and the interface suffix when the number is known, to
 * the open path to form the hot-plug matching path.
 */
#include "devices/interface_path.h"

#include <cstdio>

namespace vantrel {

std::string InterfacePath(std::string_view open_path, unsigned vid, unsigned pid, int interface_number) {
    char ids[32];
    // Masking to 16 bits keeps each id at exactly four hex digits, so the 18-character suffix fits
    // `ids`.
    std::snprintf(ids, sizeof ids, "#VID_%04X&PID_%04X", vid & 0xFFFFu, pid & 0xFFFFu);
    std::string path(open_path);
    path += ids;
    if (interface_number >= 0) {
        char interface[8];
        std::snprintf(interface, sizeof interface, "&MI_%02X", static_cast<unsigned>(interface_number) & 0xFFu);
        path += interface;
    }
    return path;
}

}  // namespace vantrel
