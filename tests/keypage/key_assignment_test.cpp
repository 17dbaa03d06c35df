// Assigning each kind of function through the buttons page's controls: the
// store holds the row, the button's text follows, and the mouse's key table
// carries the function's device code.

#include <gtest/gtest.h>

#include <vector>

#include "keypage/key_page_fixture.h"

namespace vantrel::test {
namespace {

// Describes one list-kind assignment: the kind and list to choose from, the item's value, which
// becomes macro_value, and the button whose row and key-table slot are read back.
struct ListCase {
    const char* what;
    KeyFunctionKind kind;
    int list_id;
    int value;
    int key_code;
    const char* shown;  // the button's text afterwards
    const char* code;   // its three bytes in the key table
};

// Each list kind on a button of its own, so that every slot is checked.
constexpr ListCase kListCases[] = {
    {"middle click", KeyFunctionKind::Mouse, key_id::kMouseList, 2, 1, "Middle click", "100400"},
    {"triple fire", KeyFunctionKind::Mouse, key_id::kMouseList, 4, 2, "Triple fire", "303203"},
    {"play/pause", KeyFunctionKind::Media, key_id::kMediaList, 2, 3, "Play/Pause", "80cd00"},
    {"cut", KeyFunctionKind::Shortcut, key_id::kShortcutList, 11, 4, "Cut", "70011b"},
    {"DPI -", KeyFunctionKind::Dpi, key_id::kDpiList, 2, 5, "DPI -", "400300"},
    {"sniper", KeyFunctionKind::Special, key_id::kSpecialList, 2, 6, "Sniper", "600100"},
};

// All cases share one fixture, so each case runs with the earlier assignments still in place.
TEST(KeyPageAssign, EveryListFunctionIsStoredAndReachesTheKeyTable) {
    KeyPageFixture f;
    ASSERT_TRUE(f.OpenOnButtonsPage());
    for (const ListCase& c : kListCases) {
        SCOPED_TRACE(c.what);
        f.ChooseButton(c.key_code);
        f.ChooseKind(c.kind);
        f.ChooseItem(c.list_id, c.value);
        f.Press(key_id::kListApply);

        const KeyAssignment row = f.Row(c.key_code);
        // Row gives key_id 0 when the store holds no row for the button.
        EXPECT_GT(row.key_id, 0) << "the store holds a row for button " << c.key_code;
        // The row keeps the kind as its enum's integer value.
        EXPECT_EQ(row.macro_type, static_cast<int>(c.kind));
        EXPECT_EQ(row.macro_value, c.value);
        EXPECT_EQ(row.macro_value2, 0);
        EXPECT_EQ(row.fn_layer, 0);
        EXPECT_EQ(row.macro_desc, c.shown) << "macro_desc is the list's shown text";
        // The button's text is checked on the page as well as in the store.
        EXPECT_EQ(f.Page().FunctionText(c.key_code), QString::fromUtf8(c.shown));
        EXPECT_EQ(SlotCode(f.State(), c.key_code), c.code);
    }
    // Button 0 is never chosen above, so its slot shows whether the other assignments left it
    // alone.
    EXPECT_EQ(SlotCode(f.State(), 0), "100100") << "the left button keeps its built-in code";
}

TEST(KeyPageAssign, AMacroIsSentWithItsEventsAndItsCode) {
    KeyPageFixture f;
    ASSERT_TRUE(f.OpenOnButtonsPage());
    const int macro_id = f.store.AddMacro("Custom 3");
    // Three events are added to a new macro, and MacrosChanged tells the window about it before
    // the macro list is used to pick it.
    ASSERT_GT(macro_id, 0);
    ASSERT_GT(f.store.AddMacroRecord(macro_id, 2, 0, "A", 65, 0), 0);
    ASSERT_GT(f.store.AddMacroRecord(macro_id, 1, 1, "", 40, 0), 0);
    ASSERT_GT(f.store.AddMacroRecord(macro_id, 3, 2, "A", 65, 40), 0);
    f.window->MacrosChanged();

    f.ChooseButton(2);
    f.ChooseKind(KeyFunctionKind::Macro);
    f.ChooseItem(key_id::kMacroList, macro_id);
    f.Press(key_id::kListApply);

    const KeyAssignment row = f.Row(2);
    EXPECT_EQ(row.macro_type, static_cast<int>(KeyFunctionKind::Macro));
    EXPECT_EQ(row.macro_value, macro_id);
    EXPECT_EQ(row.macro_desc, "Custom 3");
    // Played as the editor makes macros (play type 0, once): bit 0x20 and
    // the count in the last byte.
    EXPECT_EQ(SlotCode(f.State(), 2), "902201");
    EXPECT_NE(f.State().find("\"macros\":{\"2\":\"02"), std::string::npos)
        << "the macro's events reach slot 2, key_code first: " << f.State();
}

TEST(KeyPageAssign, AKeyWithCtrlIsSentAsAKeyboardCode) {
    KeyPageFixture f;
    ASSERT_TRUE(f.OpenOnButtonsPage());
    f.ChooseButton(3);
    f.ChooseKind(KeyFunctionKind::Keyboard);
    // The box comes from the keyboard panel that choosing the Keyboard kind opens.
    DUI::MEdit* box = f.Editor().Capture().Box();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible()) << "the keyboard panel is open";
    // The focus-gained notification is sent straight to the window, so the box listens without the
    // window having real focus.
    f.window->Notify(*box, DUI::notify::kFocusGained, 0, 0);
    QTest::keyClick(box->Field(), Qt::Key_A);
    QTest::mouseClick(f.Control<DUI::CCheckButton>(key_id::kCtrlBox), Qt::LeftButton);
    f.Press(key_id::kKeyboardApply);

    const KeyAssignment row = f.Row(3);
    EXPECT_EQ(row.macro_type, static_cast<int>(KeyFunctionKind::Keyboard));
    EXPECT_EQ(row.macro_value, 4) << "the HID usage of A";
    EXPECT_EQ(row.macro_value2, 0x01) << "Ctrl";
    EXPECT_EQ(row.macro_desc, "Ctrl + A");
    EXPECT_EQ(f.Page().FunctionText(3), QStringLiteral("Ctrl + A"));
    // The expected code puts macro_value2 and then macro_value after the 70: Ctrl 0x01 and A's
    // usage 4 give 70 01 04.
    EXPECT_EQ(SlotCode(f.State(), 3), "700104");
}

TEST(KeyPageAssign, TheParametricPanelStoresBothNumbersAsRapidFire) {
    KeyPageFixture f;
    ASSERT_TRUE(f.OpenOnButtonsPage());
    f.ChooseButton(4);
    f.ChooseKind(KeyFunctionKind::Parametric);
    DUI::NumberEdit* first = f.Editor().Parameters().First();
    DUI::NumberEdit* second = f.Editor().Parameters().Second();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(first->isVisible()) << "the parametric panel is open";
    // Each field is cleared first so that the typed digits replace whatever the panel put there
    // instead of adding to it.
    first->Field()->clear();
    QTest::keyClicks(first->Field(), QStringLiteral("80"));
    second->Field()->clear();
    QTest::keyClicks(second->Field(), QStringLiteral("5"));
    f.Press(key_id::kParametricApply);

    const KeyAssignment row = f.Row(4);
    EXPECT_EQ(row.macro_type, static_cast<int>(KeyFunctionKind::Parametric));
    EXPECT_EQ(row.macro_value, 80);
    EXPECT_EQ(row.macro_value2, 5);
    EXPECT_EQ(row.macro_desc, "Rapid fire");
    EXPECT_EQ(f.Page().FunctionText(4), QStringLiteral("Rapid fire"));
    // Both numbers reach the slot as bytes after the 30: 80 is 0x50 and 5 is 05.
    EXPECT_EQ(SlotCode(f.State(), 4), "305005");
}

TEST(KeyPageAssign, DisablingAButtonSendsTheDisabledCode) {
    KeyPageFixture f;
    ASSERT_TRUE(f.OpenOnButtonsPage());
    f.ChooseButton(1);
    f.ChooseKind(KeyFunctionKind::Disabled);
    // Disabled is applied through its own control instead of a list's apply button.
    f.Press(key_id::kDisable);

    const KeyAssignment row = f.Row(1);
    EXPECT_EQ(row.macro_type, static_cast<int>(KeyFunctionKind::Disabled));
    EXPECT_EQ(row.macro_value, 1);
    EXPECT_EQ(f.Page().FunctionText(1), QStringLiteral("Disabled"));
    EXPECT_EQ(SlotCode(f.State(), 1), "600000");
}

}  // namespace
}  // namespace vantrel::test
