// The record list of the macro page: rows with their type, value and stamp,
// inserted, moved, swapped, rewritten by stamp and counted as events.

#include <gtest/gtest.h>

#include "dui/dui_test_support.h"

namespace vantrel::test {
namespace {

using Item = DUI::CRecordList::RecordItem;

// Each test gets a shown RecordingDialog holding a CRecordList with id 8 and a 300 x 300 area. The
// dialog records the notifications the list sends.
class RecordList : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ShowDialog(dialog));
        // dynamic_cast gives null if the factory builds some other type for "CRecordList", and the
        // ASSERT then stops the test.
        list = dynamic_cast<DUI::CRecordList*>(dialog.CreateControl("CRecordList", 8, QRect(10, 10, 300, 300)));
        ASSERT_NE(list, nullptr);
        // The list is shown so that the mouse tests below click a visible widget.
        list->show();
    }

    // The rows' texts, top to bottom.
    std::vector<QString> Descs() const {
        std::vector<QString> descs;
        for (const Item& item : list->GetRecordItems()) descs.push_back(item.desc);
        return descs;
    }

    void AddClick() {
        // Three rows: a type 4 "down" at stamp 7, a type 1 "10 ms" with value 10 at stamp 8, and a
        // type 5 "up" again at stamp 7. The shared stamp 7 is what the SetRecordInfo test
        // rewrites.
        list->AddString(QStringLiteral("down"), 4, 1, 7);
        list->AddString(QStringLiteral("10 ms"), 1, 10, 8);
        list->AddString(QStringLiteral("up"), 5, 1, 7);
    }

    // Members are destroyed in reverse order, so the dialog and its list go before the skin they
    // draw from.
    ScopedSkin skin;
    RecordingDialog dialog;
    DUI::CRecordList* list = nullptr;
};

TEST_F(RecordList, RowsKeepTheirTypeValueAndStamp) {
    // AddString returns the index of the new row: 0 for the first, then 1.
    EXPECT_EQ(list->AddString(QStringLiteral("a"), 2, 65, 100), 0);
    EXPECT_EQ(list->AddString(QStringLiteral("b"), 1, 20, 101), 1);
    const auto items = list->GetRecordItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].desc, QStringLiteral("b"));
    EXPECT_EQ(items[1].type, 1);
    EXPECT_EQ(items[1].value, 20);
    EXPECT_EQ(items[1].stamp, 101);
    EXPECT_EQ(list->GetRecrodTimeStamp(0), 100);
    EXPECT_EQ(list->GetRecrodTimeStamp(5), 0) << "a row out of range has no stamp";
    EXPECT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetCount(), 2) << "the list shows one row per record";
}

TEST_F(RecordList, InsertStringPlacesBeforeTheIndexAndMinusOneAppends) {
    list->AddString(QStringLiteral("a"), 2, 65, 1);
    list->AddString(QStringLiteral("c"), 2, 67, 3);
    list->SetCurSel(1);
    // Inserting at 1 pushes "c" from row 1 to row 2. Both -1 and an index past the end (99)
    // append, at rows 3 and 4.
    EXPECT_EQ(list->InsertString(1, QStringLiteral("b"), 2, 66, 2), 1);
    EXPECT_EQ(list->InsertString(-1, QStringLiteral("d"), 2, 68, 4), 3);
    EXPECT_EQ(list->InsertString(99, QStringLiteral("e"), 2, 69, 5), 4);
    EXPECT_EQ(Descs(), (std::vector<QString>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(list->GetCurSel(), 2) << "the selection stays on its row";
}

TEST_F(RecordList, OnlyKeyAndButtonRowsCountAsEvents) {
    AddClick();
    list->AddString(QStringLiteral("key"), 2, 65, 9);
    list->AddString(QStringLiteral("other"), 9, 0, 10);
    // Rows of types 4, 5 and 2 count as events, which makes 3. The type 1 delay and the type 9 row
    // do not count, although all 5 are items.
    EXPECT_EQ(list->GetEventCount(), 3);
    EXPECT_EQ(list->GetItemCount(), 5);
}

TEST_F(RecordList, GetSelectEventGivesTheSelectedRecord) {
    Item item;
    AddClick();
    EXPECT_FALSE(list->GetSelectEvent(item)) << "nothing is selected yet";
    // Row 2 is the "up" row that AddClick gave stamp 7.
    list->SetCurSel(2);
    ASSERT_TRUE(list->GetSelectEvent(item));
    EXPECT_EQ(item.desc, QStringLiteral("up"));
    EXPECT_EQ(item.stamp, 7);
}

TEST_F(RecordList, SwapMoveTopAndMoveBottomCarryTheSelection) {
    for (const char* name : {"a", "b", "c", "d"}) list->AddString(QString::fromLatin1(name), 1, 1, 0);
    list->SetCurSel(1);
    // The selection sits on "b" at row 1. After the swap it follows "b" to row 2.
    EXPECT_TRUE(list->SwapItem(1, 2));
    EXPECT_EQ(Descs(), (std::vector<QString>{"a", "c", "b", "d"}));
    EXPECT_EQ(list->GetCurSel(), 2);
    EXPECT_FALSE(list->SwapItem(3, 4)) << "a row out of range swaps nothing";
    // MoveTop returns the row's new index, 0. The selection moves with "b" again, as it does for
    // MoveBottom below.
    EXPECT_EQ(list->MoveTop(2), 0);
    EXPECT_EQ(Descs(), (std::vector<QString>{"b", "a", "c", "d"}));
    EXPECT_EQ(list->GetCurSel(), 0);
    EXPECT_EQ(list->MoveBottom(0), 3);
    EXPECT_EQ(Descs(), (std::vector<QString>{"a", "c", "d", "b"}));
    EXPECT_EQ(list->GetCurSel(), 3);
    // Row 7 does not exist, so MoveTop returns -1.
    EXPECT_EQ(list->MoveTop(7), -1);
}

TEST_F(RecordList, SetRecordInfoRewritesTheDownAndUpRowsOfAStampOnly) {
    AddClick();
    list->AddString(QStringLiteral("other down"), 4, 1, 9);
    // Stamp 7 covers rows 0, 1 and 2. Only the type 4 and type 5 rows change, so the count is 2.
    // The new items' stamp of 0 is not copied over.
    const int changed = list->SetRecordInfo(7, Item{QStringLiteral("new down"), 4, 16, 0},
                                            Item{QStringLiteral("new up"), 5, 16, 0});
    EXPECT_EQ(changed, 2);
    const auto items = list->GetRecordItems();
    EXPECT_EQ(items[0].desc, QStringLiteral("new down"));
    EXPECT_EQ(items[0].value, 16);
    EXPECT_EQ(items[0].stamp, 7) << "the stamp stays";
    EXPECT_EQ(items[1].desc, QStringLiteral("10 ms")) << "a delay with the stamp would be left alone";
    EXPECT_EQ(items[2].desc, QStringLiteral("new up"));
    EXPECT_EQ(items[2].type, 5);
    EXPECT_EQ(items[3].desc, QStringLiteral("other down"));
    // No row carries stamp 42, so nothing changes and the count is 0.
    EXPECT_EQ(list->SetRecordInfo(42, Item{}, Item{}), 0);
}

TEST_F(RecordList, DeleteAllItemsEmptiesTheListAndItsSelection) {
    AddClick();
    list->SetCurSel(1);
    list->DeleteAllItems();
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_EQ(list->GetCurSel(), -1);
}

TEST_F(RecordList, ALeftClickSelectsTheRowAndARightClickAsksForTheMenu) {
    AddClick();
    // The click points sit 5 px into 30 px rows, so y 35 hits row 1 and, below, y 65 hits row 2.
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(50, 30 + 5));
    EXPECT_EQ(list->GetCurSel(), 1);
    QTest::mouseClick(list, Qt::RightButton, {}, QPoint(50, 60 + 5));
    // Each click sends one notification. wparam is the row, and lparam is 0 for the left click and
    // 2 for the right one.
    ASSERT_EQ(dialog.heard.size(), 2u);
    EXPECT_EQ(dialog.heard[0].lparam, 0);
    EXPECT_EQ(dialog.heard[0].wparam, 1u);
    EXPECT_EQ(dialog.heard[1].lparam, 2) << "a right click asks for the menu";
    EXPECT_EQ(dialog.heard[1].wparam, 2u);
    EXPECT_EQ(list->GetCurSel(), 2);
}

TEST_F(RecordList, ManyRowsScrollAndPaintWithoutTrouble) {
    // 200 rows far exceed the 300 px height, so the list has to scroll.
    for (int i = 0; i < 200; ++i) list->AddString(QStringLiteral("%1 ms").arg(i), 1, i, i);
    list->SetCurSel(199);
    const QImage picture = list->grab().toImage();
    EXPECT_FALSE(picture.isNull());
    // y 290 reaches row 199 only if selecting the last row scrolled it into view at the bottom.
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(50, 290));
    EXPECT_EQ(list->GetCurSel(), 199) << "the list scrolled to the selected last row";
}

}  // namespace
}  // namespace vantrel::test
