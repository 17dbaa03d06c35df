#pragma once

#include <QDBusConnection>
#include <QThread>
#include <memory>

#include "ui/service/service_object.h"
#include "ui/session/device_session.h"

namespace vantrel {

// The running window's service for the mouse on the session bus: the name
// io.vantrel.Vantrel and its object, which lives on a thread of its own so
// that calls are taken while the window's thread is busy. Goes after the
// session has stopped and before the session does.
class MouseService {
public:
    MouseService(DeviceSession& session, QDBusConnection connection);
    ~MouseService();
    MouseService(const MouseService&) = delete;
    MouseService& operator=(const MouseService&) = delete;

    // Serves the object and takes the name; false when another process has
    // the name or there is no bus. `hooks` reach the window.
    bool Register(WindowHooks hooks);

    const ServiceState& State() const { return object_->State(); }

private:
    QThread thread_;
    std::unique_ptr<ServiceObject> object_;
};

}  // namespace vantrel
