/*
 * Checks the please-wait window. Open shows an animation and a text centred on its owner. Close
 * only hides the window, so the same object can be opened again. A posted close message also hides
 * it, once the event loop delivers that message.
 */
#include "ui/dialogs/wait_dlg.h"

#include <QTest>

#include "dialogs/dialog_test_support.h"

namespace vantrel::test {
namespace {

class WaitWindowTest : public ::testing::Test {
protected:
    void SetUp() override { UseBuiltSkin(); }
    RecordingOwner owner;
};

TEST_F(WaitWindowTest, OpenShowsTheAnimationAndTheTextOverTheOwner) {
    WaitDlg wait(ShippedTexts(kEnglish));
    ASSERT_TRUE(wait.Open(&owner));
    EXPECT_EQ(wait.Title(), QStringLiteral("WaitDlg"));
    EXPECT_TRUE(wait.isVisible());
    EXPECT_NE(wait.Get<DUI::CGifPicture>(WaitDlg::kAnimation), nullptr);
    EXPECT_EQ(TitleOf(wait, WaitDlg::kText), QStringLiteral("Please wait..."));
    EXPECT_LE((wait.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(), 2);
}

TEST_F(WaitWindowTest, CloseHidesItAndOpenShowsItAgain) {
    WaitDlg wait(ShippedTexts(kEnglish));
    ASSERT_TRUE(wait.Open(&owner));
    wait.Close();
    EXPECT_FALSE(wait.isVisible());
    ASSERT_TRUE(wait.Open(&owner));
    EXPECT_TRUE(wait.isVisible());
}

TEST_F(WaitWindowTest, ThePopUpSweepsCloseMessageHidesIt) {
    WaitDlg wait(ShippedTexts(kEnglish));
    ASSERT_TRUE(wait.Open(&owner));
    // The message is posted, not sent, so the hide happens only when qWaitFor processes events.
    wait.PostWindowMessage(DUI::kMessageClose, 0, 0);
    EXPECT_TRUE(QTest::qWaitFor([&wait] { return !wait.isVisible(); }, 1000));
}

TEST_F(WaitWindowTest, ChineseTextFits) {
    WaitDlg wait(ShippedTexts(kChinese));
    ASSERT_TRUE(wait.Open(&owner));
    EXPECT_EQ(TitleOf(wait, WaitDlg::kText), QStringLiteral("请稍候……"));
    ExpectTextsFit(wait);
}

}  // namespace
}  // namespace vantrel::test
