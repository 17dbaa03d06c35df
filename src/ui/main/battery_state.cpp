/*
 * Keeps the last battery level for each device type and emits Changed only when that level really
 * changes, with -1 standing for unknown on either side.
 */
#include "ui/main/battery_state.h"

#include <algorithm>

namespace vantrel {

void BatteryState::Report(int device_type, int level) {
    // Levels at or below kNoLevel are ignored rather than stored. Values above 100 are cut to 100,
    // so reporting 130 twice emits Changed only once.
    if (level <= kNoLevel) return;
    const int clamped = std::min(level, 100);
    const auto known = levels_.find(device_type);
    const int previous = known == levels_.end() ? -1 : known->second;
    if (previous == clamped) return;
    levels_[device_type] = clamped;
    emit Changed(device_type, previous, clamped);
}

void BatteryState::Forget(int device_type) {
    const auto known = levels_.find(device_type);
    if (known == levels_.end()) return;
    const int previous = known->second;
    levels_.erase(known);
    emit Changed(device_type, previous, -1);
}

std::optional<int> BatteryState::Level(int device_type) const {
    const auto known = levels_.find(device_type);
    if (known == levels_.end()) return std::nullopt;
    return known->second;
}

}  // namespace vantrel
