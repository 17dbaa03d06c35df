// The macro list: new, copy and delete through the store, the settings
// radios and fields saved and shown again, and the names shown in the
// current language.

#include "macropage/macro_page_fixture.h"

namespace vantrel::test {
namespace {

// The prefix the page writes before a key-down row's desc, kept as raw bytes so it matches the
// stored std::string exactly.
const std::string kDown = "\xE2\x86\x93  ";

using MacroList = MacroPageTest;

TEST_F(MacroList, NewMacrosAreNumberedStoredWithTheDefaultsAndSelected) {
    const int first = NewMacro();
    const int second = NewMacro();
    ASSERT_GT(first, 0);
    // Store ids must grow from one new macro to the next.
    ASSERT_GT(second, first);
    const MacroInfo macro = Macro(second);
    // With one macro already in the list, the second one is numbered 2.
    EXPECT_EQ(macro.name, "Custom 2") << "the name counts the macros in the list";
    // The stored defaults: play_type 0, one play, delay_type 1 and no delay time. The radios below
    // show them as a play count of 1 and the recorded delay, with the delay field disabled.
    EXPECT_EQ(macro.play_type, 0);
    EXPECT_EQ(macro.play_times, 1);
    EXPECT_EQ(macro.delay_type, 1);
    EXPECT_EQ(macro.delay_time, 0);
    ASSERT_EQ(Page().List()->GetCount(), 2);
    EXPECT_EQ(Page().List()->GetCurSel(), 1) << "the new macro is selected";
    EXPECT_EQ(Page().List()->GetItemData(1), second);
    EXPECT_EQ(Page().List()->GetItemText(1), QStringLiteral("Custom 2"));
    EXPECT_EQ(Page().Records()->GetItemCount(), 0) << "a new macro shows no records";
    EXPECT_TRUE(Control<DUI::CRadioButton>(macro_id::kPlayTimes)->GetCheck());
    EXPECT_EQ(Control<DUI::NumberEdit>(macro_id::kPlayCount)->GetText(), QStringLiteral("1"));
    EXPECT_TRUE(Control<DUI::CRadioButton>(macro_id::kDelayRecorded)->GetCheck());
    EXPECT_FALSE(Control<DUI::NumberEdit>(macro_id::kDelayValue)->IsEnabled());
}

TEST_F(MacroList, CopyStoresTheSettingsAndEveryRecordUnderANewName) {
    const int source = NewMacro();
    Page().RunInsertMenu(insert_menu::kLeftClick);
    // The toggle radio stores play_type 2, which the copy must carry.
    ClickControl(macro_id::kPlayToggle);
    Page().CopyMacro();
    ASSERT_EQ(Page().List()->GetCount(), 2);
    const int copy = Page().List()->GetItemData(1);
    ASSERT_NE(copy, source);
    const MacroInfo macro = Macro(copy);
    // A copy is named after its source with " Copy" added, rather than by counting the list.
    EXPECT_EQ(macro.name, "Custom 1 Copy");
    EXPECT_EQ(macro.play_type, 2) << "the copy keeps the settings";
    const auto copied = Records(copy);
    const auto original = Records(source);
    // The left click inserted four rows; checking the sizes first keeps the loop in range.
    ASSERT_EQ(copied.size(), 4u);
    ASSERT_EQ(copied.size(), original.size());
    for (std::size_t i = 0; i < copied.size(); ++i) {
        EXPECT_EQ(copied[i].desc, original[i].desc);
        EXPECT_EQ(copied[i].type, original[i].type);
        EXPECT_EQ(copied[i].value, original[i].value);
        EXPECT_EQ(copied[i].delay_time, original[i].delay_time);
    }
    EXPECT_EQ(Page().List()->GetItemText(1), QStringLiteral("Custom 1 Copy"));
}

TEST_F(MacroList, DeleteRemovesTheMacroAndItsRecordsAndShowsTheOneBefore) {
    const int first = NewMacro();
    Page().RunInsertMenu(insert_menu::kDelay);
    const int second = NewMacro();
    Page().RunInsertMenu(insert_menu::kRightClick);
    // Deletes the selected macro, the second one; its right-click rows must leave the store too.
    Page().DeleteMacro();
    MacroInfo gone;
    EXPECT_FALSE(Store().GetMacro(second, gone)) << "the macro left the store";
    EXPECT_TRUE(Records(second).empty()) << "its records left with it";
    ASSERT_EQ(Page().List()->GetCount(), 1);
    // After a delete, the selection falls back to the item before it, index 0, and that macro's
    // single delay row is shown.
    EXPECT_EQ(Page().List()->GetCurSel(), 0) << "the previous macro is selected";
    EXPECT_EQ(Page().ShownMacro(), first);
    EXPECT_EQ(Page().Records()->GetItemCount(), 1) << "and its own records are shown";
    Page().DeleteMacro();
    EXPECT_EQ(Page().List()->GetCount(), 0);
    // With the list empty, ShownMacro gives 0 and the delete button is disabled.
    EXPECT_EQ(Page().ShownMacro(), 0);
    EXPECT_FALSE(Control<DUI::MButton>(macro_id::kDelete)->IsEnabled()) << "nothing left to delete";
}

TEST_F(MacroList, PlayAndDelaySettingsAreSavedAndShownAgain) {
    const int first = NewMacro();
    // Hold play stores play_type 1 and disables the count field, since the count only applies to
    // playing a number of times.
    ClickControl(macro_id::kPlayHold);
    EXPECT_EQ(Macro(first).play_type, 1);
    EXPECT_FALSE(Control<DUI::NumberEdit>(macro_id::kPlayCount)->IsEnabled());
    ClickControl(macro_id::kPlayTimes);
    EXPECT_EQ(Control<DUI::NumberEdit>(macro_id::kPlayCount)->GetText(), QStringLiteral("1"))
        << "an empty count box is set to 1";
    TypeNumber(macro_id::kPlayCount, QStringLiteral("5"));
    // Choosing the fixed delay stores delay_type 2 and puts 10 in the delay box before anything is
    // typed.
    ClickControl(macro_id::kDelayFixed);
    EXPECT_EQ(Control<DUI::NumberEdit>(macro_id::kDelayValue)->GetText(), QStringLiteral("10"))
        << "an empty delay box is set to 10";
    TypeNumber(macro_id::kDelayValue, QStringLiteral("75"));
    // Each TypeNumber ends with Enter, so by now the store holds play_type 0, five plays,
    // delay_type 2 and 75 ms.
    MacroInfo macro = Macro(first);
    EXPECT_EQ(macro.play_type, 0);
    EXPECT_EQ(macro.play_times, 5);
    EXPECT_EQ(macro.delay_type, 2);
    EXPECT_EQ(macro.delay_time, 75);
    EXPECT_EQ(macro.name, "Custom 1") << "the name is kept";

    // The new macro's own default radios are shown first; selecting index 0 afterwards must reload
    // every control from the first macro's stored settings.
    NewMacro();
    EXPECT_TRUE(Control<DUI::CRadioButton>(macro_id::kDelayRecorded)->GetCheck()) << "the new macro's own settings";
    Page().SelectMacro(0);
    EXPECT_TRUE(Control<DUI::CRadioButton>(macro_id::kPlayTimes)->GetCheck());
    EXPECT_EQ(Control<DUI::NumberEdit>(macro_id::kPlayCount)->GetText(), QStringLiteral("5"));
    EXPECT_TRUE(Control<DUI::CRadioButton>(macro_id::kDelayFixed)->GetCheck());
    EXPECT_EQ(Control<DUI::NumberEdit>(macro_id::kDelayValue)->GetText(), QStringLiteral("75"));
    EXPECT_TRUE(Control<DUI::NumberEdit>(macro_id::kDelayValue)->IsEnabled());
}

TEST_F(MacroList, APlayCountAboveWhatTheMouseCountsIsCutTo255) {
    const int macro_id = NewMacro();
    // 999 is clamped to 255 in both the store and the field.
    TypeNumber(macro_id::kPlayCount, QStringLiteral("999"));
    EXPECT_EQ(Macro(macro_id).play_times, 255);
    EXPECT_EQ(Control<DUI::NumberEdit>(macro_id::kPlayCount)->GetText(), QStringLiteral("255"));
}

TEST_F(MacroList, ATypedCountIsKeptWhenAnotherMacroIsChosenStraightAway) {
    NewMacro();
    const int second = NewMacro();
    // The count is typed without Enter, so only the switch of macro commits it, and it must go to
    // the macro that was shown when it was typed.
    QLineEdit* count = Control<DUI::NumberEdit>(macro_id::kPlayCount)->Field();
    count->setFocus();
    count->selectAll();
    QTest::keyClicks(count, QStringLiteral("7"));
    Page().SelectMacro(0);
    EXPECT_EQ(Macro(second).play_times, 7) << "the count typed before switching is stored";
}

TEST_F(MacroList, SelectingAMacroShowsItsRecordsInIndexOrder) {
    // The key row is added before the delay row, yet the delay comes first on screen, so rows are
    // listed by their stored index and not by the order they were added.
    const int macro_id = Store().AddMacro("Custom 7", 0, 1, 1, 0);
    ASSERT_GT(macro_id, 0);
    Store().AddMacroRecord(macro_id, 2, 1, kDown + "B", 66, 11);
    Store().AddMacroRecord(macro_id, 1, 0, "20 ms", 20, 10);
    // The macro was added straight to the store, so the page must reread it to list it.
    Page().Reload();
    ASSERT_EQ(Page().List()->GetCount(), 1);
    Page().SelectMacro(0);
    const auto rows = Page().Records()->GetRecordItems();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].desc, QStringLiteral("20 ms"));
    EXPECT_EQ(rows[1].value, 66);
    // The last AddMacroRecord argument shows up as the row's stamp.
    EXPECT_EQ(rows[1].stamp, 11);
}

TEST_F(MacroList, NamesAreShownInTheCurrentLanguageWithoutChangingTheStoredName) {
    // The English list shows this stored name as "Custom 3 Copy", so the page translates names
    // only for display.
    const int macro_id = Store().AddMacro("\xE8\x87\xAA\xE5\xAE\x9A\xE4\xB9\x89 3 \xE5\xA4\x8D\xE5\x88\xB6");
    ASSERT_GT(macro_id, 0);
    Page().Reload();
    ASSERT_EQ(Page().List()->GetCount(), 1);
    EXPECT_EQ(Page().List()->GetItemText(0), QStringLiteral("Custom 3 Copy"));
    auto* languages = f.window->Get<DUI::MComboBox>(main_id::kLanguageList);
    ASSERT_NE(languages, nullptr);
    // Switching to language 2052 (the id the look test calls kChinese) shows the stored bytes
    // unchanged, and the store keeps them in both languages.
    f.Click(main_id::kLanguageList, static_cast<DUI::WParam>(languages->FindData(2052)));
    EXPECT_EQ(Page().List()->GetItemText(0).toStdString(), "\xE8\x87\xAA\xE5\xAE\x9A\xE4\xB9\x89 3 \xE5\xA4\x8D\xE5\x88\xB6");
    EXPECT_EQ(Macro(macro_id).name, "\xE8\x87\xAA\xE5\xAE\x9A\xE4\xB9\x89 3 \xE5\xA4\x8D\xE5\x88\xB6");
}

}  // namespace
}  // namespace vantrel::test
