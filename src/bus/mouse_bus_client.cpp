#include "bus/mouse_bus_client.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>

#include "bus/bus_names.h"
#include "bus/bus_types.h"
#include "bus/session_bus.h"

namespace vantrel {

namespace {

// A command waits behind what the window's worker is doing (a read-back
// after a replug takes seconds); a firmware update takes minutes.
constexpr int kCallTimeoutMs = 120 * 1000;
constexpr int kFirmwareTimeoutMs = 60 * 60 * 1000;

QString Q(const std::string& text) { return QString::fromStdString(text); }

FailureKind KindOfError(const QString& name) {
    if (name == QLatin1String(bus::kErrorInvalidArgument)) return FailureKind::InvalidArgument;
    if (name == QLatin1String(bus::kErrorNoDevice)) return FailureKind::NoDevice;
    if (name == QLatin1String(bus::kErrorBusy)) return FailureKind::Busy;
    return FailureKind::Failed;
}

template <typename T>
T Argument(const QDBusMessage& reply, int index) {
    return qdbus_cast<T>(reply.arguments().value(index));
}

class MouseBusClient : public MouseApi {
public:
    MouseBusClient() {
        if (QCoreApplication::instance() == nullptr) app_ = std::make_unique<QCoreApplication>(argc_, argv_);
        bus::RegisterTypes();
    }

    bool WindowServes() const {
        QDBusConnection connection = QDBusConnection::sessionBus();
        if (!connection.isConnected() || connection.interface() == nullptr) return false;
        return connection.interface()->isServiceRegistered(QLatin1String(bus::kService)).value();
    }

    Outcome<DeviceList> ListDevices() override {
        const QDBusMessage reply = Call("ListDevices", {});
        if (auto failure = Failed(reply)) return *failure;
        DeviceList list;
        for (const DeviceRow& row : Argument<QList<DeviceRow>>(reply, 0)) list.rows.push_back(row);
        list.problem = Argument<QString>(reply, 1).toStdString();
        return list;
    }

    Outcome<ReadBack> ReadSettings() override {
        const QDBusMessage reply = Call("ReadSettings", {});
        if (auto failure = Failed(reply)) return *failure;
        ReadBack back{Argument<int>(reply, 0), Argument<QString>(reply, 1).toStdString(), {}};
        for (const bus::SettingItem& item : Argument<QList<bus::SettingItem>>(reply, 2)) {
            back.settings.emplace_back(item.key.toStdString(), item.value.toStdString());
        }
        return back;
    }

    Outcome<std::string> UseProfile(int profile) override {
        const QDBusMessage reply = Call("UseProfile", {profile});
        if (auto failure = Failed(reply)) return *failure;
        return Argument<QString>(reply, 0).toStdString();
    }

    Outcome<int> ImportProfile(const std::string& file) override {
        const QDBusMessage reply = Call("ImportProfile", {Q(file)});
        if (auto failure = Failed(reply)) return *failure;
        return Argument<int>(reply, 0);
    }

    Outcome<Done> SetSetting(const std::string& key, const std::string& value) override {
        return Nothing(Call("SetSetting", {Q(key), Q(value)}));
    }

    Outcome<std::string> SetButton(int key_code, int kind, int value, int value2) override {
        const QDBusMessage reply = Call("SetButton", {key_code, kind, value, value2});
        if (auto failure = Failed(reply)) return *failure;
        return Argument<QString>(reply, 0).toStdString();
    }

    Outcome<Done> ResetButton(int key_code) override { return Nothing(Call("ResetButton", {key_code})); }

    Outcome<Done> AssignMacro(int key_code, int macro) override {
        return Nothing(Call("AssignMacro", {key_code, macro}));
    }

    Outcome<LightingSet> SetLighting(int mode, int brightness, int speed, const std::vector<int>& colours) override {
        QList<int> list(colours.begin(), colours.end());
        const QDBusMessage reply = Call("SetLighting", {mode, brightness, speed, QVariant::fromValue(list)});
        if (auto failure = Failed(reply)) return *failure;
        return LightingSet{Argument<int>(reply, 0), Argument<int>(reply, 1)};
    }

    Outcome<Done> RestoreDefaults() override { return Nothing(Call("RestoreDefaults", {})); }

    Outcome<VersionReport> CheckForUpdates() override {
        const QDBusMessage reply = Call("CheckForUpdates", {});
        if (auto failure = Failed(reply)) return *failure;
        VersionReport report;
        report.firmware_version = Argument<QString>(reply, 0).toStdString();
        for (const VersionRow& row : Argument<QList<VersionRow>>(reply, 1)) report.versions.push_back(row);
        for (const QString& note : Argument<QStringList>(reply, 2)) report.notes.push_back(note.toStdString());
        return report;
    }

    Outcome<std::vector<std::string>> UpdateFirmware(const std::string& image, bool force) override {
        const QDBusMessage reply = Call("UpdateFirmware", {Q(image), force}, kFirmwareTimeoutMs);
        if (auto failure = Failed(reply)) return *failure;
        std::vector<std::string> progress;
        for (const QString& line : Argument<QStringList>(reply, 0)) progress.push_back(line.toStdString());
        return progress;
    }

private:
    static QDBusMessage Call(const char* method, const QList<QVariant>& arguments, int timeout_ms = kCallTimeoutMs) {
        QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(bus::kService), QLatin1String(bus::kPath),
                                                           QLatin1String(bus::kInterface), QLatin1String(method));
        call.setArguments(arguments);
        return QDBusConnection::sessionBus().call(call, QDBus::Block, timeout_ms);
    }

    // The window's own failure as it worded it; a bus that failed in
    // between says so.
    static std::optional<Failure> Failed(const QDBusMessage& reply) {
        if (reply.type() == QDBusMessage::ReplyMessage) return std::nullopt;
        if (reply.errorName().startsWith(QLatin1String(bus::kInterface))) {
            return Failure{KindOfError(reply.errorName()), reply.errorMessage().toStdString()};
        }
        return Failure{FailureKind::Failed, "The Vantrel window did not answer: " + reply.errorMessage().toStdString()};
    }

    static Outcome<Done> Nothing(const QDBusMessage& reply) {
        if (auto failure = Failed(reply)) return *failure;
        return Done{};
    }

    int argc_ = 1;
    char name_[11] = "vantrelctl";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QCoreApplication> app_;
};

}  // namespace

std::unique_ptr<MouseApi> ConnectToRunningWindow() {
    if (!SessionBusConfigured()) return nullptr;
    auto client = std::make_unique<MouseBusClient>();
    if (!client->WindowServes()) return nullptr;
    return client;
}

}  // namespace vantrel
