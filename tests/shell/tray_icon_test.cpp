/*
 * Checks TrayIcon, which puts a QSystemTrayIcon on screen and reports activations of it as window
 * messages to a DUI::MWindow. A fixture pairs a RecordingWindow with a TrayIcon built with true;
 * tests call Add first, then reach the icon through Icon(), emit its activated signal and wait for
 * the posted message, whose number, wparam and lparam must be the callback, the icon id and a
 * value per activation reason. Tips are cut to 127 UTF-16 units without splitting a surrogate
 * pair, Remove may be repeated, and the one-item exit menu outlives Remove. Whether a tray exists
 * by default is checked by running this same binary again as a child under a private X server.
 */
#include "ui/main/tray_icon.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <vector>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "packaging/child_process.h"
#include "shell/private_x_server.h"
#include "support/test_support.h"
#include "ui/dui/mwindow.h"

namespace vantrel {
namespace {

// One recorded message with the three values it was delivered with.
struct Message {
    int message;
    DUI::WParam wparam;
    DUI::LParam lparam;
};

// A window that keeps every window message it receives.
class RecordingWindow : public DUI::MWindow {
public:
    std::vector<Message> messages;

protected:
    // Records the message and answers 0; nothing else is done with it.
    DUI::LParam OnWindowMessage(int message, DUI::WParam wparam, DUI::LParam lparam) override {
        messages.push_back({message, wparam, lparam});
        return 0;
    }
};

// The message number Add is given; every posted activation must arrive with it.
constexpr int kCallback = 1690;
// Tells the child under X what it should find.
constexpr const char* kExpectedTray = "VANTREL_TEST_EXPECTED_TRAY";
// The icon id Add is given; it must come back as the wparam.
constexpr int kIconId = 109;

// A plain 16 x 16 cyan picture, enough for the tray to have something to show.
QIcon SomeIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::cyan);
    return QIcon(pixmap);
}

class TrayIconTest : public testing::Test {
protected:
    // The message the click on the icon posts, once it has arrived.
    std::vector<Message> Click(QSystemTrayIcon::ActivationReason reason) {
        // Counts the messages first so that only those posted by this activation are returned.
        const std::size_t before = window.messages.size();
        // Emitting the signal by hand stands in for a real click; the message arrives later
        // through the event loop, so the wait below runs events for up to 2 s.
        emit tray.Icon()->activated(reason);
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.messages.size() > before; }, 2000)) << "no message came";
        return {window.messages.begin() + static_cast<std::ptrdiff_t>(before), window.messages.end()};
    }

    RecordingWindow window;
    // With true the icon is shown even on the offscreen platform, where TrayIcon() finds no tray.
    TrayIcon tray{true};
};

TEST_F(TrayIconTest, AddShowsTheIconWithItsTip) {
    tray.Add(SomeIcon(), "Vantrel", window, kCallback, kIconId);
    ASSERT_TRUE(tray.Shown());
    EXPECT_TRUE(tray.Icon()->isVisible());
    EXPECT_EQ(tray.Icon()->toolTip(), "Vantrel");
}

TEST_F(TrayIconTest, ATipLongerThan127UnitsIsCut) {
    // 300 units go in and the first 127 are kept, both in Tip() and on the icon.
    const QString tip(300, QChar('a'));
    tray.Add(SomeIcon(), tip, window, kCallback, kIconId);
    EXPECT_EQ(tray.Tip(), tip.left(127));
    EXPECT_EQ(tray.Icon()->toolTip().size(), 127);
}

TEST(TrayIconCutTip, ATipOfExactly127UnitsStaysWhole) {
    const QString tip(127, QChar('b'));
    EXPECT_EQ(TrayIcon::CutTip(tip), tip);
}

TEST(TrayIconCutTip, TheCutNeverSplitsACharacterOutsideTheBasicPlane) {
    // 126 units, then a character of two units (U+1F5B1, a mouse) across the limit.
    const QString tip = QString(126, QChar('c')) + QString::fromUcs4(U"\U0001F5B1") + "tail";
    // The two-unit character sits at units 126 and 127, so keeping 127 units would keep only its
    // first half; the cut falls before it and leaves the 126 'c's.
    const QString cut = TrayIcon::CutTip(tip);
    EXPECT_EQ(cut, QString(126, QChar('c')));
}

TEST_F(TrayIconTest, RemovingTwiceRemovesTheIconOnce) {
    tray.Add(SomeIcon(), "Vantrel", window, kCallback, kIconId);
    // QPointer turns null once the icon object is deleted, which shows that Remove destroys the
    // icon rather than hiding it.
    QPointer<QSystemTrayIcon> icon = tray.Icon();
    ASSERT_TRUE(icon);
    EXPECT_EQ(tray.Remove(), 1);
    EXPECT_FALSE(tray.Shown());
    EXPECT_TRUE(icon.isNull()) << "the icon should be gone after the first Remove";
    // A second Remove finds no icon and still returns 1, the same as the first.
    EXPECT_EQ(tray.Remove(), 1);
    EXPECT_FALSE(tray.Shown());
}

TEST_F(TrayIconTest, ALeftClickPostsTheCallbackWithLeftButtonDown) {
    tray.Add(SomeIcon(), "Vantrel", window, kCallback, kIconId);
    const std::vector<Message> posted = Click(QSystemTrayIcon::Trigger);
    // Exactly one message: a single activation must not post twice.
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].message, kCallback);
    EXPECT_EQ(posted[0].wparam, static_cast<DUI::WParam>(kIconId));
    EXPECT_EQ(posted[0].lparam, 513);
}

TEST_F(TrayIconTest, ADoubleClickPostsLeftDoubleClick) {
    tray.Add(SomeIcon(), "Vantrel", window, kCallback, kIconId);
    // DoubleClick and Context differ from Trigger only in the lparam they post: 515 and 517.
    const std::vector<Message> posted = Click(QSystemTrayIcon::DoubleClick);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].lparam, 515);
}

TEST_F(TrayIconTest, AContextRequestPostsRightButtonUp) {
    tray.Add(SomeIcon(), "Vantrel", window, kCallback, kIconId);
    const std::vector<Message> posted = Click(QSystemTrayIcon::Context);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].lparam, 517);
}

TEST_F(TrayIconTest, AMiddleClickPostsNothing) {
    tray.Add(SomeIcon(), "Vantrel", window, kCallback, kIconId);
    // Not through Click, which fails when no message comes; instead 50 ms of events pass, after
    // which nothing may have arrived.
    emit tray.Icon()->activated(QSystemTrayIcon::MiddleClick);
    QTest::qWait(50);
    EXPECT_TRUE(window.messages.empty());
}

TEST(TrayIconWithoutTray, IsNeverShown) {
    RecordingWindow window;
    // With false, Add creates no icon, Icon() stays null and Remove still returns 1.
    TrayIcon tray(false);
    tray.Add(SomeIcon(), "Vantrel", window, kCallback, kIconId);
    EXPECT_FALSE(tray.Available());
    EXPECT_FALSE(tray.Shown());
    EXPECT_EQ(tray.Icon(), nullptr);
    EXPECT_EQ(tray.Remove(), 1);
}

// Runs this program's TrayIconUnderX case in a child under `display` on the
// X11 platform, expecting the tray to be there or not.
test::ProcessResult RunUnderX(const std::string& display, bool expected) {
    test::TempDir output;
    test::ProcessOptions options;
    options.output_dir = output.path();
    options.environment = {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb",
                           // no session bus: the platform's answer is the X tray's
                           "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent",
                           std::string(kExpectedTray) + "=" + (expected ? "1" : "0"),
                           // under the sanitizers: what the X libraries keep until exit is theirs
                           "ASAN_OPTIONS=detect_leaks=0"};
    // Runs this test binary again, found through /proc/self/exe, filtered to the child case; that
    // case reads the expected answer from the environment, so an exit status of 0 means the
    // child's platform agreed.
    return test::RunProgram(std::filesystem::read_symlink("/proc/self/exe"),
                            {"--gtest_filter=TrayIconUnderX.ReportsWhatThePlatformSays"}, options);
}

// Without arguments the tray is what the platform finds: none on the
// offscreen platform, and under X one exactly while a tray manager owns the
// tray selection.
TEST(TrayIconDefault, AsksThePlatformWhetherATrayExists) {
    // In this process, on the offscreen platform, the default constructor finds no tray.
    EXPECT_FALSE(TrayIcon().Available()) << "the offscreen platform has no tray";
    test::PrivateXServer x;
    // Without a running X server the rest cannot run, so the test is skipped rather than failed.
    if (x.DisplayName().empty()) GTEST_SKIP() << "Xvfb could not be started";
    const test::ProcessResult without = RunUnderX(x.DisplayName(), false);
    EXPECT_EQ(without.status, 0) << "an X server without a tray manager has no tray\n" << without.out;
    // The tray manager is started only after the first child has run, so that child saw an X
    // server whose tray selection had no owner.
    test::StandInTrayManager manager(x.DisplayName());
    ASSERT_TRUE(manager.OwnsTheTray());
    const test::ProcessResult with = RunUnderX(x.DisplayName(), true);
    EXPECT_EQ(with.status, 0) << "with a tray manager the tray is there\n" << with.out;
}

// The child's half of the case above; it has nothing to check on its own.
TEST(TrayIconUnderX, ReportsWhatThePlatformSays) {
    const char* expected = std::getenv(kExpectedTray);
    // Outside RunUnderX the variable is unset and this case is skipped, so an ordinary run of the
    // suite does not fail on it.
    if (expected == nullptr) GTEST_SKIP() << "runs only as the child of TrayIconDefault";
    EXPECT_EQ(TrayIcon().Available(), std::string(expected) == "1");
}

TEST_F(TrayIconTest, TheIconsOwnMenuHasOneExitItemThatEndsThroughTheCallback) {
    tray.Add(SomeIcon(), "Vantrel", window, kCallback, kIconId);
    int exits = 0;
    // SetMenu takes the item's text and the function to run when the item is chosen.
    tray.SetMenu("Exit", [&exits] { ++exits; });
    ASSERT_NE(tray.Menu(), nullptr);
    EXPECT_EQ(tray.Icon()->contextMenu(), tray.Menu()) << "a StatusNotifierItem tray shows only the icon's own menu";
    const QList<QAction*> actions = tray.Menu()->actions();
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0]->text(), "Exit");
    EXPECT_EQ(actions[0]->data().toInt(), 100);

    // trigger returns before the callback has run; qWaitFor then runs events until it has been
    // called once.
    actions[0]->trigger();
    EXPECT_EQ(exits, 0) << "the exit waits until the menu has gone";
    EXPECT_TRUE(QTest::qWaitFor([&] { return exits == 1; }, 2000)) << "choosing Exit should call the exit path";
}

TEST_F(TrayIconTest, AMenuMadeBeforeTheIconIsGivenToItAndKeptAcrossRemove) {
    // SetMenu before Add: the menu exists without an icon and is attached when Add creates one.
    tray.SetMenu("Exit", [] {});
    tray.Add(SomeIcon(), "Vantrel", window, kCallback, kIconId);
    EXPECT_EQ(tray.Icon()->contextMenu(), tray.Menu());
    // Remove deletes the icon but keeps the menu, so the next Add attaches the same menu again.
    tray.Remove();
    tray.Add(SomeIcon(), "Vantrel", window, kCallback, kIconId);
    EXPECT_EQ(tray.Icon()->contextMenu(), tray.Menu());
}

TEST_F(TrayIconTest, SettingTheMenuAgainRenamesItsOneItem) {
    tray.Add(SomeIcon(), "Vantrel", window, kCallback, kIconId);
    tray.SetMenu("Exit", [] {});
    // A second SetMenu renames the existing action instead of adding another; non-ASCII text is
    // kept as given.
    tray.SetMenu(QString::fromUtf8("退出"), [] {});
    ASSERT_EQ(tray.Menu()->actions().size(), 1);
    EXPECT_EQ(tray.Menu()->actions()[0]->text(), QString::fromUtf8("退出"));
}

TEST(TrayIconMenu, WithoutAWindowTheExitItemCallsNothing) {
    // No Add here, so no window is known; triggering the item then reaches no callback within 50
    // ms.
    TrayIcon tray(true);
    int exits = 0;
    tray.SetMenu("Exit", [&exits] { ++exits; });
    tray.Menu()->actions()[0]->trigger();
    QTest::qWait(50);
    EXPECT_EQ(exits, 0);
}

TEST_F(TrayIconTest, ANewTipIsShownAtOnceAndCutLikeTheFirst) {
    tray.Add(SomeIcon(), "Vantrel", window, kCallback, kIconId);
    // SetTip updates the icon at once, newline included, and a long tip is cut to 127 units as in
    // Add.
    tray.SetTip("Vantrel\nVantrel V7 Pro Wireless 80%");
    EXPECT_EQ(tray.Icon()->toolTip(), "Vantrel\nVantrel V7 Pro Wireless 80%");
    tray.SetTip(QString(200, QChar('x')));
    EXPECT_EQ(tray.Icon()->toolTip().size(), 127);
}

}  // namespace
}  // namespace vantrel
