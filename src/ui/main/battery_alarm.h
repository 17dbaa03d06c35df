#pragma once

#include <map>
#include <optional>

namespace vantrel {

// When a wireless mouse's battery deserves a warning: at 20 %, 10 % and 5 %,
// each once per discharge. A level is warned about again only after the
// battery has been charged back above it: by a few points, so that a level
// that wavers is not warned about twice, and on two readings in a row, so
// that one reading out of step (a value the program kept from an earlier
// read) does not count as a charge. A reading that falls past several
// levels at once warns once, about the lowest. The first reading of a mouse
// that is low already warns too. Plain logic: the caller says what to show.
class BatteryAlarm {
public:
    static constexpr int kLevels[] = {20, 10, 5};  // percent, highest first
    static constexpr int kRearmMargin = 5;         // points above a level that count as charged

    // A reading of `device_type`'s battery in percent; the level (20, 10 or
    // 5) to warn about now, or nothing. Readings outside 1..100 (none, or
    // not a percentage) change nothing.
    std::optional<int> Reading(int device_type, int percent);

private:
    struct Mouse {
        int previous = 0;             // the reading before, 0 for none
        std::map<int, bool> warned;  // the levels warned about in this discharge
    };
    std::map<int, Mouse> mice_;
};

}  // namespace vantrel
