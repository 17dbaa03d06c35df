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
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (DUI::MWindow* box : DUI::MWindow::FindWindows(QStringLiteral("MessageBox"))) {
            if (box->isVisible() && !closed_by_window) {
                closed_by_window = true;
                f.window->CloseAllPopups();
            }
        }
    });
    watch.start(10);
    // Should the window miss it, the box still ends, with the OK answer,
    // so the test fails instead of waiting for ever.
    QTimer fallback;
    fallback.setSingleShot(true);
    QObject::connect(&fallback, &QTimer::timeout, [] {
        for (DUI::MWindow* box : DUI::MWindow::FindWindows(QStringLiteral("MessageBox"))) {
            auto* dialog = dynamic_cast<DUI::MDialog*>(box);
            if (dialog && dialog->GetControl(CUIMessageBox::kOkButton)) {
                dialog->Notify(*dialog->GetControl(CUIMessageBox::kOkButton), DUI::notify::kClick, 0, 0);
            }
        }
    });
    fallback.start(5000);
    const int answer = CUIMessageBox::Show(f.window.get(), QStringLiteral("body"), QStringLiteral("caption"),
                                           CUIMessageBox::kTypeTwoButtons, {});
    EXPECT_TRUE(closed_by_window);
    EXPECT_EQ(answer, 2) << "a box closed by the window counts as refused";
}

TEST(MainWindowPopups, ClosingAllPopupsLeavesOtherWindowsAlone) {
    MainWindowFixture f(NoMouse());
    ASSERT_TRUE(f.Open());
    f.window->CloseAllPopups();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.window->isVisible()) << "the main window is no pop-up";
}

TEST(MainWindowPopups, TheDpiTipExistsHiddenFromTheStart) {
    MainWindowFixture f(NoMouse());
    ASSERT_TRUE(f.Open());
    const auto tips = DUI::MWindow::FindWindows(QStringLiteral("DPIMsgDlg"));
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_FALSE(tips.front()->isVisible());
}

}  // namespace
}  // namespace vantrel::test
