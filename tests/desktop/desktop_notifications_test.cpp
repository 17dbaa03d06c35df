// Desktop notifications against a notification server on a private session
// bus: the client's calls, the notices the window gives for a wireless
// mouse's battery and a firmware update, and the option that turns them off.

#include <gtest/gtest.h>

#include <QProcess>
#include <QTest>
#include <cstdlib>
#include <memory>

#include "desktop/notification_server.h"
#include "desktop/private_session_bus.h"
#include "mainwindow/main_window_fixture.h"
#include "ui/main/desktop_notices.h"
#include "ui/main/desktop_notifier.h"
#include "ui/dialogs/update_tip_dlg.h"
#include "ui/main/main_ids.h"
#include "ui/main/window_messages.h"

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;

// Starts a private session bus in a temporary directory, runs NotificationServer on a
// ServiceThread connected to it and opens a client connection; tests give Client() to notifiers so
// every notice lands on that server.
class NotificationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP here only leaves this SetUp, so derived fixtures must check IsSkipped()
        // themselves before going on.
        if (std::system("command -v dbus-daemon >/dev/null") != 0) GTEST_SKIP() << "dbus-daemon is not installed";
        ASSERT_TRUE(bus_.Running()) << "the private session bus did not start";
        const QString address = bus_.Address();
        server_ = std::make_unique<ServiceThread<NotificationServer>>(
            [address] { return std::make_unique<NotificationServer>(address); });
        ASSERT_TRUE(server_->Object().Registered()) << "the test's server could not take its name";
        // Replaces the empty connection client_ starts with; Client() copies whatever client_
        // holds when it is called.
        client_ = bus_.Connect(QStringLiteral("client"));
    }

    // Captures a copy of client_, so each call of the source hands back that same connection.
    DesktopNotifier::BusSource Client() const {
        return [connection = client_] { return connection; };
    }
    std::vector<ReceivedNotice> Received() { return server_->Object().Received(); }
    bool WaitForNotices(std::size_t count) {
        // Polls Received() while Qt events run, for up to 10 seconds; it is true once at least
        // count notices arrived, so extra notices are caught only by Linger and exact size checks.
        return QTest::qWaitFor([&] { return Received().size() >= count; }, 10000);
    }
    // Time for a notice that should not come to arrive anyway.
    void Linger() { QTest::qWait(300); }

    // Members are initialised in declaration order, so dir_ must stay above bus_, which is built
    // from dir_.path().
    TempDir dir_;
    PrivateSessionBus bus_{dir_.path()};
    std::unique_ptr<ServiceThread<NotificationServer>> server_;
    QDBusConnection client_{QString()};
};

// ---- the client --------------------------------------------------------------

TEST_F(NotificationTest, ANoticeReachesTheServerWithTheProgramsNameEntryAndUrgency) {
    DesktopNotifier notifier(QStringLiteral("Vantrel"), QStringLiteral("io.vantrel.Vantrel"),
                             QStringLiteral("io.vantrel.Vantrel"), Client());
    DesktopNotice notice;
    notice.summary = QStringLiteral("Battery low");
    notice.body = QStringLiteral("Vantrel V7 Pro Wireless has 15% battery left.");
    notice.urgency = DesktopNotice::Urgency::kCritical;
    notifier.Show(notice);
    ASSERT_TRUE(WaitForNotices(1));
    const ReceivedNotice received = Received().front();
    EXPECT_EQ(received.app_name, QStringLiteral("Vantrel"));
    EXPECT_EQ(received.icon, QStringLiteral("io.vantrel.Vantrel"));
    EXPECT_EQ(received.summary, notice.summary);
    EXPECT_EQ(received.body, notice.body);
    EXPECT_EQ(received.replaces_id, 0u);
    // An urgency hint of 2 is the critical level of the desktop notifications specification,
    // matching kCritical.
    EXPECT_EQ(received.hints.value(QStringLiteral("urgency")).toInt(), 2);
    EXPECT_EQ(received.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("io.vantrel.Vantrel"));
}

TEST_F(NotificationTest, ANoticeOfTheSameKindReplacesTheOneBeforeIt) {
    // Empty icon and desktop entry strings are allowed; this test looks only at replacement ids.
    DesktopNotifier notifier(QStringLiteral("Vantrel"), QString(), QString(), Client());
    DesktopNotice dpi;
    dpi.kind = QStringLiteral("dpi");
    dpi.summary = QStringLiteral("DPI: 800");
    notifier.Show(dpi);
    ASSERT_TRUE(WaitForNotices(1));
    // The first answer has to be back before the second notice can name it.
    QTest::qWait(100);
    dpi.summary = QStringLiteral("DPI: 1600");
    notifier.Show(dpi);
    DesktopNotice other;
    other.summary = QStringLiteral("Firmware updated");
    notifier.Show(other);
    ASSERT_TRUE(WaitForNotices(3));
    const std::vector<ReceivedNotice> received = Received();
    // The second DPI notice carries the id the server gave the first, because both share the kind
    // "dpi".
    EXPECT_EQ(received[1].replaces_id, received[0].id) << "the second DPI replaces the first";
    EXPECT_EQ(received[2].replaces_id, 0u) << "a notice without a kind stands on its own";
}

TEST(DesktopNotifierWithoutBus, ShowsNothingAndGoesOn) {
    TempDir dir;
    // The socket path names a file that does not exist in an empty directory, so the connection
    // never opens.
    const QDBusConnection dead =
        QDBusConnection::connectToBus(QStringLiteral("unix:path=") + QString::fromStdString((dir / "none").string()),
                                      QStringLiteral("dead"));
    DesktopNotifier notifier(QStringLiteral("Vantrel"), QString(), QString(), [dead] { return dead; });
    DesktopNotice notice;
    notice.summary = QStringLiteral("Battery low");
    notifier.Show(notice);
    // Show sends nothing over a closed connection and returns; Sent() counts only notices actually
    // delivered.
    EXPECT_EQ(notifier.Sent(), 0);
    // Drops the named connection so the name "dead" is free for later tests.
    QDBusConnection::disconnectFromBus(QStringLiteral("dead"));
}

// ---- the program's notices -------------------------------------------------

class NoticesTest : public NotificationTest {
protected:
    void SetUp() override {
        NotificationTest::SetUp();
        // Stops here when the base SetUp skipped, since nothing below can run without the bus.
        if (IsSkipped()) return;
        registry_.ReadLanguage();  // makes the key, as start-up does
        // Texts come back as "text <id> %s %d" and names as "mouse <type>", so received strings
        // show which ids were used and how placeholders were filled: id 1402, type 101 and 19 %
        // give "text 1402 mouse 101 19", while summaries keep both placeholders.
        notices_ = std::make_unique<DesktopNotices>(
            registry_, [](int id) { return QStringLiteral("text %1 %s %d").arg(id); },
            [](int type) { return QStringLiteral("mouse %1").arg(type); }, [this] { return hidden_; });
        notices_->UseBus(Client());
    }

    Registry registry_{dir_ / "config", "Vantrel"};
    bool hidden_ = false;
    std::unique_ptr<DesktopNotices> notices_;
};

TEST_F(NoticesTest, ALowBatteryNamesTheMouseAndItsPercentage) {
    notices_->Battery(101, 80);
    // 80 gives nothing; 19 is the first reading at or below 20, so exactly one notice follows.
    notices_->Battery(101, 19);
    ASSERT_TRUE(WaitForNotices(1));
    Linger();
    ASSERT_EQ(Received().size(), 1u);
    EXPECT_EQ(Received()[0].summary, QStringLiteral("text 1401 %s %d"));
    EXPECT_EQ(Received()[0].body, QStringLiteral("text 1402 mouse 101 19"));
}

TEST_F(NoticesTest, TheLastLevelIsCritical) {
    // 4 is below the last level, 5, which takes text 1403 and critical urgency.
    notices_->Battery(101, 4);
    ASSERT_TRUE(WaitForNotices(1));
    EXPECT_EQ(Received()[0].summary.left(9), QStringLiteral("text 1403"));
    EXPECT_EQ(Received()[0].hints.value(QStringLiteral("urgency")).toInt(), 2);
}

TEST_F(NoticesTest, AMouseOnItsCableGivesNoBatteryNotice) {
    notices_->Battery(101, -1);
    Linger();
    EXPECT_TRUE(Received().empty());
}

TEST_F(NoticesTest, TheOptionOffKeepsEveryNoticeBack) {
    // The option alone already holds back the firmware notice that would otherwise go out with
    // hidden_ set.
    SetDesktopNotificationsOn(registry_, false);
    hidden_ = true;
    notices_->Battery(101, 15);
    notices_->FirmwareFinished(101, true);
    notices_->Dpi(1600);
    Linger();
    EXPECT_TRUE(Received().empty());
    EXPECT_EQ(registry_.ReadText("desktop_notifications").value_or(""), "0") << "kept in the per-user key file";
}

TEST_F(NoticesTest, AFirmwareUpdateIsToldOnlyWhileTheWindowIsHidden) {
    // While hidden_ is false a finished update gives no notice.
    notices_->FirmwareFinished(101, true);
    Linger();
    EXPECT_TRUE(Received().empty()) << "the window's own progress says it";
    hidden_ = true;
    notices_->FirmwareFinished(101, true);
    notices_->FirmwareFinished(101, false);
    ASSERT_TRUE(WaitForNotices(2));
    EXPECT_EQ(Received()[0].summary, QStringLiteral("text 1404 %s %d"));
    // A successful update uses texts 1404 and 1405 with 0 for %d; a failed one uses 901.
    EXPECT_EQ(Received()[0].body, QStringLiteral("text 1405 mouse 101 0"));
    EXPECT_EQ(Received()[1].summary, QStringLiteral("text 901 %s %d"));
}

// ---- the window ----------------------------------------------------------------

TEST_F(NotificationTest, AFirmwareUpdateThatEndsWhileTheWindowIsHiddenIsTold) {
    MainWindowFixture f(NoMouse());
    // Notices are routed to the test bus before the window opens, so no notice can reach the
    // user's bus.
    f.window->Notices().UseBus(Client());
    ASSERT_TRUE(f.OpenAndSettle());
    f.window->hide();
    PopupAnswer confirm(QStringLiteral("MessageBox"), 33);
    // The update is offered while the window is hidden; the PopupAnswer answers the message box it
    // raises.
    f.window->PostWindowMessage(message::kUpdateOffer, 2, 1);
    // Without an update server the update fails at once.
    ASSERT_TRUE(WaitForNotices(1)) << "no notice for the end of the update";
    EXPECT_EQ(Received()[0].summary, QStringLiteral("Firmware update failed"));
    EXPECT_EQ(Received()[0].body, QStringLiteral("Open Vantrel for the details."));
}

TEST_F(NotificationTest, AFirmwareUpdateEndingInFrontOfTheUserIsNotTold) {
    MainWindowFixture f(NoMouse());
    f.window->Notices().UseBus(Client());
    ASSERT_TRUE(f.OpenAndSettle());
    PopupAnswer confirm(QStringLiteral("MessageBox"), 33);
    f.window->PostWindowMessage(message::kUpdateOffer, 2, 1);
    // The firmware dialog being created and then destroyed marks the end of the update before the
    // wait for stray notices.
    ASSERT_TRUE(WaitUntil([&] {
        return f.window->Updates().FirmwareDialog() && f.window->Updates().FirmwareDialog()->IsDestroyed();
    })) << "the update never ended";
    Linger();
    EXPECT_TRUE(Received().empty());
}

// ---- the window with an emulated wireless mouse ------------------------------

class WindowNoticesTest : public NotificationTest {
protected:
    void SetUp() override {
        NotificationTest::SetUp();
        if (IsSkipped()) return;
        MouseSetup mouse;
        // Receiver mode makes the emulated mouse wireless, which battery readings and notices
        // need.
        mouse.mode = emu::LinkMode::kReceiver;
        f = std::make_unique<MainWindowFixture>(mouse);
        f->window->Notices().UseBus(Client());
        ASSERT_TRUE(f->mouse_started);
        ASSERT_TRUE(f->Open());
        ASSERT_TRUE(f->WaitForDevicePages()) << "the window never showed the wireless mouse";
    }

    // An ASSERT inside this void helper only leaves the helper, so the calling test carries on
    // after a failure.
    void Ctl(const QStringList& command) {
        ASSERT_EQ(f->Ctl(command), 0) << "vantrel-emu ctl " << command.join(QLatin1Char(' ')).toStdString();
        ASSERT_TRUE(f->Settle());
    }

    // The window has shown a battery reading (in the tray icon's tip).
    bool WindowShows(const QString& percent) {
        return WaitUntil([&] { return f->window->Tray().Tip().contains(percent); }, 10s);
    }

    std::unique_ptr<MainWindowFixture> f;
};

TEST_F(WindowNoticesTest, ABatteryCrossingTwentyPercentGivesExactlyOneNotice) {
    Ctl({QStringLiteral("battery"), QStringLiteral("15"), QStringLiteral("0")});
    ASSERT_TRUE(WaitForNotices(1)) << "no notice for a battery at 15 %";
    // 14 is still within the same discharge below 20; waiting for the tray tip to show 14% proves
    // the reading was handled before counting.
    Ctl({QStringLiteral("battery"), QStringLiteral("14"), QStringLiteral("0")});
    ASSERT_TRUE(WindowShows(QStringLiteral("14%")));
    Linger();
    const std::vector<ReceivedNotice> received = Received();
    ASSERT_EQ(received.size(), 1u) << "one notice per level and discharge";
    EXPECT_EQ(received[0].summary, QStringLiteral("Battery low"));
    EXPECT_EQ(received[0].body, QStringLiteral("Vantrel V7 Pro Wireless has 15% battery left. Charge it soon."));
}

TEST_F(WindowNoticesTest, TheTrayTipCarriesTheBatteryOfTheWirelessMouse) {
    Ctl({QStringLiteral("battery"), QStringLiteral("64"), QStringLiteral("0")});
    EXPECT_TRUE(WindowShows(QStringLiteral("64%"))) << f->window->Tray().Tip().toStdString();
    EXPECT_TRUE(f->window->Tray().Tip().startsWith(QStringLiteral("Vantrel\n")));
}

TEST_F(WindowNoticesTest, TheTrayTipLosesTheBatteryWhenTheMouseLeaves) {
    Ctl({QStringLiteral("battery"), QStringLiteral("64"), QStringLiteral("0")});
    ASSERT_TRUE(WindowShows(QStringLiteral("64%")));
    Ctl({QStringLiteral("link"), QStringLiteral("off")});
    // Once the link is off the tip drops back to the bare name.
    EXPECT_TRUE(WaitUntil([&] { return f->window->Tray().Tip() == QStringLiteral("Vantrel"); }, 10s))
        << f->window->Tray().Tip().toStdString();
}

TEST_F(WindowNoticesTest, AMouseLeavingAndComingBackIsNoNews) {
    Ctl({QStringLiteral("link"), QStringLiteral("off")});
    Ctl({QStringLiteral("link"), QStringLiteral("on")});
    Linger();
    // Losing and regaining the link produces no notice.
    EXPECT_TRUE(Received().empty());
}

TEST_F(WindowNoticesTest, TheSettingsPageOptionTurnsTheNoticesOff) {
    f->window->ShowSettings();
    auto* option = f->window->Get<DUI::CCheckButton>(main_id::kDesktopNotifications);
    ASSERT_NE(option, nullptr);
    EXPECT_TRUE(option->GetCheck()) << "notifications are on at first";
    QTest::mouseClick(option, Qt::LeftButton);
    ASSERT_TRUE(f->Settle());
    EXPECT_FALSE(option->GetCheck());
    // Clicking the checkbox stores "0" in the per-user key file straight away.
    EXPECT_EQ(f->registry.ReadText("desktop_notifications").value_or(""), "0");
    // A reading below 10 would otherwise notify; with the option off nothing arrives after the
    // window shows it.
    Ctl({QStringLiteral("battery"), QStringLiteral("9"), QStringLiteral("0")});
    ASSERT_TRUE(WindowShows(QStringLiteral("9%")));
    Linger();
    EXPECT_TRUE(Received().empty());
}

}  // namespace
}  // namespace vantrel::test

// The stand-in server is a QObject declared in its header.
#include "moc_notification_server.cpp"
