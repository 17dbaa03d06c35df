// The views that tell the user more than they did: the settings page while
// the versions are checked and without a tray, the saved hint in the
// caption, a focused control on the DPI page, the battery of a wireless
// mouse and the picture of each model. Every text fits in English and in
// Chinese; with VANTREL_GRAB_DIR set, each view is saved there.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <cstdlib>

#include "mainwindow/main_window_fixture.h"
#include "support/misfits.h"
#include "support/when_shown.h"
#include "ui/dialogs/profile_dlg.h"
#include "ui/main/dpi_page_support.h"
#include "ui/main/main_ids.h"

namespace vantrel::test {
namespace {

// Checks each changed main window view in English and in Chinese, the two values given to the
// parameterised suite at the end, and fails on every misfit that Misfits reports. Each test opens
// a fixture, switches language with UseLanguage, and brings the window to the state under test. It
// then calls ExpectFits and Grab, which saves a PNG only when VANTREL_GRAB_DIR is set and not
// empty. AnswerBox sets up a WhenShown handler for a modal box before calling `open`, and the
// handler checks, saves and closes the box. The test fails if the box never appeared.
constexpr int kChinese = 2052;
constexpr int kDpiPosition = 2;

// The file is the folder, a slash, `name` and ".png"; the suffix from Suffix keeps the two
// languages' images apart.
void Grab(QWidget& window, const QString& name) {
    const char* folder = std::getenv("VANTREL_GRAB_DIR");
    if (!folder || !*folder) return;
    window.grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

void ExpectFits(MainWindowFixture& f, const QString& view) {
    for (const std::string& misfit : Misfits(*f.window)) ADD_FAILURE() << view.toStdString() << ": " << misfit;
}

// Any language other than kChinese gets the -1033 suffix.
QString Suffix(int language) { return language == kChinese ? QStringLiteral("-2052") : QStringLiteral("-1033"); }

void UseLanguage(MainWindowFixture& f, int language) {
    // English leaves the list untouched; other languages are chosen by clicking the language list
    // with the index whose item data is that language code.
    if (language == Language::kEnglish) return;
    auto* list = f.window->Get<DUI::MComboBox>(main_id::kLanguageList);
    ASSERT_NE(list, nullptr);
    f.Click(main_id::kLanguageList, static_cast<DUI::WParam>(list->FindData(language)));
}

class ChangedViews : public ::testing::TestWithParam<int> {};

TEST_P(ChangedViews, TheSettingsPageWhileCheckingAndWithoutATray) {
    MainWindowFixture f(MouseSetup{}, false);
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.WaitForDevicePages());
    UseLanguage(f, GetParam());
    f.window->ShowSettings();
    // The checking state is checked and grabbed right after the click; the test then waits for
    // status 1 to show the unreachable text and checks again.
    f.Click(main_id::kCheckVersions);
    ExpectFits(f, QStringLiteral("checking"));
    Grab(*f.window, QStringLiteral("window-settings-checking") + Suffix(GetParam()));
    const QString unreachable = QString::fromStdString(f.language.Text(main_text::kServerUnreachable));
    ASSERT_TRUE(WaitUntil([&] { return f.window->Settings().StatusText(1) == unreachable; }));
    ASSERT_TRUE(f.Settle());
    ExpectFits(f, QStringLiteral("no answer"));
    Grab(*f.window, QStringLiteral("window-settings-unreachable") + Suffix(GetParam()));
}

TEST_P(ChangedViews, TheSavedHintInTheCaptionAndAFocusedControl) {
    MainWindowFixture f;
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.WaitForDevicePages());
    UseLanguage(f, GetParam());
    f.window->SelectTab(kDpiPosition);
    auto* rates = f.window->Get<DUI::ReporteCtrl>(dpi_id::kReportRate);
    ASSERT_NE(rates, nullptr);
    f.window->activateWindow();
    // The window is activated first so that the tab focus lands on the report rate control and the
    // grab shows it focused.
    rates->setFocus(Qt::TabFocusReason);
    f.window->ShowSavedHint();
    QCoreApplication::processEvents();
    ExpectFits(f, QStringLiteral("saved hint"));
    Grab(*f.window, QStringLiteral("window-saved-hint") + Suffix(GetParam()));
}

TEST_P(ChangedViews, AWirelessMousesBatteryAndTheErgonomicModel) {
    MainWindowFixture f(ReceiverMouse());
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.WaitForDevicePages());
    UseLanguage(f, GetParam());
    // The view is grabbed only once device 101 reports level 35 and the home tab is shown.
    ASSERT_TRUE(f.mouse->SetBattery(35, 0));
    ASSERT_TRUE(WaitUntil([&] { return f.window->Battery().Level(101) == 35; }));
    ASSERT_TRUE(f.Settle());
    f.window->SelectTab(MainFrame::kHomePosition);
    ExpectFits(f, QStringLiteral("battery"));
    Grab(*f.window, QStringLiteral("window-battery") + Suffix(GetParam()));

    MouseSetup ergo;
    ergo.device_type = 102;
    // A second fixture for model 102 is opened alongside the first, and its buttons tab is
    // checked.
    MainWindowFixture e(ergo);
    ASSERT_TRUE(e.Open());
    ASSERT_TRUE(e.WaitForDevicePages(102));
    UseLanguage(e, GetParam());
    e.window->SelectTab(MainFrame::kButtonsPosition);
    ExpectFits(e, QStringLiteral("ergonomic model"));
    Grab(*e.window, QStringLiteral("window-buttons-v5ergo") + Suffix(GetParam()));
}

// A modal box the window opens: made ready by `prepare`, its texts fit, it
// is saved as `name`, then closed with control `answer`.
void AnswerBox(const QString& title, const QString& name, int answer, const std::function<void()>& open,
               const std::function<void(DUI::MDialog&)>& prepare = {}) {
    WhenShown when(title, [&](DUI::MDialog& box) {
        if (prepare) prepare(box);
        for (const std::string& misfit : Misfits(box)) ADD_FAILURE() << name.toStdString() << ": " << misfit;
        Grab(box, name);
        // An answer of 0 selects no button, so the box is simply closed, as the profile dialog
        // below is.
        DUI::MControl* button = answer ? box.GetControl(answer) : nullptr;
        if (button) {
            // The click goes through Notify with a click notification, as a user click on that
            // control would.
            box.Notify(*button, DUI::notify::kClick, 0, 0);
        } else {
            box.close();
        }
    });
    open();
    EXPECT_TRUE(when.Ran()) << name.toStdString() << " was shown";
}

TEST_P(ChangedViews, TheQuestionsTheMessagesAndTheNameEditors) {
    MainWindowFixture f;
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.WaitForDevicePages());
    UseLanguage(f, GetParam());
    const QString suffix = Suffix(GetParam());
    MacroPage& macros = f.window->Macros();
    macros.NewMacro();
    KeyAssignment row;
    row.profile = f.window->CurrentProfile();
    row.key_code = 3;
    row.macro_type = 4;
    // Binding the new macro to key 3 puts it in use, so DeleteMacro opens the in-use box, answered
    // with control 34.
    row.macro_value = macros.ShownMacro();
    row.macro_desc = "Custom 1";
    ASSERT_GT(f.store.SetKeyAssignment(row), 0);
    f.window->SelectTab(f.window->Frame().PositionOf(MainFrame::kMacroItem));
    AnswerBox(QStringLiteral("MessageBox"), QStringLiteral("dialog-macro-in-use") + suffix, 34,
              [&] { macros.DeleteMacro(); });

    // BeginRename(0) opens the first row's editor for the grab; every visible editor is then
    // closed with Escape, leaving the name as it was.
    macros.BeginRename(0);
    QCoreApplication::processEvents();
    ExpectFits(f, QStringLiteral("renaming"));
    Grab(*f.window, QStringLiteral("window-macro-rename") + suffix);
    for (QLineEdit* editor : macros.List()->findChildren<QLineEdit*>()) {
        if (editor->isVisible()) QTest::keyClick(editor, Qt::Key_Escape);
    }

    TempDir files;
    const std::filesystem::path notes = files / "notes.xml";
    // The chooser returns notes.xml holding plain words, so the profile import fails and shows its
    // message box.
    WriteFileBytes(notes, "just some words");
    f.window->SetFileChooser([&](bool, const QString&) { return notes; });
    AnswerBox(QStringLiteral("MessageBox"), QStringLiteral("dialog-import-failed") + suffix, 33,
              [&] { f.window->Profiles().Import(f.window->CurrentProfile()); });

    AnswerBox(
        QStringLiteral("ProfileDlg"), QStringLiteral("dialog-profile-rename") + suffix, 0,
        [&] { f.Click(main_id::kProfileButton); },
        [](DUI::MDialog& chooser) {
            DUI::MControl* list = chooser.GetControl(ProfileDlg::kList);
            ASSERT_NE(list, nullptr);
            list->setFocus();
            // F2 on the profile list opens its name editor inside the dialog before the fits check
            // and the grab.
            QTest::keyClick(list, Qt::Key_F2);
        });
}

// Each test runs once with Language::kEnglish and once with kChinese, the int that GetParam
// returns.
INSTANTIATE_TEST_SUITE_P(BothLanguages, ChangedViews, ::testing::Values(Language::kEnglish, kChinese));

}  // namespace
}  // namespace vantrel::test
