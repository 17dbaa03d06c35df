/*
 * Plays the notification service on the bus at the address it is given. The constructor opens a
 * named connection, exports the slots at /org/freedesktop/Notifications, and then takes the
 * service name, recording whether that worked. Notify keeps each call together with the id it
 * answered, under mutex_, and Received hands back a copy of that list.
 */
#pragma once

// A notification server for the tests: org.freedesktop.Notifications on the
// test's private session bus, keeping every notice it is sent. It answers
// with increasing ids, as a desktop's server does.

#include <QDBusConnection>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <vector>

namespace vantrel::test {

struct ReceivedNotice {
    QString app_name;
    uint replaces_id = 0;
    QString icon;
    QString summary;
    QString body;
    QVariantMap hints;
    int timeout_ms = 0;
    uint id = 0;  // the id the server answered with
};

class NotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    explicit NotificationServer(const QString& address)
        : connection_(QDBusConnection::connectToBus(address, QStringLiteral("notification-server"))) {
        connection_.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                                   QDBusConnection::ExportAllSlots);
        registered_ = connection_.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }
    // Closes the connection by the name it was opened under.
    ~NotificationServer() override { QDBusConnection::disconnectFromBus(QStringLiteral("notification-server")); }

    bool Registered() const { return registered_; }
    std::vector<ReceivedNotice> Received() {
        QMutexLocker lock(&mutex_);
        return received_;
    }

public slots:
    uint Notify(const QString& app_name, uint replaces_id, const QString& app_icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expire_timeout) {
        (void)actions;
        QMutexLocker lock(&mutex_);
        // A nonzero replaces_id comes back as the id and does not move the counter. Otherwise ids
        // count up from 1: calls with 0, 7, 0 answer 1, 7, 2.
        const uint id = replaces_id != 0 ? replaces_id : ++last_id_;
        received_.push_back({app_name, replaces_id, app_icon, summary, body, hints, expire_timeout, id});
        return id;
    }
    // Claims support for message bodies only.
    QStringList GetCapabilities() { return {QStringLiteral("body")}; }

private:
    QDBusConnection connection_;
    bool registered_ = false;
    QMutex mutex_;
    std::vector<ReceivedNotice> received_;
    uint last_id_ = 0;
};

}  // namespace vantrel::test
