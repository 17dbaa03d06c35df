// Plasma on Wayland: the pointer options reach every mouse KWin has through
// its input-device interface, and kdeglobals changes are announced. KWin is
// played on a private session bus by a stand-in with KWin's object paths,
// interfaces and properties; kwriteconfig5 is the real one.

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QTest>
#include <cstdlib>
#include <map>
#include <memory>

#include "app/kde_pointer_settings.h"
#include "desktop/private_session_bus.h"
#include "support/test_support.h"

namespace vantrel::test {
namespace {

// What the stand-in's devices were set to, for the test's thread to read.
struct DeviceValues {
    // Every write through Recorder::Set bumps `sets`, whichever property it was. A device that was
    // never written therefore reads back these defaults with sets 0, and that is how the tests
    // show that the touchpad and the keyboard were left alone.
    double acceleration = 0.0;
    bool flat = false;
    bool adaptive = true;
    int sets = 0;
};

class Recorder {
public:
    void Set(const QString& device, const std::function<void(DeviceValues&)>& change) {
        QMutexLocker lock(&mutex_);
        // operator[] makes a default entry on a device's first write. Get does the same, so
        // reading a device nobody touched gives the defaults rather than failing.
        DeviceValues& values = devices_[device];
        change(values);
        ++values.sets;
    }
    DeviceValues Get(const QString& device) {
        QMutexLocker lock(&mutex_);
        return devices_[device];
    }
    // Keeps each notifyChange signal in the order it arrived; the test looks at the first one.
    void Announced(int type, int category) {
        QMutexLocker lock(&mutex_);
        announcements_.push_back({type, category});
    }
    std::vector<std::pair<int, int>> Announcements() {
        QMutexLocker lock(&mutex_);
        return announcements_;
    }

private:
    QMutex mutex_;
    std::map<QString, DeviceValues> devices_;
    std::vector<std::pair<int, int>> announcements_;
};

// One exported object per device. `pointer` and `touchpad` are fixed when it is built. The three
// acceleration properties are not stored here: they go through the shared Recorder under the
// device's name, so the test thread sees each D-Bus write.
class FakeInputDevice : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.KWin.InputDevice")
    Q_PROPERTY(bool pointer READ pointer CONSTANT)
    Q_PROPERTY(bool touchpad READ touchpad CONSTANT)
    Q_PROPERTY(double pointerAcceleration READ acceleration WRITE setAcceleration)
    Q_PROPERTY(bool pointerAccelerationProfileFlat READ flat WRITE setFlat)
    Q_PROPERTY(bool pointerAccelerationProfileAdaptive READ adaptive WRITE setAdaptive)

public:
    FakeInputDevice(QString name, bool pointer, bool touchpad, Recorder& recorder)
        : name_(std::move(name)), pointer_(pointer), touchpad_(touchpad), recorder_(recorder) {}

    bool pointer() const { return pointer_; }
    bool touchpad() const { return touchpad_; }
    double acceleration() const { return recorder_.Get(name_).acceleration; }
    bool flat() const { return recorder_.Get(name_).flat; }
    bool adaptive() const { return recorder_.Get(name_).adaptive; }
    void setAcceleration(double value) { recorder_.Set(name_, [value](DeviceValues& v) { v.acceleration = value; }); }
    void setFlat(bool value) { recorder_.Set(name_, [value](DeviceValues& v) { v.flat = value; }); }
    void setAdaptive(bool value) { recorder_.Set(name_, [value](DeviceValues& v) { v.adaptive = value; }); }

private:
    QString name_;
    bool pointer_;
    bool touchpad_;
    Recorder& recorder_;
};

// Lists the devices through devicesSysNames on the manager path. Each device is exported under
// that path plus its name, and notifyChange from /KGlobalSettings is recorded.
class FakeKWin : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.KWin.InputDeviceManager")
    Q_PROPERTY(QStringList devicesSysNames READ devices CONSTANT)

public:
    // The connection is opened under the name "fake-kwin", and the destructor closes it by that
    // name.
    FakeKWin(const QString& address, Recorder& recorder)
        : connection_(QDBusConnection::connectToBus(address, QStringLiteral("fake-kwin"))), recorder_(recorder) {
        // A mouse, a touchpad and a keyboard, as a laptop with a mouse has.
        add(QStringLiteral("event3"), true, false);
        // Reports itself as a pointer, yet the tests expect it never to be written, because it is
        // also a touchpad.
        add(QStringLiteral("event4"), true, true);
        add(QStringLiteral("event5"), false, false);
        // ExportAllProperties makes the Q_PROPERTY values readable and writable over D-Bus;
        // ExportAllSlots exposes notifyChange.
        const auto exports = QDBusConnection::ExportAllProperties | QDBusConnection::ExportAllSlots;
        connection_.registerObject(QStringLiteral("/org/kde/KWin/InputDevice"), this, exports);
        for (const auto& [name, device] : devices_) {
            connection_.registerObject(QStringLiteral("/org/kde/KWin/InputDevice/") + name, device.get(), exports);
        }
        // An empty service string accepts the signal from any sender on the bus.
        connection_.connect(QString(), QStringLiteral("/KGlobalSettings"), QStringLiteral("org.kde.KGlobalSettings"),
                            QStringLiteral("notifyChange"), this, SLOT(notifyChange(int, int)));
        // The name is taken only after every object is registered, so anyone who finds
        // org.kde.KWin also finds its devices. It stays false if the name could not be taken.
        registered_ = connection_.registerService(QStringLiteral("org.kde.KWin"));
    }
    ~FakeKWin() override { QDBusConnection::disconnectFromBus(QStringLiteral("fake-kwin")); }

    bool Registered() const { return registered_; }
    // The names come from a std::map, so they are listed sorted: event3, event4, event5.
    QStringList devices() const {
        QStringList names;
        for (const auto& entry : devices_) names << entry.first;
        return names;
    }

public slots:
    void notifyChange(int type, int category) { recorder_.Announced(type, category); }

private:
    void add(const QString& name, bool pointer, bool touchpad) {
        devices_[name] = std::make_unique<FakeInputDevice>(name, pointer, touchpad, recorder_);
    }

    QDBusConnection connection_;
    Recorder& recorder_;
    // unique_ptr keeps each device at a fixed address for the registerObject call that points at
    // it.
    std::map<QString, std::unique_ptr<FakeInputDevice>> devices_;
    bool registered_ = false;
};

class KWinPointerTest : public ::testing::Test {
protected:
    // Members are already built before this runs: XDG_CONFIG_HOME points into dir_, and the daemon
    // has been started there. DBUS_SESSION_BUS_ADDRESS is then set, so the code under test and
    // kwriteconfig5 reach the private bus. The address is copied into the lambda because the
    // lambda runs on the service thread.
    void SetUp() override {
        if (std::system("command -v dbus-daemon >/dev/null && command -v gdbus >/dev/null && "
                        "command -v kwriteconfig5 >/dev/null") != 0) {
            GTEST_SKIP() << "dbus-daemon, gdbus or kwriteconfig5 is not installed";
        }
        ASSERT_TRUE(bus_.Running()) << "the private session bus did not start";
        bus_env_ = std::make_unique<ScopedEnv>("DBUS_SESSION_BUS_ADDRESS", bus_.Address().toUtf8().constData());
        const QString address = bus_.Address();
        kwin_ = std::make_unique<ServiceThread<FakeKWin>>(
            [address, this] { return std::make_unique<FakeKWin>(address, recorder_); });
        ASSERT_TRUE(kwin_->Object().Registered()) << "the stand-in could not take the name org.kde.KWin";
    }

    TempDir dir_;
    ScopedEnv config_home_{"XDG_CONFIG_HOME", (dir_ / "config").c_str()};
    PrivateSessionBus bus_{dir_.path()};
    std::unique_ptr<ScopedEnv> bus_env_;
    Recorder recorder_;
    // Members are destroyed in reverse order. kwin_ therefore goes before recorder_, which it
    // refers to, and before bus_ stops the daemon.
    std::unique_ptr<ServiceThread<FakeKWin>> kwin_;
};

TEST_F(KWinPointerTest, SpeedReachesTheMouseButNotTheTouchpadOrTheKeyboard) {
    KdePointerSettings settings;
    // The recorder is read at once, without waiting, so the property write must already be done
    // when ApplySpeed returns. Speed 15 is expected to show up as 0.5.
    ASSERT_EQ(settings.ApplySpeed(15), PointerApply::kApplied);
    EXPECT_DOUBLE_EQ(recorder_.Get(QStringLiteral("event3")).acceleration, 0.5);
    EXPECT_EQ(recorder_.Get(QStringLiteral("event4")).sets, 0) << "the touchpad has settings of its own";
    EXPECT_EQ(recorder_.Get(QStringLiteral("event5")).sets, 0) << "a keyboard moves no pointer";
    // The file lies under the XDG_CONFIG_HOME that the fixture set, which is dir_/config.
    EXPECT_NE(ReadFileBytes(dir_ / "config" / "kcminputrc").find("XLbInptPointerAcceleration=0.5"), std::string::npos)
        << "an X11 session reads the same value from the file";
}

TEST_F(KWinPointerTest, PrecisionSwitchesTheMouseBetweenTheFlatAndTheAdaptiveProfile) {
    KdePointerSettings settings;
    // Flat and adaptive are separate properties, so both are checked after each switch.
    ASSERT_EQ(settings.ApplyPrecision(false), PointerApply::kApplied);
    DeviceValues mouse = recorder_.Get(QStringLiteral("event3"));
    EXPECT_TRUE(mouse.flat);
    EXPECT_FALSE(mouse.adaptive);

    ASSERT_EQ(settings.ApplyPrecision(true), PointerApply::kApplied);
    mouse = recorder_.Get(QStringLiteral("event3"));
    EXPECT_FALSE(mouse.flat);
    EXPECT_TRUE(mouse.adaptive);
}

TEST_F(KWinPointerTest, ADoubleClickTimeIsAnnouncedAsAChangeOfTheMouseSettings) {
    KdePointerSettings settings;
    ASSERT_EQ(settings.ApplyDoubleClickTime(340), PointerApply::kApplied);
    // The signal arrives asynchronously. qWaitFor keeps processing events and checks again for up
    // to 10 s.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !recorder_.Announcements().empty(); }, 10000));
    EXPECT_EQ(recorder_.Announcements().front(), (std::pair<int, int>{3, 0})) << "settings changed, mouse";
}

}  // namespace
}  // namespace vantrel::test

#include "kwin_pointer_test.moc"
