/*
 * Matches hotplug paths against catalogue modes by their upper-cased VID/PID text, and asks the
 * backend whether an open path is the configuration interface.
 */
#include "devices/device_change.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace vantrel {

namespace {

constexpr const char* kConfigInterface = "&MI_02";

std::string UpperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

}  // namespace

bool IsConfigurationInterface(HidBackend& backend, const std::string& open_path) {
    for (const HidDeviceInfo& info : backend.Enumerate()) {
        // The first enumerated entry with this exact path decides; a path that is no longer
        // enumerated gives false.
        if (info.path == open_path) return info.usage_page == 0x0001 && info.usage == 0x0000;
    }
    return false;
}

std::string IdsPattern(unsigned vid, unsigned pid) {
    char text[24];
    // Masking to 16 bits keeps four hex digits each, within the buffer; vid 0x1a2b with pid 0x3c
    // gives VID_1A2B&PID_003C.
    std::snprintf(text, sizeof text, "VID_%04X&PID_%04X", vid & 0xFFFF, pid & 0xFFFF);
    return text;
}

int DeviceChangeTask(const HotplugEvent& event, const std::vector<DeviceModelEntry>& modes, bool device_present) {
    // Upper case for matching only; the original path is what gets opened.
    const std::string path = UpperCase(event.path);
    if (event.arrival) {
        const bool known = std::any_of(modes.begin(), modes.end(), [&](const DeviceModelEntry& mode) {
            return path.find(IdsPattern(mode.vid, mode.pid)) != std::string::npos;
        });
        return known ? kTaskArrival : kTaskNone;
    }
    if (!device_present) return kTaskNone;
    const bool known = std::any_of(modes.begin(), modes.end(), [&](const DeviceModelEntry& mode) {
        // A removal must name interface 2 right after the ids, so removing another interface of
        // the same mouse queues nothing.
        return path.find(IdsPattern(mode.vid, mode.pid) + kConfigInterface) != std::string::npos;
    });
    return known ? kTaskRemoval : kTaskNone;
}

}  // namespace vantrel
