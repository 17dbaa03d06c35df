#pragma once

#include <filesystem>
#include <memory>

#include "ui/shell/private_folder.h"

namespace vantrel {

namespace emu {
class EmuServer;
}

// The mouse of `vantrel --demo`: an emulated model 101, wired, running
// inside the process on a private socket folder, so the whole program can
// be tried without hardware. The folder and everything in it go with the
// object.
class DemoMouse {
public:
    static constexpr int kDeviceType = 101;

    DemoMouse();
    ~DemoMouse();  // stops the mouse, removes the folder
    DemoMouse(const DemoMouse&) = delete;
    DemoMouse& operator=(const DemoMouse&) = delete;

    // Makes the folder (below the system's temporary folder) and plugs the
    // mouse in. False when either fails; nothing is left behind then.
    bool Start();
    bool Running() const;
    // The socket folder to hand to the emulator backend and the hot-plug
    // watcher; empty before Start.
    const std::filesystem::path& Folder() const { return folder_.Path(); }

private:
    PrivateFolder folder_;
    std::unique_ptr<emu::EmuServer> mouse_;
};

}  // namespace vantrel
