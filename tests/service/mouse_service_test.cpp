// The window as the desktop's mouse service: vantrelctl and other callers
// on a session bus of the test's own reach the emulated mouse through the
// window's worker, hear its signals, and get errors for bad calls.
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "bus/bus_names.h"
#include "bus/bus_types.h"
#include "desktop/private_session_bus.h"
#include "mainwindow/main_window_fixture.h"
#include "ui/main/lighting_page_ids.h"
#include "support/session_fixture.h"

namespace vantrel::test {
namespace {

// Keeps every signal of one name the window sends.
class SignalCatcher : public QObject {
    Q_OBJECT
public:
    // Subscribes to the named signal of the window's service, path and interface on the given
    // connection; the result says whether the bus took the match. Signals are delivered only while
    // this thread runs its events, which WaitUntil provides.
    bool Listen(QDBusConnection& connection, const QString& name) {
        return connection.connect(QLatin1String(bus::kService), QLatin1String(bus::kPath), QLatin1String(bus::kInterface),
                                  name, this, SLOT(Heard(QDBusMessage)));
    }
    // Messages in arrival order; tests read the latest one with back().
    QList<QDBusMessage> heard;

public slots:
    void Heard(const QDBusMessage& message) { heard.push_back(message); }
};

// Result of one vantrelctl run. status stays -1 if the tool was still running when the wait ran
// out, with out and err empty, and it is also -1 if the tool crashed.
struct CtlRun {
    int status = -1;
    std::string out;
    std::string err;
};

class MouseServiceTest : public ::testing::Test {
protected:
    // bus_dir is declared before bus, so the directory exists when the bus is built from its path.
    // Destruction runs the other way: caller and the window fixture go before the bus and its
    // directory.
    explicit MouseServiceTest(MouseSetup mouse = {}) : bus(bus_dir.path()), f(std::move(mouse)) {}

    void SetUp() override {
        ASSERT_TRUE(bus.Running()) << "dbus-daemon could not be started";
        // The window gets a connection of its own and serves on it before opening the mouse; the
        // test's caller is a separate connection, so calls cross the bus like any other client's.
        f.ServeOn(bus.Connect(QStringLiteral("window")));
        ASSERT_TRUE(f.Open());
        ASSERT_TRUE(f.WaitForDevicePages());
        caller = bus.Connect(QStringLiteral("caller"));
        // The bus types are registered before any test casts a reply to them.
        bus::RegisterTypes();
    }

    // vantrelctl as a user starts it beside the running window; the
    // window's events run while it does.
    CtlRun Ctl(const QStringList& args, const QString& bus_address) {
        QProcess ctl;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Each run gets the bus address it is given, and its configuration, data and runtime
        // directories point into the fixture's own, where the window keeps its files.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_address);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString((f.dir / "config").string()));
        env.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString((f.dir / "data").string()));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString((f.dir / "run").string()));
        // The inherited VANTREL_EMU_DIR is dropped, so the emulator directory reaches the tool
        // only through the --emulator argument.
        env.remove(QStringLiteral("VANTREL_EMU_DIR"));
        ctl.setProcessEnvironment(env);
        ctl.start(QString::fromStdString((BuildBinDir() / "vantrelctl").string()),
                  QStringList{QStringLiteral("--emulator"), QString::fromStdString(f.emulator_dir().string())} + args);
        CtlRun run;
        // After 60 seconds without exit, the run is returned with its defaults.
        if (!WaitUntil([&ctl] { return ctl.state() == QProcess::NotRunning; }, std::chrono::seconds(60))) return run;
        // A crash reads as -1 rather than as an exit code.
        run.status = ctl.exitStatus() == QProcess::NormalExit ? ctl.exitCode() : -1;
        run.out = ctl.readAllStandardOutput().toStdString();
        run.err = ctl.readAllStandardError().toStdString();
        return run;
    }
    // By default the tool is pointed at the private bus, where the window serves.
    CtlRun Ctl(const QStringList& args) { return Ctl(args, bus.Address()); }
    // The same without any bus: the tool opens the mouse itself.
    CtlRun CtlDirect(const QStringList& args) { return Ctl(args, QStringLiteral("unix:path=/nonexistent/bus")); }

    // A call on the test's own connection, answered while the window's
    // thread runs its events.
    QDBusMessage Call(const QString& method, const QList<QVariant>& args = {}) {
        QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(bus::kService), QLatin1String(bus::kPath),
                                                           QLatin1String(bus::kInterface), method);
        call.setArguments(args);
        // The call carries a 60 s timeout, and WaitUntil keeps running this thread's events until
        // it finishes.
        QDBusPendingCall pending = caller.asyncCall(call, 60000);
        WaitUntil([&pending] { return pending.isFinished(); }, std::chrono::seconds(60));
        return pending.reply();
    }

    // Everything the store holds for the mouse's settings, buttons and
    // lighting, as one text.
    std::string StoreSnapshot() {
        // Gathers each profile's name, five of its settings and the macro type of keys 1 to 7. A
        // setting the store lacks leaves an empty value, so two snapshots match as long as nothing
        // was written.
        std::string text;
        std::vector<ProfileRecord> profiles;
        f.store.ListProfiles(profiles);
        for (const ProfileRecord& profile : profiles) {
            text += "profile " + std::to_string(profile.profile) + " " + profile.name + "\n";
            for (const char* key : {"dpi_count", "dpi_index", "report_rate", "lightmode", "dpi_group0_value"}) {
                std::string value;
                f.store.GetSetting(profile.profile, key, value);
                text += std::string(key) + "=" + value + "\n";
            }
            for (int key = 1; key < 8; ++key) {
                KeyAssignment row;
                if (f.store.GetKeyAssignment(profile.profile, 0, key, row)) {
                    text += "key " + std::to_string(key) + " " + std::to_string(row.macro_type) + "\n";
                }
            }
        }
        // The active profile ends the text, so a switch on its own also shows as a change.
        return text + "active " + std::to_string(f.store.GetActiveProfile()) + "\n";
    }

    TempDir bus_dir;
    PrivateSessionBus bus;
    MainWindowFixture f;
    // Holds a connection name only until SetUp assigns the connection to the private bus.
    QDBusConnection caller{QStringLiteral("none yet")};
};

TEST_F(MouseServiceTest, ASettingFromVantrelctlReachesTheMouseThroughTheWindow) {
    // The window holds the mouse: opened directly, the tool would be refused.
    const CtlRun run = Ctl({QStringLiteral("set"), QStringLiteral("dpi_count"), QStringLiteral("4")});
    // dpi_count 4 must reach both the emulated mouse's state and the store row of the window's
    // current profile.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "dpi_count=4\n");
    EXPECT_EQ(JsonNumber(f.State(), "count"), 4) << f.State();
    std::string stored;
    ASSERT_TRUE(f.store.GetSetting(f.window->CurrentProfile(), "dpi_count", stored));
    EXPECT_EQ(stored, "4");
}

TEST_F(MouseServiceTest, AProfileSwitchReachesTheStoreTheMouseAndTheWindow) {
    // Counted before the switch, so the check sees only the 0x03 commands the switch caused.
    const long writes_before = CommandCount(f.State(), 0x03);
    const CtlRun run = Ctl({QStringLiteral("profile"), QStringLiteral("use"), QStringLiteral("2")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Profile 2 Profile 2 is in use.\n");
    EXPECT_EQ(f.store.GetActiveProfile(), 2);
    EXPECT_GT(CommandCount(f.State(), 0x03), writes_before) << "the full write went to the mouse";
    // The window follows the change asynchronously, hence the waits.
    EXPECT_TRUE(WaitUntil([this] { return f.window->CurrentProfile() == 2; }));
    EXPECT_TRUE(WaitUntil([this] { return f.window->Panel().ProfileName() == QStringLiteral("Profile 2"); }))
        << "the window shows the profile the bus chose";
    const CtlRun read = Ctl({QStringLiteral("read")});
    ASSERT_EQ(read.status, 0) << read.err;
    // The first line of read names the profile now in use.
    EXPECT_EQ(read.out.substr(0, read.out.find('\n')), "profile 2 Profile 2");
}

TEST_F(MouseServiceTest, TheLightingPageFollowsALightingCallFromTheBus) {
    // The arguments are mode, brightness and speed, echoed back; the brightness slider follows
    // once the window has handled the change.
    const CtlRun run = Ctl({QStringLiteral("light"), QStringLiteral("4"), QStringLiteral("9"), QStringLiteral("3")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Lighting mode 4, brightness 9, speed 3\n");
    auto* brightness = f.window->Get<DUI::LightSlider>(lighting_id::kBrightness);
    ASSERT_NE(brightness, nullptr);
    EXPECT_TRUE(WaitUntil([brightness] { return brightness->GetPos() == 9; })) << "the page shows the new record";
}

TEST_F(MouseServiceTest, OutputIsTheSameThroughTheWindowAndDirectlyOnceTheWindowIsGone) {
    const QStringList commands[] = {{QStringLiteral("devices")},
                                    {QStringLiteral("--json"), QStringLiteral("read")},
                                    {QStringLiteral("set"), QStringLiteral("nonsense"), QStringLiteral("1")},
                                    {QStringLiteral("profile"), QStringLiteral("use"), QStringLiteral("9")}};
    // Each command runs once through the window and again once the window is gone. Failing
    // commands are included, so their errors must match too.
    std::vector<CtlRun> through_window;
    for (const QStringList& command : commands) through_window.push_back(Ctl(command));
    // The third command must fail with status 1 and exactly this text.
    EXPECT_EQ(through_window[2].status, 1);
    EXPECT_EQ(through_window[2].err, "The profile has no setting nonsense.\n");
    // After the reset, no window answers on the same bus address, so the tool reaches the mouse
    // itself.
    f.window.reset();  // the window ends: its name leaves the bus and the device lock goes
    for (std::size_t i = 0; i < std::size(commands); ++i) {
        const CtlRun direct = Ctl(commands[i]);
        // Status, output and error must match the run through the window exactly.
        EXPECT_EQ(direct.status, through_window[i].status) << commands[i].join(' ').toStdString() << "\n" << direct.err;
        EXPECT_EQ(direct.out, through_window[i].out) << commands[i].join(' ').toStdString();
        EXPECT_EQ(direct.err, through_window[i].err) << commands[i].join(' ').toStdString();
    }
}

TEST_F(MouseServiceTest, TheMousesDpiButtonIsSignalledWithTheStageAndItsDpi) {
    // f.Ctl is the window fixture's own tool call, separate from this fixture's Ctl. Each
    // dpi-button run should bring a DpiStageChanged signal carrying the stage and its DPI.
    SignalCatcher catcher;
    ASSERT_TRUE(catcher.Listen(caller, QStringLiteral("DpiStageChanged")));
    ASSERT_EQ(f.Ctl({QStringLiteral("dpi-button"), QStringLiteral("3")}), 0);
    ASSERT_TRUE(WaitUntil([&catcher] { return !catcher.heard.isEmpty(); }));
    const QList<QVariant> third = catcher.heard.back().arguments();
    ASSERT_EQ(third.size(), 2);
    EXPECT_EQ(third[0].toInt(), 3) << "the stage the button moved to";
    ASSERT_EQ(f.Ctl({QStringLiteral("dpi-button"), QStringLiteral("0")}), 0);
    // Once at least two signals have arrived, back() is the one for stage 0.
    ASSERT_TRUE(WaitUntil([&catcher] { return catcher.heard.size() >= 2; }));
    const QList<QVariant> first = catcher.heard.back().arguments();
    EXPECT_EQ(first[0].toInt(), 0);
    // Stage 3's DPI must exceed stage 0's, which shows each signal carries its own stage's value.
    EXPECT_GT(third[1].toInt(), first[1].toInt()) << "each stage's own DPI, the higher stage the higher DPI";
}

TEST_F(MouseServiceTest, ASettingChangedInTheWindowIsSignalledAndShownAsAProperty) {
    SignalCatcher settings;
    ASSERT_TRUE(settings.Listen(caller, QStringLiteral("SettingChanged")));
    // A SetSetting over the bus must come back as SettingChanged, with the key and the value as
    // strings.
    const QDBusMessage set = Call(QStringLiteral("SetSetting"), {QStringLiteral("report_rate"), QStringLiteral("2")});
    ASSERT_EQ(set.type(), QDBusMessage::ReplyMessage) << set.errorMessage().toStdString();
    ASSERT_TRUE(WaitUntil([&settings] { return !settings.heard.isEmpty(); }));
    EXPECT_EQ(settings.heard.front().arguments().value(0).toString(), QStringLiteral("report_rate"));
    EXPECT_EQ(settings.heard.front().arguments().value(1).toString(), QStringLiteral("2"));

    // After UseProfile, the standard Properties.Get is asked for ActiveProfile; its value arrives
    // wrapped in a QDBusVariant and is unwrapped before comparing.
    const QDBusMessage used = Call(QStringLiteral("UseProfile"), {3});
    ASSERT_EQ(used.type(), QDBusMessage::ReplyMessage) << used.errorMessage().toStdString();
    QDBusMessage get = QDBusMessage::createMethodCall(QLatin1String(bus::kService), QLatin1String(bus::kPath),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get.setArguments({QLatin1String(bus::kInterface), QStringLiteral("ActiveProfile")});
    // caller.call blocks this thread, so the property read must be answered without it.
    const QDBusMessage property = caller.call(get);
    ASSERT_EQ(property.type(), QDBusMessage::ReplyMessage) << property.errorMessage().toStdString();
    EXPECT_EQ(qvariant_cast<QDBusVariant>(property.arguments().value(0)).variant().toInt(), 3);
}

// A blocking call from the window's own thread: it is answered only when
// nothing of the call needs that thread.
TEST_F(MouseServiceTest, ACallIsAnsweredWithoutTheWindowsThread) {
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(bus::kService), QLatin1String(bus::kPath),
                                                       QLatin1String(bus::kInterface), QStringLiteral("SetSetting"));
    call.setArguments({QStringLiteral("dpi_index"), QStringLiteral("1")});
    // QDBus::Block waits without running this thread's events, up to 10 s. A reply rather than a
    // timeout error shows that the worker answered on its own.
    const QDBusMessage reply = caller.call(call, QDBus::Block, 10000);
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
}

// Shown windows besides the main window: message boxes, offers, tips.
int OtherShownWindows(const QWidget& main_window) {
    int shown = 0;
    // The bool adds one for each visible top-level widget that is not the main window.
    for (const QWidget* widget : QApplication::topLevelWidgets()) shown += widget != &main_window && widget->isVisible();
    return shown;
}

TEST_F(MouseServiceTest, BadCallsGetErrorsAndLeaveTheStoreAsItWas) {
    // Taken before the bad calls, to show afterwards that nothing was written and no new window
    // appeared.
    const std::string before = StoreSnapshot();
    const int shown_before = OtherShownWindows(*f.window);
    struct BadCall {
        const char* method;
        QList<QVariant> args;
        const char* error;
    };
    // Each entry gives the method, its arguments and the error name expected. SetLighting fails on
    // mode 9, on brightness 16 and on eight colours. Profile paths must be absolute and must
    // exist. A missing firmware image is the one case that fails with kErrorFailed.
    const std::vector<BadCall> calls = {
        {"SetSetting", {1, 2}, bus::kErrorInvalidArgument},  // wrong types
        {"SetSetting", {QStringLiteral("dpi_count")}, bus::kErrorInvalidArgument},  // too few
        {"SetSetting", {QStringLiteral("no_such_key"), QStringLiteral("1")}, bus::kErrorInvalidArgument},
        {"UseProfile", {99}, bus::kErrorInvalidArgument},
        {"SetButton", {0, 2, 4, 0}, bus::kErrorInvalidArgument},   // no such button
        {"SetButton", {2, 12, 4, 0}, bus::kErrorInvalidArgument},  // no such kind
        {"SetButton", {2, 4, 777, 0}, bus::kErrorInvalidArgument}, // no such macro
        {"AssignMacro", {3, 777}, bus::kErrorInvalidArgument},
        {"SetLighting", {9, -1, -1, QVariant::fromValue(QList<int>{})}, bus::kErrorInvalidArgument},
        {"SetLighting", {2, 16, 1, QVariant::fromValue(QList<int>{})}, bus::kErrorInvalidArgument},
        {"SetLighting", {2, 5, 5, QVariant::fromValue(QList<int>{1, 2, 3, 4, 5, 6, 7, 8})}, bus::kErrorInvalidArgument},
        {"ImportProfile", {QStringLiteral("/nonexistent/profile.xml")}, bus::kErrorInvalidArgument},
        {"ImportProfile", {QStringLiteral("relative.xml")}, bus::kErrorInvalidArgument},
        {"ExportProfile", {QStringLiteral("relative.xml")}, bus::kErrorInvalidArgument},
        {"UpdateFirmware", {QStringLiteral("/nonexistent/image.bin"), false}, bus::kErrorFailed},
    };
    for (const BadCall& bad : calls) {
        // Each call must get an error reply with the expected name and a message that is not
        // empty.
        const QDBusMessage reply = Call(QLatin1String(bad.method), bad.args);
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage) << bad.method;
        EXPECT_EQ(reply.errorName().toStdString(), bad.error) << bad.method << ": " << reply.errorMessage().toStdString();
        EXPECT_FALSE(reply.errorMessage().isEmpty()) << bad.method << " says what was wrong";
    }
    // An unknown method gets an error too, but its name is not checked.
    const QDBusMessage unknown = Call(QStringLiteral("NoSuchMethod"));
    EXPECT_EQ(unknown.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(StoreSnapshot(), before);
    // The window and the store must still agree on the active profile.
    EXPECT_EQ(f.window->CurrentProfile(), f.store.GetActiveProfile());
    // A few passes of the event loop let any window a bad call queued become visible before
    // counting.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(OtherShownWindows(*f.window), shown_before) << "the caller is told; the window asks the user nothing";
}

TEST_F(MouseServiceTest, ListsReadTheStoreAsThePagesShowIt) {
    const QDBusMessage profiles = Call(QStringLiteral("ListProfiles"));
    ASSERT_EQ(profiles.type(), QDBusMessage::ReplyMessage) << profiles.errorMessage().toStdString();
    const auto items = qdbus_cast<QList<bus::ProfileItem>>(profiles.arguments().value(0));
    ASSERT_FALSE(items.isEmpty());
    int active = 0;
    // The ids of active items are summed, which equals the current profile when exactly one item
    // is marked active.
    for (const bus::ProfileItem& item : items) active += item.active ? item.id : 0;
    EXPECT_EQ(active, f.window->CurrentProfile());

    const QDBusMessage buttons = Call(QStringLiteral("ListButtons"));
    ASSERT_EQ(buttons.type(), QDBusMessage::ReplyMessage) << buttons.errorMessage().toStdString();
    const auto rows = qdbus_cast<QList<ButtonRow>>(buttons.arguments().value(0));
    ASSERT_FALSE(rows.isEmpty());
    // The first button row's function text must match what the button page shows for row 0.
    EXPECT_EQ(QString::fromStdString(rows.front().function), f.window->Buttons().FunctionText(0));

    const QDBusMessage exported = Call(QStringLiteral("ExportProfile"),
                                       {QString::fromStdString((f.dir / "exported.xml").string())});
    ASSERT_EQ(exported.type(), QDBusMessage::ReplyMessage) << exported.errorMessage().toStdString();
    // The exported file must contain the dpi_count setting.
    EXPECT_NE(ReadFileBytes(f.dir / "exported.xml").find("dpi_count"), std::string::npos);
}

TEST_F(MouseServiceTest, VantrelctlWatchPrintsTheSignalsAsJsonLinesUntilInterrupted) {
    QProcess watch;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.Address());
    watch.setProcessEnvironment(env);
    watch.start(QString::fromStdString((BuildBinDir() / "vantrelctl").string()),
                {QStringLiteral("--json"), QStringLiteral("watch")});
    ASSERT_TRUE(watch.waitForStarted(10000));
    // The watcher is listening once its match rules are on the bus; until
    // then presses may go unheard, so the button is pressed until one is.
    std::string out;
    // Each attempt presses the DPI button again and collects what the watcher has printed so far,
    // stopping at the first DpiStageChanged.
    ASSERT_TRUE(WaitUntil([&] {
        f.Ctl({QStringLiteral("dpi-button")});
        out += watch.readAllStandardOutput().toStdString();
        return out.find("DpiStageChanged") != std::string::npos;
    }));
    // From the signal's JSON object on, it must hold a stage key and its line must end in '}', one
    // object per line.
    const std::string line = out.substr(out.find("{\"signal\":\"DpiStageChanged\""));
    EXPECT_NE(line.find("\"stage\":"), std::string::npos) << out;
    EXPECT_EQ(line.substr(0, line.find('\n')).back(), '}') << "one JSON object a line: " << out;
    ::kill(static_cast<pid_t>(watch.processId()), SIGINT);
    // SIGINT must end the watcher normally with code 0; a process killed by the signal would show
    // as a crash instead.
    ASSERT_TRUE(WaitUntil([&watch] { return watch.state() == QProcess::NotRunning; }, std::chrono::seconds(10)));
    EXPECT_EQ(watch.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(watch.exitCode(), 0);
}

TEST_F(MouseServiceTest, ACompositorsFocusCallSwitchesToTheRulesProfileAndBack) {
    // The profile in force before any rule exists is the base the test expects to return to.
    const int base = f.window->CurrentProfile();
    const CtlRun add = Ctl({QStringLiteral("app"), QStringLiteral("add"), QStringLiteral("Blender"), QStringLiteral("3")});
    ASSERT_EQ(add.status, 0) << add.err;
    // Made by the window: its rules hold it at once, without a restart.
    ASSERT_TRUE(WaitUntil([this] { return f.window->AppRules().Engine().Rules().size() == 1; }));

    // The rule was added as "Blender", and "blender" still matches.
    const QDBusMessage focused = Call(QStringLiteral("ApplicationFocused"), {QStringLiteral("blender")});
    ASSERT_EQ(focused.type(), QDBusMessage::ReplyMessage) << focused.errorMessage().toStdString();
    EXPECT_TRUE(WaitUntil([this] { return f.store.GetActiveProfile() == 3 && f.window->CurrentProfile() == 3; }))
        << "the rule's profile, matched without regard to case";
    // A name no rule matches brings the base profile back.
    Call(QStringLiteral("ApplicationFocused"), {QStringLiteral("org.gnome.Terminal")});
    EXPECT_TRUE(WaitUntil([this, base] { return f.window->CurrentProfile() == base; })) << "back to the base profile";

    // Removing by "blender" finds the rule stored as "Blender".
    const CtlRun remove = Ctl({QStringLiteral("app"), QStringLiteral("remove"), QStringLiteral("blender")});
    ASSERT_EQ(remove.status, 0) << remove.err;
    EXPECT_TRUE(WaitUntil([this] { return f.window->AppRules().Engine().Rules().empty(); }));
    // An integer where a string is expected gets an invalid-argument error.
    const QDBusMessage wrong = Call(QStringLiteral("ApplicationFocused"), {7});
    EXPECT_EQ(wrong.errorName().toStdString(), bus::kErrorInvalidArgument);
}

TEST_F(MouseServiceTest, AProfileChosenThroughTheBusIsTheBaseRulesReturnTo) {
    // AddAppRule takes a name, a trigger word and a profile. An unknown trigger word or a profile
    // the model lacks is refused.
    const QDBusMessage add = Call(QStringLiteral("AddAppRule"), {QStringLiteral("game"), QStringLiteral("focused"), 3});
    ASSERT_EQ(add.type(), QDBusMessage::ReplyMessage) << add.errorMessage().toStdString();
    const QDBusMessage bad = Call(QStringLiteral("AddAppRule"), {QStringLiteral("game"), QStringLiteral("hovered"), 3});
    EXPECT_EQ(bad.errorName().toStdString(), bus::kErrorInvalidArgument);
    const QDBusMessage none = Call(QStringLiteral("AddAppRule"), {QStringLiteral("game"), QStringLiteral("focused"), 99});
    EXPECT_EQ(none.errorName().toStdString(), bus::kErrorInvalidArgument) << "no profile 99";

    const CtlRun use = Ctl({QStringLiteral("profile"), QStringLiteral("use"), QStringLiteral("2")});
    ASSERT_EQ(use.status, 0) << use.err;
    // A profile chosen through the tool becomes the engine's base.
    ASSERT_TRUE(WaitUntil([this] { return f.window->AppRules().Engine().BaseProfile() == 2; }));
    Call(QStringLiteral("ApplicationFocused"), {QStringLiteral("game")});
    ASSERT_TRUE(WaitUntil([this] { return f.window->CurrentProfile() == 3; }));
    // An empty name matches no rule, so the hand-chosen 2 returns.
    Call(QStringLiteral("ApplicationFocused"), {QString()});
    EXPECT_TRUE(WaitUntil([this] { return f.window->CurrentProfile() == 2; })) << "the profile chosen by hand";

    const QDBusMessage rules = Call(QStringLiteral("ListAppRules"));
    ASSERT_EQ(rules.type(), QDBusMessage::ReplyMessage);
    const auto items = qdbus_cast<QList<bus::AppRuleItem>>(rules.arguments().value(0));
    // Exactly one rule: the two refused calls added nothing.
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.front().application, QStringLiteral("game"));
    EXPECT_EQ(items.front().profile, 3);
}

// A firmware update is minutes of exchanges the mouse takes nothing else
// during: other calls are turned away at once instead of waiting behind it.
class MouseServiceDuringFirmwareTest : public MouseServiceTest {
protected:
    // The mouse setup is handed to the base fixture's constructor because the window fixture is
    // built from it before SetUp runs.
    MouseServiceDuringFirmwareTest() : MouseServiceTest(PacedMouse()) {}
    // Returns the default setup with only pace_ms changed.
    static MouseSetup PacedMouse() {
        MouseSetup mouse;
        mouse.pace_ms = 1;
        return mouse;
    }
};

TEST_F(MouseServiceDuringFirmwareTest, CallsDuringAFirmwareUpdateAreBusy) {
    // A 64 KiB image filled with i * 13, cut to a byte.
    std::string image(64 * 1024, '\0');
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i * 13);
    WriteFileBytes(f.dir / "image.bin", image);
    QDBusMessage update = QDBusMessage::createMethodCall(QLatin1String(bus::kService), QLatin1String(bus::kPath),
                                                         QLatin1String(bus::kInterface), QStringLiteral("UpdateFirmware"));
    update.setArguments({QString::fromStdString((f.dir / "image.bin").string()), false});
    // Sent without waiting for its reply, with a 120 s timeout, so that other calls can be made
    // while the update runs.
    QDBusPendingCall pending = caller.asyncCall(update, 120000);
    // A block count above zero in the emulated state shows the update is under way before the
    // other calls go out.
    ASSERT_TRUE(WaitUntil([this] { return JsonNumber(f.State(), "blocks") > 0; })) << "the update has begun";
    const QDBusMessage set = Call(QStringLiteral("SetSetting"), {QStringLiteral("report_rate"), QStringLiteral("2")});
    // Both a setting and a second update are turned away at once with kErrorBusy instead of being
    // queued.
    EXPECT_EQ(set.errorName().toStdString(), bus::kErrorBusy) << set.errorMessage().toStdString();
    const QDBusMessage again = Call(QStringLiteral("UpdateFirmware"), {QString::fromStdString((f.dir / "image.bin").string()), false});
    EXPECT_EQ(again.errorName().toStdString(), bus::kErrorBusy);
    // The update must then finish without error, and its reply's first argument lists the steps it
    // took.
    ASSERT_TRUE(WaitUntil([&pending] { return pending.isFinished(); }, std::chrono::seconds(120)));
    EXPECT_FALSE(pending.isError()) << pending.error().message().toStdString();
    const QStringList progress = qdbus_cast<QStringList>(pending.reply().arguments().value(0));
    EXPECT_FALSE(progress.isEmpty()) << "the steps of the update";
    // The same call succeeds afterwards, so the busy state ends with the update.
    const QDBusMessage after = Call(QStringLiteral("SetSetting"), {QStringLiteral("report_rate"), QStringLiteral("2")});
    EXPECT_EQ(after.type(), QDBusMessage::ReplyMessage) << "once it has ended: " << after.errorMessage().toStdString();
}

}  // namespace
}  // namespace vantrel::test

#include "mouse_service_test.moc"
