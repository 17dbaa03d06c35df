#pragma once

// The function lists of the buttons page: one drop-down per list kind
// (mouse, media, shortcut, DPI, special, macro), each item carrying the
// macro_value it assigns. The fixed lists come from tables; the macro list
// is the store's macros.

#include <QRect>
#include <QString>
#include <optional>

#include "keys/key_function.h"
#include "ui/dui/controls.h"
#include "ui/main/page_host.h"

namespace vantrel {

// What a list's apply assigns: the item's value and the text the list shows.
struct ListChoice {
    int value = 0;
    QString text;
};

class FunctionLists {
public:
    explicit FunctionLists(PageHost& host) : host_(host) {}

    // Creates the six lists inside `parent`, hidden until Show.
    void InitUI(QWidget* parent);
    // Every list at `rect` (only the shown one is visible).
    void Layout(const QRect& rect);
    // The fixed lists' item texts in the current language (the macro names
    // follow with ReloadMacros).
    void ReloadTexts();
    // The macro list again from the store; the chosen macro stays chosen
    // while it exists.
    void ReloadMacros();
    // Each list at its first choice: the mouse and macro lists at their
    // first item, the media list at its fourth, the shortcut list at its
    // third, the others at their first.
    void Reset();
    // Chooses the item of `kind`'s list that carries `value`; false when
    // the list has none.
    bool Select(KeyFunctionKind kind, int value);
    // Shows `kind`'s list and hides the others (none for a kind without one).
    void Show(KeyFunctionKind kind);

    // True for the kinds assigned through a list.
    static bool HasList(KeyFunctionKind kind);
    // The chosen item of `kind`'s list; nullopt when nothing is chosen.
    std::optional<ListChoice> Chosen(KeyFunctionKind kind) const;
    bool HasMacros() const;
    // True when `control_id` is one of the lists.
    static bool IsList(int control_id);
    DUI::MComboBox* ListOf(KeyFunctionKind kind) const;

private:
    PageHost& host_;
    DUI::MComboBox* mouse_ = nullptr;
    DUI::MComboBox* media_ = nullptr;
    DUI::MComboBox* shortcut_ = nullptr;
    DUI::MComboBox* dpi_ = nullptr;
    DUI::MComboBox* special_ = nullptr;
    DUI::MComboBox* macro_ = nullptr;
};

}  // namespace vantrel
