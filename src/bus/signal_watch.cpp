/*
 * Prints the running window's bus signals as text lines for the command-line tool. WatchSignals
 * creates a Qt application and subscribes one SignalPrinter slot to each signal named in kSignals
 * on the service's path and interface. It then runs the event loop until a termination signal
 * quits it. Each delivered message is matched by its member name against kSignals, and Line writes
 * its leading arguments under that shape's field names, either as name=value pairs or as one JSON
 * object.
 */
#include "bus/signal_watch.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <string>

#include "bus/bus_names.h"
#include "bus/session_bus.h"
#include "tool/json_quote.h"
#include "ui/process/termination_signals.h"

namespace vantrel {

namespace {

struct SignalShape {
    const char* name;
    const char* fields[2];  // the arguments' names, in order; nullptr past the last
};

// Field names stop at the first nullptr, so DevicesChanged prints its signal name alone.
constexpr SignalShape kSignals[] = {
    {"DpiStageChanged", {"stage", "dpi"}},   {"ProfileChanged", {"profile", "name"}},
    {"DevicesChanged", {nullptr, nullptr}},  {"BatteryChanged", {"device_type", "level"}},
    {"SettingChanged", {"key", "value"}},    {"FirmwareProgress", {"text", "percent"}},
};

// Numbers as they are, texts quoted.
std::string JsonValue(const QVariant& value) {
    if (value.typeId() == QMetaType::QString) return JsonQuoted(value.toString().toStdString());
    return value.toString().toStdString();
}

// Example: DpiStageChanged with integer arguments 2 and 1600 gives "DpiStageChanged stage=2
// dpi=1600", or {"signal":"DpiStageChanged","stage":2,"dpi":1600} with json.
std::string Line(const SignalShape& shape, const QList<QVariant>& args, bool json) {
    std::string line = json ? "{\"signal\":" + JsonQuoted(shape.name) : shape.name;
    for (int i = 0; i < 2 && shape.fields[i] != nullptr; ++i) {
        const QVariant value = args.value(i);
        if (json) {
            line += "," + JsonQuoted(shape.fields[i]) + ":" + JsonValue(value);
        } else {
            line += std::string(" ") + shape.fields[i] + "=" + value.toString().toStdString();
        }
    }
    return json ? line + "}" : line;
}

}  // namespace

class SignalPrinter : public QObject {
    Q_OBJECT
public:
    SignalPrinter(bool json, std::ostream& out) : json_(json), out_(out) {}

public slots:
    void OnSignal(const QDBusMessage& message) {
        for (const SignalShape& shape : kSignals) {
            if (message.member() != QLatin1String(shape.name)) continue;
            out_ << Line(shape, message.arguments(), json_) << std::endl;
        }
    }

private:
    bool json_;
    std::ostream& out_;
};

int WatchSignals(bool json, std::ostream& out, std::ostream& err) {
    int argc = 1;
    char name[] = "vantrelctl";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Both must hold: a bus configured in the environment and a live connection to it.
    if (!SessionBusConfigured() || !bus.isConnected()) {
        err << "There is no session bus to watch.\n";
        return 1;
    }
    SignalPrinter printer(json, out);
    for (const SignalShape& shape : kSignals) {
        bus.connect(QLatin1String(bus::kService), QLatin1String(bus::kPath), QLatin1String(bus::kInterface),
                    QLatin1String(shape.name), &printer, SLOT(OnSignal(QDBusMessage)));
    }
    // Quitting from the handler ends exec below, and the function then returns 0.
    const TerminationSignals termination([] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    return 0;
}

}  // namespace vantrel

#include "signal_watch.moc"
