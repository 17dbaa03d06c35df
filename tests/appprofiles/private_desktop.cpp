#include "appprofiles/private_desktop.h"

#include <QProcessEnvironment>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace vantrel::test {

namespace {

constexpr int kStartWaitMs = 10000;
// Display numbers tried for the server, away from the low ones desktops use.
constexpr int kFirstDisplay = 140;
constexpr int kLastDisplay = 199;

// Something answers on the display: a server of this machine, possibly in
// another mount namespace (its lock file unseen, its abstract socket shared).
bool Answers(const std::string& display) {
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    const bool answers = !xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    return answers;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection,
                              xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
                              nullptr),
        &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The window a property of `window` names, XCB_WINDOW_NONE without one.
xcb_window_t WindowProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_WINDOW, 0, 1),
                               nullptr),
        &std::free);
    if (!reply || xcb_get_property_value_length(reply.get()) < 4) return XCB_WINDOW_NONE;
    xcb_window_t value = XCB_WINDOW_NONE;
    std::memcpy(&value, xcb_get_property_value(reply.get()), sizeof value);
    return value;
}

}  // namespace

PrivateDesktop::PrivateDesktop() {
    if (!StartServer()) return;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(DisplayName()));
    openbox_.setProcessEnvironment(environment);
    openbox_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    openbox_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    ready_ = openbox_.waitForStarted(kStartWaitMs) && QTest::qWaitFor([this] { return WindowManagerRuns(); }, kStartWaitMs);
}

PrivateDesktop::~PrivateDesktop() {
    for (QProcess* process : {&openbox_, &xvfb_}) {
        if (process->state() == QProcess::NotRunning) continue;
        process->terminate();
        if (!process->waitForFinished(5000)) process->kill();
        process->waitForFinished(5000);
    }
}

// Xvfb's own choice of a free display looks at lock files only, and would
// take one another namespace's server answers on: the display is chosen
// here, where nothing answers, and the server must answer there after.
bool PrivateDesktop::StartServer() {
    for (int number = kFirstDisplay; number <= kLastDisplay; ++number) {
        const std::string display = ":" + std::to_string(number);
        if (Answers(display)) continue;
        xvfb_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // -noreset: the probe's connection must not make the server start over.
        xvfb_.start(QStringLiteral("Xvfb"), {QString::fromStdString(display), QStringLiteral("-noreset"), QStringLiteral("-nolisten"),
                                            QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                            QStringLiteral("640x480x24")});
        if (!xvfb_.waitForStarted(kStartWaitMs)) return false;
        if (QTest::qWaitFor([&] { return Answers(display) || xvfb_.state() == QProcess::NotRunning; }, kStartWaitMs) &&
            xvfb_.state() == QProcess::Running) {
            display_ = display;
            return true;
        }
        xvfb_.kill();
        xvfb_.waitForFinished(5000);
    }
    return false;
}

// A window manager that follows the EWMH names its check window on the root.
bool PrivateDesktop::WindowManagerRuns() const {
    xcb_connection_t* connection = xcb_connect(DisplayName().c_str(), nullptr);
    bool runs = false;
    if (!xcb_connection_has_error(connection)) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        runs = WindowProperty(connection, root, Atom(connection, "_NET_SUPPORTING_WM_CHECK")) != XCB_WINDOW_NONE;
    }
    xcb_disconnect(connection);
    return runs;
}

ClassedWindow::ClassedWindow(const std::string& display, const std::string& instance,
                             const std::string& window_class)
    : connection_(xcb_connect(display.c_str(), nullptr)) {
    if (xcb_connection_has_error(connection_)) return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    root_ = screen->root;
    active_atom_ = Atom(connection_, "_NET_ACTIVE_WINDOW");
    window_ = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, root_, 10, 10, 200, 150, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    const std::string classes = instance + '\0' + window_class + '\0';
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(classes.size()), classes.data());
    xcb_map_window(connection_, window_);
    xcb_flush(connection_);
    // Openbox may leave a map request that came during its start-up unread
    // until something else reaches it: a property change on the root does.
    const xcb_atom_t nudge = Atom(connection_, "_VANTREL_TEST_NUDGE");
    // Without it Activate finds no window to focus, and the test says so.
    managed_ = QTest::qWaitFor(
        [&] {
            if (Managed()) return true;
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root_, nudge, XCB_ATOM_CARDINAL, 32, 1, &window_);
            xcb_flush(connection_);
            return false;
        },
        kStartWaitMs);  // Activate then finds no window to focus
}

bool ClassedWindow::Managed() const {
    const xcb_atom_t clients = Atom(connection_, "_NET_CLIENT_LIST");
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection_, xcb_get_property(connection_, 0, root_, clients, XCB_ATOM_WINDOW, 0, 1024),
                               nullptr),
        &std::free);
    if (!reply) return false;
    const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / static_cast<int>(sizeof(xcb_window_t));
    return std::find(windows, windows + count, window_) != windows + count;
}

ClassedWindow::~ClassedWindow() {
    if (window_ != 0) xcb_destroy_window(connection_, window_);
    xcb_disconnect(connection_);
}

void ClassedWindow::Activate() {
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window_;
    request.type = active_atom_;
    request.data.data32[0] = 2;  // from a pager: the window manager complies
    request.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection_);
}

bool ClassedWindow::Active() const {
    return window_ != 0 && WindowProperty(connection_, root_, active_atom_) == window_;
}

}  // namespace vantrel::test
