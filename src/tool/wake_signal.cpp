/*
 * Wraps a nonblocking eventfd as a flag that stays raised until cleared, plus a poll wrapper that
 * retries on EINTR. Raise adds one to the eventfd counter and Clear reads the counter back to
 * zero. Raised and SleepUnlessRaised only poll the descriptor through WaitReadable and never read
 * it, so neither consumes a raise.
 */
#include "tool/wake_signal.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace vantrel {

namespace {

using Clock = std::chrono::steady_clock;

int RemainingMs(Clock::time_point deadline) {
    // Rounding up makes 0.3 ms left wait 1 ms instead of polling with 0 and spinning. A deadline
    // already past gives 0, a poll that returns at once.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

WakeSignal::WakeSignal() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

void WakeSignal::Raise() {
    const std::uint64_t one = 1;
    // A full counter is still raised; nothing else can go wrong here.
    while (::write(fd_.Get(), &one, sizeof one) < 0 && errno == EINTR) {
    }
}

void WakeSignal::Clear() {
    std::uint64_t count = 0;
    // A read of a non-semaphore eventfd takes the whole count and resets it to zero. When the flag
    // is not raised, the nonblocking read fails with EAGAIN and the loop ends.
    while (::read(fd_.Get(), &count, sizeof count) < 0 && errno == EINTR) {
    }
}

bool WakeSignal::Raised() const {
    pollfd entry{.fd = fd_.Get(), .events = POLLIN, .revents = 0};
    return WaitReadable(std::span(&entry, 1), std::chrono::milliseconds(0)) > 0;
}

bool WakeSignal::SleepUnlessRaised(std::chrono::milliseconds duration) const {
    pollfd entry{.fd = fd_.Get(), .events = POLLIN, .revents = 0};
    return WaitReadable(std::span(&entry, 1), duration) > 0;
}

int WaitReadable(std::span<pollfd> fds, std::optional<std::chrono::milliseconds> timeout) {
    // The deadline is fixed once, so a retry after a signal waits only for the time that remains,
    // not the full timeout again.
    const auto deadline = timeout ? std::optional(Clock::now() + *timeout) : std::nullopt;
    for (;;) {
        const int wait_ms = deadline ? RemainingMs(*deadline) : -1;
        const int ready = ::poll(fds.data(), fds.size(), wait_ms);
        if (ready >= 0 || errno != EINTR) return ready;
    }
}

}  // namespace vantrel
