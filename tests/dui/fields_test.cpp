/*
 * Checks the edit, number, combo and list controls through real keyboard and mouse events on a
 * shown dialog, reading every notification the RecordingDialog records. User actions send kChange,
 * kClick, kFocusGained or kFocusLost, while SetText and SetCurSel send nothing. Key clicks only
 * reach a focused field, and focus arrives through the event loop. Tests that type therefore first
 * wait for the inner field to take the focus, then clear the record so the focus notifications are
 * not counted.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "dui/dui_test_support.h"

namespace vantrel::test {
namespace {

using namespace DUI::notify;

class Fields : public ::testing::Test {
protected:
    // Every test runs on a shown, active dialog, so focus and mouse events are delivered.
    void SetUp() override { ASSERT_TRUE(ShowDialog(dialog)); }
    ScopedSkin skin;
    RecordingDialog dialog;
};

TEST_F(Fields, EditSendsChangeOnEveryTypedCharacter) {
    auto* edit = dynamic_cast<DUI::MEdit*>(dialog.CreateControl("MEdit", 3, QRect(10, 10, 200, 32)));
    edit->SetFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->Field()->hasFocus(); }, 2000));
    dialog.heard.clear();
    QTest::keyClicks(edit->Field(), "abc");
    EXPECT_EQ(edit->GetText(), "abc");
    // Each of the three typed characters sends its own kChange, and all of them come from control
    // 3.
    EXPECT_EQ(dialog.With(kChange).size(), 3u);
    for (const Notification& n : dialog.With(kChange)) {
        EXPECT_EQ(n.control_id, 3);
    }
}

TEST_F(Fields, SetTextDoesNotNotify) {
    auto* edit = dynamic_cast<DUI::MEdit*>(dialog.CreateControl("MEdit", 3, QRect(10, 10, 200, 32)));
    edit->SetText("quiet");
    EXPECT_EQ(edit->GetText(), "quiet");
    EXPECT_TRUE(dialog.heard.empty());
}

TEST_F(Fields, EditSendsFocusGainedAndFocusLost) {
    auto* first = dynamic_cast<DUI::MEdit*>(dialog.CreateControl("MEdit", 1, QRect(10, 10, 200, 32)));
    auto* second = dynamic_cast<DUI::MEdit*>(dialog.CreateControl("MEdit", 2, QRect(10, 50, 200, 32)));
    first->SetFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.With(kFocusGained).empty(); }, 2000));
    second->SetFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.With(kFocusLost).empty(); }, 2000));
    const auto gained = dialog.With(kFocusGained);
    const auto lost = dialog.With(kFocusLost);
    // Focus moving from edit 1 to edit 2 gives kFocusGained for 1 and then 2, and a single
    // kFocusLost, from 1.
    ASSERT_EQ(gained.size(), 2u);
    EXPECT_EQ(gained[0].control_id, 1);
    EXPECT_EQ(gained[1].control_id, 2);
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].control_id, 1);
}

TEST_F(Fields, EnterCommitsWithFocusLost) {
    auto* edit = dynamic_cast<DUI::MEdit*>(dialog.CreateControl("MEdit", 4, QRect(10, 10, 200, 32)));
    edit->SetFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->Field()->hasFocus(); }, 2000));
    dialog.heard.clear();
    QTest::keyClick(edit->Field(), Qt::Key_Return);
    // Return alone gives exactly one notification, kFocusLost and no kChange, so Return acts as
    // the edit's commit.
    ASSERT_EQ(dialog.heard.size(), 1u);
    EXPECT_EQ(dialog.heard[0].code, kFocusLost);
    EXPECT_EQ(dialog.heard[0].control_id, 4);
}

TEST_F(Fields, NumberEditTakesDigitsOnlyUpToItsLimit) {
    auto* number = dynamic_cast<DUI::NumberEdit*>(dialog.CreateControl("NumberEdit", 5, QRect(10, 10, 80, 32)));
    number->SetFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return number->Field()->hasFocus(); }, 2000));
    // Only the digits 1, 2, 3 and 4 pass the filter, and the default limit of three drops the 4.
    // Only the three accepted digits send kChange.
    QTest::keyClicks(number->Field(), "1a-2 b34");
    EXPECT_EQ(number->GetText(), "123") << "letters, signs and spaces are refused; three digits by default";
    EXPECT_EQ(number->GetNumber(), 123);
    EXPECT_EQ(dialog.With(kChange).size(), 3u) << "only accepted characters change the field";
}

TEST_F(Fields, NumberEditLimitCanBeChanged) {
    auto* number = dynamic_cast<DUI::NumberEdit*>(dialog.CreateControl("NumberEdit", 5, QRect(10, 10, 80, 32)));
    number->SetLimitText(2);
    number->SetFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return number->Field()->hasFocus(); }, 2000));
    // With a limit of 2, typing "987" keeps 98.
    QTest::keyClicks(number->Field(), "987");
    EXPECT_EQ(number->GetNumber(), 98);
}

// An empty field reads as 0, both right after creation and after SetText("").
TEST_F(Fields, NumberEditReadsAnEmptyFieldAsZero) {
    auto* number = dynamic_cast<DUI::NumberEdit*>(dialog.CreateControl("NumberEdit", 5, QRect(10, 10, 80, 32)));
    EXPECT_EQ(number->GetNumber(), 0);
    number->SetNumber(42);
    EXPECT_EQ(number->GetText(), "42");
    number->SetText("");
    EXPECT_EQ(number->GetNumber(), 0);
}

TEST_F(Fields, ComboBoxPickSendsClickWithTheIndexAndSetCurSelIsQuiet) {
    auto* combo = dynamic_cast<DUI::MComboBox*>(dialog.CreateControl("MComboBox", 6, QRect(10, 10, 200, 32)));
    combo->AddItem("1 min", 60);
    combo->AddItem("5 min", 300);
    combo->AddItem("10 min", 600);
    combo->SetCurSel(0);
    EXPECT_TRUE(dialog.heard.empty());
    // The Down key on the inner box moves the selection from 0 to 1 and sends one kClick with the
    // new index in wparam.
    QTest::keyClick(combo->Box(), Qt::Key_Down);
    ASSERT_EQ(dialog.heard.size(), 1u);
    EXPECT_EQ(dialog.heard[0].code, kClick);
    EXPECT_EQ(dialog.heard[0].wparam, 1u);
    EXPECT_EQ(combo->GetCurSel(), 1);
    EXPECT_EQ(combo->GetItemData(combo->GetCurSel()), 300);
    // FindData gives the index of the item holding that data, or -1 if none does. GetItemText past
    // the end gives an empty string, and SetCurSel(-1) clears the selection.
    EXPECT_EQ(combo->FindData(600), 2);
    EXPECT_EQ(combo->FindData(7), -1);
    EXPECT_EQ(combo->GetItemText(2), "10 min");
    EXPECT_EQ(combo->GetItemText(9), "");
    combo->SetCurSel(-1);
    EXPECT_EQ(combo->GetCurSel(), -1);
}

TEST_F(Fields, ListBoxSelectsOnPressAndReportsDoubleClicks) {
    auto* list = dynamic_cast<DUI::DListBox*>(dialog.CreateControl("DListBox", 7, QRect(10, 10, 200, 160)));
    for (int i = 0; i < 8; ++i) {
        list->AddItem(QStringLiteral("Profile %1").arg(i + 1), i + 1);
    }
    // The click points assume 32-pixel rows: y 48 is the middle of row 1 and y 16 the middle of
    // row 0. A single press sends lparam 0.
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(50, 32 + 16));
    ASSERT_EQ(dialog.heard.size(), 1u);
    EXPECT_EQ(dialog.heard[0].code, kClick);
    EXPECT_EQ(dialog.heard[0].wparam, 1u);
    EXPECT_EQ(dialog.heard[0].lparam, 0);
    EXPECT_EQ(list->GetCurSel(), 1);
    EXPECT_EQ(list->GetItemData(1), 2);
    dialog.heard.clear();
    QTest::mouseDClick(list, Qt::LeftButton, {}, QPoint(50, 16));
    ASSERT_FALSE(dialog.heard.empty());
    EXPECT_EQ(dialog.heard.back().wparam, 0u);
    // A double click on row 0 ends with lparam 1, which tells it apart from a single press.
    EXPECT_EQ(dialog.heard.back().lparam, 1) << "a double click is marked with lparam 1";
}

TEST_F(Fields, ListBoxWheelScrollsSoThatALaterRowIsUnderThePointer) {
    auto* list = dynamic_cast<DUI::DListBox*>(dialog.CreateControl("DListBox", 7, QRect(10, 10, 200, 96)));
    for (int i = 0; i < 10; ++i) {
        list->AddItem(QStringLiteral("Row %1").arg(i), i);
    }
    // Qt counts 120 per wheel notch, so -240 is two notches down. On this list, only 96 pixels
    // high, that scrolls two rows.
    QWheelEvent wheel(QPointF(50, 16), list->mapToGlobal(QPointF(50, 16)), QPoint(), QPoint(0, -240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list, &wheel);
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(50, 16));
    EXPECT_EQ(list->GetCurSel(), 2) << "two wheel steps down put row 2 at the top";
}

TEST_F(Fields, RecordListRightClickAsksForTheMenu) {
    auto* records = dynamic_cast<DUI::CRecordList*>(dialog.CreateControl("CRecordList", 8, QRect(10, 10, 200, 160)));
    records->AddItem("Key down A", 0);
    records->AddItem("Delay 50 ms", 1);
    QTest::mouseClick(records, Qt::RightButton, {}, QPoint(50, 32 + 10));
    ASSERT_EQ(dialog.heard.size(), 1u);
    EXPECT_EQ(dialog.heard[0].code, kClick);
    EXPECT_EQ(dialog.heard[0].wparam, 1u);
    // A right click on row 1 selects it and sends kClick with lparam 2, beside 0 for a press and 1
    // for a double click.
    EXPECT_EQ(dialog.heard[0].lparam, 2);
    EXPECT_EQ(records->GetCurSel(), 1);
}

TEST_F(Fields, ListBoxDeleteKeepsTheSelectionOnItsRow) {
    // Made through the MacroList name but driven as a DListBox.
    auto* list = dynamic_cast<DUI::DListBox*>(dialog.CreateControl("MacroList", 7, QRect(10, 10, 200, 160)));
    list->AddItem("a", 10);
    list->AddItem("b", 20);
    list->AddItem("c", 30);
    list->SetCurSel(2);
    // Deleting row 0, above the selection, moves the selection from 2 to 1 so it stays on "c".
    // Deleting the selected row then clears the selection to -1.
    list->DeleteItem(0);
    EXPECT_EQ(list->GetCurSel(), 1);
    EXPECT_EQ(list->GetItemText(1), "c");
    list->DeleteItem(1);
    EXPECT_EQ(list->GetCurSel(), -1);
    list->DeleteItem(5);  // out of range: nothing happens
    EXPECT_EQ(list->GetCount(), 1);
    // After both deletions only "b" remains, at index 0, with data 20.
    EXPECT_EQ(list->FindData(20), 0);
}

}  // namespace
}  // namespace vantrel::test
