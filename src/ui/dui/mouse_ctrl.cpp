/*
 * Draws a mouse picture, or a drawn outline when there is none, with labelled callouts. Each item
 * joins an anchor dot on the picture to a rounded label near its label_end. Both points are in
 * picture coordinates and are shifted by PictureOrigin. LabelRect places a label on demand and is
 * used both to paint and to hit-test, so what is drawn and what can be clicked always agree. Hover
 * follows the label under the pointer; a left release on a label selects it and sends kClick with
 * the item's key value.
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

// Label height; the labels' corner radius is half of it, which gives them round ends.
constexpr int kLabelHeight = 26;
constexpr int kLabelPadding = 10;
constexpr int kLabelGap = 4;  // between the line's end and its label
constexpr int kOutlineMargin = 12;

}  // namespace

MouseCtrl::MouseCtrl(MDialog& owner, int id, QWidget* parent) : MControl(owner, id, parent) {
    // Mouse tracking lets hover and the cursor update while no button is held.
    setMouseTracking(true);
    SetFontSize(13);
}

int MouseCtrl::SetImage(const QString& relative_name, int fit) {
    // A missing file leaves a null picture, so the outline is drawn and 0 is returned.
    picture_ = Manager::Instance().Image(relative_name);
    if (picture_.isNull()) {
        update();
        return 0;
    }
    if (fit == 1) {
        // With fit 1 the control takes the picture's size; any other value keeps the control's
        // size.
        resize(ImageSize());
    }
    update();
    return ImageSize().width();
}

void MouseCtrl::ClearItems() {
    items_.clear();
    // The selection and hover are reset, since their indexes would point past the emptied list.
    current_ = -1;
    hovered_ = -1;
    update();
}

void MouseCtrl::AddItem(const QString& text, int key_value, int direction, const QPoint& anchor,
                        const QPoint& label_end) {
    items_.push_back(Item{text, key_value, direction, anchor, label_end});
    update();
}

void MouseCtrl::SetItemText(int key_value, const QString& text) {
    for (Item& item : items_) {
        // Every item with this key value gets the text, not only the first one.
        if (item.key_value == key_value) {
            item.text = text;
        }
    }
    update();
}

void MouseCtrl::SetCurSel(int index) {
    // An out-of-range index clears the selection: SetCurSel(5) with 3 items gives -1.
    current_ = index >= 0 && index < GetCount() ? index : -1;
    update();
}

// Picture coordinates map to the control with the picture centred in it;
// without a picture they are the control's own.
QPoint MouseCtrl::PictureOrigin() const {
    if (picture_.isNull()) {
        return QPoint(0, 0);
    }
    const QSize size = ImageSize();
    // The picture is centred: a 200x100 picture in a 300x200 control gives an origin of (50,50),
    // and a larger picture gives a negative one.
    return QPoint((width() - size.width()) / 2, (height() - size.height()) / 2);
}

QRect MouseCtrl::LabelRect(const Item& item) const {
    const QFontMetrics metrics(TextFont());
    // The label is as wide as the text's advance plus 10 pixels of padding on each side.
    const int width = metrics.horizontalAdvance(item.text) + 2 * kLabelPadding;
    const QPoint end = item.label_end + PictureOrigin();
    const int top = end.y() - kLabelHeight / 2;
    // Direction 0 puts the label left of its end point and any other value puts it right, 4 pixels
    // away: with an end x of 100 and a width of 60, direction 0 gives a left of 36.
    const int left = item.direction == 0 ? end.x() - kLabelGap - width : end.x() + kLabelGap;
    // A label never leaves the control: it is cut off nowhere.
    const int kept = std::clamp(left, 0, std::max(0, this->width() - width));
    return QRect(kept, std::clamp(top, 0, std::max(0, height() - kLabelHeight)), width, kLabelHeight);
}

QRect MouseCtrl::ItemLabelRect(int index) const {
    return index >= 0 && index < GetCount() ? LabelRect(items_[static_cast<size_t>(index)]) : QRect();
}

int MouseCtrl::ItemAt(const QPoint& point) const {
    // Where labels overlap, the lowest index wins, although later labels are painted over earlier
    // ones.
    for (int index = 0; index < GetCount(); ++index) {
        if (LabelRect(items_[static_cast<size_t>(index)]).contains(point)) {
            return index;
        }
    }
    return -1;
}

void MouseCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint::Prepare(painter);
    const QPoint origin = PictureOrigin();
    if (picture_.isNull()) {
        paint::MouseOutline(painter, QRectF(rect()).adjusted(kOutlineMargin, kOutlineMargin, -kOutlineMargin,
                                                             -kOutlineMargin));
    } else {
        // The target is the picture's logical size while the source is the whole pixmap, so a
        // high-ratio picture is drawn scaled to its logical size.
        painter.drawPixmap(QRectF(QPointF(origin), paint::LogicalSize(picture_)), picture_, QRectF(picture_.rect()));
    }
    const QColor accent = Manager::Instance().GetSelectColor();
    const QFont font = TextFont();
    for (int index = 0; index < GetCount(); ++index) {
        const Item& item = items_[static_cast<size_t>(index)];
        const bool selected = index == current_;
        const bool hovered = index == hovered_;
        // The selected item uses the accent, the hovered item the text colour and the others the
        // secondary colour. Only the selected item's line is opaque; the others are drawn at alpha
        // 150.
        const QColor line = selected ? accent : (hovered ? palette::kText : palette::kTextSecondary);
        const QPointF from = QPointF(item.anchor + origin);
        const QPointF to = QPointF(item.label_end + origin);
        painter.setPen(QPen(paint::WithAlpha(line, selected ? 255 : 150), 1.0));
        painter.drawLine(from, to);
        painter.setPen(Qt::NoPen);
        painter.setBrush(line);
        painter.drawEllipse(from, 3.0, 3.0);
        const QRect label = LabelRect(item);
        const QColor fill = selected ? paint::Mix(palette::kRaised, accent, 0.18) : palette::kRaised;
        const QColor border = selected ? accent : (hovered ? palette::kBorder.lighter(160) : palette::kBorder);
        paint::RoundedBox(painter, QRectF(label), kLabelHeight / 2.0, fill, border);
        // A selected label always uses the main text colour; other labels use the colour set with
        // SetTextColor when there is one.
        paint::Text(painter, label, item.text, font, selected ? palette::kText : TextColour(palette::kText),
                    Qt::AlignCenter);
    }
}

void MouseCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        MControl::mouseReleaseEvent(event);
        return;
    }
    // A left release is accepted even when it is not on a label.
    event->accept();
    const int index = ItemAt(event->position().toPoint());
    if (index < 0) {
        return;
    }
    SetCurSel(index);
    // wparam carries the item's key value, not its index.
    Notify(notify::kClick, static_cast<WParam>(items_[static_cast<size_t>(index)].key_value));
}

void MouseCtrl::mousePressEvent(QMouseEvent* event) {
    // Accepting a press on a label makes the matching release come back to this control.
    if (event->button() == Qt::LeftButton && ItemAt(event->position().toPoint()) >= 0) {
        event->accept();
        return;
    }
    MControl::mousePressEvent(event);
}

void MouseCtrl::mouseMoveEvent(QMouseEvent* event) {
    const int index = ItemAt(event->position().toPoint());
    // The cursor and the repaint change only when the pointer moves onto a different label or off
    // one.
    if (index != hovered_) {
        hovered_ = index;
        setCursor(index >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
    MControl::mouseMoveEvent(event);
}

void MouseCtrl::leaveEvent(QEvent* event) {
    hovered_ = -1;
    update();
    MControl::leaveEvent(event);
}

}  // namespace DUI
