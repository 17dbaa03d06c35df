/*
 * Checks the download progress dialog. It is visible as soon as Open succeeds, and it shows a
 * status line built from the downloading text and the percent, with the bar at the same value.
 * SetProgress clamps to the range 0 to 100 and may be called before Open. Cancelling, by the
 * button or by closing the window, hides the dialog and then runs the callback, which may destroy
 * the dialog.
 */
#include "ui/dialogs/update_process_dlg.h"

#include <QTest>
#include <memory>

#include "dialogs/dialog_test_support.h"

namespace vantrel::test {
namespace {

class DownloadProgressTest : public ::testing::Test {
protected:
    void SetUp() override { UseBuiltSkin(); }
    RecordingOwner owner;
};

TEST_F(DownloadProgressTest, ShowsDownloadingFileWithThePercentInEnglish) {
    UpdateProcessDlg dialog(ShippedTexts(kEnglish));
    ASSERT_TRUE(dialog.Open(&owner));
    EXPECT_EQ(dialog.Title(), QStringLiteral("UpdateProcessDlg"));
    EXPECT_TRUE(dialog.isVisible());
    dialog.SetProgress(42);
    EXPECT_EQ(dialog.StatusText(), QStringLiteral("Downloading file: 42%"));
    EXPECT_EQ(dialog.Get<DUI::MProgress>(UpdateProcessDlg::kBar)->GetPos(), 42);
}

TEST_F(DownloadProgressTest, ShowsTheChineseTextUnchanged) {
    UpdateProcessDlg dialog(ShippedTexts(kChinese));
    ASSERT_TRUE(dialog.Open(&owner));
    dialog.SetProgress(42);
    EXPECT_EQ(dialog.StatusText(), QStringLiteral("下载文件中: 42%"));
    ExpectTextsFit(dialog);
}

TEST_F(DownloadProgressTest, PercentIsKeptBetweenZeroAndHundred) {
    UpdateProcessDlg dialog(ShippedTexts(kEnglish));
    ASSERT_TRUE(dialog.Open(&owner));
    // 150 is clamped to 100 in the text, and below -3 is clamped to 0 on the bar.
    dialog.SetProgress(150);
    EXPECT_EQ(dialog.StatusText(), QStringLiteral("Downloading file: 100%"));
    dialog.SetProgress(-3);
    EXPECT_EQ(dialog.Get<DUI::MProgress>(UpdateProcessDlg::kBar)->GetPos(), 0);
}

TEST_F(DownloadProgressTest, ProgressBeforeOpenIsShownOnceOpen) {
    UpdateProcessDlg dialog(ShippedTexts(kEnglish));
    // The value set here is kept until Open has built the controls that show it.
    dialog.SetProgress(7);
    ASSERT_TRUE(dialog.Open(&owner));
    EXPECT_EQ(dialog.StatusText(), QStringLiteral("Downloading file: 7%"));
}

TEST_F(DownloadProgressTest, CancelHidesTheDialogAndCallsBackWhichMayReleaseIt) {
    auto dialog = std::make_unique<UpdateProcessDlg>(ShippedTexts(kEnglish));
    ASSERT_TRUE(dialog->Open(&owner));
    int cancelled = 0;
    dialog->SetOnCancel([&] {
        ++cancelled;
        dialog.reset();  // the main window drops its dialog here
    });
    DUI::MControl* cancel = dialog->GetControl(UpdateProcessDlg::kCancelButton);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->GetTitle(), QStringLiteral("Cancel"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    // dialog is still alive here, which shows the callback has not yet run inside the click. The
    // wait below proves the callback runs later, so it can delete the dialog without pulling it
    // out from under the click handler.
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return cancelled == 1; }, 1000)) << "the cancel callback never ran";
    EXPECT_EQ(dialog, nullptr);
}

TEST_F(DownloadProgressTest, ClosingTheWindowCancelsTheDownload) {
    UpdateProcessDlg dialog(ShippedTexts(kEnglish));
    ASSERT_TRUE(dialog.Open(&owner));
    int cancelled = 0;
    dialog.SetOnCancel([&] { ++cancelled; });
    // Closing the window takes the same cancel path, and again the callback runs later rather than
    // inside close.
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return cancelled == 1; }, 1000));
}

}  // namespace
}  // namespace vantrel::test
