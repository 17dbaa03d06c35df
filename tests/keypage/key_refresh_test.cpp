// What the editor shows for the chosen button, how the texts follow the
// language and the profile, and how the macro list follows the macros.

#include <gtest/gtest.h>

#include "keypage/key_page_fixture.h"
#include "ui/main/main_ids.h"

namespace vantrel::test {
namespace {

constexpr int kChinese = 2052;

// Texts from the build folder's language file for kChinese, so expectations follow that file.
QString ChineseText(int id) { return QString::fromStdString(Language(BuildBinDir(), kChinese).Text(id)); }

// The value the chosen item of a list carries (-1 when none is chosen).
int ChosenValue(KeyPageFixture& f, int list_id) {
    // A null list and a list with nothing chosen both give -1, so a missing control fails the
    // comparison instead of crashing.
    auto* list = f.Control<DUI::MComboBox>(list_id);
    return list && list->GetCurSel() >= 0 ? list->GetItemData(list->GetCurSel()) : -1;
}

// The user's full path for a list function: row click, kind segment, item, then Apply. Through
// Press, the call also waits for the worker's writes.
void Assign(KeyPageFixture& f, int key_code, KeyFunctionKind kind, int list_id, int value) {
    f.ChooseButton(key_code);
    f.ChooseKind(kind);
    f.ChooseItem(list_id, value);
    f.Press(key_id::kListApply);
}

// Button 3 is assigned shortcut 9. Choosing button 1, which has no row, resets the shortcut list
// to 3. Choosing 3 again must pick 9 from the stored row, so the list follows the button and not
// the last choice.
TEST(KeyPageRefresh, ChoosingAButtonShowsItsStoredKindAndItem) {
    KeyPageFixture f;
    ASSERT_TRUE(f.OpenOnButtonsPage());
    Assign(f, 3, KeyFunctionKind::Shortcut, key_id::kShortcutList, 9);
    f.ChooseButton(1);
    EXPECT_EQ(f.Editor().ShownKind(), KeyFunctionKind::Mouse) << "a button without a row shows the mouse kind";
    EXPECT_EQ(ChosenValue(f, key_id::kShortcutList), 3) << "the shortcut list back at its third item";

    f.ChooseButton(3);
    EXPECT_EQ(f.Editor().ShownKind(), KeyFunctionKind::Shortcut);
    EXPECT_EQ(f.Editor().Kinds()->GetSelKey(), static_cast<int>(KeyFunctionKind::Shortcut));
    EXPECT_EQ(ChosenValue(f, key_id::kShortcutList), 9) << "the stored value is chosen";
    EXPECT_TRUE(f.Control<DUI::MComboBox>(key_id::kShortcutList)->isVisible());
}

// Without stored rows the editor shows each button's factory function from the descriptor. Button
// 4 chooses mouse value 5, and buttons 5 and 6 switch the kind to DPI with values 3 and 1.
TEST(KeyPageRefresh, AButtonWithoutAStoredRowShowsItsFactoryFunction) {
    KeyPageFixture f;
    ASSERT_TRUE(f.OpenOnButtonsPage());
    f.ChooseButton(4);
    EXPECT_EQ(f.Editor().ShownKind(), KeyFunctionKind::Mouse);
    EXPECT_EQ(ChosenValue(f, key_id::kMouseList), 5) << "the Forward button shows Forward, not Left click";

    f.ChooseButton(5);
    EXPECT_EQ(f.Editor().ShownKind(), KeyFunctionKind::Dpi) << "the DPI button shows its DPI function";
    EXPECT_EQ(f.Editor().Kinds()->GetSelKey(), static_cast<int>(KeyFunctionKind::Dpi));
    EXPECT_EQ(ChosenValue(f, key_id::kDpiList), 3) << "the DPI cycle";
    EXPECT_TRUE(f.Control<DUI::MComboBox>(key_id::kDpiList)->isVisible());

    f.ChooseButton(6);
    EXPECT_EQ(f.Editor().ShownKind(), KeyFunctionKind::Dpi);
    EXPECT_EQ(ChosenValue(f, key_id::kDpiList), 1) << "DPI +";
}

// Apply on button 4 with the list untouched must store the shown factory value 5 and keep the
// factory slot code, not fall back to the list's first item.
TEST(KeyPageRefresh, ApplyingAnUntouchedFactoryFunctionKeepsItOnTheMouse) {
    KeyPageFixture f;
    ASSERT_TRUE(f.OpenOnButtonsPage());
    const std::string before = SlotCode(f.State(), 4);
    ASSERT_EQ(before, "101000") << "the Forward button's factory code";
    f.ChooseButton(4);
    f.Press(key_id::kListApply);
    EXPECT_EQ(SlotCode(f.State(), 4), "101000") << "Apply does not turn the button into a left click";
    EXPECT_EQ(f.Row(4).macro_value, 5);
    EXPECT_EQ(f.Page().FunctionText(4), QStringLiteral("Forward"));
}

// Every list but the one of the button's own function.
TEST(KeyPageRefresh, EveryListStartsAtItsFirstChoice) {
    // Three lists are moved off their starting items before button 2 is chosen. The choice must
    // reset each of them, and the mouse list goes to button 2's own factory value 2.
    KeyPageFixture f;
    ASSERT_TRUE(f.OpenOnButtonsPage());
    f.ChooseItem(key_id::kMouseList, 8);
    f.ChooseItem(key_id::kMediaList, 8);
    f.ChooseItem(key_id::kDpiList, 2);
    f.ChooseButton(2);
    EXPECT_EQ(ChosenValue(f, key_id::kMouseList), 2) << "mouse: the middle button's own factory function";
    EXPECT_EQ(ChosenValue(f, key_id::kMediaList), 1) << "media: the fourth item";
    EXPECT_EQ(ChosenValue(f, key_id::kShortcutList), 3) << "shortcut: the third item";
    EXPECT_EQ(ChosenValue(f, key_id::kDpiList), 3) << "DPI: the first item, the DPI loop";
    EXPECT_EQ(ChosenValue(f, key_id::kSpecialList), 1);
}

// Button 4 is disabled, then left for button 3 and chosen again. The Disabled kind shown must
// therefore come from the stored row, while the mouse list is reset to value 1.
TEST(KeyPageRefresh, ADisabledButtonShowsTheDisableChoice) {
    KeyPageFixture f;
    ASSERT_TRUE(f.OpenOnButtonsPage());
    f.ChooseButton(4);
    f.ChooseKind(KeyFunctionKind::Disabled);
    f.Press(key_id::kDisable);
    f.ChooseButton(3);
    f.ChooseButton(4);
    EXPECT_EQ(f.Editor().ShownKind(), KeyFunctionKind::Disabled);
    EXPECT_TRUE(f.Control<DUI::MButton>(key_id::kDisable)->isVisible());
    EXPECT_EQ(ChosenValue(f, key_id::kMouseList), 1);
}

// A keyboard row with only Alt is stored. On return to button 2 the editor shows the Mouse kind,
// because no list holds a keyboard function, while the page's text for the button still reads Alt.
TEST(KeyPageRefresh, AKeyboardButtonChoosesNothing) {
    KeyPageFixture f;
    ASSERT_TRUE(f.OpenOnButtonsPage());
    f.ChooseButton(2);
    f.ChooseKind(KeyFunctionKind::Keyboard);
    QTest::mouseClick(f.Control<DUI::CCheckButton>(key_id::kAltBox), Qt::LeftButton);
    f.Press(key_id::kKeyboardApply);
    ASSERT_EQ(f.Row(2).macro_desc, "Alt");
    f.ChooseButton(3);
    f.ChooseButton(2);
    EXPECT_EQ(f.Editor().ShownKind(), KeyFunctionKind::Mouse) << "the lists are only reset";
    EXPECT_EQ(f.Page().FunctionText(2), QStringLiteral("Alt"));
}

// A click on the picture with 5 and a click on a list row must each leave the picture and the list
// on the same index. The card title names the chosen button.
TEST(KeyPageRefresh, ThePictureAndTheListChooseTheSameButton) {
    KeyPageFixture f;
    ASSERT_TRUE(f.OpenOnButtonsPage());
    f.Click(key_id::kPicture, 5);
    EXPECT_EQ(f.Page().SelectedKey(), 5);
    EXPECT_EQ(f.Page().Picture()->GetCurSel(), f.Page().List()->GetCurSel());
    f.ChooseButton(2);
    EXPECT_EQ(f.Page().Picture()->GetCurSel(), f.Page().List()->GetCurSel());
    EXPECT_EQ(f.Editor().Card()->GetTitle(), QStringLiteral("Function of Middle button"));
}

// After the switch, the shown texts come from the Chinese file by text id: 121 for media value 2,
// and 106 for the left button's factory text. The row's macro_desc keeps the English words it was
// saved with.
TEST(KeyPageTexts, ALanguageSwitchRebuildsTheTextsButNotTheStoredOnes) {
    KeyPageFixture f;
    ASSERT_TRUE(f.OpenOnButtonsPage());
    Assign(f, 2, KeyFunctionKind::Media, key_id::kMediaList, 2);
    ASSERT_EQ(f.Page().FunctionText(2), QStringLiteral("Play/Pause"));

    auto* languages = f.Control<DUI::MComboBox>(main_id::kLanguageList);
    ASSERT_NE(languages, nullptr);
    f.Click(main_id::kLanguageList, static_cast<DUI::WParam>(languages->FindData(kChinese)));
    EXPECT_EQ(f.Page().FunctionText(2), ChineseText(121)) << "the function text in Chinese";
    EXPECT_EQ(f.Page().FunctionText(0), ChineseText(106)) << "the factory text in Chinese";
    EXPECT_EQ(f.Row(2).macro_desc, "Play/Pause") << "the stored text is kept";
    auto* media = f.Control<DUI::MComboBox>(key_id::kMediaList);
    EXPECT_EQ(media->GetItemText(media->FindData(2)), ChineseText(121)) << "the list items in Chinese";
    EXPECT_EQ(f.Control<DUI::MButton>(key_id::kRestore)->GetTitle(), ChineseText(1008));
}

// The other profile is whichever of the first two listed is not the current one. It has no row for
// button 1, so the page shows the factory text and the slot gets the factory code. Switching back
// brings back Scroll up and list value 7.
TEST(KeyPageTexts, AProfileSwitchShowsThatProfilesFunctions) {
    KeyPageFixture f;
    ASSERT_TRUE(f.OpenOnButtonsPage());
    const int first = f.Profile();
    Assign(f, 1, KeyFunctionKind::Mouse, key_id::kMouseList, 7);
    ASSERT_EQ(f.Page().FunctionText(1), QStringLiteral("Scroll up"));

    std::vector<ProfileRecord> profiles;
    f.store.ListProfiles(profiles);
    ASSERT_GE(profiles.size(), 2u);
    const int other = profiles[0].profile == first ? profiles[1].profile : profiles[0].profile;
    f.window->Session().SwitchProfile(other);
    ASSERT_TRUE(WaitUntil([&] { return f.Profile() == other; }));
    ASSERT_TRUE(f.Settle());
    EXPECT_EQ(f.Page().FunctionText(1), QStringLiteral("Right click")) << "the other profile has no row";
    EXPECT_EQ(SlotCode(f.State(), 1), "100200");

    f.window->Session().SwitchProfile(first);
    ASSERT_TRUE(WaitUntil([&] { return f.Profile() == first; }));
    ASSERT_TRUE(f.Settle());
    EXPECT_EQ(f.Page().FunctionText(1), QStringLiteral("Scroll up"));
    f.ChooseButton(1);
    EXPECT_EQ(ChosenValue(f, key_id::kMouseList), 7);
}

// The macro list is filled only when MacrosChanged is called. Items follow the store's order with
// macro ids as data, and Apply is enabled once an item exists. After the first macro is deleted,
// the chosen second one stays chosen.
TEST(KeyPageMacros, TheMacroListFollowsTheMacros) {
    KeyPageFixture f;
    ASSERT_TRUE(f.OpenOnButtonsPage());
    auto* macros = f.Control<DUI::MComboBox>(key_id::kMacroList);
    ASSERT_NE(macros, nullptr);
    EXPECT_EQ(macros->GetCount(), 0);
    f.ChooseKind(KeyFunctionKind::Macro);
    EXPECT_FALSE(f.Control<DUI::MButton>(key_id::kListApply)->IsEnabled()) << "nothing to apply";

    const int first = f.store.AddMacro("Custom 1");
    const int second = f.store.AddMacro("Custom 1 Copy");
    f.window->MacrosChanged();
    ASSERT_EQ(macros->GetCount(), 2);
    EXPECT_EQ(macros->GetItemData(0), first);
    EXPECT_EQ(macros->GetItemText(1), QStringLiteral("Custom 1 Copy"));
    EXPECT_EQ(macros->GetItemData(1), second);
    EXPECT_TRUE(f.Control<DUI::MButton>(key_id::kListApply)->IsEnabled());

    f.ChooseItem(key_id::kMacroList, second);
    ASSERT_TRUE(f.store.DeleteMacro(first));
    f.window->MacrosChanged();
    ASSERT_EQ(macros->GetCount(), 1);
    EXPECT_EQ(ChosenValue(f, key_id::kMacroList), second) << "the chosen macro stays chosen";
}

// The stored name is expected to show as text 351, the number, then text 31, all from the Chinese
// file.
TEST(KeyPageMacros, MacroNamesAreShownInTheCurrentLanguage) {
    KeyPageFixture f;
    ASSERT_TRUE(f.OpenOnButtonsPage());
    f.store.AddMacro("Custom 3 Copy");
    auto* languages = f.Control<DUI::MComboBox>(main_id::kLanguageList);
    f.Click(main_id::kLanguageList, static_cast<DUI::WParam>(languages->FindData(kChinese)));
    auto* macros = f.Control<DUI::MComboBox>(key_id::kMacroList);
    ASSERT_EQ(macros->GetCount(), 1);
    EXPECT_EQ(macros->GetItemText(0), ChineseText(351) + QStringLiteral(" 3 ") + ChineseText(31));
}

}  // namespace
}  // namespace vantrel::test
