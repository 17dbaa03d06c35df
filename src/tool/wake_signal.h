#pragma once

#include <chrono>
#include <optional>
#include <span>

#include <poll.h>

#include "tool/unique_fd.h"

namespace vantrel {

// A flag one thread raises and another waits on together with file
// descriptors (an eventfd): a raise is never lost, because it stays raised
// until the waiter clears it. Raise is safe from any thread.
class WakeSignal {
public:
    WakeSignal();
    WakeSignal(const WakeSignal&) = delete;
    WakeSignal& operator=(const WakeSignal&) = delete;

    // The descriptor to hand to poll(); it reads as readable while raised.
    int Fd() const { return fd_.Get(); }
    bool Valid() const { return fd_.Valid(); }
    void Raise();
    void Clear();
    bool Raised() const;

    // Sleeps for `duration` unless the signal is raised first (it stays
    // raised). True when it was raised.
    bool SleepUnlessRaised(std::chrono::milliseconds duration) const;

private:
    UniqueFd fd_;
};

// Waits until one of `fds` is readable (or has failed) or `timeout` passes
// (none: no limit). Signals are retried. Returns the number of descriptors
// that are ready, 0 on time-out, -1 when poll itself failed.
int WaitReadable(std::span<struct pollfd> fds, std::optional<std::chrono::milliseconds> timeout);

}  // namespace vantrel
