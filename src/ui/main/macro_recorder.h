#pragma once

// The recording rules of the macro page: which rows one keyboard event adds
// in each delay mode, the stamps they carry, the event limit and the delay
// left at the end. It keeps no widgets: the page appends the rows it is
// given to its record list and asks the list how many events it holds.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/main/macro_rows.h"

namespace vantrel {

// The delay modes of a recording (the macro's delay_type).
enum class DelayMode { None = 0, Recorded = 1, Fixed = 2 };

class MacroRecorder {
public:
    // Recording stops once the list holds this many events.
    static constexpr int kEventLimit = 30;
    // A recorded pause is cut to this many milliseconds.
    static constexpr int kMaxRecordedDelay = 31000;

    // Starts a recording at tick `now` (ms): the stamp counter starts at
    // `now`, the last-event time is cleared.
    void Start(DelayMode mode, int fixed_delay, std::uint64_t now);
    bool Recording() const { return recording_; }
    int Limit() const { return limit_; }

    // The rows one keyboard event adds at tick `now`, in order: a delay
    // first when the mode calls for one, then the key row. `list_has_event`
    // tells whether the list holds an event already (before this one).
    // Nothing while not recording or for a key without a name.
    std::vector<MacroRow> OnKey(bool up, int vk, const std::string& name, std::uint64_t now, bool list_has_event);

    // Ends the recording at tick `now`; returns the trailing delay row when
    // the mode leaves one (recorded: the time since the last event when not
    // zero; fixed: the fixed value when not zero and the list holds an event).
    std::optional<MacroRow> Stop(std::uint64_t now, bool list_has_event);

private:
    int NextStamp() { return static_cast<int>(++stamp_); }
    std::optional<int> DelayBefore(std::uint64_t now, bool list_has_event) const;

    bool recording_ = false;
    DelayMode mode_ = DelayMode::None;
    int fixed_delay_ = 0;
    int limit_ = kEventLimit;
    std::uint32_t stamp_ = 0;
    std::optional<std::uint64_t> last_event_;
};

}  // namespace vantrel
