#pragma once

#include <memory>

#include "devices/hotplug_watcher.h"

namespace vantrel {

class PollThread;

// Watches hidraw nodes through a udev monitor. An arrival's path comes from
// the udev facts of its parents (InterfacePathFromUdev): HID_ID of the "hid"
// device and bInterfaceNumber of the USB interface; its open path is the
// device node. The facts are remembered per device, from the arrival or,
// for nodes present at the start, from an initial enumeration, and handed
// back with the removal. A removal of a node never seen carries only its
// device node, which matches no model.
class UdevWatcher final : public HotplugWatcher {
public:
    // nullptr when udev or its monitor cannot be set up.
    static std::unique_ptr<UdevWatcher> Start(HotplugCallback callback);
    ~UdevWatcher() override;

private:
    struct State;
    UdevWatcher(std::unique_ptr<State> state, std::unique_ptr<PollThread> thread);

    // Declared last, so destroyed (joined) first: the thread uses the state.
    std::unique_ptr<State> state_;
    std::unique_ptr<PollThread> thread_;
};

}  // namespace vantrel
