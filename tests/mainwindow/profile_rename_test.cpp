// Renaming a profile in the profile chooser: F2, or a double click on the
// profile in force, opens its name; Enter stores it with the store's
// rename, and the window shows it.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "mainwindow/main_window_fixture.h"
#include "support/when_shown.h"
#include "ui/dialogs/profile_dlg.h"
#include "ui/main/main_ids.h"

namespace vantrel::test {
namespace {

// Aims the double click at y = 16, the middle of the list's first row.
constexpr int kRowHeight = 32;

// Only a visible editor counts, so nullptr means no name is open for editing.
QLineEdit* NameEditor(DUI::MDialog& chooser) {
    for (QLineEdit* edit : chooser.findChildren<QLineEdit*>()) {
        if (edit->isVisible()) return edit;
    }
    return nullptr;
}

// The name starts empty and stays empty unless GetProfileName fills it.
std::string StoredName(MainWindowFixture& f, int profile) {
    std::string name;
    f.store.GetProfileName(profile, name);
    return name;
}

class ProfileRename : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(f.Open());
        ASSERT_TRUE(f.WaitForDevicePages());
    }

    // Opens the chooser, runs `edit` on it once shown, closes it.
    void InChooser(const std::function<void(DUI::MDialog&)>& edit) {
        // The dialog is closed inside the callback so the test never leaves it open; Ran then
        // proves the callback actually ran.
        WhenShown when(QStringLiteral("ProfileDlg"), [&](DUI::MDialog& chooser) {
            edit(chooser);
            chooser.close();
        });
        f.Click(main_id::kProfileButton);
        ASSERT_TRUE(when.Ran()) << "the chooser opened";
        ASSERT_TRUE(f.Settle());
    }

    // A failed ASSERT here returns only from Type, and the test body goes on to its own checks.
    static void Type(DUI::MDialog& chooser, const QString& name) {
        QLineEdit* editor = NameEditor(chooser);
        ASSERT_NE(editor, nullptr) << "the name is open for editing";
        // Selecting everything first makes the typed name replace the old one; Return then commits
        // it.
        editor->selectAll();
        QTest::keyClicks(editor, name);
        QTest::keyClick(editor, Qt::Key_Return);
    }

    MainWindowFixture f;
};

TEST_F(ProfileRename, F2RenamesTheSelectedProfileAndTheWindowShowsIt) {
    const int profile = f.window->CurrentProfile();
    InChooser([&](DUI::MDialog& chooser) {
        DUI::MControl* list = chooser.GetControl(ProfileDlg::kList);
        ASSERT_NE(list, nullptr);
        // F2 acts on the list with the focus, so the list is focused before the key is sent.
        list->setFocus();
        QTest::keyClick(list, Qt::Key_F2);
        Type(chooser, QStringLiteral("Arena"));
        EXPECT_EQ(dynamic_cast<DUI::DListBox*>(list)->GetItemText(0), QStringLiteral("Arena"));
    });
    EXPECT_EQ(StoredName(f, profile), "Arena");
    EXPECT_EQ(f.window->Panel().ProfileName(), QStringLiteral("Arena")) << "the panel shows the new name";
    EXPECT_EQ(f.window->Session().Facts().profile_name, "Arena") << "and an export would carry it";
}

TEST_F(ProfileRename, ADoubleClickOnTheProfileInForceRenamesIt) {
    const int profile = f.window->CurrentProfile();
    InChooser([&](DUI::MDialog& chooser) {
        DUI::MControl* list = chooser.GetControl(ProfileDlg::kList);
        ASSERT_NE(list, nullptr);
        // No focus is set here: the double click on the first row is what opens the name.
        QTest::mouseDClick(list, Qt::LeftButton, Qt::NoModifier, QPoint(list->width() / 2, kRowHeight / 2));
        Type(chooser, QStringLiteral("Office"));
    });
    EXPECT_EQ(StoredName(f, profile), "Office");
}

TEST_F(ProfileRename, AnEmptyNameIsRefused) {
    const int profile = f.window->CurrentProfile();
    const std::string before = StoredName(f, profile);
    PopupAnswer told(QStringLiteral("MessageBox"), 33);
    InChooser([&](DUI::MDialog& chooser) {
        DUI::MControl* list = chooser.GetControl(ProfileDlg::kList);
        ASSERT_NE(list, nullptr);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_F2);
        QLineEdit* editor = NameEditor(chooser);
        ASSERT_NE(editor, nullptr);
        // Emptying the editor before Return is what exercises the refusal path.
        editor->clear();
        QTest::keyClick(editor, Qt::Key_Return);
    });
    // Exactly one box is expected within 5 s, and the stored name must be unchanged afterwards.
    EXPECT_TRUE(WaitUntil([&] { return told.Seen() == 1; }, std::chrono::seconds(5))) << "the refusal is said";
    EXPECT_EQ(StoredName(f, profile), before);
}

}  // namespace
}  // namespace vantrel::test
