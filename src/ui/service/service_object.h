#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <atomic>
#include <functional>
#include <string>
#include <memory>

#include "ui/service/service_state.h"
#include "ui/session/device_session.h"

namespace vantrel {

// What the service asks of the window itself; each may be called from the
// bus thread or the worker, and hands its work to the window's thread.
struct WindowHooks {
    std::function<void(const std::string& app_id)> application_focused;
    // A profile chosen by hand through the bus: the base rules return to.
    std::function<void(int profile)> profile_chosen;
    std::function<void()> rules_changed;
};

// The object served at /io/vantrel/Vantrel: the interface
// io.vantrel.Vantrel1 and its properties. A call is checked where it
// arrives (the service's bus thread), then runs as a task on the worker, in
// turn with the pages' edits, and is answered from there; nothing here
// waits on the mouse.
class ServiceObject : public QDBusVirtualObject {
public:
    struct Method;

    ServiceObject(DeviceSession& session, QDBusConnection connection);
    ~ServiceObject() override;

    // Before Register.
    void SetHooks(WindowHooks hooks) { hooks_ = std::move(hooks); }

    // Serves the object and takes the name; false when another process has
    // it or there is no bus.
    bool Register();
    void Unregister();

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;
    QString introspect(const QString& path) const override;

    const ServiceState& State() const { return *state_; }

private:
    bool HandleProperties(const QDBusMessage& message);
    void ApplicationFocused(const QDBusMessage& message);
    void Queue(const Method& method, const QDBusMessage& message);

    DeviceSession& session_;
    QDBusConnection connection_;
    std::unique_ptr<ServiceState> state_;
    WindowHooks hooks_;
    bool registered_ = false;
    bool named_ = false;
    // A firmware update asked for over the bus, from the call to its answer.
    std::shared_ptr<std::atomic<bool>> firmware_call_ = std::make_shared<std::atomic<bool>>(false);
};

// The interface's introspection data, as kept in data/dbus.
const char* ServiceIntrospection();

}  // namespace vantrel
