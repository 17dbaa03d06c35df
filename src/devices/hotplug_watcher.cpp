/*
 * Starts the watcher that matches the backend choice: the emulator folder watcher when
 * ChosenEmulatorDir names a folder, else the udev watcher.
 */
#include "devices/hotplug_watcher.h"

#include "devices/emulator_watcher.h"
#include "devices/hid_backend.h"
#include "devices/udev_watcher.h"

namespace vantrel {

std::unique_ptr<HotplugWatcher> StartHotplugWatcher(const std::filesystem::path& emulator_dir,
                                                    HotplugCallback callback) {
    const std::filesystem::path dir = ChosenEmulatorDir(emulator_dir);
    if (!dir.empty()) return EmulatorWatcher::Start(dir, std::move(callback));
    return UdevWatcher::Start(std::move(callback));
}

}  // namespace vantrel
