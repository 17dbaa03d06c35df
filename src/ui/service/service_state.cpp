/*
 * Keeps the values the service shows as properties (active profile, device list, battery) and the
 * last DPI stage in step with the session, and turns each change into a bus signal. The
 * constructor registers as a session listener and as the store's setting observer, then queues a
 * first device read; the destructor removes both hooks. Show sorts events by kind: DPI, profile
 * and battery events are compared with the cached value under the mutex and signal only on a
 * change, while device events queue one refresh task for the worker. Every signal is sent after
 * the lock is released.
 */
#include "ui/service/service_state.h"

#include <QDBusMessage>
#include <QStringList>

#include "bus/bus_names.h"
#include "commands/mouse_operations.h"

namespace vantrel {

namespace {

// Compares only the six fields the bus shows, in order; a difference in any other member of
// DeviceRow counts as no change and sends no DevicesChanged.
bool SameRows(const QList<DeviceRow>& a, const QList<DeviceRow>& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].type != b[i].type || a[i].name != b[i].name || a[i].mode != b[i].mode || a[i].linked != b[i].linked ||
            a[i].release != b[i].release || a[i].model_id != b[i].model_id) {
            return false;
        }
    }
    return true;
}

// Any of these events may alter the list of devices; none is read directly, each only queues a
// refresh on the worker.
bool ConcernsDevices(const SessionEvent& event) {
    return std::holds_alternative<view::ShowScreen>(event) || std::holds_alternative<view::DeviceState>(event) ||
           std::holds_alternative<view::ClearDeviceStates>(event) || std::holds_alternative<view::DeviceVersion>(event) ||
           std::holds_alternative<view::DeviceSelected>(event);
}

}  // namespace

ServiceState::ServiceState(DeviceSession& session, QDBusConnection connection)
    : session_(session), connection_(std::move(connection)) {
    bus::RegisterTypes();
    // Seeded from the session, so a first ProfileShown for the profile already active sends no
    // signal.
    active_profile_ = session_.Facts().profile;
    session_.AddListener(*this);
    session_.Store().SetSettingObserver([this](int profile, const std::string& key, const std::string& value) {
        SettingStored(profile, key, value);
    });
    // Until this task runs on the worker, Devices() returns an empty list.
    QueueDeviceRefresh();
}

ServiceState::~ServiceState() {
    // Both hooks call into this object, so both are removed before it goes away.
    session_.Store().SetSettingObserver({});
    session_.RemoveListener(*this);
}

void ServiceState::Show(const SessionEvent& event) {
    if (const auto* stage = std::get_if<view::DpiStage>(&event)) {
        {
            std::lock_guard lock(mutex_);
            // A repeated stage and DPI send nothing: stage 2 at 1600 reported twice gives one
            // DpiStageChanged.
            if (stage->index == dpi_stage_ && stage->dpi == dpi_) return;
            dpi_stage_ = stage->index;
            dpi_ = stage->dpi;
        }
        // Sent after the lock is released, so a slow send never holds up a property read on
        // another thread.
        Signal("DpiStageChanged", {stage->index, stage->dpi});
    } else if (const auto* shown = std::get_if<view::ProfileShown>(&event)) {
        {
            std::lock_guard lock(mutex_);
            if (shown->profile == active_profile_) return;
            active_profile_ = shown->profile;
        }
        Signal("ProfileChanged", {shown->profile, QString::fromStdString(shown->name)});
        PropertyChanged("ActiveProfile", shown->profile);
    } else if (const auto* battery = std::get_if<view::Battery>(&event)) {
        // The signal carries the session's device type beside the first battery value; only the
        // first value is cached and compared.
        const int type = session_.Facts().device_type;
        {
            std::lock_guard lock(mutex_);
            if (battery->first == battery_) return;
            battery_ = battery->first;
        }
        Signal("BatteryChanged", {type, battery->first});
        PropertyChanged("Battery", battery->first);
    } else if (const auto* progress = std::get_if<view::FirmwareProgress>(&event)) {
        // Progress is passed on every time, with no cache; the text id becomes text in the
        // session's language.
        Signal("FirmwareProgress",
               {QString::fromStdString(session_.GetLanguage().Text(progress->text_id)), progress->percent});
    } else if (ConcernsDevices(event)) {
        QueueDeviceRefresh();
    }
}

void ServiceState::SettingStored(int profile, const std::string& key, const std::string& value) {
    if (profile != session_.Facts().profile) return;
    Signal("SettingChanged", {QString::fromStdString(key), QString::fromStdString(value)});
}

void ServiceState::QueueDeviceRefresh() {
    // While a refresh is queued and has not yet started, further device events add no task: five
    // events before the worker gets to it give one refresh.
    if (refresh_queued_.exchange(true)) return;
    session_.AddTask(Task::Call([this] { RefreshDevices(); }));
}

void ServiceState::RefreshDevices() {
    // Cleared before the list is read, so an event arriving during the read queues another refresh
    // instead of being lost.
    refresh_queued_ = false;
    // A local command view, separate from the session's own view, receives whatever the listing
    // reports.
    CommandView unheard(session_.GetLanguage());
    MouseOperations operations(session_, unheard);
    const Outcome<DeviceList> list = operations.ListDevices();
    const QList<DeviceRow> rows(list->rows.begin(), list->rows.end());
    {
        std::lock_guard lock(mutex_);
        // An unchanged list sends neither signal.
        if (SameRows(rows, devices_)) return;
        devices_ = rows;
    }
    Signal("DevicesChanged", {});
    PropertyChanged("Devices", QVariant::fromValue(rows));
}

int ServiceState::ActiveProfile() const {
    std::lock_guard lock(mutex_);
    return active_profile_;
}

QList<DeviceRow> ServiceState::Devices() const {
    std::lock_guard lock(mutex_);
    return devices_;
}

int ServiceState::Battery() const {
    std::lock_guard lock(mutex_);
    return battery_;
}

// All three values are read under one lock, so a GetAll answer is one consistent set.
QVariantMap ServiceState::Properties() const {
    std::lock_guard lock(mutex_);
    return {{QStringLiteral("ActiveProfile"), active_profile_},
            {QStringLiteral("Devices"), QVariant::fromValue(devices_)},
            {QStringLiteral("Battery"), battery_}};
}

void ServiceState::Signal(const char* name, const QList<QVariant>& arguments) {
    QDBusMessage signal =
        QDBusMessage::createSignal(QLatin1String(bus::kPath), QLatin1String(bus::kInterface), QLatin1String(name));
    signal.setArguments(arguments);
    connection_.send(signal);
}

// Follows the standard PropertiesChanged form: the interface, a map of the one changed value, and
// an empty list of invalidated names.
void ServiceState::PropertyChanged(const char* name, const QVariant& value) {
    QDBusMessage signal = QDBusMessage::createSignal(QLatin1String(bus::kPath),
                                                     QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    signal.setArguments({QLatin1String(bus::kInterface), QVariantMap{{QLatin1String(name), value}}, QStringList()});
    connection_.send(signal);
}

}  // namespace vantrel
