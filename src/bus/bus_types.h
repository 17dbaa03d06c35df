#pragma once

// How the mouse commands' results travel on the session bus. The service
// and its clients read and write them with the same operators.
#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>

#include "commands/mouse_results.h"

namespace vantrel::bus {

struct ProfileItem {  // (isb)
    int id = 0;
    QString name;
    bool active = false;
};

struct MacroItem {  // (is)
    int id = 0;
    QString name;
};

struct AppRuleItem {  // (ssi)
    QString application;
    QString trigger;  // "focused" or "running"
    int profile = 0;
};

struct SettingItem {  // (ss)
    QString key;
    QString value;
};

// Makes the types above and the results' rows known to Qt D-Bus; any
// number of calls.
void RegisterTypes();

}  // namespace vantrel::bus

QDBusArgument& operator<<(QDBusArgument& out, const vantrel::DeviceRow& row);
const QDBusArgument& operator>>(const QDBusArgument& in, vantrel::DeviceRow& row);
QDBusArgument& operator<<(QDBusArgument& out, const vantrel::VersionRow& row);
const QDBusArgument& operator>>(const QDBusArgument& in, vantrel::VersionRow& row);
QDBusArgument& operator<<(QDBusArgument& out, const vantrel::ButtonRow& row);
const QDBusArgument& operator>>(const QDBusArgument& in, vantrel::ButtonRow& row);
QDBusArgument& operator<<(QDBusArgument& out, const vantrel::bus::ProfileItem& item);
const QDBusArgument& operator>>(const QDBusArgument& in, vantrel::bus::ProfileItem& item);
QDBusArgument& operator<<(QDBusArgument& out, const vantrel::bus::MacroItem& item);
const QDBusArgument& operator>>(const QDBusArgument& in, vantrel::bus::MacroItem& item);
QDBusArgument& operator<<(QDBusArgument& out, const vantrel::bus::SettingItem& item);
const QDBusArgument& operator>>(const QDBusArgument& in, vantrel::bus::SettingItem& item);
QDBusArgument& operator<<(QDBusArgument& out, const vantrel::bus::AppRuleItem& item);
const QDBusArgument& operator>>(const QDBusArgument& in, vantrel::bus::AppRuleItem& item);

Q_DECLARE_METATYPE(vantrel::DeviceRow)
Q_DECLARE_METATYPE(vantrel::VersionRow)
Q_DECLARE_METATYPE(vantrel::ButtonRow)
Q_DECLARE_METATYPE(vantrel::bus::ProfileItem)
Q_DECLARE_METATYPE(vantrel::bus::MacroItem)
Q_DECLARE_METATYPE(vantrel::bus::SettingItem)
Q_DECLARE_METATYPE(vantrel::bus::AppRuleItem)
