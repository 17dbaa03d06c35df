#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct xcb_connection_t;
class QSocketNotifier;

namespace vantrel {

// Which application has the keyboard focus on an X11 desktop: the root
// window's _NET_ACTIVE_WINDOW, which the window manager keeps, and that
// window's WM_CLASS. Event-driven: the connection's socket wakes the UI
// thread on a PropertyNotify of the root window, nothing polls.
class X11FocusSource : public QObject {
public:
    // The names of the focused window: WM_CLASS instance, then class (those
    // it has); empty when no window has the focus.
    using OnFocus = std::function<void(std::vector<std::string> names)>;

    // Connects to `display` (":3"; empty: DISPLAY) and reports the window
    // that has the focus now, then each change. Null when no X server
    // answers. Reports are made on the calling (UI) thread.
    static std::unique_ptr<X11FocusSource> Start(const std::string& display, OnFocus on_focus);
    ~X11FocusSource() override;
    X11FocusSource(const X11FocusSource&) = delete;
    X11FocusSource& operator=(const X11FocusSource&) = delete;

private:
    X11FocusSource(xcb_connection_t* connection, unsigned root, unsigned active_atom, OnFocus on_focus);
    void ReadEvents();
    void ReportFocus();
    unsigned ActiveWindow();
    std::vector<std::string> ClassNames(unsigned window);

    xcb_connection_t* connection_;
    unsigned root_;
    unsigned active_atom_;
    OnFocus on_focus_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace vantrel
