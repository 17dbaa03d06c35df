#pragma once

#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "devices/hid_backend.h"
#include "devices/hotplug_event.h"

namespace vantrel {

// Task codes the device-change handling queues.
constexpr int kTaskNone = 0;
constexpr int kTaskArrival = 2;
constexpr int kTaskRemoval = 3;

// Decides from the path alone what a device change means for the main
// window, so any thread may ask. An arrival counts when the path belongs to
// a catalogue mode (whether it is the configuration interface is then for
// IsConfigurationInterface to say); a removal only for interface 2 of a
// catalogue mode, and only while a device is marked present. Returns the
// task to queue.
int DeviceChangeTask(const HotplugEvent& event, const std::vector<DeviceModelEntry>& modes, bool device_present);

// Whether the interface at `open_path` is a configuration interface (usage
// page 1, usage 0) as the backend enumerates it; false once it is gone.
// It enumerates through the HID library, so only the thread that owns the
// devices calls it.
bool IsConfigurationInterface(HidBackend& backend, const std::string& open_path);

// "VID_%04X&PID_%04X" of a catalogue mode.
std::string IdsPattern(unsigned vid, unsigned pid);

}  // namespace vantrel
