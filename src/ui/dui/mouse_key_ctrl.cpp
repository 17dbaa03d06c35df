/*
 * A clickable list of rows, each pairing a name with a description and an integer key value, drawn
 * as stacked rounded boxes. Callers fill it with AddItem and later find rows by key value to
 * rename them or change their description. Selection and hover are row indices kept in current_
 * and hovered_. Painting and hit-testing both use RowRect, so a click lands on exactly the row
 * drawn there. A left-button release on a row selects it and sends notify::kClick with that row's
 * key value.
 */
#include <QMouseEvent>
#include <QPainter>

#include "ui/dui/controls.h"
#include "ui/dui/manager.h"
#include "ui/dui/paint.h"

namespace DUI {
namespace {

constexpr int kRowHeight = 40;
constexpr int kRowGap = 6;
constexpr int kPadding = 14;

}  // namespace

// Mouse tracking lets mouseMoveEvent see moves with no button held, which the hover highlight
// needs.
MouseKeyCtrl::MouseKeyCtrl(MDialog& owner, int id, QWidget* parent) : MControl(owner, id, parent) {
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

void MouseKeyCtrl::ClearItems() {
    items_.clear();
    // Old indices would point past the now empty list, so selection and hover both go back to -1,
    // meaning none.
    current_ = -1;
    hovered_ = -1;
    update();
}

void MouseKeyCtrl::AddItem(const QString& name, const QString& description, int key_value) {
    items_.push_back(Item{name, description, key_value});
    update();
}

// With duplicate key values the first matching row wins, here and in the other lookups by key; an
// unknown key gives null, and the setters then do nothing.
MouseKeyCtrl::Item* MouseKeyCtrl::Find(int key_value) {
    for (Item& item : items_) {
        if (item.key_value == key_value) {
            return &item;
        }
    }
    return nullptr;
}

void MouseKeyCtrl::SetItemKeyDesc(int key_value, const QString& description) {
    if (Item* item = Find(key_value)) {
        item->description = description;
        update();
    }
}

QString MouseKeyCtrl::GetItemKeyDesc(int key_value) const {
    for (const Item& item : items_) {
        if (item.key_value == key_value) {
            return item.description;
        }
    }
    return {};
}

void MouseKeyCtrl::SetItemName(int key_value, const QString& name) {
    if (Item* item = Find(key_value)) {
        item->name = name;
        update();
    }
}

void MouseKeyCtrl::SetCurSel(int index) {
    // An index outside 0 to count-1 clears the selection instead of being stored.
    current_ = index >= 0 && index < GetCount() ? index : -1;
    update();
}

int MouseKeyCtrl::GetCurKeyValue() const { return current_ >= 0 ? items_[static_cast<size_t>(current_)].key_value : -1; }

// Rows are 40 high with 6 between them, so row 2 spans y 92 to 131; the gaps belong to no row, and
// RowAt returns -1 there.
QRect MouseKeyCtrl::RowRect(int index) const { return QRect(0, index * (kRowHeight + kRowGap), width(), kRowHeight); }

int MouseKeyCtrl::RowAt(const QPoint& point) const {
    for (int index = 0; index < GetCount(); ++index) {
        if (RowRect(index).contains(point)) {
            return index;
        }
    }
    return -1;
}

void MouseKeyCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint::Prepare(painter);
    if (!isEnabled()) {
        painter.setOpacity(0.4);
    }
    const QColor accent = Manager::Instance().GetSelectColor();
    const QFont font = TextFont();
    for (int index = 0; index < GetCount(); ++index) {
        const Item& item = items_[static_cast<size_t>(index)];
        const QRect row = RowRect(index);
        const bool selected = index == current_;
        const bool hovered = index == hovered_;
        // A selected row is filled with the raised colour moved 12% towards the accent and
        // outlined in the accent; a hovered row only gets a lighter border.
        const QColor fill = selected ? paint::Mix(palette::kRaised, accent, 0.12) : palette::kRaised;
        const QColor border = selected ? accent : (hovered ? palette::kBorder.lighter(150) : palette::kBorder);
        paint::RoundedBox(painter, QRectF(row), paint::kButtonRadius, fill, border);
        const QRect inner = row.adjusted(kPadding, 0, -kPadding, 0);
        // The name takes two fifths of the padded width: a 300-wide control has an inner width of
        // 272 and a name box 108 wide, and the description fills what is left after an 8-pixel
        // gap.
        const QRect name_box(inner.left(), inner.top(), inner.width() * 2 / 5, inner.height());
        const QRect description_box(name_box.right() + 8, inner.top(), inner.right() - name_box.right() - 8,
                                    inner.height());
        paint::Text(painter, name_box, item.name, font, palette::kTextSecondary, Qt::AlignLeft | Qt::AlignVCenter);
        paint::Text(painter, description_box, item.description, font, selected ? accent : TextColour(palette::kText),
                    Qt::AlignRight | Qt::AlignVCenter);
    }
}

void MouseKeyCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        MControl::mouseReleaseEvent(event);
        return;
    }
    // The press was accepted as well, so the release comes back to this control; a release over a
    // gap or below the last row selects nothing.
    event->accept();
    const int index = RowAt(event->position().toPoint());
    if (index < 0) {
        return;
    }
    SetCurSel(index);
    // SetCurSel runs first, so a handler that reads GetCurKeyValue sees the clicked row.
    Notify(notify::kClick, static_cast<WParam>(items_[static_cast<size_t>(index)].key_value));
}

void MouseKeyCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    MControl::mousePressEvent(event);
}

void MouseKeyCtrl::mouseMoveEvent(QMouseEvent* event) {
    const int index = RowAt(event->position().toPoint());
    // Repaints only when the row under the pointer changes, not on every move.
    if (index != hovered_) {
        hovered_ = index;
        update();
    }
    MControl::mouseMoveEvent(event);
}

void MouseKeyCtrl::leaveEvent(QEvent* event) {
    hovered_ = -1;
    update();
    MControl::leaveEvent(event);
}

}  // namespace DUI
