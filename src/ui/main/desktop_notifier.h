#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <functional>
#include <map>

namespace vantrel {

// One desktop notification.
struct DesktopNotice {
    enum class Urgency { kLow = 0, kNormal = 1, kCritical = 2 };

    QString summary;
    QString body;
    Urgency urgency = Urgency::kNormal;
    int timeout_ms = -1;  // -1: the notification server's own choice
    // A notice of the same kind replaces the one shown before it instead of
    // piling up (the DPI while the mouse's button is pressed again and
    // again); empty: every notice stands on its own.
    QString kind;
};

// A client of the desktop's notification server (org.freedesktop.Notifications
// at /org/freedesktop/Notifications on the session bus). Calls never wait:
// the answer (the id a later notice of the same kind replaces) arrives on
// the event loop. Without a bus or a server nothing is shown, and nothing
// fails loudly.
class DesktopNotifier {
public:
    // Gives the bus to use; connected lazily, on the first notice.
    using BusSource = std::function<QDBusConnection()>;

    // `app_name` and `icon` as the server shows them; `desktop_entry` (the
    // application id) lets it find the program's own entry.
    DesktopNotifier(QString app_name, QString icon, QString desktop_entry, BusSource bus = {});

    void Show(const DesktopNotice& notice);
    // Notices sent so far (shown or not: the server answers later).
    int Sent() const { return sent_; }

private:
    QString app_name_;
    QString icon_;
    QString desktop_entry_;
    BusSource bus_;
    QObject context_;  // owns the pending answers
    std::map<QString, uint> shown_ids_;
    int sent_ = 0;
};

}  // namespace vantrel
