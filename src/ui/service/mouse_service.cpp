#include "ui/service/mouse_service.h"

namespace vantrel {

MouseService::MouseService(DeviceSession& session, QDBusConnection connection)
    : object_(std::make_unique<ServiceObject>(session, std::move(connection))) {
    thread_.setObjectName(QStringLiteral("vantrel-bus"));
}

MouseService::~MouseService() {
    object_->Unregister();
    thread_.quit();
    thread_.wait();
}

// Registered from here, then handed to the bus thread, where the bus
// delivers every call to it from then on.
bool MouseService::Register(WindowHooks hooks) {
    object_->SetHooks(std::move(hooks));
    const bool registered = object_->Register();
    object_->moveToThread(&thread_);
    thread_.start();
    return registered;
}

}  // namespace vantrel
