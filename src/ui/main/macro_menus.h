#pragma once

// The macro page's two pop-up menus: the record list menu (move and clear)
// and the insert menu (clicks, a key, a delay). Each runs as a small window
// titled "Menu Window", so the main window's close-all-pop-ups closes it.

#include <QPoint>
#include <QString>
#include <vector>

#include "ui/dialogs/popup_dialog.h"

namespace vantrel {

struct MenuEntry {
    int id;       // the item's command (also its control id in the menu)
    int text_id;
    bool enabled = true;
};

// The record list menu: move to top, up, down, to bottom, clear all.
std::vector<MenuEntry> RecordMenuEntries(bool row_selected, bool first_row, bool last_row, bool has_rows);
// The insert menu: left, middle, right click, a key, a delay.
std::vector<MenuEntry> InsertMenuEntries();

// A pop-up menu of text items. Show waits until an item is chosen (its id)
// or the menu goes without a choice (0): a click outside it, Escape, or a
// close from outside.
class MenuWindow : public PopupDialog {
public:
    static constexpr const char* kTitle = "Menu Window";

    // `caption_text`: the text id of what the desktop calls the menu.
    MenuWindow(DialogTexts texts, std::vector<MenuEntry> entries, int caption_text);

    // Opens the menu with its top left corner at `global` (kept on the
    // screen) over `owner`.
    int Show(DUI::MWindow* owner, const QPoint& global);
    int Chosen() const { return chosen_; }

protected:
    void InitUI() override;
    void UISize(const QRect& client) override;
    void OnMessage(int control_id, int code, DUI::WParam wparam, DUI::LParam lparam) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QSize MenuSize() const;

    std::vector<MenuEntry> entries_;
    int caption_text_;
    int chosen_ = 0;
};

}  // namespace vantrel
