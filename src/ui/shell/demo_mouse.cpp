#include "ui/shell/demo_mouse.h"

#include <stdlib.h>

#include <optional>
#include <string>
#include <system_error>

#include "emu/emu_server.h"
#include "emu/presets.h"

namespace vantrel {

namespace {

constexpr const char* kFolderPattern = "vantrel-demo-XXXXXX";
// Each report takes as long as on a full-speed USB device polled every 1 ms,
// so the demo feels like the real thing.
constexpr int kPaceMs = 1;

std::filesystem::path MakePrivateFolder() {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) return {};
    std::string pattern = (base / kFolderPattern).string();
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

}  // namespace

DemoMouse::DemoMouse() = default;

DemoMouse::~DemoMouse() {
    mouse_.reset();
    RemoveFolder();
}

bool DemoMouse::Start() {
    if (Running()) return true;
    const emu::MousePreset* preset = emu::FindPreset(kDeviceType);
    if (preset == nullptr) return false;
    const std::optional<emu::MouseConfig> config = emu::ConfigFor(*preset, emu::LinkMode::kWired);
    if (!config) return false;
    folder_ = MakePrivateFolder();
    if (folder_.empty()) return false;
    emu::EmuServerOptions options;
    options.dir = folder_;
    options.mouse = *config;
    options.pace_ms = kPaceMs;
    mouse_ = std::make_unique<emu::EmuServer>(options);
    if (mouse_->Start()) return true;
    mouse_.reset();
    RemoveFolder();
    return false;
}

bool DemoMouse::Running() const { return mouse_ && mouse_->Running(); }

void DemoMouse::RemoveFolder() {
    if (folder_.empty()) return;
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
    folder_.clear();
}

}  // namespace vantrel
