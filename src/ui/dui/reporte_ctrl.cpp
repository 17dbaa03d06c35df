/*
 * A row of equal-width choices inside a rounded card, each with text and an integer key, at most
 * one of them selected. A left click picks on release, and Left and Right step through the choices
 * while the control has focus. Both go through SelectIndex, which reports the chosen key with
 * kClick, whereas SetSelKey selects silently. Hover tracks the mouse for highlighting only.
 */
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <QPainter>

#include "ui/dui/controls.h"
#include "ui/dui/manager.h"
#include "ui/dui/paint.h"

namespace DUI {
namespace {
constexpr int kPadding = 3;
}

ReporteCtrl::ReporteCtrl(MDialog& owner, int id, QWidget* parent) : MControl(owner, id, parent) {
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    // Focus comes only by Tab, so clicking does not take it.
    setFocusPolicy(Qt::TabFocus);
}

// With the focus, Left and Right pick the neighbouring choice as a click does.
void ReporteCtrl::keyPressEvent(QKeyEvent* event) {
    const int step = event->key() == Qt::Key_Left ? -1 : (event->key() == Qt::Key_Right ? 1 : 0);
    if (step == 0 || GetCount() == 0) {
        MControl::keyPressEvent(event);
        return;
    }
    event->accept();
    // With nothing selected, Right starts before the first choice and Left after the last, so they
    // land on the first and last choice. At either end the clamp keeps the same index, and nothing
    // is reported.
    const int from = current_ < 0 ? (step > 0 ? -1 : GetCount()) : current_;
    const int to = std::clamp(from + step, 0, GetCount() - 1);
    if (to != current_) SelectIndex(to);
}

void ReporteCtrl::Clear() {
    items_.clear();
    current_ = -1;
    hovered_ = -1;
    update();
}

void ReporteCtrl::AddItem(const QString& text, int key) {
    items_.push_back(Item{text, key});
    update();
}

void ReporteCtrl::SetSelKey(int key) {
    // If several items share the key, the last one is selected; an unknown key leaves no
    // selection. Nothing is reported either way.
    current_ = -1;
    for (int index = 0; index < GetCount(); ++index) {
        if (items_[static_cast<size_t>(index)].key == key) {
            current_ = index;
        }
    }
    update();
}

// Gives -1 when nothing is selected, which a real key could also be.
int ReporteCtrl::GetSelKey() const { return current_ >= 0 ? items_[static_cast<size_t>(current_)].key : -1; }

void ReporteCtrl::SelectIndex(int index) {
    if (index < 0 || index >= GetCount()) {
        return;
    }
    current_ = index;
    update();
    // Reports even when the index was already selected, as on a repeat click.
    Notify(notify::kClick, static_cast<WParam>(items_[static_cast<size_t>(index)].key));
}

QRect ReporteCtrl::ItemRect(int index) const {
    const int count = GetCount();
    if (index < 0 || index >= count) {
        return {};
    }
    const QRect inner = rect().adjusted(kPadding, kPadding, -kPadding, -kPadding);
    // Both edges come from the same integer formula, so neighbours share an edge with no gap and
    // rounding is spread out: inner width 100 with 3 items gives 0-33, 33-66 and 66-100.
    const int left = inner.left() + inner.width() * index / count;
    const int right = inner.left() + inner.width() * (index + 1) / count;
    return QRect(left, inner.top(), right - left, inner.height());
}

int ReporteCtrl::ItemAt(const QPoint& point) const {
    for (int index = 0; index < GetCount(); ++index) {
        if (ItemRect(index).contains(point)) {
            return index;
        }
    }
    return -1;
}

void ReporteCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint::Prepare(painter);
    if (!isEnabled()) {
        painter.setOpacity(0.4);
    }
    paint::RoundedBox(painter, QRectF(rect()), paint::kCardRadius, palette::kWindow, palette::kBorder);
    const QColor accent = Manager::Instance().GetSelectColor();
    const QFont font = TextFont();
    for (int index = 0; index < GetCount(); ++index) {
        const QRect box = ItemRect(index);
        const bool selected = index == current_;
        if (selected) {
            // The radius is the card's minus the padding, so the inner box follows the card's
            // curve.
            paint::RoundedBox(painter, QRectF(box), paint::kCardRadius - kPadding, accent);
        } else if (index == hovered_) {
            paint::RoundedBox(painter, QRectF(box), paint::kCardRadius - kPadding, palette::kRaised);
        }
        const QColor colour = selected ? palette::kWindow : (index == hovered_ ? palette::kText : palette::kTextSecondary);
        paint::Text(painter, box, items_[static_cast<size_t>(index)].text, font, colour, Qt::AlignCenter);
    }
}

void ReporteCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        MControl::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    // A release outside every item gives -1, which SelectIndex ignores.
    SelectIndex(ItemAt(event->position().toPoint()));
}

void ReporteCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        event->accept();  // the release picks
        return;
    }
    MControl::mousePressEvent(event);
}

void ReporteCtrl::mouseMoveEvent(QMouseEvent* event) {
    const int index = ItemAt(event->position().toPoint());
    if (index != hovered_) {
        hovered_ = index;
        update();
    }
    MControl::mouseMoveEvent(event);
}

void ReporteCtrl::leaveEvent(QEvent* event) {
    hovered_ = -1;
    update();
    MControl::leaveEvent(event);
}

}  // namespace DUI
