#pragma once

#include <atomic>

#include "ui/session/session_view.h"

namespace vantrel {

class DeviceMainDlg;

// The main window's view of the device session. The session shows its
// events on the worker thread; each is copied and handed to the window's
// own thread as a queued call, and only there reaches the pages. Nothing
// here touches a widget on the worker.
class SessionEvents : public SessionView {
public:
    explicit SessionEvents(DeviceMainDlg& window) : window_(window) {}

    // Any thread.
    void Show(const SessionEvent& event) override;
    // After this, events still arriving are dropped (the window is going).
    void Detach() { attached_ = false; }

    // The window's thread: what one event does to the window and its pages.
    void Dispatch(const SessionEvent& event);

    // Events dispatched since the window was made (tests wait on it).
    int Dispatched() const { return dispatched_; }

private:
    struct Handler;

    DeviceMainDlg& window_;
    std::atomic<bool> attached_{true};
    int dispatched_ = 0;
};

}  // namespace vantrel
