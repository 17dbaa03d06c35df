/*
 * Paints a title as plain, secondary or link-styled text. In link mode it turns a left-button
 * press and release inside the control into a click notification. Hover events only trigger a
 * repaint, and the painting reads underMouse to choose the hover colour and underline. Disabled
 * text keeps its colour but is drawn with alpha 110.
 */
#include <QMouseEvent>
#include <QPainter>

#include "ui/dui/controls.h"
#include "ui/dui/manager.h"
#include "ui/dui/paint.h"

namespace DUI {

MText::MText(MDialog& owner, int id, QWidget* parent) : MControl(owner, id, parent) {
    // WA_Hover makes Qt deliver HoverEnter and HoverLeave, which event() turns into repaints for
    // links.
    setAttribute(Qt::WA_Hover);
}

void MText::SetMultiLine(bool multi_line) {
    multi_line_ = multi_line;
    // Only the default left and vertically centred alignment moves to the top for multi-line text;
    // an alignment set explicitly is kept.
    if (multi_line && GetAlignment() == (Qt::AlignLeft | Qt::AlignVCenter)) {
        SetAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    update();
}

void MText::SetLink(bool link) {
    link_ = link;
    setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void MText::SetSecondary(bool secondary) {
    secondary_ = secondary;
    update();
}

void MText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint::Prepare(painter);
    QColor colour = TextColour(secondary_ ? palette::kTextSecondary : palette::kText);
    QFont font = TextFont();
    if (link_) {
        const bool hovered = underMouse();
        colour = TextColour(hovered ? palette::kAccentHover : palette::kAccent);
        font.setUnderline(hovered);
    }
    if (!isEnabled()) {
        colour = paint::WithAlpha(colour, 110);
    }
    paint::Text(painter, rect(), GetTitle(), font, colour, GetAlignment(), multi_line_);
}

bool MText::event(QEvent* event) {
    if (link_ && (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave)) {
        update();
    }
    return MControl::event(event);
}

void MText::mousePressEvent(QMouseEvent* event) {
    // The press is accepted so that the matching release comes to this control; the click itself
    // waits for the release.
    if (link_ && event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    MControl::mousePressEvent(event);
}

void MText::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the rect, as when the user drags off the link before letting go, sends no
    // click.
    if (link_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        event->accept();
        Notify(notify::kClick);
        return;
    }
    MControl::mouseReleaseEvent(event);
}

}  // namespace DUI
