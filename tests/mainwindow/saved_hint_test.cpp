// The "Saved" hint over the main window takes no input: a click where it
// stands reaches the control below, it never holds the focus, and it stays
// off the controls of the pages.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "mainwindow/main_window_fixture.h"
#include "ui/main/dpi_page_support.h"

namespace vantrel::test {
namespace {

constexpr int kDpiPosition = 2;
constexpr int k500HzIndex = 2;
constexpr int k500HzCode = 2;

DUI::MWindow* SavedHint() {
    const auto hints = DUI::MWindow::FindWindows(QStringLiteral("SaveWaitDlg"));
    return hints.empty() ? nullptr : hints.front();
}

TEST(MainWindowSavedHint, AClickWhereTheHintStandsReachesTheControlBelow) {
    MainWindowFixture f;
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.WaitForDevicePages());
    f.window->SelectTab(kDpiPosition);
    auto* rates = f.window->Get<DUI::ReporteCtrl>(dpi_id::kReportRate);
    ASSERT_NE(rates, nullptr);
    ASSERT_GT(rates->GetCount(), k500HzIndex);
    f.window->ShowSavedHint();
    DUI::MWindow* hint = SavedHint();
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(hint->isVisible());

    // Put the hint right over "500 Hz", as it stood in the middle of the
    // window: input passes through it all the same.
    const QPoint target = rates->mapToGlobal(rates->ItemRect(k500HzIndex).center());
    const QPoint corner = target - QPoint(hint->width() / 2, hint->height() / 2);
    hint->move(hint->isWindow() ? corner : hint->parentWidget()->mapFromGlobal(corner));
    QWidget* under = QApplication::widgetAt(target);
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(under->window(), f.window.get()) << "the hint takes no mouse input";
    QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFromGlobal(target));
    ASSERT_TRUE(f.Settle());
    EXPECT_EQ(rates->GetSelKey(), k500HzCode) << "the click chose 500 Hz";
    EXPECT_EQ(JsonNumber(f.State(), "report_rate"), k500HzCode) << "and the mouse runs at 500 Hz";
}

TEST(MainWindowSavedHint, TheHintNeverTakesTheFocusAndStaysOffThePagesControls) {
    MainWindowFixture f;
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.WaitForDevicePages());
    f.window->SelectTab(kDpiPosition);
    f.window->ShowSavedHint();
    DUI::MWindow* hint = SavedHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(hint->testAttribute(Qt::WA_TransparentForMouseEvents));
    const QRect shown(hint->mapToGlobal(QPoint(0, 0)), hint->size());
    for (DUI::MControl* control : ChildrenOf<DUI::MControl>(*f.window)) {
        if (!control->isVisible() || dynamic_cast<DUI::CArea*>(control) || hint->isAncestorOf(control)) continue;
        const QRect rect(control->mapToGlobal(QPoint(0, 0)), control->size());
        EXPECT_FALSE(rect.intersects(shown)) << "the hint covers control " << control->GetId();
    }
}

}  // namespace
}  // namespace vantrel::test
