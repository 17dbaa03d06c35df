#include "ui/main/battery_alarm.h"

#include <algorithm>

namespace vantrel {

std::optional<int> BatteryAlarm::Reading(int device_type, int percent) {
    if (percent < 1 || percent > 100) return std::nullopt;
    Mouse& mouse = mice_[device_type];
    const int lower = std::min(mouse.previous, percent);  // both readings are at least this
    mouse.previous = percent;
    std::optional<int> warn;
    for (const int level : kLevels) {
        bool& done = mouse.warned[level];
        if (lower >= level + kRearmMargin) {
            done = false;
        } else if (percent <= level && !done) {
            done = true;
            warn = level;  // the levels go down, so the last one set is the lowest
        }
    }
    return warn;
}

}  // namespace vantrel
