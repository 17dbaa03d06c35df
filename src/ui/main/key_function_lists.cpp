/*
 * Owns the combo boxes for the kinds that choose from a list: five fixed lists described by the
 * tables here, and a macro list filled from the store. InitUI makes the boxes and adds each fixed
 * item with its value but no text; ReloadTexts then sets the texts by position, and Reset picks
 * each list's reset item. Items are found by their stored value, not by position, because the
 * tables are not in value order. ListOf maps a kind to its box and returns null for kinds without
 * one.
 */
#include "ui/main/key_function_lists.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <vector>

#include "keys/display_text.h"
#include "store/datastore.h"
#include "ui/main/control_maker.h"
#include "ui/main/key_page_ids.h"

namespace vantrel {

namespace {

// One item of a fixed list: its text (a language text, or `fixed` when the
// text reads the same in every language) and the macro_value it assigns.
struct FunctionItem {
    int text_id;
    const char* fixed;
    int value;
};

// Rows are in shown order, and Select and Chosen go by the value column, so a row's position and
// its value are independent.
constexpr FunctionItem kMouseItems[] = {
    {106, nullptr, 1}, {107, nullptr, 3}, {108, nullptr, 2}, {109, nullptr, 5},
    {110, nullptr, 6}, {180, nullptr, 4}, {112, nullptr, 7}, {113, nullptr, 8},
};

constexpr FunctionItem kMediaItems[] = {
    {117, nullptr, 6}, {118, nullptr, 7}, {119, nullptr, 8}, {120, nullptr, 1},
    {121, nullptr, 2}, {122, nullptr, 4}, {123, nullptr, 5}, {124, nullptr, 3},
};

constexpr FunctionItem kShortcutItems[] = {
    {127, nullptr, 1}, {128, nullptr, 2}, {129, nullptr, 3}, {130, nullptr, 4},
    {131, nullptr, 5}, {132, nullptr, 6}, {133, nullptr, 7}, {134, nullptr, 8},
    {31, nullptr, 9},  {36, nullptr, 11}, {32, nullptr, 10},
};

constexpr FunctionItem kDpiItems[] = {
    {142, nullptr, 3},
    {0, "DPI +", 1},
    {0, "DPI -", 2},
};

constexpr FunctionItem kSpecialItems[] = {
    {151, nullptr, 1},
    {181, nullptr, 2},
};

// A fixed list: its kind, control, items and the item a reset chooses.
struct FixedList {
    KeyFunctionKind kind;
    int control_id;
    std::span<const FunctionItem> items;
    int reset_index;
};

// reset_index is a position, not a value: Media's 3 picks its fourth row, whose value is 1, and
// Shortcut's 2 picks the row with value 3.
constexpr FixedList kFixedLists[] = {
    {KeyFunctionKind::Mouse, key_id::kMouseList, kMouseItems, 0},
    {KeyFunctionKind::Media, key_id::kMediaList, kMediaItems, 3},
    {KeyFunctionKind::Shortcut, key_id::kShortcutList, kShortcutItems, 2},
    {KeyFunctionKind::Dpi, key_id::kDpiList, kDpiItems, 0},
    {KeyFunctionKind::Special, key_id::kSpecialList, kSpecialItems, 0},
};

constexpr int kMacroResetIndex = 0;

}  // namespace

void FunctionLists::InitUI(QWidget* parent) {
    const ControlMaker make(host_.Window());
    mouse_ = make.Make<DUI::MComboBox>("MComboBox", key_id::kMouseList, parent);
    media_ = make.Make<DUI::MComboBox>("MComboBox", key_id::kMediaList, parent);
    shortcut_ = make.Make<DUI::MComboBox>("MComboBox", key_id::kShortcutList, parent);
    dpi_ = make.Make<DUI::MComboBox>("MComboBox", key_id::kDpiList, parent);
    special_ = make.Make<DUI::MComboBox>("MComboBox", key_id::kSpecialList, parent);
    macro_ = make.Make<DUI::MComboBox>("MComboBox", key_id::kMacroList, parent);
    for (const FixedList& list : kFixedLists) {
        DUI::MComboBox* box = ListOf(list.kind);
        if (!box) continue;
        // The texts stay empty here; ReloadTexts fills them by index, so its loop must follow this
        // same order.
        for (const FunctionItem& item : list.items) box->AddItem(QString(), item.value);
    }
    ReloadTexts();
    // The macro list is still empty at this point, so Reset leaves it without a selection until
    // ReloadMacros fills it.
    Reset();
    Show(KeyFunctionKind::Mouse);
}

void FunctionLists::Layout(const QRect& rect) {
    for (DUI::MComboBox* box : {mouse_, media_, shortcut_, dpi_, special_, macro_}) Place(box, rect);
}

void FunctionLists::ReloadTexts() {
    for (const FixedList& list : kFixedLists) {
        DUI::MComboBox* box = ListOf(list.kind);
        if (!box) continue;
        for (std::size_t index = 0; index < list.items.size(); ++index) {
            const FunctionItem& item = list.items[index];
            // Rows with fixed text are shown as they stand in every language.
            const QString text = item.fixed ? QString::fromLatin1(item.fixed) : host_.Text(item.text_id);
            box->SetItemText(static_cast<int>(index), text);
        }
    }
}

void FunctionLists::ReloadMacros() {
    if (!macro_) return;
    // The chosen macro is remembered by its id, or 0 when nothing is chosen, so it can be found
    // again after the rebuild.
    const int chosen = macro_->GetCurSel() >= 0 ? macro_->GetItemData(macro_->GetCurSel()) : 0;
    std::vector<MacroInfo> macros;
    host_.Store().ListMacros(macros);
    macro_->Clear();
    const Language& language = host_.Session().GetLanguage();
    for (const MacroInfo& macro : macros) {
        macro_->AddItem(QString::fromStdString(MacroListName(macro.name, language)), macro.macro_id);
    }
    const int again = macro_->FindData(chosen);
    // A macro that is gone falls back to the first one, and an empty list to no selection: with
    // macro id 7 deleted, index 0 is selected.
    macro_->SetCurSel(again >= 0 ? again : (macro_->GetCount() > 0 ? kMacroResetIndex : -1));
}

void FunctionLists::Reset() {
    for (const FixedList& list : kFixedLists) {
        if (DUI::MComboBox* box = ListOf(list.kind)) box->SetCurSel(list.reset_index);
    }
    // An empty macro list gets no selection rather than index 0.
    if (macro_) macro_->SetCurSel(macro_->GetCount() > 0 ? kMacroResetIndex : -1);
}

bool FunctionLists::Select(KeyFunctionKind kind, int value) {
    DUI::MComboBox* box = ListOf(kind);
    const int index = box ? box->FindData(value) : -1;
    // A kind without a box, or a value that is not in its list, leaves the selection unchanged and
    // returns false.
    if (index < 0) return false;
    box->SetCurSel(index);
    return true;
}

void FunctionLists::Show(KeyFunctionKind kind) {
    // For a kind without a list this is null, so every box is hidden.
    const DUI::MComboBox* shown = ListOf(kind);
    for (DUI::MComboBox* box : {mouse_, media_, shortcut_, dpi_, special_, macro_}) {
        if (box) box->SetVisible(box == shown);
    }
}

// Keyboard, Parametric and Disabled appear neither in the table nor as Macro, so they have no
// list.
bool FunctionLists::HasList(KeyFunctionKind kind) {
    return kind == KeyFunctionKind::Macro || std::any_of(std::begin(kFixedLists), std::end(kFixedLists),
                                                         [kind](const FixedList& list) { return list.kind == kind; });
}

std::optional<ListChoice> FunctionLists::Chosen(KeyFunctionKind kind) const {
    const DUI::MComboBox* box = ListOf(kind);
    // No box or no selection gives nullopt; otherwise the result holds the item's stored value and
    // its shown text.
    if (!box || box->GetCurSel() < 0) return std::nullopt;
    return ListChoice{box->GetItemData(box->GetCurSel()), box->GetItemText(box->GetCurSel())};
}

bool FunctionLists::HasMacros() const { return macro_ && macro_->GetCount() > 0; }

// Uses the same table plus the macro list to tell a list's control id apart from the editor's
// other controls.
bool FunctionLists::IsList(int control_id) {
    return control_id == key_id::kMacroList ||
           std::any_of(std::begin(kFixedLists), std::end(kFixedLists),
                       [control_id](const FixedList& list) { return list.control_id == control_id; });
}

DUI::MComboBox* FunctionLists::ListOf(KeyFunctionKind kind) const {
    switch (kind) {
        case KeyFunctionKind::Mouse: return mouse_;
        case KeyFunctionKind::Media: return media_;
        case KeyFunctionKind::Shortcut: return shortcut_;
        case KeyFunctionKind::Dpi: return dpi_;
        case KeyFunctionKind::Special: return special_;
        case KeyFunctionKind::Macro: return macro_;
        default: return nullptr;
    }
}

}  // namespace vantrel
