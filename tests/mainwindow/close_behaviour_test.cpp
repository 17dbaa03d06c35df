// The close button, the tray icon and the exit commands.

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "mainwindow/main_window_fixture.h"
#include "support/worker_threads.h"
#include "ui/main/main_ids.h"
#include "ui/main/window_messages.h"

namespace vantrel::test {
namespace {

TEST(MainWindowClose, ClosingWithExitModeOneHidesTheWindow) {
    // The second argument asks for a tray; NoMouse starts no emulated mouse, so no device pages
    // appear.
    MainWindowFixture f(NoMouse(), true);
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.window->Tray().Shown());
    f.registry.WriteNamedValue("exit_mode", "1");
    // A real mouse click on the close control, unlike f.Click which calls Notify directly, so the
    // widget's own click handling is covered too.
    QTest::mouseClick(f.window->GetControl(main_id::kClose), Qt::LeftButton);
    EXPECT_FALSE(f.window->isVisible()) << "the window goes to the tray";
    EXPECT_TRUE(f.exits.empty()) << "the program keeps running";
    EXPECT_TRUE(f.window->Tray().Shown());
}

TEST(MainWindowClose, ALeftClickOnTheTrayIconShowsTheHiddenWindow) {
    MainWindowFixture f(NoMouse(), true);
    ASSERT_TRUE(f.Open());
    f.registry.WriteNamedValue("exit_mode", "1");
    f.Click(main_id::kClose);
    ASSERT_FALSE(f.window->isVisible());
    // The message is posted, not sent, so it reaches the window only when its events run;
    // WaitUntil runs them for up to five seconds.
    f.window->PostWindowMessage(message::kTray, 109, message::kTrayLeftDown);
    EXPECT_TRUE(WaitUntil([&] { return f.window->isVisible(); }, std::chrono::seconds(5)));
}

TEST(MainWindowClose, ADoubleClickOnTheTrayIconShowsTheHiddenWindow) {
    MainWindowFixture f(NoMouse(), true);
    ASSERT_TRUE(f.Open());
    // Hidden directly rather than by the close button, so only the double-click's way back is
    // under test.
    f.window->hide();
    f.window->PostWindowMessage(message::kTray, 109, message::kTrayLeftDoubleClick);
    EXPECT_TRUE(WaitUntil([&] { return f.window->isVisible(); }, std::chrono::seconds(5)));
}

TEST(MainWindowClose, ClosingWithAnyOtherExitModeEndsTheProgram) {
    MainWindowFixture f(NoMouse(), true);
    ASSERT_TRUE(f.Open());
    f.registry.WriteNamedValue("exit_mode", "0");
    f.Click(main_id::kClose);
    ASSERT_EQ(f.exits.size(), 1u) << "the exit handler ran";
    EXPECT_EQ(f.exits.front(), 0);
    // The exit handler has already run, so the tray icon must be removed before the exit, not left
    // for teardown.
    EXPECT_FALSE(f.window->Tray().Shown()) << "the tray icon goes first";
}

TEST(MainWindowClose, WithoutATrayTheCloseButtonEndsTheProgramEvenInExitModeOne) {
    // false for the tray: the window is told no tray exists, so exit mode 1 has nowhere to hide
    // to.
    MainWindowFixture f(NoMouse(), false);
    ASSERT_TRUE(f.Open());
    ASSERT_FALSE(f.window->Tray().Shown());
    f.registry.WriteNamedValue("exit_mode", "1");
    QTest::mouseClick(f.window->GetControl(main_id::kClose), Qt::LeftButton);
    ASSERT_EQ(f.exits.size(), 1u) << "hiding would leave nothing to come back by";
    EXPECT_EQ(f.exits.front(), 0);
}

TEST(MainWindowClose, TheWindowManagersCloseActsLikeTheCloseButton) {
    MainWindowFixture f(NoMouse(), true);
    ASSERT_TRUE(f.Open());
    f.registry.WriteNamedValue("exit_mode", "1");
    // close() goes through Qt's close event, the same route as the window manager's close.
    f.window->close();
    EXPECT_FALSE(f.window->isVisible());
    EXPECT_TRUE(f.exits.empty());
}

TEST(MainWindowClose, TheTrayMenuCommandEndsTheProgram) {
    MainWindowFixture f(NoMouse(), true);
    ASSERT_TRUE(f.Open());
    // The exit arrives as a posted command message, as a tray menu entry reports it; no exit_mode
    // is written, so the result does not depend on the close button's setting.
    f.window->PostWindowMessage(message::kCommand, message::kCommandExit);
    ASSERT_TRUE(WaitUntil([&] { return !f.exits.empty(); }, std::chrono::seconds(5)));
    EXPECT_EQ(f.exits.front(), 0);
    EXPECT_FALSE(f.window->Tray().Shown());
}

TEST(MainWindowClose, TheQuitMessageEndsTheProgramOnlyWithItsCode) {
    MainWindowFixture f(NoMouse(), true);
    ASSERT_TRUE(f.Open());
    f.window->PostWindowMessage(message::kQuit, 0, 611);
    // One pass of the event loop delivers the first posted message; had it been taken as a quit,
    // exits would already hold a code.
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.exits.empty()) << "another lparam is not the quit request";
    // Only the lparam differs from the message above, so lparam alone decides whether this is the
    // quit request.
    f.window->PostWindowMessage(message::kQuit, 0, message::kQuitCode);
    ASSERT_TRUE(WaitUntil([&] { return !f.exits.empty(); }, std::chrono::seconds(5)));
    EXPECT_FALSE(f.window->Tray().Shown());
}

TEST(MainWindowClose, TheTrayIconCarriesTheInstanceNameAsTip) {
    MainWindowFixture f(NoMouse(), true);
    ASSERT_TRUE(f.Open());
    // The expected tip is the instance name the fixture reads from the build's app config and
    // hands to Create.
    EXPECT_EQ(f.window->Tray().Tip(), QStringLiteral("Vantrel"));
}

// Quitting while the worker waits on a mouse that stopped answering: the
// exit ends the worker at once and nothing it uses is left behind.
TEST(MainWindowClose, TheCloseButtonDuringABusyTaskEndsTheWorkerWithinTwoSeconds) {
    // MouseSetup{} attaches the default wired model 101, so the worker has a device to wait on.
    MainWindowFixture f(MouseSetup{}, true);
    ASSERT_TRUE(f.OpenAndSettle());
    ASSERT_TRUE(f.WaitForDevicePages());
    f.registry.WriteNamedValue("exit_mode", "0");
    // The silent fault stops the mouse answering, so the write-all task queued next waits in the
    // worker.
    ASSERT_TRUE(f.mouse->SetFault(emu::Fault{emu::FaultKind::kSilent, 0}));
    f.window->Session().AddTask(task::kWriteAll);
    // Idle() turning false shows the task was taken up; the extra 100 ms lets the worker get into
    // its wait before the close.
    ASSERT_TRUE(WaitUntil([&] { return !f.window->Session().Idle(); }, std::chrono::seconds(5)));
    QTest::qWait(100);

    // The timer covers only the close click, so the limit measures how long the exit spends ending
    // the busy worker.
    QElapsedTimer timer;
    timer.start();
    f.Click(main_id::kClose);
    EXPECT_LT(timer.elapsed(), 2000) << "the exit waited " << timer.elapsed() << " ms for the worker";
    ASSERT_EQ(f.exits.size(), 1u);
    EXPECT_EQ(f.exits.front(), 0);
    // WorkerThreads() lists the worker threads still running; an empty list means none outlives
    // the exit.
    EXPECT_TRUE(WorkerThreads().empty()) << "the worker still runs after the exit";
}

}  // namespace
}  // namespace vantrel::test
