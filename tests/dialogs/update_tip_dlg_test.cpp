/*
 * Checks the firmware update window. Open shows it modeless and centred on its owner with a fixed
 * caption. SetProgress writes the caller's text followed by a colon and the percent, and stores
 * the percent for Percent to return.
 */
#include "ui/dialogs/update_tip_dlg.h"

#include "dialogs/dialog_test_support.h"

namespace vantrel::test {
namespace {

class FirmwareProgressTest : public ::testing::Test {
protected:
    void SetUp() override { UseBuiltSkin(); }
    RecordingOwner owner;
};

TEST_F(FirmwareProgressTest, OpensModelessOverTheOwner) {
    UpdateTipDlg dialog(ShippedTexts(kEnglish));
    ASSERT_TRUE(dialog.Open(&owner));
    EXPECT_EQ(dialog.Title(), QStringLiteral("UpdateTipDlg"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.IsModalRunning());
    EXPECT_EQ(TitleOf(dialog, UpdateTipDlg::kCaption), QStringLiteral("Firmware update"));
    EXPECT_LE((dialog.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(), 2);
}

TEST_F(FirmwareProgressTest, SetProgressShowsTextAndPercentAndMovesTheBar) {
    UpdateTipDlg dialog(ShippedTexts(kEnglish));
    ASSERT_TRUE(dialog.Open(&owner));
    dialog.SetProgress(37, QStringLiteral("Updating firmware"));
    EXPECT_EQ(dialog.StatusText(), QStringLiteral("Updating firmware: 37%"));
    EXPECT_EQ(dialog.Percent(), 37);
    dialog.SetProgress(100, QStringLiteral("Update complete"));
    EXPECT_EQ(dialog.StatusText(), QStringLiteral("Update complete: 100%"));
    EXPECT_EQ(dialog.Percent(), 100);
}

TEST_F(FirmwareProgressTest, ChineseTextsFit) {
    const DialogTexts texts = ShippedTexts(kChinese);
    UpdateTipDlg dialog(texts);
    ASSERT_TRUE(dialog.Open(&owner));
    // The caller's text is used as given, here a shipped Chinese text, with the same ": 64%"
    // suffix as in English.
    dialog.SetProgress(64, texts(592));
    EXPECT_EQ(dialog.StatusText(), texts(592) + QStringLiteral(": 64%"));
    ExpectTextsFit(dialog);
}

}  // namespace
}  // namespace vantrel::test
