/*
 * Tests the life cycle of DUI windows through ProbeWindow, which records each hook call. Create
 * names the window and initialises it once, and a destroyed window can be made again. Modal runs
 * end through DoOK, DoCancel, EndModal, close, a posted close, DestroyWindow or deletion, and they
 * can nest. Posted messages queue across threads while sent ones answer at once. Also covered are
 * title look-up, timers, centring, owners of top-level windows, caption dragging, edge resize
 * requests and which platforms place windows. Modal tests schedule their ending with
 * QTimer::singleShot(0) before calling ShowModal, so it fires inside the modal run's event loop.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QSignalSpy>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <thread>

#include "dui/dui_test_support.h"

namespace vantrel::test {
namespace {

// One delivered message, together with the thread it ran on, so a post from a worker can be shown
// to land on the window's thread.
struct Delivered {
    int message;
    DUI::WParam wparam;
    DUI::LParam lparam;
    QThread* thread;
};

// Counts every hook so that tests can check how often and with what each one ran. Its InitUI adds
// an MButton with id 1.
class ProbeWindow : public DUI::MDialog {
public:
    std::vector<Delivered> messages;
    std::vector<int> timer_ids;
    int init_calls = 0;
    int ui_calls = 0;
    int close_calls = 0;
    QRect last_client;

    using DUI::MDialog::Initialised;

protected:
    DUI::LParam OnWindowMessage(int message, DUI::WParam wparam, DUI::LParam lparam) override {
        messages.push_back(Delivered{message, wparam, lparam, QThread::currentThread()});
        // Answers message + 1, so a send of 1705 returns 1706 and proves the answer came from this
        // handler.
        return static_cast<DUI::LParam>(message) + 1;
    }
    void OnTimer(int id) override { timer_ids.push_back(id); }
    bool OnInitDialog() override {
        ++init_calls;
        return DUI::MDialog::OnInitDialog();
    }
    void InitUI() override {
        ++ui_calls;
        CreateControl("MButton", 1, QRect(10, 10, 80, 30), "OK");
    }
    void UISize(const QRect& client) override { last_client = client; }
    void OnClose() override {
        ++close_calls;
        // The base call is kept; the close tests expect the modal run to end with kIdCancel after
        // this hook.
        DUI::MDialog::OnClose();
    }
};

TEST(Windows, CreateNamesTheWindowAndRunsInitDialogOnce) {
    ProbeWindow window;
    ASSERT_TRUE(window.Create(nullptr, "CustomKeyDlg", DUI::kStylePopup, 0, QRect(0, 0, 300, 200)));
    EXPECT_EQ(window.Title(), "CustomKeyDlg");
    EXPECT_EQ(window.windowTitle(), "CustomKeyDlg");
    EXPECT_EQ(window.objectName(), "CustomKeyDlg");
    // kStylePopup gives a frameless window.
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window.init_calls, 1);
    EXPECT_EQ(window.ui_calls, 1);
    EXPECT_NE(window.GetControl(1), nullptr) << "controls exist once Create returns";
    EXPECT_EQ(window.last_client, QRect(0, 0, 300, 200));
    // A second Create on an existing window fails.
    EXPECT_FALSE(window.Create(nullptr, "Again", 0, 0, QRect())) << "a window is made once";
    window.show();
    // Showing the window afterwards does not run OnInitDialog again.
    EXPECT_EQ(window.init_calls, 1);
}

TEST(Windows, ADestroyedWindowCanBeMadeAgainWithoutASecondInit) {
    ProbeWindow window;
    ASSERT_TRUE(window.Create(nullptr, "UpdateTipDlg", 0, 0, QRect(0, 0, 300, 200)));
    window.DestroyWindow();
    // Once destroyed, the window can no longer be found by its title.
    EXPECT_TRUE(DUI::MWindow::FindWindows("UpdateTipDlg").empty());
    ASSERT_TRUE(window.Create(nullptr, "UpdateTipDlg", 0, 0, QRect(0, 0, 300, 200)));
    EXPECT_FALSE(window.IsDestroyed());
    // Creating it again under the same title makes it findable once, without a second
    // OnInitDialog.
    EXPECT_EQ(window.init_calls, 1);
    EXPECT_EQ(DUI::MWindow::FindWindows("UpdateTipDlg").size(), 1u);
}

TEST(Windows, AWindowDeletedDuringItsModalRunEndsTheRun) {
    auto* window = new ProbeWindow;
    // The deletion runs inside ShowModal's loop, and the run must end with kIdCancel.
    QTimer::singleShot(0, [window] { delete window; });
    EXPECT_EQ(window->ShowModal(), DUI::kIdCancel);
}

TEST(Windows, ResizingLaysOutAgain) {
    ProbeWindow window;
    window.Create(nullptr, "W", 0, 0, QRect(0, 0, 300, 200));
    window.show();
    window.resize(500, 400);
    // Each resize passes the new client rectangle, at the origin, to UISize.
    EXPECT_EQ(window.last_client, QRect(0, 0, 500, 400));
}

TEST(Windows, AChildWindowLivesInsideItsParent) {
    ProbeWindow parent;
    parent.Create(nullptr, "Main", 0, 0, QRect(0, 0, 600, 400));
    ProbeWindow child;
    ASSERT_TRUE(child.Create(&parent, "DPIMsgDlg", DUI::kStyleChild, 0, QRect(10, 10, 100, 50)));
    EXPECT_EQ(child.parentWidget(), &parent);
    EXPECT_FALSE(child.isWindow());
    child.setParent(nullptr);  // the test, not Qt, owns it
}

TEST(Windows, ShowModalReturnsWhatDoOkGave) {
    ProbeWindow window;
    window.Create(nullptr, "MessageBox", 0, 0, QRect(0, 0, 300, 200));
    bool was_running = false;
    // Tying the timer to &window means Qt drops the call if the window is gone before it fires.
    QTimer::singleShot(0, &window, [&] {
        // This is checked inside the run, where both must hold.
        was_running = window.IsModalRunning() && window.isVisible();
        window.DoOK();
    });
    EXPECT_EQ(window.ShowModal(), DUI::kIdOk);
    EXPECT_TRUE(was_running) << "the window is shown while its modal run goes on";
    EXPECT_FALSE(window.IsModalRunning());
    EXPECT_FALSE(window.isVisible()) << "the window goes away when its run ends";
}

TEST(Windows, ShowModalReturnsWhatDoCancelGave) {
    ProbeWindow window;
    QTimer::singleShot(0, &window, [&] { window.DoCancel(); });
    EXPECT_EQ(window.ShowModal(), DUI::kIdCancel);
    // ShowModal without a Create first still initialises the window once.
    EXPECT_EQ(window.init_calls, 1) << "a modal run initialises a window not created before";
}

TEST(Windows, ShowModalReturnsAnyEndModalCode) {
    ProbeWindow window;
    QTimer::singleShot(0, &window, [&] { window.EndModal(7); });
    // Any code given to EndModal, here 7, comes back from ShowModal unchanged.
    EXPECT_EQ(window.ShowModal(0), 7);
}

TEST(Windows, ClosingAModalWindowCancelsIt) {
    ProbeWindow window;
    QTimer::singleShot(0, &window, [&] { window.close(); });
    EXPECT_EQ(window.ShowModal(), DUI::kIdCancel);
    // close() passes through OnClose exactly once.
    EXPECT_EQ(window.close_calls, 1);
}

TEST(Windows, APostedCloseMessageEndsTheModalRunThroughOnClose) {
    ProbeWindow window;
    QTimer::singleShot(0, &window, [&] { window.PostWindowMessage(DUI::kMessageClose, 2); });
    EXPECT_EQ(window.ShowModal(), DUI::kIdCancel);
    EXPECT_EQ(window.close_calls, 1);
    ASSERT_EQ(window.messages.size(), 1u);
    // The posted close first reaches OnWindowMessage with its wparam of 2, then OnClose ends the
    // run.
    EXPECT_EQ(window.messages[0].wparam, 2u);
}

TEST(Windows, DestroyWindowEndsAModalRunWithCancel) {
    ProbeWindow window;
    QTimer::singleShot(0, &window, [&] { window.DestroyWindow(); });
    EXPECT_EQ(window.ShowModal(), DUI::kIdCancel);
    // The window stays marked destroyed after the run returns.
    EXPECT_TRUE(window.IsDestroyed());
}

TEST(Windows, ModalRunsNest) {
    ProbeWindow outer;
    ProbeWindow inner;
    int inner_result = 0;
    QTimer::singleShot(0, &outer, [&] {
        // The inner ending is scheduled before the inner run starts. The outer run can only be
        // cancelled once the inner run has returned kIdOk.
        QTimer::singleShot(0, &inner, [&] { inner.DoOK(); });
        inner_result = inner.ShowModal();
        outer.DoCancel();
    });
    EXPECT_EQ(outer.ShowModal(), DUI::kIdCancel);
    EXPECT_EQ(inner_result, DUI::kIdOk);
}

TEST(Windows, PostedMessagesArriveWithTheirNumbersOnTheWindowsThread) {
    ProbeWindow window;
    window.Create(nullptr, "Main", 0, 0, QRect(0, 0, 300, 200));
    window.PostWindowMessage(2022);
    // The worker joins before any check, so both posts are queued in this order: 2022 first, then
    // 1694.
    std::thread worker([&] { window.PostWindowMessage(1694, 55, -3); });
    worker.join();
    // Nothing arrives until qWaitFor spins the event loop, for at most 2000 ms.
    EXPECT_TRUE(window.messages.empty()) << "posting queues, it does not deliver at once";
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.messages.size() == 2; }, 2000));
    EXPECT_EQ(window.messages[0].message, 2022);
    EXPECT_EQ(window.messages[1].message, 1694);
    EXPECT_EQ(window.messages[1].wparam, 55u);
    EXPECT_EQ(window.messages[1].lparam, -3);
    // The worker's message runs on the window's own thread, not the worker's.
    EXPECT_EQ(window.messages[1].thread, window.thread());
}

TEST(Windows, SendWindowMessageDeliversAtOnceAndReturnsTheAnswer) {
    ProbeWindow window;
    // The send returns the handler's answer directly, 1705 + 1.
    EXPECT_EQ(window.SendWindowMessage(1705, 1, 3), 1706);
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].lparam, 3);
}

TEST(Windows, FindWindowsFindsByTitleUntilDestroyWindow) {
    ProbeWindow first;
    ProbeWindow second;
    ProbeWindow other;
    first.Create(nullptr, "WaitDlg", 0, 0, QRect(0, 0, 100, 100));
    // second is a child of other, made before other itself, and it is found by title all the same.
    second.Create(&other, "WaitDlg", DUI::kStyleChild, 0, QRect(0, 0, 100, 100));
    other.Create(nullptr, "ProfileDlg", 0, 0, QRect(0, 0, 100, 100));
    auto found = DUI::MWindow::FindWindows("WaitDlg");
    EXPECT_EQ(found.size(), 2u) << "top-level and child windows are both found";
    EXPECT_NE(std::find(found.begin(), found.end(), &first), found.end());
    first.DestroyWindow();
    found = DUI::MWindow::FindWindows("WaitDlg");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], &second);
    EXPECT_TRUE(DUI::MWindow::FindWindows("Nobody").empty());
    // other is destroyed before second, and Qt deletes a widget's children with it. second is
    // detached so that only its own destructor removes it.
    second.setParent(nullptr);
}

TEST(Windows, TimersFireWithTheirIdUntilKilled) {
    ProbeWindow window;
    // Both timers run at 5 ms, and the wait needs each id to fire at least twice.
    window.SetTimer(100, 5);
    window.SetTimer(200, 5);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return std::count(window.timer_ids.begin(), window.timer_ids.end(), 100) >= 2 &&
                   std::count(window.timer_ids.begin(), window.timer_ids.end(), 200) >= 2;
        },
        2000));
    window.KillTimer(100);
    window.KillTimer(100);  // a second kill is harmless
    window.KillTimer(999);  // so is killing a timer never set
    // After the kills, the next three firings must all come from timer 200.
    window.timer_ids.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.timer_ids.size() >= 3; }, 2000));
    EXPECT_EQ(std::count(window.timer_ids.begin(), window.timer_ids.end(), 100), 0)
        << "a killed timer stays quiet while the other runs on";
}

TEST(Windows, SettingATimerAgainRestartsItUnderTheSameId) {
    ProbeWindow window;
    window.SetTimer(1, 10000);
    window.SetTimer(1, 5);
    // Only the restart to 5 ms can fire within the 2 s wait, since the first setting was 10000 ms.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.timer_ids.empty(); }, 2000));
    EXPECT_EQ(window.timer_ids[0], 1);
}

TEST(Windows, CenterWindowCentresOnThePrimaryScreensFreeArea) {
    ProbeWindow window;
    window.Create(nullptr, "Main", 0, 0, QRect(0, 0, 400, 300));
    window.CenterWindow();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The window's centre must equal the centre of the primary screen's available area.
    EXPECT_EQ(window.geometry().center(), area.center());
}

TEST(Windows, ATopLevelWindowWithAnOwnerStaysAboveIt) {
    ProbeWindow owner;
    owner.Create(nullptr, "Main", 0, 0, QRect(0, 0, 400, 300));
    owner.show();
    ProbeWindow popup;
    popup.Create(&owner, "ComboWnd", DUI::kStylePopup, 0, QRect(0, 0, 100, 100));
    EXPECT_TRUE(popup.isWindow());
    // The popup keeps no Qt parent even though it was given an owner.
    EXPECT_EQ(popup.parentWidget(), nullptr) << "only its C++ owner owns a top-level window";
    popup.show();
    ASSERT_NE(popup.windowHandle(), nullptr);
    // Once shown, the owner's native window becomes the popup's transient parent, which keeps the
    // popup above it.
    EXPECT_EQ(popup.windowHandle()->transientParent(), owner.windowHandle());
}

TEST(Windows, DragInTheCaptionBandMovesTheWindow) {
    RecordingDialog dialog;
    ASSERT_TRUE(ShowDialog(dialog));
    // The caption band is the top 48 px of the window. A press at y 20 lies inside it, and the
    // (40, 30) move shifts the window by the same amount.
    dialog.EnableWndDrag(true, 48);
    const QPoint start = dialog.pos();
    QTest::mousePress(&dialog, Qt::LeftButton, {}, QPoint(300, 20));
    QTest::mouseMove(&dialog, QPoint(340, 50));
    QTest::mouseRelease(&dialog, Qt::LeftButton, {}, QPoint(340, 50));
    EXPECT_EQ(dialog.pos(), start + QPoint(40, 30));
    const QPoint moved = dialog.pos();
    QTest::mousePress(&dialog, Qt::LeftButton, {}, QPoint(300, 200));  // below the band
    QTest::mouseMove(&dialog, QPoint(340, 250));
    QTest::mouseRelease(&dialog, Qt::LeftButton, {}, QPoint(340, 250));
    EXPECT_EQ(dialog.pos(), moved);
}

TEST(Windows, APressWithinTheGripOfAnEdgeAsksTheWindowSystemToResizeFromThatEdge) {
    RecordingDialog dialog;
    ASSERT_TRUE(ShowDialog(dialog));
    dialog.EnableWndDrag(true, 48);
    // A 6 px grip: the corner asks for the right and bottom edges, x 2 for the left edge, and y 2
    // for the top edge.
    dialog.EnableEdgeResize(6);
    QSignalSpy resizes(&dialog, &DUI::MDialog::systemResizeRequested);
    QSignalSpy moves(&dialog, &DUI::MDialog::systemMoveRequested);
    const QPoint corner(dialog.width() - 1, dialog.height() - 1);
    QTest::mousePress(&dialog, Qt::LeftButton, {}, corner);
    QTest::mouseRelease(&dialog, Qt::LeftButton, {}, corner);
    QTest::mousePress(&dialog, Qt::LeftButton, {}, QPoint(2, 200));
    QTest::mouseRelease(&dialog, Qt::LeftButton, {}, QPoint(2, 200));
    QTest::mousePress(&dialog, Qt::LeftButton, {}, QPoint(300, 2));  // the top edge wins over the caption band
    QTest::mouseRelease(&dialog, Qt::LeftButton, {}, QPoint(300, 2));
    ASSERT_EQ(resizes.count(), 3);
    EXPECT_EQ(resizes[0].at(0).value<Qt::Edges>(), Qt::RightEdge | Qt::BottomEdge);
    EXPECT_EQ(resizes[1].at(0).value<Qt::Edges>(), Qt::Edges(Qt::LeftEdge));
    EXPECT_EQ(resizes[2].at(0).value<Qt::Edges>(), Qt::Edges(Qt::TopEdge));
    // Edge presses only emit resize requests, never move requests.
    EXPECT_EQ(moves.count(), 0);
}

TEST(Windows, AMaximisedWindowOrOneWithoutGripIsNotResizedFromItsEdges) {
    RecordingDialog dialog;
    ASSERT_TRUE(ShowDialog(dialog));
    QSignalSpy resizes(&dialog, &DUI::MDialog::systemResizeRequested);
    // No resize request comes before EnableEdgeResize, nor once the window is maximised, so the
    // count stays 0.
    QTest::mousePress(&dialog, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseRelease(&dialog, Qt::LeftButton, {}, QPoint(1, 1));
    dialog.EnableEdgeResize(6);
    dialog.showMaximized();
    QTest::mousePress(&dialog, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseRelease(&dialog, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(resizes.count(), 0);
}

TEST(Windows, OnlyWaylandPlacesWindowsForThem) {
    // Both Wayland platform names count as placing windows; xcb and offscreen do not.
    EXPECT_TRUE(DUI::CompositorPlacesWindows(QStringLiteral("wayland")));
    EXPECT_TRUE(DUI::CompositorPlacesWindows(QStringLiteral("wayland-egl")));
    EXPECT_FALSE(DUI::CompositorPlacesWindows(QStringLiteral("xcb")));
    EXPECT_FALSE(DUI::CompositorPlacesWindows(QStringLiteral("offscreen")));
}

}  // namespace
}  // namespace vantrel::test
