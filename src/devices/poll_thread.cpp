/*
 * Runs a thread that polls a caller's descriptor together with an eventfd. Start makes the
 * eventfd, the constructor starts the thread, and the destructor writes the eventfd so the loop
 * ends before the thread is joined.
 */
#include "devices/poll_thread.h"

#include <poll.h>
#include <sys/eventfd.h>

#include <cerrno>
#include <cstdint>

namespace vantrel {

// The caller's descriptor is checked only after the eventfd is made; either failure returns
// nullptr, and `wake` closes the eventfd on the way out.
std::unique_ptr<PollThread> PollThread::Start(int fd, std::function<void()> on_readable) {
    UniqueFd wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!wake.Valid() || fd < 0) return nullptr;
    return std::unique_ptr<PollThread>(new PollThread(fd, std::move(wake), std::move(on_readable)));
}

PollThread::PollThread(int fd, UniqueFd wake, std::function<void()> on_readable)
    : fd_(fd), wake_(std::move(wake)), on_readable_(std::move(on_readable)), thread_([this] { Run(); }) {}

PollThread::~PollThread() {
    const std::uint64_t one = 1;
    // A full counter still wakes the thread, so the result needs no check.
    [[maybe_unused]] const ssize_t written = ::write(wake_.Get(), &one, sizeof one);
    thread_.join();
}

void PollThread::Run() {
    for (;;) {
        pollfd entries[2] = {{.fd = fd_, .events = POLLIN, .revents = 0},
                             {.fd = wake_.Get(), .events = POLLIN, .revents = 0}};
        const int ready = ::poll(entries, 2, -1);
        // A signal restarts the poll instead of ending the thread.
        if (ready < 0 && errno == EINTR) continue;
        // The wake-up is tested before input, so once destruction has begun the callback is not
        // called again.
        if (ready < 0 || entries[1].revents != 0) return;
        if (entries[0].revents & POLLIN) on_readable_();
        // Pending input is handled first, so data that arrives together with a hang-up is still
        // delivered.
        if (entries[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return;
    }
}

}  // namespace vantrel
