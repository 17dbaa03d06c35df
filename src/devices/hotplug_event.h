#pragma once

#include <string>

namespace vantrel {

// What the hot-plug watchers deliver: an interface arrived or left. `path`
// carries "VID_xxxx&PID_xxxx&MI_xx" (upper-case hex) for matching;
// `open_path` is what the HID backend opens.
struct HotplugEvent {
    bool arrival = false;
    std::string path;
    std::string open_path;
};

}  // namespace vantrel
