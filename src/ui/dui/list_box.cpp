/*
 * Paints a scrollable list of rows, each holding text and an integer data value. current_ holds
 * the selected row or -1, first_visible_ is the index of the top row shown, and row_height_ fixes
 * the row pitch. ClampScroll brings the scroll back into range after rows or height change. Clicks
 * select and send kClick, the wheel scrolls by whole rows, and a thin indicator appears only when
 * the rows overflow.
 */
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

#include "ui/dui/controls.h"
#include "ui/dui/manager.h"
#include "ui/dui/paint.h"

namespace DUI {
namespace {
// Left and right margin of each row's text.
constexpr int kTextPadding = 12;
// Width of the selection bar at the row's left edge.
constexpr qreal kBarWidth = 3.0;
}  // namespace

DListBox::DListBox(MDialog& owner, int id, QWidget* parent) : MControl(owner, id, parent) {
    setMouseTracking(true);
    // A click or Tab gives the list the keys (F2), never a programme's own
    // focus move.
    setFocusPolicy(Qt::StrongFocus);
}

int DListBox::AddItem(const QString& text, int data) {
    rows_.push_back(Row{text, data});
    update();
    // Returns the new row's index; rows may share text or data.
    return GetCount() - 1;
}

void DListBox::SetItemText(int row, const QString& text) {
    if (row >= 0 && row < GetCount()) {
        rows_[static_cast<size_t>(row)].text = text;
        update();
    }
}

void DListBox::DeleteItem(int row) {
    if (row < 0 || row >= GetCount()) {
        return;
    }
    rows_.erase(rows_.begin() + row);
    // Removing the selected row clears the selection without a notification. Rows below it shift
    // up, so current 5 becomes 4 after row 2 is deleted.
    if (current_ == row) {
        current_ = -1;
    } else if (current_ > row) {
        --current_;
    }
    ClampScroll();
    update();
}

void DListBox::Clear() {
    rows_.clear();
    current_ = -1;
    first_visible_ = 0;
    hovered_ = -1;
    update();
}

void DListBox::SetCurSel(int row) {
    current_ = row >= 0 && row < GetCount() ? row : -1;
    if (current_ >= 0) {
        // Scrolls just enough to show the new selection. With height 100 and row height 30, three
        // rows fit, so selecting row 7 from the top gives first_visible_ 5.
        const int visible = std::max(1, height() / row_height_);
        if (current_ < first_visible_) {
            first_visible_ = current_;
        } else if (current_ >= first_visible_ + visible) {
            first_visible_ = current_ - visible + 1;
        }
        ClampScroll();
    }
    update();
}

int DListBox::GetItemData(int row) const {
    return row >= 0 && row < GetCount() ? rows_[static_cast<size_t>(row)].data : 0;
}

QString DListBox::GetItemText(int row) const {
    return row >= 0 && row < GetCount() ? rows_[static_cast<size_t>(row)].text : QString();
}

int DListBox::FindData(int data) const {
    const auto found = std::find_if(rows_.begin(), rows_.end(), [data](const Row& row) { return row.data == data; });
    // The first row with matching data wins, and -1 is returned when none matches.
    return found != rows_.end() ? static_cast<int>(found - rows_.begin()) : -1;
}

int DListBox::RowAt(const QPoint& point) const {
    if (!rect().contains(point)) {
        return -1;
    }
    // Points below the last row give -1.
    const int row = first_visible_ + point.y() / row_height_;
    return row >= 0 && row < GetCount() ? row : -1;
}

void DListBox::ClampScroll() {
    const int visible = std::max(1, height() / row_height_);
    // Keeps the last page full: with 10 rows and 3 visible, first_visible_ is at most 7. A list
    // shorter than a page pins it to 0.
    first_visible_ = std::clamp(first_visible_, 0, std::max(0, GetCount() - visible));
}

void DListBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint::Prepare(painter);
    if (!isEnabled()) {
        painter.setOpacity(0.4);
    }
    const QFont font = TextFont();
    const QColor accent = Manager::Instance().GetSelectColor();
    for (int row = first_visible_; row < GetCount(); ++row) {
        const int top = (row - first_visible_) * row_height_;
        // A partly visible last row is still drawn, clipped at the bottom.
        if (top >= height()) {
            break;
        }
        const QRect box(0, top, width(), row_height_);
        const bool selected = row == current_;
        if (selected) {
            paint::RoundedBox(painter, QRectF(box.adjusted(0, 1, 0, -1)), 4.0, paint::WithAlpha(accent, 34));
            // A bar 3 px wide, inset 7 px from the row's top and bottom, marks the selection.
            paint::RoundedBox(painter, QRectF(0, top + 7, kBarWidth, row_height_ - 14), kBarWidth / 2, accent);
        } else if (row == hovered_) {
            paint::RoundedBox(painter, QRectF(box.adjusted(0, 1, 0, -1)), 4.0, paint::WithAlpha(palette::kText, 12));
        }
        paint::Text(painter, box.adjusted(kTextPadding, 0, -kTextPadding, 0), rows_[static_cast<size_t>(row)].text,
                    font, selected ? palette::kText : TextColour(palette::kText), Qt::AlignLeft | Qt::AlignVCenter);
    }
    DrawScrollIndicator(painter);
}

void DListBox::DrawScrollIndicator(QPainter& painter) const {
    const int visible = std::max(1, height() / row_height_);
    if (GetCount() <= visible) {
        return;
    }
    const qreal track = height() - 4.0;
    // The thumb is proportional but at least 20 px long. Example: 10 rows, 4 visible and height
    // 124 give a track of 120 and a length of 48. With first_visible_ 3, its top is 2 + 72 * 3 / 6
    // = 38.
    const qreal length = std::max(20.0, track * visible / GetCount());
    const qreal top = 2.0 + (track - length) * first_visible_ / std::max(1, GetCount() - visible);
    paint::RoundedBox(painter, QRectF(width() - 5.0, top, 3.0, length), 1.5, palette::kBorder.lighter(130));
}

// A left press (lparam 0) or double click (lparam 1) selects the row under it.
bool DListBox::ChooseRowAt(QMouseEvent* event, LParam how) {
    // Other buttons return false, so the caller passes them to the base handler.
    if (event->button() != Qt::LeftButton) return false;
    event->accept();
    const int row = RowAt(event->position().toPoint());
    // A left press on empty space is still consumed but selects nothing.
    if (row < 0) return true;
    SetCurSel(row);
    // kClick goes out even when the row was already selected.
    Notify(notify::kClick, static_cast<WParam>(row), how);
    return true;
}

void DListBox::mousePressEvent(QMouseEvent* event) {
    if (!ChooseRowAt(event, 0)) MControl::mousePressEvent(event);
}

void DListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!ChooseRowAt(event, 1)) MControl::mouseDoubleClickEvent(event);
}

void DListBox::mouseMoveEvent(QMouseEvent* event) {
    const int row = RowAt(event->position().toPoint());
    if (row != hovered_) {
        hovered_ = row;
        update();
    }
    MControl::mouseMoveEvent(event);
}

void DListBox::leaveEvent(QEvent* event) {
    hovered_ = -1;
    update();
    MControl::leaveEvent(event);
}

void DListBox::resizeEvent(QResizeEvent* event) {
    MControl::resizeEvent(event);
    ClampScroll();
}

void DListBox::wheelEvent(QWheelEvent* event) {
    // The list scrolls one row per 120-unit notch. Smaller deltas, such as some touchpads send,
    // round to 0 and are ignored so that a parent can scroll instead.
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0) {
        event->ignore();
        return;
    }
    // Wheel up, a positive delta, moves toward the top.
    first_visible_ -= steps;
    ClampScroll();
    update();
    event->accept();
}

}  // namespace DUI
