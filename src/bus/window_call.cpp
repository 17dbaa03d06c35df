/*
 * Carries blocking method calls from a separate process to the running window's bus service.
 * Connect checks that a bus is configured and builds the object, which creates a Qt application if
 * none exists and registers the bus types. It then confirms that the service name is registered.
 * Call sends one method and returns either the reply's arguments or a Failure whose kind comes
 * from the window's error name.
 */
#include "bus/window_call.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include "bus/bus_names.h"
#include "bus/bus_types.h"
#include "bus/session_bus.h"

namespace vantrel {

namespace {

FailureKind KindOfError(const QString& name) {
    if (name == QLatin1String(bus::kErrorInvalidArgument)) return FailureKind::InvalidArgument;
    if (name == QLatin1String(bus::kErrorNoDevice)) return FailureKind::NoDevice;
    if (name == QLatin1String(bus::kErrorBusy)) return FailureKind::Busy;
    return FailureKind::Failed;
}

bool WindowServes() {
    QDBusConnection connection = QDBusConnection::sessionBus();
    if (!connection.isConnected() || connection.interface() == nullptr) return false;
    return connection.interface()->isServiceRegistered(QLatin1String(bus::kService)).value();
}

}  // namespace

WindowCall::WindowCall() {
    if (QCoreApplication::instance() == nullptr) app_ = std::make_unique<QCoreApplication>(argc_, argv_);
    bus::RegisterTypes();
}

WindowCall::~WindowCall() = default;

std::unique_ptr<WindowCall> WindowCall::Connect() {
    // Without a configured bus, asking for one would start it.
    if (!SessionBusConfigured()) return nullptr;
    // Built before the service check because the Qt D-Bus query in WindowServes needs the
    // application object that the constructor supplies.
    std::unique_ptr<WindowCall> call(new WindowCall());
    if (!WindowServes()) return nullptr;
    return call;
}

Outcome<QList<QVariant>> WindowCall::Call(const char* method, const QList<QVariant>& arguments, int timeout_ms) const {
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(bus::kService), QLatin1String(bus::kPath),
                                                       QLatin1String(bus::kInterface), QLatin1String(method));
    call.setArguments(arguments);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, timeout_ms);
    if (reply.type() == QDBusMessage::ReplyMessage) return reply.arguments();
    // Only error names under the service's interface are the window's own. Any other error, such
    // as a timeout, becomes a generic failure that says the window did not answer.
    if (reply.errorName().startsWith(QLatin1String(bus::kInterface))) {
        return Failure{KindOfError(reply.errorName()), reply.errorMessage().toStdString()};
    }
    return Failure{FailureKind::Failed, "The Vantrel window did not answer: " + reply.errorMessage().toStdString()};
}

}  // namespace vantrel
