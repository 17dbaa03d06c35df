#pragma once

#include <filesystem>
#include <memory>

#include "devices/hotplug_watcher.h"

namespace vantrel {

class PollThread;

// Watches the emulator folder with inotify. The emulator writes an
// interface's facts file last, under a temporary name that it then renames,
// so a facts file appearing is an arrival and one disappearing a removal.
// Each change makes the watcher compare the folder's facts files with the
// interfaces it remembers: first the removals, then the arrivals, each in
// file-name order. A facts file whose contents change counts as a removal
// and an arrival. The folder is made when it does not exist.
class EmulatorWatcher final : public HotplugWatcher {
public:
    static std::unique_ptr<EmulatorWatcher> Start(const std::filesystem::path& dir, HotplugCallback callback);
    ~EmulatorWatcher() override;

private:
    struct State;
    EmulatorWatcher(std::unique_ptr<State> state, std::unique_ptr<PollThread> thread);

    // Declared last, so destroyed (joined) first: the thread uses the state.
    std::unique_ptr<State> state_;
    std::unique_ptr<PollThread> thread_;
};

}  // namespace vantrel
