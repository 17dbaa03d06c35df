/*
 * Implements MouseApi by calling the running window's methods over the session bus instead of
 * running the commands here. Each override names a bus method and its arguments and hands Ask a
 * reader that rebuilds the result from the reply's arguments by position. Text and Nothing supply
 * the readers for a single string and for no value. The WindowCall that is owned is the only
 * state, and ConnectToRunningWindow builds a client only when WindowCall::Connect gives one.
 */
#include "bus/mouse_bus_client.h"

#include <QDBusArgument>
#include <QStringList>

#include "bus/bus_types.h"
#include "bus/window_call.h"

namespace vantrel {

namespace {

// A firmware update takes minutes.
constexpr int kFirmwareTimeoutMs = 60 * 60 * 1000;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// QList::value gives an empty QVariant for an index past the end, which qdbus_cast turns into a
// default T, so a short reply yields defaults instead of failing.
template <typename T>
T Argument(const QList<QVariant>& reply, int index) {
    return qdbus_cast<T>(reply.value(index));
}

std::vector<std::string> Lines(const QStringList& list) {
    std::vector<std::string> lines;
    for (const QString& line : list) lines.push_back(line.toStdString());
    return lines;
}

// The mouse commands as calls of the window's methods; the answers back in
// the shape the commands give when they run here.
class MouseBusClient : public MouseApi {
public:
    explicit MouseBusClient(std::unique_ptr<WindowCall> window) : window_(std::move(window)) {}

    Outcome<DeviceList> ListDevices() override {
        return Ask<DeviceList>("ListDevices", {}, [](const QList<QVariant>& reply) {
            DeviceList list;
            for (const DeviceRow& row : Argument<QList<DeviceRow>>(reply, 0)) list.rows.push_back(row);
            list.problem = Argument<QString>(reply, 1).toStdString();
            return list;
        });
    }

    Outcome<ReadBack> ReadSettings() override {
        return Ask<ReadBack>("ReadSettings", {}, [](const QList<QVariant>& reply) {
            // ReadBack's fields are filled in declaration order from arguments 0, 1 and 2; the
            // settings are appended item by item in the reply's order.
            ReadBack back{Argument<int>(reply, 0), Argument<QString>(reply, 1).toStdString(), {}};
            for (const bus::SettingItem& item : Argument<QList<bus::SettingItem>>(reply, 2)) {
                back.settings.emplace_back(item.key.toStdString(), item.value.toStdString());
            }
            return back;
        });
    }

    Outcome<std::string> UseProfile(int profile) override { return Text("UseProfile", {profile}); }

    Outcome<int> ImportProfile(const std::string& file) override {
        return Ask<int>("ImportProfile", {Q(file)}, [](const QList<QVariant>& reply) { return Argument<int>(reply, 0); });
    }

    Outcome<Done> SetSetting(const std::string& key, const std::string& value) override {
        return Nothing("SetSetting", {Q(key), Q(value)});
    }

    Outcome<std::string> SetButton(int key_code, int kind, int value, int value2) override {
        return Text("SetButton", {key_code, kind, value, value2});
    }

    Outcome<Done> ResetButton(int key_code) override { return Nothing("ResetButton", {key_code}); }

    Outcome<Done> AssignMacro(int key_code, int macro) override { return Nothing("AssignMacro", {key_code, macro}); }

    Outcome<LightingSet> SetLighting(int mode, int brightness, int speed, const std::vector<int>& colours) override {
        // The colours go as a QList<int> inside one QVariant so QtDBus sends them as a single
        // array of int32 rather than as separate arguments.
        const QList<int> list(colours.begin(), colours.end());
        return Ask<LightingSet>("SetLighting", {mode, brightness, speed, QVariant::fromValue(list)},
                                [](const QList<QVariant>& reply) {
                                    return LightingSet{Argument<int>(reply, 0), Argument<int>(reply, 1)};
                                });
    }

    Outcome<Done> RestoreDefaults() override { return Nothing("RestoreDefaults", {}); }

    Outcome<VersionReport> CheckForUpdates() override {
        return Ask<VersionReport>("CheckForUpdates", {}, [](const QList<QVariant>& reply) {
            VersionReport report;
            report.firmware_version = Argument<QString>(reply, 0).toStdString();
            for (const VersionRow& row : Argument<QList<VersionRow>>(reply, 1)) report.versions.push_back(row);
            report.notes = Lines(Argument<QStringList>(reply, 2));
            return report;
        });
    }

    // The only call that passes kFirmwareTimeoutMs, one hour, instead of the default timeout.
    Outcome<std::vector<std::string>> UpdateFirmware(const std::string& image, bool force) override {
        return Ask<std::vector<std::string>>(
            "UpdateFirmware", {Q(image), force},
            [](const QList<QVariant>& reply) { return Lines(Argument<QStringList>(reply, 0)); }, kFirmwareTimeoutMs);
    }

private:
    template <typename T, typename Read>
    Outcome<T> Ask(const char* method, const QList<QVariant>& args, Read read,
                   int timeout_ms = WindowCall::kCallTimeoutMs) {
        const Outcome<QList<QVariant>> reply = window_->Call(method, args, timeout_ms);
        // On a failed call the error is returned unchanged and read is not run, so readers only
        // ever see a successful reply.
        if (!reply) return reply.Error();
        return read(reply.Value());
    }

    Outcome<std::string> Text(const char* method, const QList<QVariant>& args) {
        return Ask<std::string>(method, args,
                                [](const QList<QVariant>& reply) { return Argument<QString>(reply, 0).toStdString(); });
    }

    // Methods without a result ignore the reply; success alone gives Done.
    Outcome<Done> Nothing(const char* method, const QList<QVariant>& args) {
        return Ask<Done>(method, args, [](const QList<QVariant>&) { return Done{}; });
    }

    std::unique_ptr<WindowCall> window_;
};

}  // namespace

// Returns null when WindowCall::Connect returns null, so callers must check the pointer before
// use.
std::unique_ptr<MouseApi> ConnectToRunningWindow() {
    std::unique_ptr<WindowCall> window = WindowCall::Connect();
    if (!window) return nullptr;
    return std::make_unique<MouseBusClient>(std::move(window));
}

}  // namespace vantrel
