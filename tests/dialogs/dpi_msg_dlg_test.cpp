/*
 * These tests check the modeless DPI tip: once opened it stays hidden until Show, then displays
 * the value as text and a bar scaled against the maximum set by SetMaximum. On the desktop it sits
 * 2 px from the lower right of the work area and hides itself two seconds after the last Show. It
 * can also be placed inside its owner, 2 px from the owner's lower right corner. The fixture opens
 * the tip over a RecordingOwner in SetUp, so every fixture test starts with an opened but hidden
 * tip.
 */
#include "ui/dialogs/dpi_msg_dlg.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

#include "dialogs/dialog_test_support.h"

namespace vantrel::test {
namespace {

class DpiTipTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseBuiltSkin();
        ASSERT_TRUE(tip.Open(&owner));
    }
    QString ValueText() const { return TitleOf(tip, DPIMsgDlg::kValueText); }
    // The bar's position is read as a percentage of the maximum.
    int BarPercent() const { return tip.Get<DUI::MProgress>(DPIMsgDlg::kBar)->GetPos(); }

    RecordingOwner owner;
    DPIMsgDlg tip{ShippedTexts(kEnglish)};
};

TEST_F(DpiTipTest, OpenLeavesTheTipHidden) {
    EXPECT_EQ(tip.Title(), QStringLiteral("DPIMsgDlg"));
    EXPECT_FALSE(tip.isVisible());
}

TEST_F(DpiTipTest, ShowDisplaysTheValueAndTheBarAgainstTheHighestDpi) {
    tip.SetMaximum(16000);
    tip.Show(4000);
    EXPECT_TRUE(tip.isVisible());
    EXPECT_EQ(ValueText(), QStringLiteral("4000"));
    // 4000 of 16000 is 25 %.
    EXPECT_EQ(BarPercent(), 25);
    // 20000 is above the 16000 maximum, so the bar is expected to be clamped rather than overflow.
    tip.Show(20000);
    EXPECT_EQ(ValueText(), QStringLiteral("20000"));
    EXPECT_EQ(BarPercent(), 100) << "the bar never runs past its end";
}

TEST_F(DpiTipTest, TipSits2PixelsFromTheRightAndBottomOfTheWorkArea) {
    tip.Show(800);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(tip.size(), QSize(300, 130));
    // QRect's right() and bottom() are inclusive, so a 2 px gap means the edge pixel is 2 below
    // the area's edge pixel.
    EXPECT_EQ(tip.geometry().right(), area.right() - 2);
    EXPECT_EQ(tip.geometry().bottom(), area.bottom() - 2);
}

TEST_F(DpiTipTest, TipHidesItselfTwoSecondsAfterTheLastShow) {
    QElapsedTimer clock;
    tip.Show(800);
    clock.start();
    QTest::qWait(600);
    tip.Show(1600);  // restarts the two seconds
    // The clock restarts at the second Show, so the elapsed time is measured from that show alone.
    clock.restart();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !tip.isVisible(); }, 3000)) << "the tip stayed up";
    // The library's timers may fire up to 5 % early; without the restart the
    // tip would go 1.4 s after the second show.
    EXPECT_GE(clock.elapsed(), 1800) << "the tip went before its two seconds from the last show";
}

TEST_F(DpiTipTest, CloseControlHidesTheTipAtOnce) {
    tip.Show(800);
    DUI::MControl* close = tip.GetControl(DPIMsgDlg::kCloseButton);
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(tip.isVisible());
}

TEST_F(DpiTipTest, TipNeverTakesTheFocus) {
    auto* field = new QLineEdit(&owner);  // owned by the owner window
    field->show();
    // Makes the owner window active with the field focused, so any focus the tip takes would show
    // up as a change.
    owner.activateWindow();
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    tip.Show(3200);
    QCoreApplication::processEvents();
    EXPECT_TRUE(tip.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(tip.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_EQ(QApplication::activeWindow(), &owner);
    EXPECT_EQ(QApplication::focusWidget(), field);
}

// Without SetMaximum, any nonzero value fills the bar and only 0 leaves it empty.
TEST_F(DpiTipTest, WithoutAMaximumAShownValueFillsTheBar) {
    tip.Show(1200);
    EXPECT_EQ(BarPercent(), 100);
    tip.Show(0);
    EXPECT_EQ(BarPercent(), 0);
}

TEST(DpiTipWithoutWindow, ShowBeforeOpenDoesNothing) {
    // Built without texts and never opened, so Show has no window to display.
    DPIMsgDlg tip;
    tip.Show(800);
    EXPECT_FALSE(tip.isVisible());
}

TEST(DpiTipPlacement, OnWaylandTipsGoInsideTheirOwner) {
    EXPECT_EQ(TipPlacementFor(QStringLiteral("wayland")), TipPlacement::kInsideOwner);
    EXPECT_EQ(TipPlacementFor(QStringLiteral("wayland-egl")), TipPlacement::kInsideOwner);
    EXPECT_EQ(TipPlacementFor(QStringLiteral("xcb")), TipPlacement::kDesktop);
    // The tests run on an off-screen platform, which is expected to map to desktop placement.
    EXPECT_EQ(PlatformTipPlacement(), TipPlacement::kDesktop) << "these tests run off screen";
}

TEST(DpiTipPlacement, InsideItsOwnerTheTipSits2PixelsFromTheOwnersLowerRightCorner) {
    UseBuiltSkin();
    RecordingOwner owner;
    DPIMsgDlg tip{ShippedTexts(kEnglish)};
    ASSERT_TRUE(tip.Open(&owner, TipPlacement::kInsideOwner));
    EXPECT_TRUE(tip.InsideOwner());
    EXPECT_EQ(tip.parentWidget(), &owner);
    tip.Show(800);
    EXPECT_TRUE(tip.isVisible());
    // In kInsideOwner mode the tip is a child widget, so its geometry is in the owner's
    // coordinates.
    EXPECT_EQ(tip.geometry().bottomRight(), owner.rect().bottomRight() - QPoint(2, 2));
    EXPECT_EQ(tip.focusPolicy(), Qt::NoFocus);
}

}  // namespace
}  // namespace vantrel::test
