/*
 * Picks the emulator folder from the argument or the environment variable, and builds the emulator
 * backend for a non-empty folder, otherwise the hidapi one.
 */
#include "devices/hid_backend.h"

#include <cstdlib>

#include "devices/emulator_backend.h"
#include "devices/hidapi_backend.h"

namespace vantrel {

namespace {

constexpr const char* kEmulatorDirVariable = "VANTREL_EMU_DIR";

}  // namespace

std::filesystem::path ChosenEmulatorDir(const std::filesystem::path& emulator_dir) {
    if (!emulator_dir.empty()) return emulator_dir;
    const char* from_environment = std::getenv(kEmulatorDirVariable);
    // A variable set to an empty string yields an empty path, which callers treat as no folder.
    if (from_environment != nullptr) return std::filesystem::path(from_environment);
    return {};
}

std::unique_ptr<HidBackend> MakeHidBackend(const std::filesystem::path& emulator_dir) {
    const std::filesystem::path dir = ChosenEmulatorDir(emulator_dir);
    if (!dir.empty()) return std::make_unique<EmulatorBackend>(dir);
    return std::make_unique<HidapiBackend>();
}

}  // namespace vantrel
