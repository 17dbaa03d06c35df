#pragma once

// Holding a key while a macro is recorded gives one key down and one key up.
// The X server reports a held key's auto-repeat either as further presses of
// a key that is already down, or as release and press pairs stamped with
// the same time; both are taken out here. A release with a time stamp is
// held back for a moment to see whether its press follows: it is passed on
// before any other key, or once the moment is over, with the tick at which
// it was heard, so the recorded delays stay true.

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>

#include "ui/dialogs/raw_keyboard.h"

namespace vantrel {

class KeyRepeatFilter : public QObject {
public:
    // How long a release waits for the press of its pair.
    static constexpr int kPairWaitMs = 30;

    // `sink` gets every event that stands for a real stroke, with the tick
    // (ms, as `clock` counts) at which it was heard.
    using Sink = std::function<void(const RawKeyboardEvent& event, std::uint64_t tick)>;
    KeyRepeatFilter(Sink sink, std::function<std::uint64_t()> clock);

    // One event of the keyboard listener.
    void Take(const RawKeyboardEvent& event);
    // Passes a held-back release on at once (the recording ends).
    void Flush();
    // Forgets the keys held and drops a held-back release (a new recording).
    void Reset();

private:
    struct Heard {
        RawKeyboardEvent event;
        std::uint64_t tick = 0;
    };

    void Pass(const Heard& heard);

    Sink sink_;
    std::function<std::uint64_t()> clock_;
    std::set<int> down_;
    std::optional<Heard> release_;
    QTimer release_timer_;
};

}  // namespace vantrel
