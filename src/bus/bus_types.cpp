/*
 * Marshals the mouse results' rows and the bus item types to and from Qt D-Bus arguments, and
 * registers them, alone and as lists, so QtDBus can carry them. Each type travels as one D-Bus
 * structure whose fields go out in a fixed order. Its >> operator reads them back in that same
 * order, so the two operators must always be changed together. std::string fields travel as
 * QString, converted with Q and S, while the bus item types already hold QString and int and are
 * streamed directly.
 */
#include "bus/bus_types.h"

#include <QDBusMetaType>

namespace {

// QString::fromStdString reads the bytes as UTF-8 and toStdString writes UTF-8, so text survives
// the round trip.
QString Q(const std::string& text) { return QString::fromStdString(text); }

std::string S(const QString& text) { return text.toStdString(); }

}  // namespace

namespace vantrel::bus {

// Must have run before any of these types is put into or taken out of a QVariant for a bus call;
// each list is registered on its own because QList<T> is a separate D-Bus array type.
void RegisterTypes() {
    qDBusRegisterMetaType<DeviceRow>();
    qDBusRegisterMetaType<QList<DeviceRow>>();
    qDBusRegisterMetaType<VersionRow>();
    qDBusRegisterMetaType<QList<VersionRow>>();
    qDBusRegisterMetaType<ButtonRow>();
    qDBusRegisterMetaType<QList<ButtonRow>>();
    qDBusRegisterMetaType<ProfileItem>();
    qDBusRegisterMetaType<QList<ProfileItem>>();
    qDBusRegisterMetaType<MacroItem>();
    qDBusRegisterMetaType<QList<MacroItem>>();
    qDBusRegisterMetaType<SettingItem>();
    qDBusRegisterMetaType<QList<SettingItem>>();
    qDBusRegisterMetaType<AppRuleItem>();
    qDBusRegisterMetaType<QList<AppRuleItem>>();
}

}  // namespace vantrel::bus

QDBusArgument& operator<<(QDBusArgument& out, const vantrel::DeviceRow& row) {
    out.beginStructure();
    // release is sent as uint, an unsigned 32-bit D-Bus value, and is read back through a uint
    // below.
    out << row.type << Q(row.name) << Q(row.mode) << row.linked << static_cast<uint>(row.release) << Q(row.model_id);
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, vantrel::DeviceRow& row) {
    // The string fields are read into QString locals and converted only after endStructure.
    QString name;
    QString mode;
    QString model_id;
    uint release = 0;
    in.beginStructure();
    in >> row.type >> name >> mode >> row.linked >> release >> model_id;
    in.endStructure();
    row.name = S(name);
    row.mode = S(mode);
    row.release = release;
    row.model_id = S(model_id);
    return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const vantrel::VersionRow& row) {
    out.beginStructure();
    out << Q(row.which) << row.status << Q(row.label);
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, vantrel::VersionRow& row) {
    QString which;
    QString label;
    in.beginStructure();
    in >> which >> row.status >> label;
    in.endStructure();
    row.which = S(which);
    row.label = S(label);
    return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const vantrel::ButtonRow& row) {
    out.beginStructure();
    out << row.key_code << Q(row.name) << Q(row.function) << row.assigned;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, vantrel::ButtonRow& row) {
    QString name;
    QString function;
    in.beginStructure();
    in >> row.key_code >> name >> function >> row.assigned;
    in.endStructure();
    row.name = S(name);
    row.function = S(function);
    return in;
}

// These fields are already bus types and go out unconverted, in the order of the (isb) signature
// noted in bus_types.h.
QDBusArgument& operator<<(QDBusArgument& out, const vantrel::bus::ProfileItem& item) {
    out.beginStructure();
    out << item.id << item.name << item.active;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, vantrel::bus::ProfileItem& item) {
    in.beginStructure();
    in >> item.id >> item.name >> item.active;
    in.endStructure();
    return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const vantrel::bus::MacroItem& item) {
    out.beginStructure();
    out << item.id << item.name;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, vantrel::bus::MacroItem& item) {
    in.beginStructure();
    in >> item.id >> item.name;
    in.endStructure();
    return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const vantrel::bus::SettingItem& item) {
    out.beginStructure();
    out << item.key << item.value;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, vantrel::bus::SettingItem& item) {
    in.beginStructure();
    in >> item.key >> item.value;
    in.endStructure();
    return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const vantrel::bus::AppRuleItem& item) {
    out.beginStructure();
    out << item.application << item.trigger << item.profile;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, vantrel::bus::AppRuleItem& item) {
    in.beginStructure();
    in >> item.application >> item.trigger >> item.profile;
    in.endStructure();
    return in;
}
