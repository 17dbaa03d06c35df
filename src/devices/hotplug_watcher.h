#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "devices/hotplug_event.h"

namespace vantrel {

// Called on the watcher's own thread, one event at a time; a window that
// reacts must hand the event over to its own thread.
using HotplugCallback = std::function<void(const HotplugEvent&)>;

// A running watcher of HID interfaces arriving and leaving. Interfaces
// present when it starts are remembered, not announced. A removal carries
// the path the interface had at its arrival, since nothing about it can be
// read once it is gone. Destroying the watcher stops and joins its thread;
// no callback runs after that.
class HotplugWatcher {
public:
    virtual ~HotplugWatcher() = default;
    HotplugWatcher() = default;
    HotplugWatcher(const HotplugWatcher&) = delete;
    HotplugWatcher& operator=(const HotplugWatcher&) = delete;
};

// The watcher that matches MakeHidBackend's choice: the emulator folder
// (`emulator_dir`, else $VANTREL_EMU_DIR) or udev. nullptr when it cannot
// start.
std::unique_ptr<HotplugWatcher> StartHotplugWatcher(const std::filesystem::path& emulator_dir,
                                                    HotplugCallback callback);

}  // namespace vantrel
