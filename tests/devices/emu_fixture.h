#pragma once

#include <filesystem>
#include <memory>

#include "emu/emu_server.h"
#include "emu/presets.h"

namespace vantrel::test {

// The catalogue's default model as a wired mouse; its model id is "V7PW".
constexpr int kDefaultModel = 101;

inline emu::EmuServerOptions WiredMouseOptions(const std::filesystem::path& dir, int pace_ms = 0) {
    emu::EmuServerOptions options;
    options.dir = dir;
    options.mouse = *emu::ConfigFor(*emu::FindPreset(kDefaultModel), emu::LinkMode::kWired);
    options.pace_ms = pace_ms;
    return options;
}

// A started emulator, or nullptr when it did not start.
inline std::unique_ptr<emu::EmuServer> StartEmulator(emu::EmuServerOptions options) {
    auto server = std::make_unique<emu::EmuServer>(std::move(options));
    if (!server->Start()) return nullptr;
    return server;
}

}  // namespace vantrel::test
