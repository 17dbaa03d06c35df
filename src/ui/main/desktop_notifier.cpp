/*
 * Sends desktop notifications as non-blocking Notify calls on the freedesktop notification
 * interface, over the bus the source gives (the session bus by default). Show builds each call
 * from the notice plus the constructor's name, icon and desktop entry. The server's reply id is
 * kept per non-empty kind, so the next notice of that kind replaces the one on screen. Watchers
 * parented to context_ deliver the replies later on the event loop.
 */
#include "ui/main/desktop_notifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>
#include <utility>

namespace vantrel {

namespace {

constexpr char kService[] = "org.freedesktop.Notifications";
constexpr char kPath[] = "/org/freedesktop/Notifications";
constexpr char kInterface[] = "org.freedesktop.Notifications";
constexpr char kNotify[] = "Notify";

QDBusConnection SessionBus() { return QDBusConnection::sessionBus(); }

}  // namespace

DesktopNotifier::DesktopNotifier(QString app_name, QString icon, QString desktop_entry, BusSource bus)
    : app_name_(std::move(app_name)),
      icon_(std::move(icon)),
      desktop_entry_(std::move(desktop_entry)),
      bus_(bus ? std::move(bus) : BusSource(SessionBus)) {}

void DesktopNotifier::Show(const DesktopNotice& notice) {
    QDBusConnection bus = bus_();
    // Without a connected bus nothing is sent and sent_ stays unchanged.
    if (!bus.isConnected()) return;
    const auto previous = shown_ids_.find(notice.kind);
    // Zero asks for a new notification. Two notices of one kind sent before the first reply both
    // get zero and both show.
    const uint replaces = notice.kind.isEmpty() || previous == shown_ids_.end() ? 0u : previous->second;
    QVariantMap hints;
    // The spec wants urgency as a byte; the enum's values 0, 1, 2 map onto it directly.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(static_cast<uchar>(notice.urgency)));
    hints.insert(QStringLiteral("desktop-entry"), desktop_entry_);
    // Notify(app_name s, replaces_id u, app_icon s, summary s, body s,
    // actions as, hints a{sv}, expire_timeout i) -> id u
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                       QString::fromLatin1(kInterface), QString::fromLatin1(kNotify));
    call << app_name_ << replaces << icon_ << notice.summary << notice.body << QStringList() << hints
         << static_cast<int>(notice.timeout_ms);
    ++sent_;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), &context_);
    const QString kind = notice.kind;
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &context_,
                     [this, kind](QDBusPendingCallWatcher* finished) {
                         const QDBusPendingReply<uint> reply = *finished;
                         // Only a valid reply stores its id; a failed call keeps the kind's
                         // earlier id.
                         if (!kind.isEmpty() && reply.isValid()) shown_ids_[kind] = reply.value();
                         finished->deleteLater();
                     });
}

}  // namespace vantrel
