/*
 * Reports hidraw arrivals and removals from a udev netlink monitor on a PollThread. Start opens
 * the monitor, then enumerates the nodes already present into `known` without calling back, then
 * starts the thread, whose readable callback drains the monitor. Each arrival is recorded by sysfs
 * path together with its matching path, so that its removal can hand back the same path. State is
 * owned by the watcher and used by the thread, which is joined before State is destroyed.
 */
#include "devices/udev_watcher.h"

#include <libudev.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "devices/poll_thread.h"
#include "devices/udev_mapping.h"

namespace vantrel {

namespace {

constexpr const char* kSubsystem = "hidraw";
constexpr const char* kEventSource = "udev";  // events after udev's rules ran, with the node in place
constexpr const char* kHidSubsystem = "hid";
constexpr const char* kHidIdProperty = "HID_ID";
constexpr const char* kUsbSubsystem = "usb";
constexpr const char* kUsbInterfaceType = "usb_interface";
constexpr const char* kInterfaceNumberAttribute = "bInterfaceNumber";
constexpr std::string_view kAdd = "add";
constexpr std::string_view kRemove = "remove";

// One deleter serves all four udev types, each overload calling its own unref.
struct UdevUnref {
    void operator()(udev* context) const { udev_unref(context); }
    void operator()(udev_monitor* monitor) const { udev_monitor_unref(monitor); }
    void operator()(udev_enumerate* enumeration) const { udev_enumerate_unref(enumeration); }
    void operator()(udev_device* device) const { udev_device_unref(device); }
};
using UdevPtr = std::unique_ptr<udev, UdevUnref>;
using MonitorPtr = std::unique_ptr<udev_monitor, UdevUnref>;
using EnumeratePtr = std::unique_ptr<udev_enumerate, UdevUnref>;
using DevicePtr = std::unique_ptr<udev_device, UdevUnref>;

// A null from libudev becomes an empty view, so callers only need to test for emptiness.
std::string_view OrEmpty(const char* text) { return text ? std::string_view(text) : std::string_view(); }

// Parents belong to the child device; they need no unref.
std::string_view HidIdOf(udev_device* device) {
    // A null devtype accepts any "hid" parent.
    udev_device* hid = udev_device_get_parent_with_subsystem_devtype(device, kHidSubsystem, nullptr);
    return hid ? OrEmpty(udev_device_get_property_value(hid, kHidIdProperty)) : std::string_view();
}

std::string_view InterfaceNumberOf(udev_device* device) {
    udev_device* usb = udev_device_get_parent_with_subsystem_devtype(device, kUsbSubsystem, kUsbInterfaceType);
    return usb ? OrEmpty(udev_device_get_sysattr_value(usb, kInterfaceNumberAttribute)) : std::string_view();
}

std::optional<HotplugEvent> ArrivalOf(udev_device* device) {
    const std::string_view devnode = OrEmpty(udev_device_get_devnode(device));
    // A device without a node cannot be opened, so it is neither announced nor remembered.
    if (devnode.empty()) return std::nullopt;
    return HotplugEvent{.arrival = true,
                        .path = InterfacePathFromUdev(devnode, HidIdOf(device), InterfaceNumberOf(device)),
                        .open_path = std::string(devnode)};
}

}  // namespace

struct UdevWatcher::State {
    HotplugCallback callback;
    UdevPtr context;
    MonitorPtr monitor;
    std::map<std::string, HotplugEvent> known;  // by sysfs path

    bool Open() {
        context.reset(udev_new());
        if (!context) return false;
        monitor.reset(udev_monitor_new_from_netlink(context.get(), kEventSource));
        // The steps short-circuit. The descriptor is tested here because Start hands it to
        // PollThread.
        return monitor && udev_monitor_filter_add_match_subsystem_devtype(monitor.get(), kSubsystem, nullptr) >= 0 &&
               udev_monitor_enable_receiving(monitor.get()) >= 0 && udev_monitor_get_fd(monitor.get()) >= 0;
    }

    // The nodes already there, remembered without being announced.
    void RememberPresent() {
        EnumeratePtr enumeration(udev_enumerate_new(context.get()));
        if (!enumeration || udev_enumerate_add_match_subsystem(enumeration.get(), kSubsystem) < 0 ||
            udev_enumerate_scan_devices(enumeration.get()) < 0) {
            return;
        }
        udev_list_entry* entry = nullptr;
        // udev_list_entry_foreach is a libudev macro that walks the list, setting `entry` to each
        // element in turn.
        udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumeration.get())) {
            const char* syspath = udev_list_entry_get_name(entry);
            DevicePtr device(udev_device_new_from_syspath(context.get(), syspath));
            if (!device) continue;
            // Keyed by sysfs path, which is how the later removal looks the device up.
            if (std::optional<HotplugEvent> arrival = ArrivalOf(device.get())) known[syspath] = std::move(*arrival);
        }
    }

    void OnReadable() {
        while (DevicePtr device{udev_monitor_receive_device(monitor.get())}) Handle(device.get());
    }

    void Handle(udev_device* device) {
        const std::string_view action = OrEmpty(udev_device_get_action(device));
        const std::string syspath(OrEmpty(udev_device_get_syspath(device)));
        if (action == kAdd) {
            std::optional<HotplugEvent> arrival = ArrivalOf(device);
            if (!arrival) return;
            // Copied rather than moved, because the callback also receives it; a repeated add
            // overwrites the entry.
            known[syspath] = *arrival;
            callback(*arrival);
        } else if (action == kRemove) {
            callback(RemovalOf(syspath, OrEmpty(udev_device_get_devnode(device))));
        }
    }

    HotplugEvent RemovalOf(const std::string& syspath, std::string_view devnode) {
        const auto found = known.find(syspath);
        if (found == known.end()) {
            return HotplugEvent{.arrival = false, .path = std::string(devnode), .open_path = std::string(devnode)};
        }
        // The entry is erased after its event is moved out, so a second removal of the same path
        // falls back to the node alone.
        HotplugEvent removal = std::move(found->second);
        known.erase(found);
        removal.arrival = false;
        return removal;
    }
};

std::unique_ptr<UdevWatcher> UdevWatcher::Start(HotplugCallback callback) {
    auto state = std::make_unique<State>();
    state->callback = std::move(callback);
    if (!state->Open()) return nullptr;
    // The monitor already receives, so nothing that arrives during the
    // enumeration is missed.
    state->RememberPresent();
    // The pointer stays valid because the State object itself never moves; only ownership of it
    // passes to the watcher.
    State* raw = state.get();
    std::unique_ptr<PollThread> thread =
        PollThread::Start(udev_monitor_get_fd(raw->monitor.get()), [raw] { raw->OnReadable(); });
    // On failure `state` is destroyed, which unrefs the monitor and the context.
    if (!thread) return nullptr;
    return std::unique_ptr<UdevWatcher>(new UdevWatcher(std::move(state), std::move(thread)));
}

UdevWatcher::UdevWatcher(std::unique_ptr<State> state, std::unique_ptr<PollThread> thread)
    : state_(std::move(state)), thread_(std::move(thread)) {}

// Defaulted here, where State and PollThread are complete types, as unique_ptr's deleter requires.
UdevWatcher::~UdevWatcher() = default;

}  // namespace vantrel
