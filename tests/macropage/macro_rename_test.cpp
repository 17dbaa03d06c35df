// Renaming a macro in its list: a double click on the name or F2 opens the
// name for editing, Enter stores it with the store's rename; an empty name
// or one longer than 64 characters is refused.

#include "macropage/macro_page_fixture.h"
#include "ui/main/key_page_ids.h"

namespace vantrel::test {
namespace {

// Drives in-place renaming in the macro list through real mouse and key events. RowCentre turns a
// row number into a click point using a 32-pixel row height. Editor finds the visible QLineEdit
// child of the list, and TypeName clears it, types the new name and presses Return. Tests check
// the stored name, the list text, the buttons page combo and a button's function text. They also
// check that Escape keeps the name, and that a blank or 65-character name is refused while 64
// characters are taken.
constexpr int kRowHeight = 32;

class MacroRename : public MacroPageTest {
protected:
    QPoint RowCentre(int row) {
        // Row 0 is clicked at y = 16, the middle of the first 32-pixel row.
        return QPoint(Page().List()->width() / 2, row * kRowHeight + kRowHeight / 2);
    }
    // The name editor inside the macro list, when one is open.
    QLineEdit* Editor() {
        // Only a visible editor counts, so a hidden line edit among the list's children is not
        // taken for an open one.
        for (QLineEdit* edit : Page().List()->findChildren<QLineEdit*>()) {
            if (edit->isVisible()) return edit;
        }
        return nullptr;
    }
    void TypeName(const QString& name) {
        QLineEdit* editor = Editor();
        ASSERT_NE(editor, nullptr) << "the name is open for editing";
        // Select-all plus Backspace empties the old name first, so the result is the new text
        // rather than an append.
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, name);
        QTest::keyClick(editor, Qt::Key_Return);
    }
};

TEST_F(MacroRename, ADoubleClickOnTheNameRenamesTheMacroEverywhere) {
    const int macro_id = NewMacro();
    QTest::mouseDClick(Page().List(), Qt::LeftButton, Qt::NoModifier, RowCentre(0));
    ASSERT_NE(Editor(), nullptr) << "a double click opens the name";
    EXPECT_EQ(Editor()->text(), QStringLiteral("Custom 1"));
    TypeName(QStringLiteral("Sniper burst"));
    EXPECT_EQ(Macro(macro_id).name, "Sniper burst") << "the store has the new name";
    EXPECT_EQ(Page().List()->GetItemText(0), QStringLiteral("Sniper burst"));
    EXPECT_EQ(Editor(), nullptr) << "Enter closes the editor";
    // The key page's macro combo finds the entry by macro id and must show the new name.
    auto* assignable = f.window->Get<DUI::MComboBox>(key_id::kMacroList);
    ASSERT_NE(assignable, nullptr);
    EXPECT_EQ(assignable->GetItemText(assignable->FindData(macro_id)), QStringLiteral("Sniper burst"))
        << "the buttons page offers it by its new name";
}

TEST_F(MacroRename, F2RenamesTheSelectedMacroAndItsButtonsShowTheNewName) {
    const int macro_id = NewMacro();
    KeyAssignment row;
    row.profile = f.window->CurrentProfile();
    row.key_code = 3;
    row.macro_type = 4;
    row.macro_value = macro_id;
    row.macro_desc = Macro(macro_id).name;
    ASSERT_GT(Store().SetKeyAssignment(row), 0);
    // Reload lets the buttons page show the assignment before the rename, so the later check sees
    // the rename reach it.
    f.window->Buttons().Reload();
    Page().List()->setFocus();
    QTest::keyClick(Page().List(), Qt::Key_F2);
    TypeName(QStringLiteral("Reload"));
    EXPECT_EQ(Macro(macro_id).name, "Reload");
    EXPECT_EQ(f.window->Buttons().FunctionText(3), QStringLiteral("Reload")) << "the button shows the new name";
}

TEST_F(MacroRename, EscapeKeepsTheOldName) {
    const int macro_id = NewMacro();
    QTest::mouseDClick(Page().List(), Qt::LeftButton, Qt::NoModifier, RowCentre(0));
    ASSERT_NE(Editor(), nullptr);
    Editor()->setText(QStringLiteral("Never"));
    QTest::keyClick(Editor(), Qt::Key_Escape);
    EXPECT_EQ(Macro(macro_id).name, "Custom 1");
    EXPECT_EQ(Page().List()->GetItemText(0), QStringLiteral("Custom 1"));
}

TEST_F(MacroRename, EmptyAndOverlongNamesAreRefused) {
    const int macro_id = NewMacro();
    const QString longest(64, QLatin1Char('x'));
    // Three spaces make a blank name and 65 x's one over the limit; each pass waits for one
    // message box and checks the name is unchanged.
    for (const QString& refused : {QStringLiteral("   "), longest + QLatin1Char('x')}) {
        PopupAnswer told(QStringLiteral("MessageBox"), 33);
        QTest::mouseDClick(Page().List(), Qt::LeftButton, Qt::NoModifier, RowCentre(0));
        TypeName(refused);
        ASSERT_TRUE(WaitUntil([&] { return told.Seen() == 1; }, std::chrono::seconds(5)))
            << "the refusal is said: \"" << refused.toStdString() << "\"";
        EXPECT_EQ(Macro(macro_id).name, "Custom 1") << "the name is kept";
    }
    // Exactly 64 characters are accepted.
    QTest::mouseDClick(Page().List(), Qt::LeftButton, Qt::NoModifier, RowCentre(0));
    TypeName(longest);
    EXPECT_EQ(Macro(macro_id).name, longest.toStdString()) << "64 characters are taken";
}

}  // namespace
}  // namespace vantrel::test
