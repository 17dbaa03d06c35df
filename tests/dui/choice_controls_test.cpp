/*
 * Checks the DUI choice controls. A user pick sends one notification to the recording dialog. Its
 * wparam carries the item's key, position or device type; for the palette, a colour is carried in
 * lparam instead. SelectIndex counts as a pick. Selecting from code through SetSelKey, SetCurSel
 * or SetColor sends nothing. An unknown key or out-of-range position selects nothing, or sends
 * nothing for SelectIndex.
 */
#include <gtest/gtest.h>

#include "dui/dui_test_support.h"

namespace vantrel::test {
namespace {

using namespace DUI::notify;

class Choices : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ShowDialog(dialog)); }
    ScopedSkin skin;
    RecordingDialog dialog;
};

TEST_F(Choices, ReportRateSelectIndexSendsClickWithTheKey) {
    auto* rate = dynamic_cast<DUI::ReporteCtrl*>(dialog.CreateControl("ReporteCtrl", 124, QRect(10, 10, 400, 36)));
    rate->AddItem("125 Hz", 8);
    rate->AddItem("500 Hz", 2);
    rate->AddItem("1000 Hz", 1);
    rate->SelectIndex(2);
    ASSERT_EQ(dialog.heard.size(), 1u);
    EXPECT_EQ(dialog.heard[0].control_id, 124);
    EXPECT_EQ(dialog.heard[0].code, kClick);
    // Index 2 is the third item, 1000 Hz, which was added with key 1, so wparam is 1 and not 2.
    EXPECT_EQ(dialog.heard[0].wparam, 1u) << "wparam carries the key, not the index";
    EXPECT_EQ(rate->GetSelKey(), 1);
}

TEST_F(Choices, ReportRateClickPicksTheSegmentUnderThePointer) {
    auto* rate = dynamic_cast<DUI::ReporteCtrl*>(dialog.CreateControl("ReporteCtrl", 124, QRect(10, 10, 400, 36)));
    rate->AddItem("125 Hz", 8);
    rate->AddItem("500 Hz", 2);
    // The click at the centre of segment 0 picks 125 Hz and sends its key 8.
    QTest::mouseClick(rate, Qt::LeftButton, {}, rate->ItemRect(0).center());
    ASSERT_EQ(dialog.heard.size(), 1u);
    EXPECT_EQ(dialog.heard[0].wparam, 8u);
}

TEST_F(Choices, ReportRateSetSelKeyIsQuietAndAnUnknownKeySelectsNothing) {
    auto* rate = dynamic_cast<DUI::ReporteCtrl*>(dialog.CreateControl("ReporteCtrl", 124, QRect(10, 10, 400, 36)));
    rate->AddItem("125 Hz", 8);
    rate->SetSelKey(8);
    EXPECT_EQ(rate->GetSelKey(), 8);
    rate->SetSelKey(77);
    // An unknown key clears the selection to -1 instead of keeping 8.
    EXPECT_EQ(rate->GetSelKey(), -1);
    // Index 5 is past the only item, so nothing is selected or sent.
    rate->SelectIndex(5);
    EXPECT_TRUE(dialog.heard.empty());
}

TEST_F(Choices, TabSelectionSendsClickWithThePosition) {
    auto* tabs = dynamic_cast<DUI::MTabCtrl*>(dialog.CreateControl("MTabCtrl", 48, QRect(0, 48, 800, 48)));
    tabs->AddItem(1, "Home", "icon/tab_home.png");
    tabs->AddItem(2, "Buttons", "icon/tab_key.png");
    tabs->AddItem(3, "DPI", "icon/tab_dpi.png");
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->ItemRect(2).center());
    ASSERT_EQ(dialog.heard.size(), 1u);
    EXPECT_EQ(dialog.heard[0].control_id, 48);
    EXPECT_EQ(dialog.heard[0].code, kClick);
    // Position 2 is the DPI item. wparam gives that position, and GetItemId maps it back to id 3.
    EXPECT_EQ(dialog.heard[0].wparam, 2u);
    EXPECT_EQ(tabs->GetCurSel(), 2);
    EXPECT_EQ(tabs->GetItemId(tabs->GetCurSel()), 3);
}

TEST_F(Choices, HiddenTabItemsKeepTheirPositions) {
    auto* tabs = dynamic_cast<DUI::MTabCtrl*>(dialog.CreateControl("MTabCtrl", 48, QRect(0, 48, 800, 48)));
    const int ids[] = {1, 2, 3, 4, 5, 7};
    const char* texts[] = {"Home", "Buttons", "DPI", "Macro", "Light", "Settings"};
    for (int i = 0; i < 6; ++i) {
        tabs->AddItem(ids[i], texts[i], {});
    }
    const QRect settings_before = tabs->ItemRect(5);
    // Hiding works by position, here 4, the Light item.
    tabs->SetItemVisible(4, false);
    EXPECT_FALSE(tabs->IsItemVisible(4));
    EXPECT_TRUE(tabs->ItemRect(4).isEmpty());
    EXPECT_EQ(tabs->GetCount(), 6);
    EXPECT_EQ(tabs->FindItem(7), 5) << "the settings item keeps position 5";
    // The hidden item gets an empty rectangle and later items move left to fill its place. The
    // count and positions stay the same, so id 7 remains at position 5 and a click on it still
    // reports 5.
    EXPECT_LT(tabs->ItemRect(5).left(), settings_before.left()) << "a hidden item leaves no gap";
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->ItemRect(5).center());
    ASSERT_EQ(dialog.heard.size(), 1u);
    EXPECT_EQ(dialog.heard[0].wparam, 5u);
    EXPECT_EQ(tabs->GetItemId(5), 7);
}

TEST_F(Choices, SetCurSelOfTheTabStripIsQuiet) {
    auto* tabs = dynamic_cast<DUI::MTabCtrl*>(dialog.CreateControl("MTabCtrl", 48, QRect(0, 48, 800, 48)));
    tabs->AddItem(1, "Home", {});
    tabs->AddItem(2, "Keys", {});
    tabs->SetCurSel(1);
    EXPECT_EQ(tabs->GetCurSel(), 1);
    tabs->SetCurSel(9);
    EXPECT_EQ(tabs->GetCurSel(), -1);
    EXPECT_TRUE(dialog.heard.empty());
}

TEST_F(Choices, TabLayoutShowsOnePageAtATime) {
    auto* stack = dynamic_cast<DUI::MTabLayout*>(dialog.CreateControl("MTabLayout", 60, QRect(0, 100, 800, 400)));
    DUI::CArea* first = dialog.CreateArea(61, QRect());
    DUI::CArea* second = dialog.CreateArea(62, QRect());
    EXPECT_EQ(stack->AddPage(first), 0);
    EXPECT_EQ(stack->AddPage(second), 1);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    stack->SetCurSel(1);
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    // The first page added is shown at once and later ones hidden. SetCurSel swaps which page is
    // visible and sizes the shown page to the stack's 800 by 400, although the areas were created
    // with an empty rectangle.
    EXPECT_EQ(second->size(), QSize(800, 400));
}

TEST_F(Choices, MouseKeyRowsSendClickWithTheKeyValue) {
    auto* keys = dynamic_cast<DUI::MouseKeyCtrl*>(dialog.CreateControl("MouseKeyCtrl", 67, QRect(10, 10, 300, 300)));
    keys->AddItem("Left button", "Left click", 1);
    keys->AddItem("Right button", "Right click", 2);
    keys->AddItem("Side button", "Forward", 5);
    QTest::mouseClick(keys, Qt::LeftButton, {}, keys->RowRect(2).center());
    ASSERT_EQ(dialog.heard.size(), 1u);
    // Row 2 is the side button, so its key value 5 is sent, not the row number.
    EXPECT_EQ(dialog.heard[0].wparam, 5u);
    EXPECT_EQ(keys->GetCurKeyValue(), 5);
    keys->SetItemKeyDesc(5, "Macro 1");
    EXPECT_EQ(keys->GetItemKeyDesc(5), "Macro 1");
    // A key value with no row gives an empty description.
    EXPECT_EQ(keys->GetItemKeyDesc(99), "");
}

TEST_F(Choices, MouseLabelsSendClickWithTheKeyValue) {
    auto* mouse = dynamic_cast<DUI::MouseCtrl*>(dialog.CreateControl("MouseCtrl", 66, QRect(10, 10, 600, 420),
                                                                      "device/missing.png"));
    // The picture path does not load, so ImageSize is empty, yet labels can still be added and
    // clicked.
    EXPECT_TRUE(mouse->ImageSize().isEmpty());
    mouse->AddItem("Left click", 1, 0, QPoint(60, 60), QPoint(-20, 60));
    mouse->AddItem("Right click", 2, 1, QPoint(160, 60), QPoint(240, 60));
    const QRect left = mouse->ItemLabelRect(0);
    const QRect right = mouse->ItemLabelRect(1);
    // Direction 0 puts a label left of its line end, which keeps label 0 wholly to the left of
    // label 1.
    EXPECT_LT(left.right(), right.left()) << "direction 0 puts the label left of its line end";
    QTest::mouseClick(mouse, Qt::LeftButton, {}, right.center());
    ASSERT_EQ(dialog.heard.size(), 1u);
    EXPECT_EQ(dialog.heard[0].wparam, 2u);
    // A click on label 1 sends its key value 2 and selects position 1.
    EXPECT_EQ(mouse->GetCurSel(), 1);
}

TEST_F(Choices, DeviceCardClickSendsClickWithTheDeviceType) {
    auto* list = dynamic_cast<DUI::CDeviceList*>(dialog.CreateControl("CDeviceList", 57, QRect(10, 10, 780, 320)));
    DUI::CDeviceList::Device wired;
    wired.device_type = 101;
    wired.name = "V7";
    wired.picture = "device/v7.png";
    list->SetDevice(wired);
    DUI::CDeviceList::Device receiver = wired;
    receiver.device_type = 102;
    receiver.battery = 80;
    list->SetDevice(receiver);
    receiver.name = "V7 Pro";
    list->SetDevice(receiver);  // replaces, by type
    // SetDevice adds by device type and replaces an entry whose type is already listed. The three
    // calls therefore leave two cards, and the second is named V7 Pro.
    EXPECT_EQ(list->GetCount(), 2);
    ASSERT_NE(list->FindDevice(102), nullptr);
    EXPECT_EQ(list->FindDevice(102)->name, "V7 Pro");
    EXPECT_EQ(list->FindDevice(103), nullptr);
    QTest::mouseClick(list, Qt::LeftButton, {}, list->CardRect(1).center());
    ASSERT_EQ(dialog.heard.size(), 1u);
    EXPECT_EQ(dialog.heard[0].control_id, 57);
    // Card 1 is the type 102 device, and its type, not its position, is sent as wparam.
    EXPECT_EQ(dialog.heard[0].wparam, 102u);
    EXPECT_EQ(list->GetSelType(), 102);
    list->SetCurSel(-1);
    // With no card selected, GetSelType reports 0.
    EXPECT_EQ(list->GetSelType(), 0);
    list->ClickDevice(555);  // not in the list: nothing
    EXPECT_EQ(dialog.heard.size(), 1u);
}

TEST_F(Choices, PalettePickSendsPaletteSelectWithTheColour) {
    auto* palette = dynamic_cast<DUI::MPalette*>(dialog.CreateControl("MPalette", 32, QRect(10, 10, 228, 200)));
    palette->SetColor(0x0000FF);
    // SetColor from code sends nothing.
    EXPECT_TRUE(dialog.heard.empty());
    // Top left of the field: hue 0, full saturation, the value kept at full.
    QTest::mouseClick(palette, Qt::LeftButton, {}, QPoint(1, 1));
    ASSERT_EQ(dialog.heard.size(), 1u);
    EXPECT_EQ(dialog.heard[0].code, kPaletteSelect);
    // lparam carries the colour in the same red-in-low-byte order, and FromColorRef turns it back
    // into a QColor.
    const QColor picked = DUI::FromColorRef(static_cast<int>(dialog.heard[0].lparam));
    EXPECT_EQ(picked.red(), 255) << "red travels in the low byte";
    EXPECT_LT(picked.green(), 12);
    // The small limits for green and blue allow for the one-pixel offset from the pure-red corner.
    EXPECT_LT(picked.blue(), 4);
    // GetColor returns the same value that was sent.
    EXPECT_EQ(palette->GetColor(), dialog.heard[0].lparam);
    // The bottom of the value strip is black.
    QTest::mouseClick(palette, Qt::LeftButton, {}, QPoint(227, 199));
    EXPECT_EQ(palette->GetColor(), 0);
}

}  // namespace
}  // namespace vantrel::test
