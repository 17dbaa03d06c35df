/*
 * Shows devices as a grid of cards that the user can click. The parallel vectors devices_ and
 * pictures_ are always indexed together, and one index stands for one card. CardRect is the single
 * source of card geometry: painting and hit testing (CardAt) both use it, so they always agree.
 * current_ holds the selected index and hovered_ the card under the pointer, with -1 meaning none.
 * A left-button release over a card goes through ClickDevice, which selects the card and notifies
 * the owner with the device type.
 */
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "ui/dui/controls.h"
#include "ui/dui/device_paint.h"
#include "ui/dui/manager.h"
#include "ui/dui/paint.h"

namespace DUI {
namespace {

constexpr int kCardWidth = 240;
constexpr int kCardHeight = 300;
constexpr int kGap = 16;
constexpr int kPadding = 16;

}  // namespace

CDeviceList::CDeviceList(MDialog& owner, int id, QWidget* parent) : MControl(owner, id, parent) {
    // Mouse tracking lets mouseMoveEvent run with no button held, so the hover highlight follows
    // the pointer.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

// Resets the selection and hover along with the vectors, so no index is left pointing past the
// end.
void CDeviceList::Clear() {
    devices_.clear();
    pictures_.clear();
    current_ = -1;
    hovered_ = -1;
    update();
}

// Entries are keyed by device_type: a known type is replaced in place and keeps its position and
// selection, while a new type is appended. The picture is looked up before the loop so both
// branches store it at the same index as the device.
void CDeviceList::SetDevice(const Device& device) {
    QPixmap picture = Manager::Instance().Image(device.picture);
    for (size_t i = 0; i < devices_.size(); ++i) {
        if (devices_[i].device_type == device.device_type) {
            devices_[i] = device;
            pictures_[i] = picture;
            update();
            return;
        }
    }
    devices_.push_back(device);
    pictures_.push_back(picture);
    update();
}

// The returned pointer is into devices_, so it is invalidated by Clear or by a SetDevice that
// appends. It is null when no entry has that type.
const CDeviceList::Device* CDeviceList::FindDevice(int device_type) const {
    const auto found = std::find_if(devices_.begin(), devices_.end(),
                                    [device_type](const Device& d) { return d.device_type == device_type; });
    return found != devices_.end() ? &*found : nullptr;
}

void CDeviceList::SetCurSel(int index) {
    // An index outside 0..GetCount()-1 clears the selection instead of being stored.
    current_ = index >= 0 && index < GetCount() ? index : -1;
    update();
}

// Returns 0 when nothing is selected.
int CDeviceList::GetSelType() const { return current_ >= 0 ? devices_[static_cast<size_t>(current_)].device_type : 0; }

// A type with no card does nothing and sends no notification.
void CDeviceList::ClickDevice(int device_type) {
    for (int index = 0; index < GetCount(); ++index) {
        if (devices_[static_cast<size_t>(index)].device_type == device_type) {
            SetCurSel(index);
            Notify(notify::kClick, static_cast<WParam>(device_type));
            return;
        }
    }
}

// Cards run left to right and wrap; a row of cards is centred.
QRect CDeviceList::CardRect(int index) const {
    if (index < 0 || index >= GetCount()) {
        return {};
    }
    // For example, at width 800 and height 600 with four cards: per_row = 816 / 256 = 3. Index 3
    // is in row 1, column 0, with in_row = 1 and row_width = 240, so left = 280 and the rect is
    // (280, 316, 240, 300).
    const int card_height = std::min(kCardHeight, height());
    // A control narrower than one card still gets one card per row. The left edge is then clamped
    // to 0, so the card overflows on the right.
    const int per_row = std::max(1, (width() + kGap) / (kCardWidth + kGap));
    const int row = index / per_row;
    const int column = index % per_row;
    // Only the last row can be short, and it is centred by its own width.
    const int in_row = std::min(per_row, GetCount() - row * per_row);
    const int row_width = in_row * kCardWidth + (in_row - 1) * kGap;
    const int left = std::max(0, (width() - row_width) / 2);
    return QRect(left + column * (kCardWidth + kGap), row * (card_height + kGap), kCardWidth, card_height);
}

int CDeviceList::CardAt(const QPoint& point) const {
    for (int index = 0; index < GetCount(); ++index) {
        if (CardRect(index).contains(point)) {
            return index;
        }
    }
    return -1;
}

void CDeviceList::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint::Prepare(painter);
    for (int index = 0; index < GetCount(); ++index) {
        PaintCard(painter, index);
    }
}

void CDeviceList::PaintCard(QPainter& painter, int index) {
    const Device& device = devices_[static_cast<size_t>(index)];
    const QRect card = CardRect(index);
    const bool selected = index == current_;
    const bool hovered = index == hovered_;
    const QColor accent = Manager::Instance().GetSelectColor();
    const QColor fill = hovered ? paint::Mix(palette::kPanel, palette::kRaised, 0.7) : palette::kPanel;
    const QColor border = selected ? accent : (hovered ? palette::kBorder.lighter(150) : palette::kBorder);
    paint::RoundedBox(painter, QRectF(card), paint::kCardRadius, fill, border);
    // With a 300-high card, inner is 268 high, so the picture gets 268 - 102 - 8 = 158. The
    // picture height never drops below 40, even if the text then overflows.
    const QRect inner = card.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    // The picture takes what the five text lines below leave.
    const int text_height = 22 + 4 * 20;
    const QRectF picture_box(inner.left(), inner.top(), inner.width(), std::max(40, inner.height() - text_height - 8));
    const QPixmap& picture = pictures_[static_cast<size_t>(index)];
    if (picture.isNull()) {
        paint::MouseOutline(painter, picture_box.adjusted(0, 6, 0, -6));
    } else {
        paint::DrawCentred(painter, picture_box, picture);
    }
    int y = static_cast<int>(picture_box.bottom()) + 8;
    const Manager& manager = Manager::Instance();
    paint::Text(painter, QRect(inner.left(), y, inner.width(), 22), device.name, manager.Font(15, true),
                palette::kText, Qt::AlignLeft | Qt::AlignVCenter);
    y += 24;
    paint::Text(painter, QRect(inner.left(), y, inner.width(), 20), device.mode_text, manager.Font(12),
                palette::kTextSecondary, Qt::AlignLeft | Qt::AlignVCenter);
    y += 20;
    paint::StateDot(painter, QPointF(inner.left() + 4.5, y + 10.0), device.state, 3.5);
    // When a battery level is shown, the state text is narrowed by 70 so it does not run under the
    // gauge and the percentage at the right edge.
    const int battery_room = device.battery >= 0 ? 70 : 0;
    paint::Text(painter, QRect(inner.left() + 14, y, inner.width() - 14 - battery_room, 20), device.state_text,
                manager.Font(12), paint::StateColour(device.state).lighter(device.state == 0 ? 100 : 110),
                Qt::AlignLeft | Qt::AlignVCenter);
    if (device.battery >= 0) {
        const QRect level(inner.right() - 36, y, 36, 20);
        const QRectF gauge(level.left() - 26, y + 4, 22, 12);
        paint::Battery(painter, gauge, device.battery, false);
        paint::Text(painter, level, QString::number(device.battery) + QLatin1Char('%'), manager.Font(12),
                    palette::kTextSecondary, Qt::AlignRight | Qt::AlignVCenter);
    }
    y += 22;
    paint::Text(painter, QRect(inner.left(), y, inner.width(), 20), device.version, manager.Font(12),
                palette::kTextSecondary, Qt::AlignLeft | Qt::AlignVCenter);
}

void CDeviceList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        MControl::mouseReleaseEvent(event);
        return;
    }
    // Other buttons go to the base class, but a left release is always consumed, even when it
    // falls between cards.
    event->accept();
    const int index = CardAt(event->position().toPoint());
    if (index >= 0) {
        ClickDevice(devices_[static_cast<size_t>(index)].device_type);
    }
}

void CDeviceList::mousePressEvent(QMouseEvent* event) {
    // Accepting the left press makes Qt deliver the matching release to this control, and the
    // click is acted on only at release.
    if (event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    MControl::mousePressEvent(event);
}

void CDeviceList::mouseMoveEvent(QMouseEvent* event) {
    const int index = CardAt(event->position().toPoint());
    // Repaints only when the card under the pointer changes, not on every move.
    if (index != hovered_) {
        hovered_ = index;
        update();
    }
    MControl::mouseMoveEvent(event);
}

void CDeviceList::leaveEvent(QEvent* event) {
    hovered_ = -1;
    update();
    MControl::leaveEvent(event);
}

}  // namespace DUI
