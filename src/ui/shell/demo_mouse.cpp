#include "ui/shell/demo_mouse.h"

#include <optional>

#include "emu/emu_server.h"
#include "emu/presets.h"

namespace vantrel {

namespace {

constexpr const char* kFolderPrefix = "vantrel-demo-";
// Each report takes as long as on a full-speed USB device polled every 1 ms,
// so the demo feels like the real thing.
constexpr int kPaceMs = 1;

}  // namespace

DemoMouse::DemoMouse() = default;

DemoMouse::~DemoMouse() {
    mouse_.reset();  // before its folder goes
    folder_.Remove();
}

bool DemoMouse::Start() {
    if (Running()) return true;
    const emu::MousePreset* preset = emu::FindPreset(kDeviceType);
    if (preset == nullptr) return false;
    const std::optional<emu::MouseConfig> config = emu::ConfigFor(*preset, emu::LinkMode::kWired);
    if (!config) return false;
    if (!folder_.Make(kFolderPrefix)) return false;
    emu::EmuServerOptions options;
    options.dir = folder_.Path();
    options.mouse = *config;
    options.pace_ms = kPaceMs;
    mouse_ = std::make_unique<emu::EmuServer>(options);
    if (mouse_->Start()) return true;
    mouse_.reset();
    folder_.Remove();
    return false;
}

bool DemoMouse::Running() const { return mouse_ && mouse_->Running(); }

}  // namespace vantrel
