#include "ui/shell/demo_home.h"

#include <stdlib.h>

#include <system_error>

namespace vantrel {

namespace {

constexpr const char* kFolderPrefix = "vantrel-demo-home-";

struct XdgFolder {
    const char* variable;
    const char* below;
};
constexpr XdgFolder kFolders[] = {
    {"XDG_CONFIG_HOME", "config"},
    {"XDG_DATA_HOME", "data"},
    {"XDG_CACHE_HOME", "cache"},
    {"XDG_STATE_HOME", "state"},
};

}  // namespace

bool DemoHome::Start() {
    if (!folder_.Make(kFolderPrefix)) return false;
    for (const XdgFolder& xdg : kFolders) {
        const std::filesystem::path path = folder_.Path() / xdg.below;
        std::error_code error;
        std::filesystem::create_directories(path, error);
        if (error) {
            folder_.Remove();
            return false;
        }
    }
    for (const XdgFolder& xdg : kFolders) ::setenv(xdg.variable, (folder_.Path() / xdg.below).c_str(), 1);
    // The desktop's settings service writes the user's own database; a key
    // file below the private configuration takes the demo's changes instead.
    ::setenv("GSETTINGS_BACKEND", "keyfile", 1);
    return true;
}

}  // namespace vantrel
