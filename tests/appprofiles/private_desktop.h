#pragma once

// A desktop of the test's own: Xvfb on a display nobody answers on, openbox
// on it (a real window manager keeps _NET_ACTIVE_WINDOW), and plain X
// clients with a WM_CLASS of the test's choosing that it can focus.

#include <xcb/xcb.h>

#include <QProcess>
#include <string>

namespace vantrel::test {

class PrivateDesktop {
public:
    PrivateDesktop();
    ~PrivateDesktop();
    PrivateDesktop(const PrivateDesktop&) = delete;
    PrivateDesktop& operator=(const PrivateDesktop&) = delete;

    // The X server serves and openbox manages it.
    bool Ready() const { return ready_; }
    const std::string& DisplayName() const { return display_; }

private:
    bool StartServer();
    bool WindowManagerRuns() const;

    std::string display_;
    QProcess xvfb_;
    QProcess openbox_;
    bool ready_ = false;
};

// A top-level window of its own connection, with WM_CLASS instance and class.
class ClassedWindow {
public:
    ClassedWindow(const std::string& display, const std::string& instance, const std::string& window_class);
    ~ClassedWindow();
    ClassedWindow(const ClassedWindow&) = delete;
    ClassedWindow& operator=(const ClassedWindow&) = delete;

    // The window manager has taken the window on (it set WM_STATE); the
    // constructor waits for that, so a request to focus it is not lost.
    bool Managed() const;
    // The constructor saw the window manager take it on.
    bool Shown() const { return managed_; }
    // Asks the window manager to give it the focus, as a pager or taskbar
    // does (a _NET_ACTIVE_WINDOW request to the root window).
    void Activate();
    // The window manager says it has the focus.
    bool Active() const;

private:
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_window_t window_ = 0;
    xcb_atom_t active_atom_ = 0;
    bool managed_ = false;
};

}  // namespace vantrel::test
