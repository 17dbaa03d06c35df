// Closing the pop-ups when the device situation changes under them.

#include <gtest/gtest.h>

#include "mainwindow/main_window_fixture.h"
#include "ui/dialogs/cui_message_box.h"

namespace vantrel::test {
namespace {

TEST(MainWindowPopups, ClosingAllPopupsClosesAMessageBoxByItsTitle) {
    MainWindowFixture f(NoMouse());
    ASSERT_TRUE(f.Open());
    bool closed_by_window = false;
    // A timer polling every 10 ms finds the visible box titled "MessageBox" and asks the main
    // window to close its pop-ups. The flag makes that happen only once.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (DUI::MWindow* box : DUI::MWindow::FindWindows(QStringLiteral("MessageBox"))) {
            if (box->isVisible() && !closed_by_window) {
                closed_by_window = true;
                f.window->CloseAllPopups();
            }
        }
    });
    // Show returns only when the box ends, so both timers are started before it and fire while it
    // waits.
    watch.start(10);
    // Should the window miss it, the box still ends, with the OK answer,
    // so the test fails instead of waiting for ever.
    QTimer fallback;
    fallback.setSingleShot(true);
    QObject::connect(&fallback, &QTimer::timeout, [] {
        for (DUI::MWindow* box : DUI::MWindow::FindWindows(QStringLiteral("MessageBox"))) {
            auto* dialog = dynamic_cast<DUI::MDialog*>(box);
            // A box without an OK control is skipped; otherwise a click on OK is sent to the box.
            if (dialog && dialog->GetControl(CUIMessageBox::kOkButton)) {
                dialog->Notify(*dialog->GetControl(CUIMessageBox::kOkButton), DUI::notify::kClick, 0, 0);
            }
        }
    });
    // The fallback waits 5000 ms, well past the 10 ms polling, so it runs only if the window never
    // closed the box.
    fallback.start(5000);
    const int answer = CUIMessageBox::Show(f.window.get(), QStringLiteral("body"), QStringLiteral("caption"),
                                           CUIMessageBox::kTypeTwoButtons, {});
    EXPECT_TRUE(closed_by_window);
    EXPECT_EQ(answer, 2) << "a box closed by the window counts as refused";
}

// A shown window with a title, as the pop-ups and the other windows are.
std::unique_ptr<DUI::MWindow> ShownWindow(const char* title) {
    // The caller owns the window through the unique_ptr, so it lives until the test's end. Each
    // one gets the popup and visible styles and a small fixed rectangle.
    auto window = std::make_unique<DUI::MWindow>();
    window->Create(nullptr, QString::fromLatin1(title), DUI::kStylePopup | DUI::kStyleVisible, 0,
                   QRect(10, 10, 120, 80));
    window->show();
    return window;
}

TEST(MainWindowPopups, ClosingAllPopupsLeavesOtherWindowsAlone) {
    MainWindowFixture f(NoMouse());
    ASSERT_TRUE(f.Open());
    const auto waiting = ShownWindow("WaitDlg");
    const auto combo = ShownWindow("ComboWnd");
    const auto update = ShownWindow("UpdateTipDlg");
    const auto about = ShownWindow("About Window");
    ASSERT_TRUE(waiting->isVisible() && combo->isVisible() && update->isVisible() && about->isVisible());

    f.window->CloseAllPopups();
    // Closing the wait window may happen later, so the test waits up to 5 s, then processes events
    // before judging the other windows.
    ASSERT_TRUE(WaitUntil([&] { return !waiting->isVisible(); }, std::chrono::seconds(5))) << "the wait window closes";
    QCoreApplication::processEvents();
    EXPECT_FALSE(combo->isVisible()) << "a drop-down list is hidden";
    EXPECT_TRUE(update->isVisible()) << "the firmware update's progress is no pop-up";
    EXPECT_TRUE(about->isVisible()) << "neither is the about box";
    EXPECT_TRUE(f.window->isVisible()) << "nor the main window";
}

TEST(MainWindowPopups, TheDpiTipExistsHiddenFromTheStart) {
    MainWindowFixture f(NoMouse());
    ASSERT_TRUE(f.Open());
    const auto tips = DUI::MWindow::FindWindows(QStringLiteral("DPIMsgDlg"));
    // Exactly one such window exists after opening, created without ever being shown.
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_FALSE(tips.front()->isVisible());
}

}  // namespace
}  // namespace vantrel::test
