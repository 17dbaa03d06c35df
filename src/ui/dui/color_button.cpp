/*
 * Paints a colour swatch button: the stored 0x00BBGGRR value fills an inset rounded box, and an
 * accent ring surrounds it while it is hovered or pressed.
 */
#include <QPainter>

#include "ui/dui/controls.h"
#include "ui/dui/manager.h"
#include "ui/dui/paint.h"

namespace DUI {

CColorButton::CColorButton(MDialog& owner, int id, QWidget* parent) : MButton(owner, id, parent, Look::Quiet) {}

void CColorButton::SetColor(int colour) {
    // The top byte is masked off, so e.g. 0x12345678 is stored as 0x345678.
    colour_ = colour & 0xFFFFFF;
    update();
}

void CColorButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint::Prepare(painter);
    if (!isEnabled()) {
        painter.setOpacity(0.4);
    }
    const QRectF box = QRectF(rect());
    const QRectF swatch = box.adjusted(3, 3, -3, -3);
    if (hovered_ || pressed_) {
        paint::RoundedBox(painter, box, paint::kButtonRadius + 2, QColor(), palette::kAccent);
    }
    paint::RoundedBox(painter, swatch, paint::kButtonRadius - 1, FromColorRef(colour_),
                      paint::WithAlpha(palette::kText, 40));
}

}  // namespace DUI
