/*
 * Checks the saved tip window. Open prepares it hidden. ShowTip then makes it visible with the
 * Saved text and a running progress bar, centred on its owner, and the tip hides itself about two
 * seconds later. Each test opens a tip over the fixture's owner before calling ShowTip. Whatever
 * hides the tip, whether its own timer, HideTip or an outside hide, the bar must stop. The text
 * and the window title are looked up again from the text source at each show.
 */
#include "ui/dialogs/save_wait_dlg.h"

#include <QTest>

#include "dialogs/dialog_test_support.h"

namespace vantrel::test {
namespace {

class SavedTipTest : public ::testing::Test {
protected:
    void SetUp() override { UseBuiltSkin(); }
    RecordingOwner owner;
};

TEST_F(SavedTipTest, ShowTipShowsTheSavedTextWithARunningBar) {
    SaveWaitDlg tip(ShippedTexts(kEnglish));
    ASSERT_TRUE(tip.Open(&owner));
    EXPECT_EQ(tip.Title(), QStringLiteral("SaveWaitDlg"));
    EXPECT_FALSE(tip.isVisible());
    tip.ShowTip();
    EXPECT_TRUE(tip.isVisible());
    EXPECT_EQ(TitleOf(tip, SaveWaitDlg::kText), QStringLiteral("Saved"));
    EXPECT_TRUE(tip.Get<DUI::MProgress2>(SaveWaitDlg::kBar)->IsRunning());
    // The tip's centre must be within 2 pixels, by Manhattan distance, of the owner's centre,
    // which allows for rounding.
    EXPECT_LE((tip.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(), 2);
}

TEST_F(SavedTipTest, TipHidesTwoSecondsAfterItWasShownAndStopsItsBar) {
    SaveWaitDlg tip(ShippedTexts(kEnglish));
    ASSERT_TRUE(tip.Open(&owner));
    QElapsedTimer clock;
    clock.start();
    tip.ShowTip();
    EXPECT_TRUE(QTest::qWaitFor([&tip] { return !tip.isVisible(); }, 3000)) << "the tip stayed up";
    // The test waits up to 3000 ms for the hide but demands at least 1800 ms, a margin below two
    // seconds for timer slack.
    EXPECT_GE(clock.elapsed(), 1800) << "the tip went before its two seconds";
    EXPECT_FALSE(tip.Get<DUI::MProgress2>(SaveWaitDlg::kBar)->IsRunning());
}

TEST_F(SavedTipTest, TextFollowsTheLanguageAtEachShow) {
    int language = kEnglish;
    // The text source reads language by reference, so changing the variable changes what the next
    // ShowTip looks up.
    SaveWaitDlg tip([&language](int id) { return ShippedTexts(language)(id); });
    ASSERT_TRUE(tip.Open(&owner));
    tip.ShowTip();
    EXPECT_EQ(TitleOf(tip, SaveWaitDlg::kText), QStringLiteral("Saved"));
    language = kChinese;
    tip.ShowTip();
    EXPECT_EQ(TitleOf(tip, SaveWaitDlg::kText), QStringLiteral("已保存"));
    ExpectTextsFit(tip);
}

TEST_F(SavedTipTest, TipNeverTakesTheFocus) {
    SaveWaitDlg tip(ShippedTexts(kEnglish));
    ASSERT_TRUE(tip.Open(&owner));
    owner.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    tip.ShowTip();
    // Pending events are processed so that any activation the show would cause has already
    // happened when the active window is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(tip.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_EQ(QApplication::activeWindow(), &owner);
}

TEST_F(SavedTipTest, HideTipHidesAtOnceAndStopsTheBar) {
    SaveWaitDlg tip(ShippedTexts(kEnglish));
    ASSERT_TRUE(tip.Open(&owner));
    tip.ShowTip();
    tip.HideTip();
    EXPECT_FALSE(tip.isVisible());
    EXPECT_FALSE(tip.Get<DUI::MProgress2>(SaveWaitDlg::kBar)->IsRunning());
}

TEST_F(SavedTipTest, HiddenByThePopUpSweepTheTipStopsItsBar) {
    SaveWaitDlg tip(ShippedTexts(kEnglish));
    ASSERT_TRUE(tip.Open(&owner));
    tip.ShowTip();
    // The tip is found by its object name and hidden from outside. It must notice that hide
    // itself, stop the bar, and still show again at the next ShowTip.
    for (DUI::MWindow* window : DUI::MWindow::FindWindows(QStringLiteral("SaveWaitDlg")))
        window->hide();  // what the main window does to the saved hint
    EXPECT_FALSE(tip.isVisible());
    EXPECT_FALSE(tip.Get<DUI::MProgress2>(SaveWaitDlg::kBar)->IsRunning());
    tip.ShowTip();
    EXPECT_TRUE(tip.isVisible()) << "a swept tip shows again at the next save";
}

// Inside its owner (as on Wayland, where a program cannot place a window of
// its own) the tip is a part of the owner, in the middle of its top band.
TEST(SavedTipPlacement, InsideItsOwnerTheTipSitsInTheMiddleOfItsBand) {
    UseBuiltSkin();
    RecordingOwner owner;
    constexpr int kBand = 48;
    SaveWaitDlg tip{ShippedTexts(kEnglish)};
    // The second argument makes the tip a child of the owner rather than a window. It is centred
    // horizontally and sits at half the band's height, for example y 24 for a band of 48.
    ASSERT_TRUE(tip.Open(&owner, kBand));
    tip.ShowTip();
    EXPECT_FALSE(tip.isWindow());
    EXPECT_TRUE(tip.isVisible());
    EXPECT_LE(std::abs(tip.geometry().center().x() - owner.rect().center().x()), 2);
    EXPECT_LE(std::abs(tip.geometry().center().y() - kBand / 2), 2);
}

}  // namespace
}  // namespace vantrel::test
