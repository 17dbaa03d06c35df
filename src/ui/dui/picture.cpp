/*
 * Shows one pixmap, fetched by relative name from the Manager or set directly. It is drawn centred
 * at its own size, or scaled to fit the widget while keeping its shape, and faded to 0.4 opacity
 * when the widget is disabled.
 */
#include <QPainter>

#include "ui/dui/controls.h"
#include "ui/dui/manager.h"
#include "ui/dui/paint.h"

namespace DUI {

int MPicture::SetImage(const QString& relative_name, int fit) {
    SetPixmap(Manager::Instance().Image(relative_name));
    if (pixmap_.isNull()) {
        return 0;
    }
    // Returns 0 when the image cannot be had, else its logical width; only fit 1 also resizes the
    // widget to the picture's size.
    const QSize size = ImageSize();
    if (fit == 1) {
        resize(size);
    }
    return size.width();
}

void MPicture::SetPixmap(const QPixmap& pixmap) {
    pixmap_ = pixmap;
    update();
}

QSize MPicture::ImageSize() const { return paint::LogicalSize(pixmap_).toSize(); }

void MPicture::SetScaled(bool scaled) {
    scaled_ = scaled;
    update();
}

void MPicture::paintEvent(QPaintEvent*) {
    if (pixmap_.isNull()) {
        return;  // a missing picture leaves its place empty
    }
    QPainter painter(this);
    paint::Prepare(painter);
    if (!isEnabled()) {
        painter.setOpacity(0.4);
    }
    if (!scaled_) {
        paint::DrawCentred(painter, QRectF(rect()), pixmap_);
        return;
    }
    // For example, a 100x50 picture in a 40x40 widget scales to 40x20 and lands at (0, 10).
    QSizeF size = paint::LogicalSize(pixmap_);
    size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    painter.drawPixmap(target, pixmap_, QRectF(pixmap_.rect()));
}

}  // namespace DUI
