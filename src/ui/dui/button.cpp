/*
 * Implements the mouse, keyboard and paint handling of the button family. Enter, leave and press
 * events set the hovered and pressed flags, and paintEvent reads them to pick the colours for each
 * Look. A click counts only when the left button goes down and comes up inside the button; Space,
 * Return or Enter count as well. Either way Activate sends kClick. CTextButton keeps this input
 * handling but paints link-styled text instead of a box.
 */
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "ui/dui/controls.h"
#include "ui/dui/manager.h"
#include "ui/dui/paint.h"

namespace DUI {

MButton::MButton(MDialog& owner, int id, QWidget* parent, Look look) : MControl(owner, id, parent), look_(look) {
    setCursor(Qt::PointingHandCursor);
    SetAlignment(Qt::AlignCenter);
    setFocusPolicy(Qt::TabFocus);
}

void MButton::Activate() { Notify(notify::kClick); }

void MButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint::Prepare(painter);
    if (!isEnabled()) {
        painter.setOpacity(0.4);
    }
    const QRectF box = QRectF(rect());
    QColor fill;
    QColor border;
    QColor text;
    switch (look_) {
    case Look::Primary:
        fill = pressed_ ? paint::Mix(palette::kAccent, palette::kWindow, 0.2)
                        : (hovered_ ? palette::kAccentHover : palette::kAccent);
        text = TextColour(palette::kWindow);
        break;
    case Look::Secondary:
        fill = pressed_ ? palette::kPanel : (hovered_ ? paint::Mix(palette::kRaised, palette::kText, 0.06) : palette::kRaised);
        border = hovered_ ? paint::Mix(palette::kBorder, palette::kAccent, 0.6) : palette::kBorder;
        text = TextColour(palette::kText);
        break;
    case Look::Quiet:
        // A Quiet button gets a tinted fill only under hover, and pressing raises the tint's alpha
        // from 14 to 24.
        fill = hovered_ ? paint::WithAlpha(palette::kText, pressed_ ? 24 : 14) : QColor();
        text = TextColour(hovered_ ? palette::kText : palette::kTextSecondary);
        break;
    }
    paint::RoundedBox(painter, box, paint::kButtonRadius, fill, border);
    paint::Text(painter, rect().adjusted(8, 0, -8, 0), GetTitle(), TextFont(), text, GetAlignment());
}

void MButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    MControl::enterEvent(event);
}

void MButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    // Leaving clears the press as well, so a press must start again over the button before it can
    // count as a click.
    pressed_ = false;
    update();
    MControl::leaveEvent(event);
}

void MButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        MControl::mousePressEvent(event);
        return;
    }
    pressed_ = true;
    update();
    event->accept();
}

void MButton::mouseReleaseEvent(QMouseEvent* event) {
    if (TakeClick(event)) {
        Activate();
    }
}

void MButton::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter) {
        MControl::keyPressEvent(event);
        return;
    }
    event->accept();
    // The key event is accepted even on auto-repeat, but only the first press activates, so
    // holding Space gives exactly one click.
    if (!event->isAutoRepeat()) Activate();
}

bool MButton::TakeClick(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        // Releases of other buttons go to the base handler and leave pressed_ unchanged.
        MControl::mouseReleaseEvent(event);
        return false;
    }
    event->accept();
    // A click needs both conditions: a press that began elsewhere, or a release dragged outside
    // the rect, does not count.
    const bool clicked = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    update();
    return clicked;
}

CTextButton::CTextButton(MDialog& owner, int id, QWidget* parent) : MButton(owner, id, parent, Look::Quiet) {}

void CTextButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint::Prepare(painter);
    if (!isEnabled()) {
        painter.setOpacity(0.4);
    }
    QFont font = TextFont();
    // The text is underlined only while hovered, and a press shows it in the plain accent.
    font.setUnderline(hovered_);
    const QColor colour = TextColour(pressed_ ? palette::kAccent : (hovered_ ? palette::kAccentHover : palette::kAccent));
    paint::Text(painter, rect(), GetTitle(), font, colour, GetAlignment());
}

}  // namespace DUI
