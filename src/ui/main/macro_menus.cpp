/*
 * Builds the item lists for the macro page's two menus and runs them in MenuWindow. Show creates
 * the pop-up at the size MenuSize measures. InitUI makes one left-aligned button per entry, and
 * UISize stacks them one row each. OnMessage stores the id of the clicked enabled entry and ends
 * the modal loop; Show then returns that id, or 0 if the menu closed without a choice.
 */
#include "ui/main/macro_menus.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "ui/dui/manager.h"
#include "ui/main/macro_page_ids.h"

namespace vantrel {

namespace {

constexpr int kPadding = 6;
constexpr int kItemHeight = 32;
constexpr int kMinWidth = 180;
// Width reserved around the item's text, on top of the menu's own padding on both sides.
constexpr int kTextRoom = 40;  // the item's padding on both sides
constexpr int kItemTextSize = 13;

}  // namespace

// Moving up needs a selected row that is not the first, and moving down one that is not the last.
// Clear all needs only a list with rows. The disabled items are still shown.
std::vector<MenuEntry> RecordMenuEntries(bool row_selected, bool first_row, bool last_row, bool has_rows) {
    return {
        {record_menu::kMoveTop, macro_text::kMoveTop, row_selected && !first_row},
        {record_menu::kMoveUp, macro_text::kMoveUp, row_selected && !first_row},
        {record_menu::kMoveDown, macro_text::kMoveDown, row_selected && !last_row},
        {record_menu::kMoveBottom, macro_text::kMoveBottom, row_selected && !last_row},
        {record_menu::kClear, macro_text::kClearAll, has_rows},
    };
}

std::vector<MenuEntry> InsertMenuEntries() {
    return {
        {insert_menu::kLeftClick, macro_text::kLeftClick},
        {insert_menu::kMiddleClick, macro_text::kMiddleClick},
        {insert_menu::kRightClick, macro_text::kRightClick},
        {insert_menu::kKey, macro_text::kInsertKey},
        {insert_menu::kDelay, macro_text::kInsertDelay},
    };
}

MenuWindow::MenuWindow(DialogTexts texts, std::vector<MenuEntry> entries, int caption_text)
    : PopupDialog(std::move(texts)), entries_(std::move(entries)), caption_text_(caption_text) {}

// As wide as its longest item needs, one row per item.
QSize MenuWindow::MenuSize() const {
    // Measured with the same font size the items use, so the widest text fits its button.
    const QFontMetrics metrics(DUI::Manager::Instance().Font(kItemTextSize));
    int width = kMinWidth;
    for (const MenuEntry& entry : entries_) {
        // Example: text 150 px wide needs 150 + 40 + 12 = 202, which beats the 180 minimum.
        width = std::max(width, metrics.horizontalAdvance(Text(entry.text_id)) + kTextRoom + 2 * kPadding);
    }
    // Example: five items need a height of 12 + 5 × 32 = 172.
    return {width, 2 * kPadding + kItemHeight * static_cast<int>(entries_.size())};
}

int MenuWindow::Show(DUI::MWindow* owner, const QPoint& global) {
    // Reset before every show, so a menu closed without a choice returns 0 even when the window is
    // reused.
    chosen_ = 0;
    // If the pop-up cannot be created, Show returns 0, the same as no choice.
    if (!CreatePopup(owner, QString::fromLatin1(kTitle), Text(caption_text_), MenuSize())) return 0;
    // A pop-up goes away by itself when the user clicks outside it or
    // presses Escape.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    // The controls are made before the menu is placed and shown.
    EnsureInitialised();
    MoveInside(global);
    ShowModal();
    return chosen_;
}

void MenuWindow::InitUI() {
    for (const MenuEntry& entry : entries_) {
        auto* item = dynamic_cast<DUI::MButton*>(CreateControl("MButton3", entry.id, {}, Text(entry.text_id)));
        // A control that could not be made is skipped. UISize finds no control for it and leaves
        // its row empty.
        if (!item) continue;
        item->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        item->SetTextColor(DUI::palette::kText);
        item->SetEnabled(entry.enabled);
    }
}

void MenuWindow::UISize(const QRect& client) {
    int top = kPadding;
    for (const MenuEntry& entry : entries_) {
        if (DUI::MControl* item = GetControl(entry.id)) {
            item->SetRect({kPadding, top, client.width() - 2 * kPadding, kItemHeight});
        }
        // The row advances even when its control is missing, so the other items keep their places.
        top += kItemHeight;
    }
}

void MenuWindow::OnMessage(int control_id, int code, DUI::WParam, DUI::LParam) {
    if (code != DUI::notify::kClick) return;
    const auto entry = std::find_if(entries_.begin(), entries_.end(),
                                    [control_id](const MenuEntry& each) { return each.id == control_id; });
    // Ids that are not in the menu, and disabled entries, are ignored, so the menu stays open.
    if (entry == entries_.end() || !entry->enabled) return;
    // The control id is the entry's command, so it goes back to the caller unchanged.
    chosen_ = control_id;
    EndModal(DUI::kIdOk);
}

// A raised surface, so the menu stands out from the card under it.
void MenuWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), DUI::palette::kRaised);
    painter.setPen(DUI::palette::kBorder.lighter(130));
    // The rectangle is shrunk by one pixel so the 1-pixel border's right and bottom edges stay
    // inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace vantrel
