/*
 * Holds each control's text settings and links each control to its dialog. Every text setter
 * stores its value and calls OnTextChanged, which repaints a control. A control registers with its
 * dialog when built, unregisters when destroyed, and passes its events on through Notify.
 */
#include "ui/dui/mcontrol.h"

#include <QPainter>

#include "ui/dui/manager.h"
#include "ui/dui/mdialog.h"
#include "ui/dui/paint.h"

namespace DUI {

void MControlFont::SetTitle(const QString& title) {
    // An unchanged title returns early without a repaint; the other setters always notify.
    if (title_ == title) {
        return;
    }
    title_ = title;
    OnTextChanged();
}

void MControlFont::SetFontName(const QString& family) {
    font_name_ = family;
    OnTextChanged();
}

void MControlFont::SetFontSize(int pixel_size) {
    // A zero or negative size falls back to 13, so SetFontSize(0) gives 13.
    font_size_ = pixel_size > 0 ? pixel_size : 13;
    OnTextChanged();
}

void MControlFont::SetBold(bool bold) {
    bold_ = bold;
    OnTextChanged();
}

void MControlFont::SetAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    OnTextChanged();
}

void MControlFont::SetTextColor(const QColor& colour) {
    text_colour_ = colour;
    OnTextChanged();
}

QFont MControlFont::TextFont() const {
    const QString family = font_name_.isEmpty() ? Manager::Instance().GetFontName() : font_name_;
    return Manager::FontOf(family, font_size_, bold_);
}

QColor MControlFont::TextColour(const QColor& fallback) const {
    return text_colour_.isValid() ? text_colour_ : fallback;
}

MControl::MControl(MDialog& owner, int id, QWidget* parent)
    : QWidget(parent != nullptr ? parent : &owner), owner_(owner), id_(id) {
    setFocusPolicy(Qt::NoFocus);
    owner_.Register(*this);
}

MControl::~MControl() { owner_.Unregister(*this); }

void MControl::Notify(int code, WParam wparam, LParam lparam) { owner_.Notify(*this, code, wparam, lparam); }

bool MControl::event(QEvent* event) {
    // The base handler paints first, so the focus ring lands on top of the control's own picture.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Paint && hasFocus()) {
        QPainter painter(this);
        paint::FocusRing(painter, QRectF(rect()));
    } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // A change of focus repaints the control so the ring appears or disappears.
        update();
    }
    return handled;
}

}  // namespace DUI
