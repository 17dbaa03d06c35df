#pragma once

// A session bus of the test's own: dbus-daemon on a socket in a temporary
// folder, with a configuration that starts no service by itself, ended when
// the object goes. Services the test plays (a notification server, KWin)
// live on it in a thread of their own, so that they answer while the code
// under test waits for them.

#include <QDBusConnection>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QThread>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "support/test_support.h"

namespace vantrel::test {

class PrivateSessionBus {
public:
    explicit PrivateSessionBus(const std::filesystem::path& folder) {
        const std::filesystem::path socket = folder / "bus";
        const std::filesystem::path config = folder / "bus.conf";
        WriteFileBytes(config,
                       "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                       " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                       "<busconfig>\n  <type>session</type>\n  <listen>unix:path=" + socket.string() +
                           "</listen>\n  <auth>EXTERNAL</auth>\n"
                           "  <policy context=\"default\">\n    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                           "    <allow eavesdrop=\"true\"/>\n    <allow own=\"*\"/>\n  </policy>\n</busconfig>\n");
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--config-file=") + QString::fromStdString(config.string()),
                       QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (daemon_.waitForStarted(10000) && daemon_.waitForReadyRead(10000)) {
            address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        }
    }
    ~PrivateSessionBus() {
        for (const QString& name : connections_) QDBusConnection::disconnectFromBus(name);
        daemon_.terminate();
        if (!daemon_.waitForFinished(5000)) daemon_.kill();
        daemon_.waitForFinished(5000);
    }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    bool Running() const { return !address_.isEmpty(); }
    const QString& Address() const { return address_; }

    // A connection of the test's own to the bus, closed with the bus.
    QDBusConnection Connect(const QString& name) {
        connections_.push_back(name);
        return QDBusConnection::connectToBus(address_, name);
    }

private:
    QProcess daemon_;
    QString address_;
    std::vector<QString> connections_;
};

// A thread with its own event loop that makes `T` (a QObject) there and
// lets it register itself on the bus; the object goes with the thread.
template <typename T>
class ServiceThread {
public:
    // `make` runs in the thread: it makes the object and registers it.
    explicit ServiceThread(std::function<std::unique_ptr<T>()> make) {
        anchor_.moveToThread(&thread_);
        thread_.start();
        QMetaObject::invokeMethod(
            &anchor_, [this, make] { object_ = make(); }, Qt::BlockingQueuedConnection);
    }
    ~ServiceThread() {
        QMetaObject::invokeMethod(
            &anchor_, [this] { object_.reset(); }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    ServiceThread(const ServiceThread&) = delete;
    ServiceThread& operator=(const ServiceThread&) = delete;

    T& Object() { return *object_; }

private:
    QThread thread_;
    QObject anchor_;  // lives in the thread, so calls to it run there
    std::unique_ptr<T> object_;
};

}  // namespace vantrel::test
