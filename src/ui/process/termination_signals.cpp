/*
 * Turns SIGTERM, SIGINT and SIGHUP into a call on the UI thread through a pipe. OnSignal writes
 * one byte to the pipe's write end, held in g_signal_pipe; a QSocketNotifier on the read end calls
 * OnReadable, which drains the pipe and calls on_signal_. The constructor saves the previous
 * handlers in g_previous, and the destructor restores them before closing the pipe.
 */
#include "ui/process/termination_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>

namespace vantrel {

namespace {

constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};

// The write end of the pipe, for the handler: a signal handler can reach
// nothing but process-wide state.
std::atomic<int> g_signal_pipe{-1};
std::array<struct sigaction, kSignals.size()> g_previous{};

void OnSignal(int) {
    // write may change errno, and the interrupted code could be reading it, so the value is put
    // back.
    const int saved_errno = errno;
    const int fd = g_signal_pipe.load();
    const char byte = 1;
    // The write end is non-blocking, so a full pipe makes the write fail instead of stalling in
    // the handler; a byte already waiting is enough to wake the notifier.
    if (fd >= 0) (void)!::write(fd, &byte, 1);
    errno = saved_errno;
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void()> on_signal) : on_signal_(std::move(on_signal)) {
    if (g_signal_pipe.load() >= 0) return;  // another object has them
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) return;
    g_signal_pipe.store(pipe_[1]);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &action, &g_previous[i]);
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { OnReadable(); });
}

TerminationSignals::~TerminationSignals() {
    if (notifier_) {
        for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &g_previous[i], nullptr);
        g_signal_pipe.store(-1);
        notifier_.reset();
    }
    for (int& fd : pipe_) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

void TerminationSignals::OnReadable() {
    char bytes[16];
    bool signalled = false;
    while (::read(pipe_[0], bytes, sizeof bytes) > 0) signalled = true;
    if (signalled && on_signal_) on_signal_();
}

}  // namespace vantrel
