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

// Decides what a device change means for the main window. An arrival counts
// only when the path belongs to a catalogue mode and the interface is the
// configuration one (usage page 1, usage 0, as the backend enumerates it);
// a removal only for interface 2 of a catalogue mode, and only while a
// device is marked present. Returns the task to queue.
int DeviceChangeTask(const HotplugEvent& event, const std::vector<DeviceModelEntry>& modes, HidBackend& backend,
                     bool device_present);

// "VID_%04X&PID_%04X" of a catalogue mode.
std::string IdsPattern(unsigned vid, unsigned pid);

}  // namespace vantrel
