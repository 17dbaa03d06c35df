/*
 * A tab strip in which each tab has an id, text, an icon, and an icon for the active state.
 * Visible tabs are laid out left to right, each as wide as its text and icon need. The active tab
 * draws its active icon and an accent underline, and a hovered tab gets a faint box. A left click
 * on a tab selects it and reports kClick with its position, while SetCurSel selects without
 * reporting.
 */
#include <QMouseEvent>
#include <QPainter>

#include "ui/dui/controls.h"
#include "ui/dui/manager.h"
#include "ui/dui/paint.h"

namespace DUI {
namespace {

constexpr int kIconSide = 24;
constexpr int kPadding = 14;
constexpr int kIconGap = 8;
constexpr int kItemGap = 4;
constexpr qreal kMarkHeight = 3.0;

// The icon in one colour, for a skin that has no picture of the active state.
QPixmap Tinted(const QPixmap& icon, const QColor& colour) {
    if (icon.isNull()) {
        return icon;
    }
    QPixmap tinted(icon.size());
    // Copying the ratio keeps the tinted pixmap the same logical size as the icon.
    tinted.setDevicePixelRatio(icon.devicePixelRatio());
    tinted.fill(Qt::transparent);
    QPainter painter(&tinted);
    painter.drawPixmap(0, 0, icon);
    // SourceIn keeps the icon's alpha but replaces its colour, so every drawn pixel takes the one
    // colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(QPointF(0, 0), icon.deviceIndependentSize()), colour);
    return tinted;
}

// "icon/tab_home.png" -> "icon/tab_home_active.png"
QString ActiveName(const QString& icon_name) {
    const int dot = icon_name.lastIndexOf(QLatin1Char('.'));
    // With no dot, or only a leading one, the suffix is appended: "icon/tab_home" becomes
    // "icon/tab_home_active".
    if (dot <= 0) {
        return icon_name + QStringLiteral("_active");
    }
    return icon_name.left(dot) + QStringLiteral("_active") + icon_name.mid(dot);
}

}  // namespace

MTabCtrl::MTabCtrl(MDialog& owner, int id, QWidget* parent) : MControl(owner, id, parent) {
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    SetFontSize(14);
}

int MTabCtrl::AddItem(int item_id, const QString& text, const QString& icon_name) {
    Manager& manager = Manager::Instance();
    QPixmap icon = manager.Image(icon_name);
    // An active image is looked up only when the plain icon exists. Without one, the plain icon
    // tinted in the current selection colour stands in.
    QPixmap active = icon.isNull() ? QPixmap() : manager.Image(ActiveName(icon_name));
    if (!icon.isNull() && active.isNull()) {
        active = Tinted(icon, manager.GetSelectColor());
    }
    items_.push_back(Item{item_id, text, std::move(icon), std::move(active), true});
    // The first tab added becomes the selected one.
    if (current_ < 0) {
        current_ = 0;
    }
    update();
    // Returns the new tab's position; each tab starts visible.
    return GetCount() - 1;
}

void MTabCtrl::SetItemText(int position, const QString& text) {
    if (position < 0 || position >= GetCount()) {
        return;
    }
    items_[static_cast<size_t>(position)].text = text;
    update();
}

void MTabCtrl::SetItemVisible(int position, bool visible) {
    if (position < 0 || position >= GetCount()) {
        return;
    }
    items_[static_cast<size_t>(position)].visible = visible;
    update();
}

bool MTabCtrl::IsItemVisible(int position) const {
    return position >= 0 && position < GetCount() && items_[static_cast<size_t>(position)].visible;
}

int MTabCtrl::GetItemId(int position) const {
    return position >= 0 && position < GetCount() ? items_[static_cast<size_t>(position)].id : -1;
}

int MTabCtrl::FindItem(int item_id) const {
    for (int position = 0; position < GetCount(); ++position) {
        if (items_[static_cast<size_t>(position)].id == item_id) {
            return position;
        }
    }
    return -1;
}

void MTabCtrl::SetCurSel(int position) {
    // An out-of-range position clears the selection; nothing is reported.
    current_ = position >= 0 && position < GetCount() ? position : -1;
    update();
}

// Visible items sit side by side from the left; a hidden one takes no room
// but keeps its position number.
QRect MTabCtrl::ItemRect(int position) const {
    if (!IsItemVisible(position)) {
        return {};
    }
    const QFontMetrics metrics(TextFont());
    int x = 0;
    for (int i = 0; i < GetCount(); ++i) {
        const Item& item = items_[static_cast<size_t>(i)];
        if (!item.visible) {
            continue;
        }
        // For example, text 40 px wide plus an icon gives 28 + 40 + 24 + 8 = 100 px, and the next
        // visible tab starts 104 px further on. Each call walks the tabs from the first.
        int width = 2 * kPadding + metrics.horizontalAdvance(item.text);
        if (!item.icon.isNull()) {
            width += kIconSide + (item.text.isEmpty() ? 0 : kIconGap);
        }
        if (i == position) {
            return QRect(x, 0, width, height());
        }
        x += width + kItemGap;
    }
    // A hidden tab gets an empty rectangle, so it is never painted or hit.
    return {};
}

int MTabCtrl::ItemAt(const QPoint& point) const {
    for (int position = 0; position < GetCount(); ++position) {
        if (ItemRect(position).contains(point)) {
            return position;
        }
    }
    return -1;
}

void MTabCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint::Prepare(painter);
    const QFont font = TextFont();
    const QColor accent = Manager::Instance().GetSelectColor();
    for (int position = 0; position < GetCount(); ++position) {
        const QRect box = ItemRect(position);
        if (box.isEmpty()) {
            continue;
        }
        const Item& item = items_[static_cast<size_t>(position)];
        const bool active = position == current_;
        // Hover shows only while enabled, and its box only on a tab that is not active.
        const bool hovered = position == hovered_ && isEnabled();
        if (hovered && !active) {
            paint::RoundedBox(painter, QRectF(box.adjusted(0, 6, 0, -6)), paint::kButtonRadius,
                              paint::WithAlpha(palette::kText, 12));
        }
        const QColor colour = active ? palette::kText : (hovered ? palette::kText : palette::kTextSecondary);
        int x = box.left() + kPadding;
        if (!item.icon.isNull()) {
            const QRectF icon_box(x, (height() - kIconSide) / 2.0, kIconSide, kIconSide);
            paint::DrawCentred(painter, icon_box, active ? item.active_icon : item.icon);
            x += kIconSide + kIconGap;
        }
        paint::Text(painter, QRect(x, 0, box.right() - x, height()), item.text, font, colour,
                    Qt::AlignLeft | Qt::AlignVCenter);
        if (active) {
            // The underline is inset by half the padding, 7 px on each side, and sits on the
            // widget's bottom edge.
            const QRectF mark(box.left() + kPadding / 2.0, height() - kMarkHeight, box.width() - kPadding,
                              kMarkHeight);
            paint::RoundedBox(painter, mark, kMarkHeight / 2, accent);
        }
    }
}

void MTabCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        MControl::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    const int position = ItemAt(event->position().toPoint());
    // Clicks between or past the tabs do nothing.
    if (position < 0) {
        return;
    }
    SetCurSel(position);
    // Reports the position, not the id; GetItemId maps one to the other.
    Notify(notify::kClick, static_cast<WParam>(position));
}

void MTabCtrl::mouseMoveEvent(QMouseEvent* event) {
    const int position = ItemAt(event->position().toPoint());
    if (position != hovered_) {
        hovered_ = position;
        update();
    }
    MControl::mouseMoveEvent(event);
}

void MTabCtrl::leaveEvent(QEvent* event) {
    hovered_ = -1;
    update();
    MControl::leaveEvent(event);
}

}  // namespace DUI
