#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <atomic>
#include <memory>

#include "ui/service/service_state.h"
#include "ui/session/device_session.h"

namespace vantrel {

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

    // Serves the object and takes the name; false when another process has
    // it or there is no bus.
    bool Register();
    void Unregister();

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;
    QString introspect(const QString& path) const override;

    const ServiceState& State() const { return *state_; }

private:
    bool HandleProperties(const QDBusMessage& message);
    void Queue(const Method& method, const QDBusMessage& message);

    DeviceSession& session_;
    QDBusConnection connection_;
    std::unique_ptr<ServiceState> state_;
    bool registered_ = false;
    bool named_ = false;
    // A firmware update asked for over the bus, from the call to its answer.
    std::shared_ptr<std::atomic<bool>> firmware_call_ = std::make_shared<std::atomic<bool>>(false);
};

// The interface's introspection data, as kept in data/dbus.
const char* ServiceIntrospection();

}  // namespace vantrel
