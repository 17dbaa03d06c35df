// The macro page's record list: showing and saving the shown macro's rows,
// the record list menu, the insert menu, the mouse button of a click, and
// the macro files.

#include <QCursor>
#include <filesystem>

#include "keys/macro_file.h"
#include "ui/dialogs/record_edit_dlg.h"
#include "ui/main/macro_menus.h"
#include "ui/main/macro_page.h"
#include "ui/main/import_check.h"
#include "ui/main/macro_page_ids.h"
#include "ui/main/main_ids.h"

namespace vantrel {

namespace {

// This filter is used for both imports and exports.
constexpr const char* kMacroFilter = "Macro (*.xml)";
// This root name is checked by ReadyForImport before any import is read.
constexpr const char* kMacroRoot = "macro";

// Button masks of the insert menu's clicks.
constexpr int kLeftMask = 1;
// These are bit masks, not the event-button numbers of ChangeButton, where right is 3 and middle
// is 2.
constexpr int kRightMask = 2;
constexpr int kMiddleMask = 4;

// This copies the fields in the list item's order: desc, type, value, stamp.
DUI::CRecordList::RecordItem ItemOf(const MacroRow& row) {
    return {QString::fromStdString(row.desc), row.type, row.value, row.stamp};
}

// Only button-down and button-up rows count as a click; key and delay rows do not.
bool IsButtonRow(int type) { return type == record_type::kButtonDown || type == record_type::kButtonUp; }

}  // namespace

// ---------------------------------------------------------------------------
// Rows

void MacroPage::ShowRows(const std::vector<MacroRow>& rows) {
    if (!records_) return;
    // The list is cleared first, so another macro's rows never stay behind.
    records_->DeleteAllItems();
    for (const MacroRow& row : rows) AppendRow(row);
    // The click choice and event count are refreshed from the rows just shown.
    ShowClickButton();
    ShowEventsStatus();
}

void MacroPage::AppendRow(const MacroRow& row) {
    if (records_) records_->AddString(QString::fromStdString(row.desc), row.type, row.value, row.stamp);
}

// Places `rows` from `at` on (-1: at the end) and selects the last of them,
// so that the next insertion follows it.
void MacroPage::InsertRows(const std::vector<MacroRow>& rows, int at) {
    if (!records_ || rows.empty()) return;
    int last = -1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const MacroRow& row = rows[i];
        // Rows go to consecutive places. For example, at 3 with three rows gives 3, 4 and 5; at -1
        // appends each row, which keeps their order.
        const int index = at < 0 ? -1 : at + static_cast<int>(i);
        // InsertString returns the place the row actually got, which is then selected.
        last = records_->InsertString(index, QString::fromStdString(row.desc), row.type, row.value, row.stamp);
    }
    records_->SetCurSel(last);
}

std::vector<MacroRow> MacroPage::ListRows() const {
    std::vector<MacroRow> rows;
    if (!records_) return rows;
    // The list in its shown order is the only source of what gets saved; there is no separate copy
    // of the rows.
    for (const DUI::CRecordList::RecordItem& item : records_->GetRecordItems()) {
        rows.push_back({item.desc.toStdString(), item.type, item.value, item.stamp});
    }
    return rows;
}

// The shown macro's records become the list's rows in one transaction, so
// a save that fails leaves the stored macro as it was.
void MacroPage::SaveRecords() {
    // With no macro shown (0), edits are not stored.
    if (shown_macro_ <= 0) return;
    host_.Store().ReplaceMacroRecords(shown_macro_, RecordsOf(shown_macro_, ListRows()));
}

void MacroPage::OnRecordListClick(DUI::WParam row, DUI::LParam how) {
    (void)row;
    ShowClickButton();
    // Only how == 2 opens the menu, at the cursor; other clicks just refresh the click choice.
    if (how == 2) OpenRecordMenu(QCursor::pos());
}

// The event-button list shows the button of the selected click, and nothing
// for other rows.
void MacroPage::ShowClickButton() {
    if (!click_button_ || !records_) return;
    DUI::CRecordList::RecordItem item;
    const ButtonChoice* shown = nullptr;
    if (records_->GetSelectEvent(item) && IsButtonRow(item.type)) {
        for (const ButtonChoice& choice : ButtonChoices()) {
            // The loop keeps the last choice whose name ends the description. The mask in value is
            // used only when no name matches.
            if (item.desc.endsWith(QString::fromLatin1(choice.name))) shown = &choice;
        }
        if (!shown) shown = ButtonChoiceOfMask(item.value);
    }
    // -1 empties the combo when the selected row is not a click, or when its button is not in the
    // combo.
    click_button_->SetCurSel(shown ? click_button_->FindData(shown->number) : -1);
}

void MacroPage::ChangeButton(int number) {
    DUI::CRecordList::RecordItem selected;
    const ButtonChoice* choice = FindButtonChoice(number);
    // The combo is set back to the stored button, so it never shows a choice that was not applied.
    if (!records_ || !choice || !records_->GetSelectEvent(selected)) {
        ShowClickButton();
        return;
    }
    // The rows are found by stamp, so the down row and the up row of the click are both rewritten.
    records_->SetRecordInfo(selected.stamp, ItemOf(ButtonDownRow(*choice)), ItemOf(ButtonUpRow(*choice)));
    SaveRecords();
    ShowClickButton();
    ShowEventsStatus();
}

// ---------------------------------------------------------------------------
// Menus

void MacroPage::OpenRecordMenu(const QPoint& global) {
    // No menu opens without a shown macro, because changes could not be saved.
    if (!records_ || shown_macro_ <= 0) return;
    const int selected = records_->GetCurSel();
    const int count = records_->GetItemCount();
    MenuWindow menu([this](int id) { return host_.Text(id); },
                    RecordMenuEntries(selected >= 0, selected == 0, selected == count - 1, count > 0),
                    macro_text::kArrange);
    // Show returns 0 when the menu closes without a choice.
    if (const int id = menu.Show(&host_.Window(), global)) RunRecordMenu(id);
}

void MacroPage::OpenInsertMenu(const QPoint& global) {
    if (!records_) return;
    // The row limit is checked before the macro, so a full list reports the limit first.
    if (records_->GetItemCount() >= kMaxRows) {
        host_.MessageBox(macro_text::kEventLimit, macro_text::kCannotInsert);
        return;
    }
    if (shown_macro_ <= 0) {
        host_.MessageBox(macro_text::kSelectMacro, macro_text::kCannotInsert);
        return;
    }
    MenuWindow menu([this](int id) { return host_.Text(id); }, InsertMenuEntries(), macro_text::kInsert);
    if (const int id = menu.Show(&host_.Window(), global)) RunInsertMenu(id);
}

void MacroPage::RunRecordMenu(int id) {
    if (!records_ || shown_macro_ <= 0) return;
    const int selected = records_->GetCurSel();
    const int count = records_->GetItemCount();
    // Moves need a valid selection; clearing does not.
    const bool row = selected >= 0 && selected < count;
    switch (id) {
        case record_menu::kMoveTop:
            if (!row) return;
            // MoveTop and MoveBottom return the row's new place, and the selection follows it
            // there.
            records_->SetCurSel(records_->MoveTop(selected));
            break;
        case record_menu::kMoveUp:
            if (!row || selected == 0) return;
            records_->SwapItem(selected, selected - 1);
            records_->SetCurSel(selected - 1);
            break;
        case record_menu::kMoveDown:
            if (!row || selected == count - 1) return;
            records_->SwapItem(selected, selected + 1);
            records_->SetCurSel(selected + 1);
            break;
        case record_menu::kMoveBottom:
            if (!row) return;
            records_->SetCurSel(records_->MoveBottom(selected));
            break;
        case record_menu::kClear: records_->DeleteAllItems(); break;
        // An unknown id returns before saving.
        default: return;
    }
    // Each successful command is saved right away.
    SaveRecords();
    ShowClickButton();
    ShowEventsStatus();
}

// Clicks and keys go after the selected row, a delay at its place; with
// nothing selected they are appended.
void MacroPage::RunInsertMenu(int id) {
    // The guards are repeated here because this runs without OpenInsertMenu too.
    if (!records_ || shown_macro_ <= 0 || records_->GetItemCount() >= kMaxRows) return;
    const int selected = records_->GetCurSel();
    // For example, with row 2 selected, clicks and keys go in at 3.
    const int after = selected >= 0 ? selected + 1 : -1;
    std::vector<MacroRow> rows;
    int at = after;
    switch (id) {
        // Each insertion takes a fresh stamp from insert_stamps_, based on the current tick count.
        case insert_menu::kLeftClick: rows = ClickRows(kLeftMask, insert_stamps_.Next(TickCount())); break;
        case insert_menu::kMiddleClick: rows = ClickRows(kMiddleMask, insert_stamps_.Next(TickCount())); break;
        case insert_menu::kRightClick: rows = ClickRows(kRightMask, insert_stamps_.Next(TickCount())); break;
        case insert_menu::kKey: {
            std::string name;
            const int vk = AskForKey(name);
            // 0 means the key dialog was cancelled.
            if (vk == 0) return;
            // A mouse button the dialog captured is played as a click.
            const MouseButtonKey* button = ButtonOfVirtualKey(vk);
            rows = button ? ClickRows(button->mask, insert_stamps_.Next(TickCount()))
                          : KeyPressRows(vk, name, insert_stamps_.Next(TickCount()));
            break;
        }
        case insert_menu::kDelay:
            rows = {DelayRow(kInsertedDelay, insert_stamps_.Next(TickCount()))};
            // The delay goes at the selected place. With row 2 selected, the delay becomes row 2
            // and the selected row moves to 3.
            at = selected >= 0 ? selected : -1;
            break;
        default: return;
    }
    InsertRows(rows, at);
    SaveRecords();
    ShowClickButton();
    ShowEventsStatus();
}

int MacroPage::AskForKey(std::string& name) {
    RecordEditDlg dialog([this](int id) { return host_.Text(id); });
    // On cancel, 0 is returned and name is left untouched.
    if (dialog.Show(&host_.Window()) != DUI::kIdOk) return 0;
    name = dialog.Name();
    return dialog.Key();
}

// ---------------------------------------------------------------------------
// Macro files

// 1 when a file was chosen, 0 when the dialog was cancelled, the chosen
// file does not exist (imports) or no macro is selected (exports).
int MacroPage::RunFileCommand(int command) {
    const QString filter = QString::fromLatin1(kMacroFilter);
    const bool import = command == macro_file_command::kImport || command == macro_file_command::kImportAll;
    // Unknown commands return 0.
    if (!import && command != macro_file_command::kExport && command != macro_file_command::kExportAll) return 0;
    if (!import && SelectedMacro() <= 0) return 0;
    // Only the single export proposes the macro's listed name as the file name.
    const QString proposed = command == macro_file_command::kExport && macros_
                                 ? macros_->GetItemText(macros_->GetCurSel())
                                 : QString();
    // The first argument is true for exports. An empty path means the dialog was cancelled.
    const std::filesystem::path path = host_.ChooseFile(!import, filter, proposed);
    if (path.empty()) return 0;
    if (import) {
        std::error_code error;
        // The error_code overload does not throw; a missing file counts like a cancel.
        if (!std::filesystem::exists(path, error)) return 0;
        // A file that fails the check still returns 1, because a file was chosen.
        if (!ReadyForImport(host_, path, kMacroRoot, main_text::kNotAMacroFile)) return 1;
        const std::vector<MacroInfo> added = command == macro_file_command::kImport
                                                 ? ImportMacro(host_.Store(), path)
                                                 : ImportAllMacros(host_.Store(), path);
        // Imported macros are listed without being selected, so the shown macro stays the same.
        for (const MacroInfo& macro : added) AddToList(macro, false);
        if (!added.empty()) host_.MacrosChanged();
        return 1;
    }
    if (command == macro_file_command::kExport) {
        const QString shown_name = macros_ ? macros_->GetItemText(macros_->GetCurSel()) : QString();
        // The macro is exported under its name as shown in the list.
        ExportMacro(host_.Store(), SelectedMacro(), shown_name.toStdString(), path);
    } else {
        ExportAllMacros(host_.Store(), path);
    }
    return 1;
}

}  // namespace vantrel
