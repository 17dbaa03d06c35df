/*
 * Check box and radio button built on MButton's input handling. Activate, reached by a click or a
 * key, changes the checked state and then sends kClick. Both draw a 16 px mark vertically centred
 * at the left, with the text 8 px after it. A radio button clears its siblings inside SetCheck, so
 * the exclusion holds whether the user or code turns it on.
 */
#include <QMouseEvent>
#include <QPainter>

#include "ui/dui/controls.h"
#include "ui/dui/manager.h"
#include "ui/dui/paint.h"

namespace DUI {
namespace {

constexpr int kMarkSide = 16;
constexpr int kTextGap = 8;

QRectF MarkBox(const QWidget& widget) {
    // For a 24 px high control, the mark starts at y = (24 − 16) / 2 = 4.
    return QRectF(0.5, (widget.height() - kMarkSide) / 2.0, kMarkSide, kMarkSide);
}

QRect TextBox(const QWidget& widget) { return widget.rect().adjusted(kMarkSide + kTextGap, 0, 0, 0); }

}  // namespace

CCheckButton::CCheckButton(MDialog& owner, int id, QWidget* parent) : MButton(owner, id, parent, Look::Quiet) {
    SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void CCheckButton::SetCheck(bool checked) {
    checked_ = checked;
    update();
}

void CCheckButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint::Prepare(painter);
    if (!isEnabled()) {
        painter.setOpacity(0.4);
    }
    const QRectF box = MarkBox(*this);
    if (checked_) {
        paint::RoundedBox(painter, box, 4.0, hovered_ ? palette::kAccentHover : palette::kAccent);
        paint::CheckMark(painter, box, palette::kWindow, 2.0);
    } else {
        const QColor border = hovered_ ? palette::kAccent : paint::Mix(palette::kBorder, palette::kText, 0.25);
        paint::RoundedBox(painter, box, 4.0, palette::kPanel, border);
    }
    paint::Text(painter, TextBox(*this), GetTitle(), TextFont(), TextColour(palette::kText), GetAlignment());
}

void CCheckButton::Activate() {
    // The state flips before the notification, so a kClick handler that calls GetCheck reads the
    // new value.
    SetCheck(!checked_);
    Notify(notify::kClick);
}

CRadioButton::CRadioButton(MDialog& owner, int id, QWidget* parent) : CCheckButton(owner, id, parent) {}

void CRadioButton::SetCheck(bool checked) {
    CCheckButton::SetCheck(checked);
    if (!checked || parentWidget() == nullptr) {
        return;
    }
    // Only one button of a group under the same parent is on.
    const auto siblings = parentWidget()->findChildren<CRadioButton*>(Qt::FindDirectChildrenOnly);
    for (CRadioButton* other : siblings) {
        if (other != this && other->group_ == group_ && other->checked_) {
            // Only direct children of the same parent that share group_ are cleared. The base call
            // just clears the mark and repaints, without sending kClick.
            other->CCheckButton::SetCheck(false);
        }
    }
}

void CRadioButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint::Prepare(painter);
    if (!isEnabled()) {
        painter.setOpacity(0.4);
    }
    const QRectF box = MarkBox(*this).adjusted(0.5, 0.5, -0.5, -0.5);
    if (checked_) {
        painter.setPen(QPen(hovered_ ? palette::kAccentHover : palette::kAccent, 1.6));
        painter.setBrush(palette::kPanel);
        painter.drawEllipse(box);
        painter.setPen(Qt::NoPen);
        painter.setBrush(hovered_ ? palette::kAccentHover : palette::kAccent);
        painter.drawEllipse(box.center(), 4.0, 4.0);
    } else {
        painter.setPen(QPen(hovered_ ? palette::kAccent : paint::Mix(palette::kBorder, palette::kText, 0.25), 1.2));
        painter.setBrush(palette::kPanel);
        painter.drawEllipse(box);
    }
    paint::Text(painter, TextBox(*this), GetTitle(), TextFont(), TextColour(palette::kText), GetAlignment());
}

void CRadioButton::Activate() {
    // Clicking a radio button that is already on does nothing and sends nothing, so the user
    // cannot turn a radio button off.
    if (checked_) {
        return;
    }
    SetCheck(true);
    Notify(notify::kClick);
}

}  // namespace DUI
