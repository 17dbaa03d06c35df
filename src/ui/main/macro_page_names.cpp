// The macro list's names: deleting a macro (with the buttons that carry it)
// and renaming one in place.

#include <algorithm>

#include "keys/item_names.h"
#include "store/datastore.h"
#include "ui/dialogs/cui_message_box.h"
#include "ui/main/macro_page.h"
#include "ui/main/filled_text.h"
#include "ui/main/macro_page_ids.h"
#include "ui/main/main_ids.h"

namespace vantrel {

namespace {

// The question lists this many buttons; the rest are counted.
constexpr std::size_t kListedUses = 5;

}  // namespace

void MacroPage::OnMacroListMessage(int code, DUI::WParam wparam, DUI::LParam lparam) {
    const int row = static_cast<int>(wparam);
    if (code == DUI::notify::kClick) {
        // A double click (lparam 1) follows the press that chose the row.
        if (lparam == 1) {
            BeginRename(row);
        } else {
            SelectMacro(row);
        }
    } else if (code == DUI::notify::kEditRequest) {
        BeginRename(row);
    } else if (code == DUI::notify::kEdited) {
        FinishRename(row);
    }
}

// ---------------------------------------------------------------------------
// Deleting

// The macro before the deleted one is shown next, with its own records, so
// that the list never shows one macro's records under another's name.
void MacroPage::DeleteMacro() {
    const int row = macros_ ? macros_->GetCurSel() : -1;
    const int macro_id = SelectedMacro();
    if (macro_id <= 0) return;
    StopRecording();
    const std::vector<MacroUse> uses = FindMacroUses(host_.Store(), macro_id);
    if (!ConfirmDeletion(macros_->GetItemText(row).toStdString(), uses)) return;
    if (!host_.Store().DeleteMacro(macro_id)) return;
    ReleaseMacroUses(host_.Store(), uses);
    macros_->DeleteItem(row);
    SelectMacro(row - 1);
    host_.MacrosChanged();
    const int current = host_.CurrentProfile();
    if (std::any_of(uses.begin(), uses.end(), [current](const MacroUse& use) { return use.profile == current; })) {
        host_.Session().AddTask(task::kKeyTable);  // the mouse stops playing it
    }
}

bool MacroPage::ConfirmDeletion(const std::string& name, const std::vector<MacroUse>& uses) {
    if (uses.empty()) return true;
    QStringList lines{FilledText(host_.Text(main_text::kMacroInUse), {QString::fromStdString(name)})};
    for (std::size_t i = 0; i < uses.size() && i < kListedUses; ++i) {
        lines << QStringLiteral("\u2022 ") + FilledText(host_.Text(main_text::kButtonInProfile),
                                                       {ButtonName(uses[i].key_code),
                                                        QString::fromStdString(uses[i].profile_name)});
    }
    if (uses.size() > kListedUses) {
        lines << FilledText(host_.Text(main_text::kMoreButtons), {QString::number(uses.size() - kListedUses)});
    }
    lines << host_.Text(main_text::kDeleteReleases);
    return host_.MessageBoxText(lines.join(QLatin1Char('\n')), host_.Text(main_text::kDeleteMacro),
                                CUIMessageBox::kTypeTwoButtons) == DUI::kIdOk;
}

QString MacroPage::ButtonName(int key_code) const {
    const auto found = std::find_if(buttons_.begin(), buttons_.end(),
                                    [key_code](const DescriptorButton& button) { return button.key_value == key_code; });
    return found != buttons_.end() ? host_.Text(found->name_id) : QString::number(key_code);
}

// ---------------------------------------------------------------------------
// Renaming

void MacroPage::BeginRename(int row) {
    if (!macros_ || row < 0 || row >= macros_->GetCount() || Recording()) return;
    // One past the longest name: a name too long is typed, and refused with
    // the reason, rather than cut without a word.
    macros_->EditItem(row, static_cast<int>(kMaxItemNameUnits) + 1);
}

// A refused name says why and leaves the macro as it was; a taken one is
// stored, shown, and given to the buttons that carry the macro.
void MacroPage::FinishRename(int row) {
    if (!macros_) return;
    const int macro_id = macros_->GetItemData(row);
    const std::optional<std::string> name = CheckedItemName(macros_->EditedText().toStdString());
    if (!name) {
        host_.MessageBox(main_text::kNameRefused, main_text::kRename);
        return;
    }
    if (macro_id <= 0 || !host_.Store().RenameMacro(macro_id, *name)) return;
    RenameMacroUses(host_.Store(), FindMacroUses(host_.Store(), macro_id), *name);
    macros_->SetItemText(row, ListName(*name));
    host_.MacrosChanged();
}

}  // namespace vantrel
