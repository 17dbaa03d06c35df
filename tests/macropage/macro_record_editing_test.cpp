// Editing the record list by hand: the insert menu's rows, the key asked
// for with the key edit dialog, the 200-row message, the record list menu's
// moves, and the mouse button of a click; every edit saved at once.

#include "macropage/macro_page_fixture.h"
#include "ui/dialogs/record_edit_dlg.h"
#include "ui/main/macro_menus.h"

namespace vantrel::test {
namespace {

// The raw-byte prefixes the page writes before down and up rows' descs, compared byte for byte
// with the stored std::string.
const std::string kDown = "\xE2\x86\x93  ";
const std::string kUp = "\xE2\x86\x91  ";

class RecordEditing : public MacroPageTest {
protected:
    void SetUp() override {
        MacroPageTest::SetUp();
        macro = NewMacro();
        ASSERT_GT(macro, 0);
    }

    // The stored rows as "desc" strings, top to bottom.
    std::vector<std::string> StoredDescs() {
        std::vector<std::string> descs;
        for (const MacroRecord& record : Records(macro)) descs.push_back(record.desc);
        return descs;
    }

    // Checks the store against the on-screen list row by row, including record_index running 0, 1,
    // 2 with no gaps; this is how each edit is shown to be saved straight away.
    void ExpectListSaved() {
        const auto rows = Page().Records()->GetRecordItems();
        const auto records = Records(macro);
        ASSERT_EQ(records.size(), rows.size()) << "the store holds the list's rows";
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(records[i].desc, rows[i].desc.toStdString()) << "row " << i;
            EXPECT_EQ(records[i].type, rows[i].type) << "row " << i;
            EXPECT_EQ(records[i].value, rows[i].value) << "row " << i;
            EXPECT_EQ(records[i].delay_time, rows[i].stamp) << "row " << i;
            EXPECT_EQ(records[i].record_index, static_cast<int>(i));
        }
    }

    int macro = 0;
};

// Each click item adds four rows: button down (type 4, value the button mask), a 10 ms delay (type
// 1), button up (type 5, same mask) and another 10 ms delay. The masks are 1 for left, 4 for
// middle and 2 for right.
TEST_F(RecordEditing, TheClickItemsAddDownDelayUpDelayWithTenMilliseconds) {
    Page().RunInsertMenu(insert_menu::kLeftClick);
    Page().RunInsertMenu(insert_menu::kMiddleClick);
    Page().RunInsertMenu(insert_menu::kRightClick);
    const auto records = Records(macro);
    ASSERT_EQ(records.size(), 12u);
    const int masks[] = {1, 4, 2};
    const char* names[] = {"LB", "MB", "RB"};
    for (int click = 0; click < 3; ++click) {
        // Click n starts at row 4n, so at rows 0, 4 and 8.
        const auto at = static_cast<std::size_t>(click * 4);
        EXPECT_EQ(records[at].type, 4);
        EXPECT_EQ(records[at].value, masks[click]);
        EXPECT_EQ(records[at].desc, kDown + names[click]);
        EXPECT_EQ(records[at + 1].type, 1);
        EXPECT_EQ(records[at + 1].value, 10);
        EXPECT_EQ(records[at + 1].desc, "10 ms");
        EXPECT_EQ(records[at + 2].type, 5);
        EXPECT_EQ(records[at + 2].value, masks[click]);
        EXPECT_EQ(records[at + 2].desc, kUp + names[click]);
        EXPECT_EQ(records[at + 3].value, 10);
        EXPECT_EQ(records[at].delay_time, records[at + 2].delay_time) << "the click's rows share its stamp";
    }
    EXPECT_NE(records[0].delay_time, records[4].delay_time) << "two clicks have two stamps";
    ExpectListSaved();
}

TEST_F(RecordEditing, NewRowsGoAfterTheSelectedRowAndADelayAtIt) {
    Page().RunInsertMenu(insert_menu::kLeftClick);
    // With the left click's down row selected, the right click's four rows go straight after it,
    // inside the left click.
    Page().Records()->SetCurSel(0);
    Page().RunInsertMenu(insert_menu::kRightClick);
    EXPECT_EQ(StoredDescs(), (std::vector<std::string>{kDown + "LB", kDown + "RB", "10 ms", kUp + "RB", "10 ms",
                                                       "10 ms", kUp + "LB", "10 ms"}));
    Page().Records()->SetCurSel(1);
    // A delay takes the selected row's own place and pushes that row down one, whereas clicks go
    // after the selected row.
    Page().RunInsertMenu(insert_menu::kDelay);
    EXPECT_EQ(StoredDescs()[1], "10 ms") << "the delay takes the selected row's place";
    EXPECT_EQ(StoredDescs()[2], kDown + "RB");
    ExpectListSaved();
}

TEST_F(RecordEditing, TheKeyItemInsertsTheKeyTheDialogCaptured) {
    // The dialog captures the key pressed in it; B (value 66), then OK, inserts down, delay, up
    // and delay rows for B.
    WhenShown answer(QString::fromLatin1(RecordEditDlg::kTitle), [](DUI::MDialog& dialog) {
        QTest::keyClick(&dialog, Qt::Key_B);
        DUI::MControl* ok = dialog.GetControl(RecordEditDlg::kOkButton);
        ASSERT_NE(ok, nullptr);
        dialog.Notify(*ok, DUI::notify::kClick, 0, 0);
    });
    Page().RunInsertMenu(insert_menu::kKey);
    EXPECT_TRUE(answer.Ran()) << "the key edit dialog was shown";
    EXPECT_FALSE(answer.TimedOut());
    const auto records = Records(macro);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].type, 2);
    EXPECT_EQ(records[0].value, 66);
    EXPECT_EQ(records[0].desc, kDown + "B");
    EXPECT_EQ(records[1].value, 10);
    EXPECT_EQ(records[2].type, 3);
    EXPECT_EQ(records[2].desc, kUp + "B");
    EXPECT_EQ(records[3].type, 1);
}

TEST_F(RecordEditing, AMouseButtonTheKeyDialogCapturedIsInsertedAsAClick) {
    WhenShown answer(QString::fromLatin1(RecordEditDlg::kTitle), [](DUI::MDialog& dialog) {
        auto* field = dialog.Get<DUI::MEdit>(RecordEditDlg::kField);
        ASSERT_NE(field, nullptr);
        // The back mouse button is stored as "Backward" with mask 8, in button rows (types 4 and
        // 5) like a click's.
        QTest::mouseClick(field->Field(), Qt::BackButton);
        DUI::MControl* ok = dialog.GetControl(RecordEditDlg::kOkButton);
        ASSERT_NE(ok, nullptr);
        dialog.Notify(*ok, DUI::notify::kClick, 0, 0);
    });
    Page().RunInsertMenu(insert_menu::kKey);
    EXPECT_TRUE(answer.Ran());
    const auto records = Records(macro);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].type, 4) << "a button row, which the mouse plays as a click";
    EXPECT_EQ(records[0].value, 8);
    EXPECT_EQ(records[0].desc, kDown + "Backward");
    EXPECT_EQ(records[2].type, 5);
    EXPECT_EQ(records[2].value, 8);
    EXPECT_EQ(records[2].desc, kUp + "Backward");
    EXPECT_EQ(records[0].delay_time, records[2].delay_time) << "its rows share a stamp, as a click's do";
}

TEST_F(RecordEditing, TheKeyDialogClosedWithoutAKeyInsertsNothing) {
    // Closing the dialog without a key leaves both the store and the list empty.
    WhenShown answer(QString::fromLatin1(RecordEditDlg::kTitle), [](DUI::MDialog& dialog) { dialog.close(); });
    Page().RunInsertMenu(insert_menu::kKey);
    EXPECT_TRUE(answer.Ran());
    EXPECT_TRUE(Records(macro).empty());
    EXPECT_EQ(Page().Records()->GetItemCount(), 0);
}

TEST_F(RecordEditing, TheInsertMenuOpensAsAPopUpWhoseItemsInsert) {
    // The PopupAnswer chooses the middle-click item in the menu, so four rows with mask 4 are
    // inserted.
    PopupAnswer menu(QString::fromLatin1(MenuWindow::kTitle), insert_menu::kMiddleClick);
    Page().OpenInsertMenu(QPoint(100, 100));
    EXPECT_EQ(menu.Seen(), 1) << "the insert menu was shown";
    ASSERT_EQ(Records(macro).size(), 4u) << "choosing its middle click inserted the click";
    EXPECT_EQ(Records(macro)[0].value, 4);
}

TEST_F(RecordEditing, TwoHundredRowsShowTheMessageInsteadOfTheMenu) {
    // 50 clicks of four rows each make 200 rows, the count at which the menu is refused.
    for (int i = 0; i < 50; ++i) Page().RunInsertMenu(insert_menu::kLeftClick);
    ASSERT_EQ(Page().Records()->GetItemCount(), 200);
    PopupAnswer menu(QString::fromLatin1(MenuWindow::kTitle));
    PopupAnswer message;
    Page().OpenInsertMenu(QPoint(100, 100));
    EXPECT_EQ(message.Seen(), 1) << "the limit message was shown";
    EXPECT_TRUE(message.SawText(f.window->Text(macro_text::kEventLimit)));
    EXPECT_TRUE(message.SawText(f.window->Text(macro_text::kCannotInsert)));
    // Waits briefly, so a menu that came up late would still be counted before checking that none
    // came up.
    QTest::qWait(30);
    EXPECT_EQ(menu.Seen(), 0) << "no menu at 200 rows";
    EXPECT_EQ(Records(macro).size(), 200u);
}

TEST_F(RecordEditing, TheRecordMenuMovesTheSelectedRowAndTheSelectionFollows) {
    Page().RunInsertMenu(insert_menu::kLeftClick);
    Page().RunInsertMenu(insert_menu::kMiddleClick);
    DUI::CRecordList* list = Page().Records();
    // After a left and a middle click, row 4 is the middle button's down row.
    list->SetCurSel(4);  // the middle button going down
    Page().RunRecordMenu(record_menu::kMoveTop);
    EXPECT_EQ(list->GetCurSel(), 0);
    EXPECT_EQ(StoredDescs()[0], kDown + "MB");
    Page().RunRecordMenu(record_menu::kMoveUp);
    // Moving the first row up leaves the order unchanged.
    EXPECT_EQ(StoredDescs()[0], kDown + "MB") << "the first row cannot move up";
    Page().RunRecordMenu(record_menu::kMoveDown);
    EXPECT_EQ(list->GetCurSel(), 1);
    EXPECT_EQ(StoredDescs()[0], kDown + "LB");
    EXPECT_EQ(StoredDescs()[1], kDown + "MB");
    Page().RunRecordMenu(record_menu::kMoveUp);
    EXPECT_EQ(list->GetCurSel(), 0);
    EXPECT_EQ(StoredDescs()[0], kDown + "MB");
    Page().RunRecordMenu(record_menu::kMoveBottom);
    // Moving to the bottom of eight rows puts the row and the selection at index 7.
    EXPECT_EQ(list->GetCurSel(), 7);
    EXPECT_EQ(StoredDescs()[7], kDown + "MB");
    ExpectListSaved();
    // Clear empties both the on-screen list and the stored macro.
    Page().RunRecordMenu(record_menu::kClear);
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_TRUE(Records(macro).empty()) << "clearing the list empties the stored macro";
}

TEST_F(RecordEditing, ARightClickOnTheListOpensTheRecordMenu) {
    Page().RunInsertMenu(insert_menu::kLeftClick);
    PopupAnswer menu(QString::fromLatin1(MenuWindow::kTitle), record_menu::kMoveBottom);
    DUI::CRecordList* list = Page().Records();
    list->SetCurSel(-1);
    // Nothing is selected beforehand; the right click at (40, 10) hits the first row, which is
    // selected before the menu's move-to-bottom runs.
    QTest::mouseClick(list, Qt::RightButton, Qt::NoModifier, QPoint(40, 10));
    EXPECT_EQ(menu.Seen(), 1) << "the record menu was shown";
    EXPECT_EQ(StoredDescs().back(), kDown + "LB") << "the right-clicked row was selected and moved to the bottom";
}

TEST_F(RecordEditing, ClosingThePopUpsClosesAnOpenMenu) {
    WhenShown close_all(QString::fromLatin1(MenuWindow::kTitle),
                              [this](DUI::MDialog&) { f.window->CloseAllPopups(); });
    Page().OpenInsertMenu(QPoint(100, 100));
    EXPECT_TRUE(close_all.Ran());
    EXPECT_FALSE(close_all.TimedOut()) << "the menu went when the pop-ups were closed";
    EXPECT_TRUE(Records(macro).empty()) << "a closed menu inserts nothing";
}

TEST_F(RecordEditing, ChangingTheButtonRewritesBothRowsOfTheClick) {
    Page().RunInsertMenu(insert_menu::kLeftClick);
    Page().RunInsertMenu(insert_menu::kLeftClick);
    // Either row of a click selects the whole click; here its up row changes both the down row at
    // 0 and the up row at 2.
    Page().Records()->SetCurSel(2);  // the first click's up row
    // Button 5 is Forward, with mask 16.
    Page().ChangeButton(5);
    auto records = Records(macro);
    ASSERT_EQ(records.size(), 8u);
    EXPECT_EQ(records[0].desc, kDown + "Forward");
    EXPECT_EQ(records[0].type, 4);
    EXPECT_EQ(records[0].value, 16);
    EXPECT_EQ(records[2].desc, kUp + "Forward");
    EXPECT_EQ(records[2].type, 5);
    EXPECT_EQ(records[2].value, 16);
    EXPECT_EQ(records[1].desc, "10 ms") << "the delays stay";
    EXPECT_EQ(records[4].desc, kDown + "LB") << "the other click keeps its button";

    // Button 7 is Scroll Up: both rows get the up prefix, the first with value 1 and the second
    // with value 2.
    Page().ChangeButton(7);
    records = Records(macro);
    EXPECT_EQ(records[0].desc, kUp + "Scroll Up");
    EXPECT_EQ(records[0].value, 1);
    EXPECT_EQ(records[2].desc, kUp + "Scroll Up");
    EXPECT_EQ(records[2].value, 2);
    ExpectListSaved();
}

TEST_F(RecordEditing, TheEventButtonListChangesTheSelectedClickAndDoesNothingWithoutASelection) {
    Page().RunInsertMenu(insert_menu::kRightClick);
    auto* buttons = Control<DUI::MComboBox>(macro_id::kClickButton);
    ASSERT_NE(buttons, nullptr);
    Page().Records()->SetCurSel(-1);
    // With no row selected, choosing item data 6 changes nothing and the button list keeps no
    // selection.
    f.Click(macro_id::kClickButton, static_cast<DUI::WParam>(buttons->FindData(6)));
    EXPECT_EQ(Records(macro)[0].desc, kDown + "RB") << "nothing changes without a selected row";
    EXPECT_EQ(buttons->GetCurSel(), -1);

    Page().Records()->SetCurSel(0);
    // Selecting row 0 and sending the record list's click makes the button list show that click's
    // button, item data 3 for the right button.
    f.Click(macro_id::kRecordList, 0);
    EXPECT_EQ(buttons->GetItemData(buttons->GetCurSel()), 3) << "the list shows the selected click's button";
    // Item data 6 then rewrites both of the click's rows to Backward, mask 8.
    f.Click(macro_id::kClickButton, static_cast<DUI::WParam>(buttons->FindData(6)));
    EXPECT_EQ(Records(macro)[0].desc, kDown + "Backward");
    EXPECT_EQ(Records(macro)[2].value, 8);
}

}  // namespace
}  // namespace vantrel::test
