// What a task bar or window switcher shows for each dialog: a title a
// person reads, in the chosen language, while the program still finds its
// pop-ups by their own names.

#include <QTest>

#include "dialogs/dialog_test_support.h"
#include "ui/dialogs/about_dlg.h"
#include "ui/dialogs/cui_message_box.h"
#include "ui/dialogs/dpi_msg_dlg.h"
#include "ui/dialogs/mouse_palette_dlg.h"
#include "ui/dialogs/profile_dlg.h"
#include "ui/dialogs/record_edit_dlg.h"
#include "ui/dialogs/save_wait_dlg.h"
#include "ui/dialogs/update_process_dlg.h"
#include "ui/dialogs/update_tip_dlg.h"
#include "ui/dialogs/wait_dlg.h"

namespace vantrel::test {
namespace {

class WindowTitles : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { UseBuiltSkin(); }
    // The parameter is a language, so every check here runs once in English and once in Chinese.
    DialogTexts Texts() const { return ShippedTexts(GetParam()); }

    // A readable title: not the name the program finds the window by, not
    // empty, and in the language of the test.
    void ExpectReadable(const DUI::MWindow& window, const QString& expected) {
        EXPECT_FALSE(window.windowTitle().isEmpty()) << window.Title().toStdString() << " has a title";
        // windowTitle is what the window manager shows, and Title is the internal name the window
        // is found by; the two must differ.
        EXPECT_NE(window.windowTitle(), window.Title()) << "the window manager sees more than the name "
                                                        << window.Title().toStdString();
        EXPECT_EQ(window.windowTitle(), expected) << "title of " << window.Title().toStdString();
    }

    // The modal dialog titled `name`, read once it shows, then closed.
    WhenShown ReadTitle(const QString& name, const QString& expected) {
        // expected is captured by value because the lambda runs later, when the dialog shows,
        // after this call has returned.
        return WhenShown(name, [this, expected](DUI::MDialog& dialog) {
            ExpectReadable(dialog, expected);
            dialog.close();
        });
    }

    RecordingOwner owner;
};

TEST_P(WindowTitles, TheTipsAndProgressWindowsCarryReadableTitles) {
    // These windows are modeless and visible after Open, so each one is read right away without a
    // watcher.
    SaveWaitDlg saved(Texts());
    ASSERT_TRUE(saved.Open(&owner));
    ExpectReadable(saved, Texts()(dialog_text::kSaved));
    DPIMsgDlg dpi(Texts());
    ASSERT_TRUE(dpi.Open(&owner));
    ExpectReadable(dpi, Texts()(dialog_text::kDpi));
    WaitDlg wait(Texts());
    ASSERT_TRUE(wait.Open(&owner));
    ExpectReadable(wait, Texts()(dialog_text::kPleaseWait));
    UpdateTipDlg firmware(Texts());
    ASSERT_TRUE(firmware.Open(&owner));
    ExpectReadable(firmware, Texts()(dialog_text::kFirmwareUpdate));
    UpdateProcessDlg download(Texts());
    ASSERT_TRUE(download.Open(&owner));
    ExpectReadable(download, Texts()(dialog_text::kSoftwareUpdate));
}

TEST_P(WindowTitles, TheModalDialogsCarryReadableTitles) {
    {
        // A message box is titled by its caption.
        const WhenShown read = ReadTitle(QStringLiteral("MessageBox"), QStringLiteral("caption"));
        CUIMessageBox::Show(&owner, QStringLiteral("body"), QStringLiteral("caption"), 0, Texts());
        // Show does not return until the box ends, and the watcher has by then read the title and
        // closed the box, so Ran is checked afterwards.
        EXPECT_TRUE(read.Ran());
    }
    {
        // Each block keeps its watcher in its own scope, so only one watcher waits for its dialog
        // name at a time.
        const WhenShown read = ReadTitle(QStringLiteral("PaletteDlg"), Texts()(1210));
        MousePaletteDlg palette(Texts());
        palette.Show(&owner, 0xFF);
        EXPECT_TRUE(read.Ran());
    }
    {
        const WhenShown read = ReadTitle(QStringLiteral("ProfileDlg"), Texts()(1211));
        // Two entries with empty names and the first one selected are enough to open the chooser;
        // only its title is examined.
        ProfileDlg chooser(Texts(), {{1, QString()}, {2, QString()}}, 1);
        chooser.ShowAt(&owner, QRect(100, 100, 200, 30));
        EXPECT_TRUE(read.Ran());
    }
    {
        const WhenShown read = ReadTitle(QStringLiteral("RecordEditDlg"), Texts()(397));
        RecordEditDlg key(Texts());
        key.Show(&owner);
        EXPECT_TRUE(read.Ran());
    }
    {
        // The about window is found by a name that contains a space, while its readable title is a
        // shipped text.
        const WhenShown read = ReadTitle(QStringLiteral("About Window"), Texts()(dialog_text::kAbout));
        AboutDlg about(Texts(), QStringLiteral("1.0.0"));
        about.Show(&owner);
        EXPECT_TRUE(read.Ran());
    }
}

TEST_P(WindowTitles, TheTitlesFollowALanguageSwitch) {
    int language = GetParam();
    SaveWaitDlg saved([&language](int id) { return ShippedTexts(language)(id); });
    ASSERT_TRUE(saved.Open(&owner));
    // The tip was opened in one language, and the variable is switched to the other before
    // ShowTip. The title must therefore be looked up again at that show, not kept from Open.
    language = GetParam() == kEnglish ? kChinese : kEnglish;
    saved.ShowTip();
    EXPECT_EQ(saved.windowTitle(), ShippedTexts(language)(dialog_text::kSaved)) << "the title is the current language's";
}

// Instantiates every WindowTitles test for both languages.
INSTANTIATE_TEST_SUITE_P(BothLanguages, WindowTitles, ::testing::Values(kEnglish, kChinese));

}  // namespace
}  // namespace vantrel::test
