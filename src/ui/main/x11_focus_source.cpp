#include "ui/main/x11_focus_source.h"

#include <xcb/xcb.h>

#include <QSocketNotifier>
#include <cstdlib>
#include <cstring>

namespace vantrel {

namespace {

constexpr char kActiveWindowAtom[] = "_NET_ACTIVE_WINDOW";
// WM_CLASS is two short texts; more than this is no class.
constexpr std::uint32_t kClassLongs = 256;
constexpr xcb_atom_t kNoAtom = XCB_ATOM_NONE;

// Frees what xcb handed out with malloc.
template <typename T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
XcbReply<T> Owned(T* reply) {
    return XcbReply<T>(reply, &std::free);
}

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
    const auto reply = Owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : kNoAtom;
}

// The NUL-separated texts of a property value, empty ones left out.
std::vector<std::string> SplitTexts(const char* data, int length) {
    std::vector<std::string> texts;
    std::string current;
    for (int i = 0; i < length; ++i) {
        if (data[i] != '\0') {
            current += data[i];
            continue;
        }
        if (!current.empty()) texts.push_back(std::move(current));
        current.clear();
    }
    if (!current.empty()) texts.push_back(std::move(current));
    return texts;
}

}  // namespace

std::unique_ptr<X11FocusSource> X11FocusSource::Start(const std::string& display, OnFocus on_focus) {
    xcb_connection_t* connection = xcb_connect(display.empty() ? nullptr : display.c_str(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_atom_t active = screen ? InternAtom(connection, kActiveWindowAtom) : kNoAtom;
    if (active == XCB_ATOM_NONE) {
        xcb_disconnect(connection);
        return nullptr;
    }
    // Only the root's property changes are asked for: the focus source
    // wakes when the window manager moves the focus, and at no other time.
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    std::unique_ptr<X11FocusSource> source(
        new X11FocusSource(connection, screen->root, active, std::move(on_focus)));
    source->ReportFocus();
    return source;
}

X11FocusSource::X11FocusSource(xcb_connection_t* connection, unsigned root, unsigned active_atom, OnFocus on_focus)
    : connection_(connection), root_(root), active_atom_(active_atom), on_focus_(std::move(on_focus)) {
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { ReadEvents(); });
}

X11FocusSource::~X11FocusSource() {
    notifier_.reset();
    xcb_disconnect(connection_);
}

// Replies read while waiting for a property leave later events in xcb's
// queue, where the socket would not announce them: the loop empties it.
void X11FocusSource::ReadEvents() {
    bool focus_moved = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        const auto owned = Owned(event);
        if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) continue;
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (notify->window == root_ && notify->atom == active_atom_) focus_moved = true;
    }
    if (xcb_connection_has_error(connection_)) {
        // The server went: nothing more will come from it.
        notifier_->setEnabled(false);
        return;
    }
    if (focus_moved) ReportFocus();
}

void X11FocusSource::ReportFocus() {
    const xcb_window_t window = ActiveWindow();
    on_focus_(window == XCB_WINDOW_NONE ? std::vector<std::string>{} : ClassNames(window));
}

unsigned X11FocusSource::ActiveWindow() {
    const auto reply = Owned(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, root_, active_atom_, XCB_ATOM_WINDOW, 0, 1), nullptr));
    if (!reply || xcb_get_property_value_length(reply.get()) < static_cast<int>(sizeof(xcb_window_t))) {
        return XCB_WINDOW_NONE;
    }
    xcb_window_t window = XCB_WINDOW_NONE;
    std::memcpy(&window, xcb_get_property_value(reply.get()), sizeof window);
    return window;
}

std::vector<std::string> X11FocusSource::ClassNames(unsigned window) {
    const auto reply = Owned(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, kClassLongs),
        nullptr));
    if (!reply) return {};
    return SplitTexts(static_cast<const char*>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

}  // namespace vantrel
