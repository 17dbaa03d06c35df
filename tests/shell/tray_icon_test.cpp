#include "ui/main/tray_icon.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <vector>

#include <gtest/gtest.h>

#include "ui/dui/mwindow.h"

namespace vantrel {
namespace {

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
    DUI::LParam OnWindowMessage(int message, DUI::WParam wparam, DUI::LParam lparam) override {
        messages.push_back({message, wparam, lparam});
        return 0;
    }
};

constexpr int kCallback = 1690;
constexpr int kIconId = 109;

QIcon SomeIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::cyan);
    return QIcon(pixmap);
}

class TrayIconTest : public testing::Test {
protected:
    // The message the click on the icon posts, once it has arrived.
    std::vector<Message> Click(QSystemTrayIcon::ActivationReason reason) {
        const std::size_t before = window.messages.size();
        emit tray.Icon()->activated(reason);
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.messages.size() > before; }, 2000)) << "no message came";
        return {window.messages.begin() + static_cast<std::ptrdiff_t>(before), window.messages.end()};
    }

    RecordingWindow window;
    TrayIcon tray{true};
};

TEST_F(TrayIconTest, AddShowsTheIconWithItsTip) {
    tray.Add(SomeIcon(), "Vantrel", window, kCallback, kIconId);
    ASSERT_TRUE(tray.Shown());
    EXPECT_TRUE(tray.Icon()->isVisible());
    EXPECT_EQ(tray.Icon()->toolTip(), "Vantrel");
}

TEST_F(TrayIconTest, ATipLongerThan127UnitsIsCut) {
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
    const QString cut = TrayIcon::CutTip(tip);
    EXPECT_EQ(cut, QString(126, QChar('c')));
}

TEST_F(TrayIconTest, RemovingTwiceRemovesTheIconOnce) {
    tray.Add(SomeIcon(), "Vantrel", window, kCallback, kIconId);
    QPointer<QSystemTrayIcon> icon = tray.Icon();
    ASSERT_TRUE(icon);
    EXPECT_EQ(tray.Remove(), 1);
    EXPECT_FALSE(tray.Shown());
    EXPECT_TRUE(icon.isNull()) << "the icon should be gone after the first Remove";
    EXPECT_EQ(tray.Remove(), 1);
    EXPECT_FALSE(tray.Shown());
}

TEST_F(TrayIconTest, ALeftClickPostsTheCallbackWithLeftButtonDown) {
    tray.Add(SomeIcon(), "Vantrel", window, kCallback, kIconId);
    const std::vector<Message> posted = Click(QSystemTrayIcon::Trigger);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].message, kCallback);
    EXPECT_EQ(posted[0].wparam, static_cast<DUI::WParam>(kIconId));
    EXPECT_EQ(posted[0].lparam, 513);
}

TEST_F(TrayIconTest, ADoubleClickPostsLeftDoubleClick) {
    tray.Add(SomeIcon(), "Vantrel", window, kCallback, kIconId);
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
    emit tray.Icon()->activated(QSystemTrayIcon::MiddleClick);
    QTest::qWait(50);
    EXPECT_TRUE(window.messages.empty());
}

TEST(TrayIconWithoutTray, IsNeverShown) {
    RecordingWindow window;
    TrayIcon tray(false);
    tray.Add(SomeIcon(), "Vantrel", window, kCallback, kIconId);
    EXPECT_FALSE(tray.Available());
    EXPECT_FALSE(tray.Shown());
    EXPECT_EQ(tray.Icon(), nullptr);
    EXPECT_EQ(tray.Remove(), 1);
}

TEST(TrayIconDefault, AsksThePlatformWhetherATrayExists) {
    TrayIcon tray;
    EXPECT_EQ(tray.Available(), QSystemTrayIcon::isSystemTrayAvailable());
}

TEST_F(TrayIconTest, TheIconsOwnMenuHasOneExitItemThatEndsThroughTheCallback) {
    tray.Add(SomeIcon(), "Vantrel", window, kCallback, kIconId);
    int exits = 0;
    tray.SetMenu("Exit", [&exits] { ++exits; });
    ASSERT_NE(tray.Menu(), nullptr);
    EXPECT_EQ(tray.Icon()->contextMenu(), tray.Menu()) << "a StatusNotifierItem tray shows only the icon's own menu";
    const QList<QAction*> actions = tray.Menu()->actions();
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0]->text(), "Exit");
    EXPECT_EQ(actions[0]->data().toInt(), 100);

    actions[0]->trigger();
    EXPECT_EQ(exits, 0) << "the exit waits until the menu has gone";
    EXPECT_TRUE(QTest::qWaitFor([&] { return exits == 1; }, 2000)) << "choosing Exit should call the exit path";
}

TEST_F(TrayIconTest, AMenuMadeBeforeTheIconIsGivenToItAndKeptAcrossRemove) {
    tray.SetMenu("Exit", [] {});
    tray.Add(SomeIcon(), "Vantrel", window, kCallback, kIconId);
    EXPECT_EQ(tray.Icon()->contextMenu(), tray.Menu());
    tray.Remove();
    tray.Add(SomeIcon(), "Vantrel", window, kCallback, kIconId);
    EXPECT_EQ(tray.Icon()->contextMenu(), tray.Menu());
}

TEST_F(TrayIconTest, SettingTheMenuAgainRenamesItsOneItem) {
    tray.Add(SomeIcon(), "Vantrel", window, kCallback, kIconId);
    tray.SetMenu("Exit", [] {});
    tray.SetMenu(QString::fromUtf8("退出"), [] {});
    ASSERT_EQ(tray.Menu()->actions().size(), 1);
    EXPECT_EQ(tray.Menu()->actions()[0]->text(), QString::fromUtf8("退出"));
}

TEST(TrayIconMenu, WithoutAWindowTheExitItemCallsNothing) {
    TrayIcon tray(true);
    int exits = 0;
    tray.SetMenu("Exit", [&exits] { ++exits; });
    tray.Menu()->actions()[0]->trigger();
    QTest::qWait(50);
    EXPECT_EQ(exits, 0);
}

TEST_F(TrayIconTest, ANewTipIsShownAtOnceAndCutLikeTheFirst) {
    tray.Add(SomeIcon(), "Vantrel", window, kCallback, kIconId);
    tray.SetTip("Vantrel\nVantrel V7 Pro Wireless 80%");
    EXPECT_EQ(tray.Icon()->toolTip(), "Vantrel\nVantrel V7 Pro Wireless 80%");
    tray.SetTip(QString(200, QChar('x')));
    EXPECT_EQ(tray.Icon()->toolTip().size(), 127);
}

}  // namespace
}  // namespace vantrel
