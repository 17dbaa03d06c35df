/*
 * MacroRecorder turns keys pressed while recording into macro rows. Start resets its state. Each
 * OnKey call returns an optional delay row followed by the key row, and remembers that key's time.
 * Stop ends recording and may return one last delay row. The delay rule lives in DelayBefore,
 * which OnKey and Stop share. OnKey adds nothing before Start or after Stop.
 */
#include "ui/main/macro_recorder.h"

#include <algorithm>

namespace vantrel {

void MacroRecorder::Start(DelayMode mode, int fixed_delay, std::uint64_t now) {
    recording_ = true;
    mode_ = mode;
    // A negative fixed delay becomes 0, and DelayBefore then adds no fixed delays.
    fixed_delay_ = std::max(0, fixed_delay);
    limit_ = kEventLimit;
    // Stamps are seeded from the low 32 bits of the start time.
    stamp_ = static_cast<std::uint32_t>(now);
    last_event_.reset();
}

// Recorded mode: the pause since the previous event (none before the first
// one, none when no time passed). Fixed mode: the fixed value between events.
std::optional<int> MacroRecorder::DelayBefore(std::uint64_t now, bool list_has_event) const {
    if (mode_ == DelayMode::Recorded && last_event_) {
        // A clock that seems to go backwards gives a pause of 0, so no delay row is added.
        const std::uint64_t pause = now > *last_event_ ? now - *last_event_ : 0;
        if (pause > 0) return static_cast<int>(std::min<std::uint64_t>(pause, kMaxRecordedDelay));
    }
    if (mode_ == DelayMode::Fixed && fixed_delay_ > 0 && list_has_event) return fixed_delay_;
    return std::nullopt;
}

std::vector<MacroRow> MacroRecorder::OnKey(bool up, int vk, const std::string& name, std::uint64_t now,
                                           bool list_has_event) {
    std::vector<MacroRow> rows;
    if (!recording_ || name.empty()) return rows;
    // The delay row comes before the key row, so playback waits and then sends the key.
    if (const auto delay = DelayBefore(now, list_has_event)) rows.push_back(DelayRow(*delay, NextStamp()));
    rows.push_back(KeyRow(up, vk, name, NextStamp()));
    last_event_ = now;
    return rows;
}

std::optional<MacroRow> MacroRecorder::Stop(std::uint64_t now, bool list_has_event) {
    if (!recording_) return std::nullopt;
    recording_ = false;
    const auto delay = DelayBefore(now, list_has_event);
    // The delay is worked out before last_event_ is cleared, so the closing delay covers the time
    // from the last key to the stop.
    last_event_.reset();
    if (!delay) return std::nullopt;
    return DelayRow(*delay, NextStamp());
}

}  // namespace vantrel
