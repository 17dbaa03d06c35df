#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace vantrel {

// Turns SIGTERM, SIGINT and SIGHUP (the session logging out, Ctrl+C in a
// terminal) into a call on the UI thread, so the program can end the way its
// exit command does and release what it made (the demo mouse's folder, the
// device lock, the database) instead of dying on the spot.
//
// The signal handler only writes a byte to a pipe; a socket notifier on the
// pipe's other end makes the call. One object at a time; the previous
// handlers come back when it goes.
class TerminationSignals {
public:
    explicit TerminationSignals(std::function<void()> on_signal);
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the pipe or the handlers could not be set up; the signals
    // keep their default effect then.
    bool Active() const { return notifier_ != nullptr; }

private:
    void OnReadable();

    std::function<void()> on_signal_;
    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace vantrel
