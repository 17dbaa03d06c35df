/*
 * Serves the mouse interface on D-Bus as a Qt virtual object. handleMessage sends each method call
 * to HandleProperties, to the immediate ApplicationFocused notice, or to a kMethods entry whose
 * argument signature must match exactly. A table call gets a delayed reply and becomes a session
 * task; on the worker the task builds a Call with its own MouseOperations, checks the method's
 * Needs through Unmet, runs the handler and sends either the returned argument list or an error
 * named after its FailureKind. A shared atomic flag lets only one UpdateFirmware through at a time
 * and turns every other call away while it runs.
 */
#include "ui/service/service_object.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QStringList>
#include <string_view>
#include <variant>

#include "bus/bus_names.h"
#include "commands/button_rows.h"
#include "commands/mouse_operations.h"
#include "keys/profile_file.h"
#include "rules/app_rule_edit.h"

namespace vantrel {

namespace {

constexpr char kPropertiesInterface[] = "org.freedesktop.DBus.Properties";

using Reply = std::variant<Failure, QList<QVariant>>;

// What one call has to work with, on the worker.
struct Call {
    DeviceSession& session;
    MouseOperations& operations;
    // This refers to the argument list the task copies out of the message, which lives until the
    // reply is sent.
    const QList<QVariant>& args;
    const WindowHooks& hooks;

    // QList::value gives a null QVariant for a missing index, so a missing argument reads as 0 or
    // empty text; the signature check in handleMessage has already fixed the count.
    int Int(int index) const { return args.value(index).toInt(); }
    std::string Text(int index) const { return args.value(index).toString().toStdString(); }
    // Read from the session facts on each use, so a profile switch earlier in the same call is
    // seen.
    int Profile() const { return session.Facts().profile; }
};

// Nothing skips all checks; Store and Mouse both go through Unmet, which tells MouseMissing
// whether the mouse itself is required.
enum class Needs { Nothing, Store, Mouse };

QString Q(const std::string& text) { return QString::fromStdString(text); }

template <typename T>
Reply Answer(const Outcome<T>& outcome, QList<QVariant> (*fields)(const T&)) {
    if (!outcome) return outcome.Error();
    return fields(outcome.Value());
}

Reply Empty(const Outcome<Done>& outcome) {
    if (!outcome) return outcome.Error();
    return QList<QVariant>{};
}

// Files named over the bus are read and written by the window, whose
// working folder is none of the caller's business.
std::optional<Failure> WholePath(const std::string& file) {
    // Only absolute paths pass: "p.json" and an empty name get InvalidArgument, "/tmp/p.json" gets
    // nothing.
    if (!file.empty() && file.front() == '/') return std::nullopt;
    return InvalidArgument("The file must be named by its whole path, not \"" + file + "\".");
}

Reply ListDevices(Call& call) {
    return Answer<DeviceList>(call.operations.ListDevices(), [](const DeviceList& list) {
        return QList<QVariant>{QVariant::fromValue(QList<DeviceRow>(list.rows.begin(), list.rows.end())), Q(list.problem)};
    });
}

Reply ReadSettings(Call& call) {
    return Answer<ReadBack>(call.operations.ReadSettings(), [](const ReadBack& back) {
        QList<bus::SettingItem> settings;
        for (const auto& [key, value] : back.settings) settings.push_back({Q(key), Q(value)});
        return QList<QVariant>{back.profile, Q(back.name), QVariant::fromValue(settings)};
    });
}

Reply GetSetting(Call& call) {
    std::string value;
    // A false from the store means the profile has no such key; this reads the store directly, not
    // through operations.
    if (!call.session.Store().GetSetting(call.Profile(), call.Text(0), value)) {
        return InvalidArgument("The profile has no setting " + call.Text(0) + ".");
    }
    return QList<QVariant>{Q(value)};
}

Reply SetSetting(Call& call) { return Empty(call.operations.SetSetting(call.Text(0), call.Text(1))); }

Reply ListProfiles(Call& call) {
    std::vector<ProfileRecord> profiles;
    call.session.Store().ListProfiles(profiles);
    QList<bus::ProfileItem> items;
    for (const ProfileRecord& profile : profiles) {
        // The third field is true only for the profile the session uses now.
        items.push_back({profile.profile, Q(profile.name), profile.profile == call.Profile()});
    }
    return QList<QVariant>{QVariant::fromValue(items)};
}

Reply UseProfile(Call& call) {
    const Outcome<std::string> name = call.operations.UseProfile(call.Int(0));
    if (!name) return name.Error();
    // The hook runs only after the switch succeeded, so the window follows only real switches.
    if (call.hooks.profile_chosen) call.hooks.profile_chosen(call.Int(0));
    return QList<QVariant>{Q(name.Value())};
}

Reply ImportProfileFile(Call& call) {
    if (auto failure = WholePath(call.Text(0))) return *failure;
    return Answer<int>(call.operations.ImportProfile(call.Text(0)),
                       [](const int& profile) { return QList<QVariant>{profile}; });
}

Reply ExportProfileFile(Call& call) {
    if (auto failure = WholePath(call.Text(0))) return *failure;
    const DeviceFacts facts = call.session.Facts();
    // The export goes straight to the store with the current profile, its name and the light page
    // of the current descriptor, not through MouseOperations.
    if (!ExportProfile(call.session.Store(), facts.profile, facts.profile_name,
                       call.session.CurrentDescriptor().light_page, call.Text(0))) {
        return Failed("The profile could not be written to " + call.Text(0) + ".");
    }
    return QList<QVariant>{facts.profile};
}

Reply ListButtons(Call& call) {
    const std::vector<ButtonRow> rows =
        ButtonRows(call.session.Store(), call.Profile(), call.session.CurrentDescriptor(), call.session.GetLanguage());
    return QList<QVariant>{QVariant::fromValue(QList<ButtonRow>(rows.begin(), rows.end()))};
}

Reply SetButton(Call& call) {
    return Answer<std::string>(call.operations.SetButton(call.Int(0), call.Int(1), call.Int(2), call.Int(3)),
                               [](const std::string& function) { return QList<QVariant>{Q(function)}; });
}

Reply ResetButton(Call& call) { return Empty(call.operations.ResetButton(call.Int(0))); }

Reply ListMacros(Call& call) {
    std::vector<MacroInfo> macros;
    call.session.Store().ListMacros(macros);
    QList<bus::MacroItem> items;
    for (const MacroInfo& macro : macros) items.push_back({macro.macro_id, Q(macro.name)});
    return QList<QVariant>{QVariant::fromValue(items)};
}

Reply AssignMacro(Call& call) { return Empty(call.operations.AssignMacro(call.Int(0), call.Int(1))); }

Reply SetLighting(Call& call) {
    // The fourth argument is the "ai" array, which arrives wrapped and must be unpacked with
    // qdbus_cast.
    const QList<int> given = qdbus_cast<QList<int>>(call.args.value(3));
    const std::vector<int> colours(given.begin(), given.end());
    return Answer<LightingSet>(call.operations.SetLighting(call.Int(0), call.Int(1), call.Int(2), colours),
                               [](const LightingSet& set) { return QList<QVariant>{set.brightness, set.speed}; });
}

Reply RestoreDefaults(Call& call) { return Empty(call.operations.RestoreDefaults()); }

QStringList Lines(const std::vector<std::string>& lines) {
    QStringList list;
    for (const std::string& line : lines) list.push_back(Q(line));
    return list;
}

Reply CheckForUpdates(Call& call) {
    return Answer<VersionReport>(call.operations.CheckForUpdates(), [](const VersionReport& report) {
        return QList<QVariant>{Q(report.firmware_version),
                               QVariant::fromValue(QList<VersionRow>(report.versions.begin(), report.versions.end())),
                               Lines(report.notes)};
    });
}

Reply UpdateFirmware(Call& call) {
    // An empty file name skips the path check; any other name must be absolute.
    if (!call.Text(0).empty()) {
        if (auto failure = WholePath(call.Text(0))) return *failure;
    }
    return Answer<std::vector<std::string>>(call.operations.UpdateFirmware(call.Text(0), call.args.value(1).toBool()),
                                            [](const std::vector<std::string>& progress) {
                                                // All progress lines go out as one string-list
                                                // argument.
                                                return QList<QVariant>{Lines(progress)};
                                            });
}

Reply ListAppRules(Call& call) {
    std::vector<AppRuleRecord> rules;
    call.session.Store().ListAppRules(rules);
    QList<bus::AppRuleItem> items;
    for (const AppRuleRecord& rule : rules) items.push_back({Q(rule.application), Q(rule.trigger), rule.profile});
    return QList<QVariant>{QVariant::fromValue(items)};
}

Reply RulesEdited(Call& call, AppRuleEdit result, AppRuleEdit wanted, const std::string& profile) {
    // Success is the wanted result, or kChanged when adding: AddAppRule on an application that
    // already has a rule replaces it and still succeeds.
    if (result != wanted && !(wanted == AppRuleEdit::kAdded && result == AppRuleEdit::kChanged)) {
        // A store failure becomes Failed; any other mismatch counts as a refusal and becomes
        // InvalidArgument.
        const bool refused = result != AppRuleEdit::kStoreFailed;
        return Failure{refused ? FailureKind::InvalidArgument : FailureKind::Failed,
                       AppRuleEditSentence(result, call.Text(0), profile)};
    }
    // The window hears of a change only after a successful edit.
    if (call.hooks.rules_changed) call.hooks.rules_changed();
    return QList<QVariant>{};
}

Reply AddAppRule(Call& call) {
    const std::optional<AppTrigger> trigger = TriggerFromText(call.Text(1));
    if (!trigger) return InvalidArgument("The trigger must be focused or running, not \"" + call.Text(1) + "\".");
    return RulesEdited(call, PutAppRule(call.session.Store(), call.Text(0), *trigger, call.Int(2)), AppRuleEdit::kAdded,
                       std::to_string(call.Int(2)));
}

Reply RemoveAppRule(Call& call) {
    // The vantrel:: qualifier reaches the rule-editing function instead of this handler of the
    // same name.
    return RulesEdited(call, vantrel::RemoveAppRule(call.session.Store(), call.Text(0)), AppRuleEdit::kRemoved, "");
}

const char* ErrorName(FailureKind kind) {
    switch (kind) {
        case FailureKind::InvalidArgument: return bus::kErrorInvalidArgument;
        case FailureKind::NoDevice: return bus::kErrorNoDevice;
        case FailureKind::Busy: return bus::kErrorBusy;
        case FailureKind::Failed: break;
    }
    // Failed, and any kind not listed in the switch, map to the generic error name.
    return bus::kErrorFailed;
}

QDBusMessage ErrorReply(const QDBusMessage& message, const Failure& failure) {
    return message.createErrorReply(QLatin1String(ErrorName(failure.kind)), Q(failure.sentence));
}

std::optional<Failure> Unmet(Needs needs, DeviceSession& session) {
    if (needs == Needs::Nothing) return std::nullopt;
    if (auto failure = MouseMissing(session, needs == Needs::Mouse)) return failure;
    // A positive profile number is required even when the store is reachable; 0 or less counts as
    // no supported mouse.
    if (session.Facts().profile <= 0) return Failure{FailureKind::NoDevice, "No supported mouse is attached."};
    return std::nullopt;
}

}  // namespace

struct ServiceObject::Method {
    const char* name;
    const char* signature;  // of the arguments, as D-Bus writes it
    Needs needs;
    // The handler run on the worker; it returns either out arguments or a Failure.
    Reply (*run)(Call&);
};

namespace {

constexpr const char* kFirmwareMethod = "UpdateFirmware";

}  // namespace

// Lookup takes the first entry whose name matches the member; each name appears once here.
static const ServiceObject::Method kMethods[] = {
    {"ListDevices", "", Needs::Nothing, ListDevices},
    {"ReadSettings", "", Needs::Mouse, ReadSettings},
    {"GetSetting", "s", Needs::Store, GetSetting},
    {"SetSetting", "ss", Needs::Mouse, SetSetting},
    {"ListProfiles", "", Needs::Store, ListProfiles},
    {"UseProfile", "i", Needs::Mouse, UseProfile},
    {"ImportProfile", "s", Needs::Mouse, ImportProfileFile},
    {"ExportProfile", "s", Needs::Store, ExportProfileFile},
    {"ListButtons", "", Needs::Store, ListButtons},
    {"SetButton", "iiii", Needs::Mouse, SetButton},
    {"ResetButton", "i", Needs::Mouse, ResetButton},
    {"ListMacros", "", Needs::Store, ListMacros},
    {"AssignMacro", "ii", Needs::Mouse, AssignMacro},
    {"SetLighting", "iiiai", Needs::Mouse, SetLighting},
    {"RestoreDefaults", "", Needs::Mouse, RestoreDefaults},
    {"CheckForUpdates", "", Needs::Mouse, CheckForUpdates},
    {kFirmwareMethod, "sb", Needs::Mouse, UpdateFirmware},
    {"ListAppRules", "", Needs::Store, ListAppRules},
    {"AddAppRule", "ssi", Needs::Store, AddAppRule},
    {"RemoveAppRule", "s", Needs::Store, RemoveAppRule},
};

ServiceObject::ServiceObject(DeviceSession& session, QDBusConnection connection)
    : session_(session), connection_(std::move(connection)), state_(std::make_unique<ServiceState>(session, connection_)) {}

ServiceObject::~ServiceObject() { Unregister(); }

bool ServiceObject::Register() {
    if (!connection_.isConnected()) return false;
    // Without a connection, or when the object cannot be registered, nothing is recorded and false
    // comes back.
    if (!connection_.registerVirtualObject(QLatin1String(bus::kPath), this)) return false;
    registered_ = true;
    // The object stays registered even when the name is taken, so Register returns false with
    // registered_ true, and Unregister still removes the object.
    named_ = connection_.registerService(QLatin1String(bus::kService));
    return named_;
}

void ServiceObject::Unregister() {
    // Only what was taken is given back; clearing both flags makes a second call, from the
    // destructor, do nothing.
    if (named_) connection_.unregisterService(QLatin1String(bus::kService));
    if (registered_) connection_.unregisterObject(QLatin1String(bus::kPath));
    named_ = false;
    registered_ = false;
}

bool ServiceObject::handleMessage(const QDBusMessage& message, const QDBusConnection& /*connection*/) {
    // Signals and replies are left to Qt by returning false.
    if (message.type() != QDBusMessage::MethodCallMessage) return false;
    if (message.interface() == QLatin1String(kPropertiesInterface)) return HandleProperties(message);
    // A call with no interface is matched on its member name alone.
    if (!message.interface().isEmpty() && message.interface() != QLatin1String(bus::kInterface)) return false;
    // Handled at once, not queued, so focus notices are answered even while a firmware update
    // holds the worker.
    if (message.member() == QLatin1String("ApplicationFocused")) {
        ApplicationFocused(message);
        return true;
    }
    for (const Method& method : kMethods) {
        if (message.member() != QLatin1String(method.name)) continue;
        // For example, SetButton called with "iii" is answered "SetButton takes the arguments
        // (iiii), not (iii)." and never queued.
        if (message.signature() != QLatin1String(method.signature)) {
            connection_.send(ErrorReply(message, InvalidArgument(std::string(method.name) + " takes the arguments (" +
                                                                 method.signature + "), not (" +
                                                                 message.signature().toStdString() + ").")));
            return true;
        }
        Queue(method, message);
        return true;
    }
    return false;
}

// Every call waits its turn on the worker, except while a firmware update
// runs: the mouse then takes nothing else, and the caller hears so at once.
void ServiceObject::Queue(const Method& method, const QDBusMessage& message) {
    const bool firmware = std::string_view(method.name) == kFirmwareMethod;
    // The conditions short-circuit left to right: a running update or a set flag refuses any call,
    // and only a firmware call reaches exchange, which sets the flag and returns the old value. Of
    // two UpdateFirmware calls, the second finds the flag true and is refused.
    if (session_.FirmwareUpdating() || *firmware_call_ || (firmware && firmware_call_->exchange(true))) {
        connection_.send(ErrorReply(message, {FailureKind::Busy, "A firmware update is running; try again when it has ended."}));
        return;
    }
    // A delayed reply stops Qt from answering when handleMessage returns; the task sends the real
    // reply later.
    message.setDelayedReply(true);
    DeviceSession& session = session_;
    QDBusConnection connection = connection_;
    // Only the firmware call carries the flag, so only its completion clears it.
    std::shared_ptr<std::atomic<bool>> firmware_call = firmware ? firmware_call_ : nullptr;
    session_.AddTask(Task::Call([&session, connection, message, run = method.run, needs = method.needs, firmware_call,
                                 hooks = hooks_] {
        CommandView events(session.GetLanguage());
        // Session events raised during the call go to this call's own view, and the pointer is
        // cleared before the reply is sent.
        session.SetCaller(&events);
        MouseOperations operations(session, events);
        const QList<QVariant> args = message.arguments();
        Call call{session, operations, args, hooks};
        Reply reply = Failure{};
        if (auto failure = Unmet(needs, session)) {
            reply = *failure;
        } else {
            reply = run(call);
        }
        session.SetCaller(nullptr);
        // The flag is cleared before the reply goes out, so a caller that retries as soon as it
        // hears back finds it free.
        if (firmware_call) *firmware_call = false;
        if (const auto* failure = std::get_if<Failure>(&reply)) {
            connection.send(ErrorReply(message, *failure));
        } else {
            connection.send(message.createReply(std::get<QList<QVariant>>(reply)));
        }
    }));
}

// A compositor's script tells which application has the focus; the rules
// decide on the window's thread, and a switch is a task like any other.
void ServiceObject::ApplicationFocused(const QDBusMessage& message) {
    if (message.signature() != QLatin1String("s")) {
        connection_.send(ErrorReply(message, InvalidArgument("ApplicationFocused takes the arguments (s), not (" +
                                                             message.signature().toStdString() + ").")));
        return;
    }
    // The first argument goes to the hook, and the empty reply is sent whether or not a hook is
    // set.
    if (hooks_.application_focused) hooks_.application_focused(message.arguments().value(0).toString().toStdString());
    connection_.send(message.createReply());
}

bool ServiceObject::HandleProperties(const QDBusMessage& message) {
    const QList<QVariant> args = message.arguments();
    const QString interface = args.value(0).toString();
    // Properties calls carry the interface name first and, for Get and Set, the property name
    // second.
    if (interface != QLatin1String(bus::kInterface)) {
        connection_.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"),
                                                  QStringLiteral("No such interface here.")));
        return true;
    }
    const QVariantMap properties = state_->Properties();
    if (message.member() == QLatin1String("GetAll")) {
        connection_.send(message.createReply(QVariant::fromValue(properties)));
    } else if (message.member() == QLatin1String("Get") && properties.contains(args.value(1).toString())) {
        // Wrapping the value in QDBusVariant sends it with the variant type that Get returns.
        connection_.send(message.createReply(QVariant::fromValue(QDBusVariant(properties.value(args.value(1).toString())))));
    } else if (message.member() == QLatin1String("Set")) {
        // Every Set is refused, whatever the name.
        connection_.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly"),
                                                  QStringLiteral("The properties can only be read.")));
    } else {
        connection_.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"),
                                                  QStringLiteral("No such property.")));
    }
    // Every Properties call has been answered by this point, so the message is always claimed.
    return true;
}

QString ServiceObject::introspect(const QString& /*path*/) const {
    // Only the text from the first "<interface" through the first "</interface>", including the
    // closing tag, is returned; the surrounding node element is left out.
    const QString xml = QString::fromUtf8(ServiceIntrospection());
    const qsizetype begin = xml.indexOf(QLatin1String("<interface"));
    const QLatin1String end_tag("</interface>");
    const qsizetype end = xml.indexOf(end_tag);
    // Without either tag the text is empty, and no interface is described.
    if (begin < 0 || end < 0) return {};
    return xml.mid(begin, end + end_tag.size() - begin);
}

}  // namespace vantrel
