#pragma once

#include <QDBusConnection>
#include <QList>
#include <QVariantMap>
#include <atomic>
#include <mutex>
#include <string>

#include "bus/bus_types.h"
#include "ui/session/device_session.h"

namespace vantrel {

// What the service tells without being asked: it hears the session's
// events (on whichever thread raises them) and the store's setting
// changes, keeps the state its properties show, and sends the signals. The
// list of devices is read on the worker, which alone touches them.
class ServiceState : public SessionView {
public:
    ServiceState(DeviceSession& session, QDBusConnection connection);
    ~ServiceState() override;
    ServiceState(const ServiceState&) = delete;
    ServiceState& operator=(const ServiceState&) = delete;

    void Show(const SessionEvent& event) override;
    // The active profile's setting changed in the store.
    void SettingStored(int profile, const std::string& key, const std::string& value);

    // Properties (any thread).
    int ActiveProfile() const;
    QList<DeviceRow> Devices() const;
    int Battery() const;
    QVariantMap Properties() const;

    // Reads the device list again (the worker only).
    void RefreshDevices();

private:
    void Signal(const char* name, const QList<QVariant>& arguments);
    void PropertyChanged(const char* name, const QVariant& value);
    void QueueDeviceRefresh();

    DeviceSession& session_;
    QDBusConnection connection_;
    mutable std::mutex mutex_;
    int active_profile_ = 0;
    QList<DeviceRow> devices_;
    int battery_ = -1;
    int dpi_stage_ = -1;
    int dpi_ = -1;
    std::atomic<bool> refresh_queued_{false};
};

}  // namespace vantrel
