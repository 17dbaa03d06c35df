/*
 * A colour picker built on HSV: a field where hue runs across and saturation down at full value,
 * and a narrow strip beside it that sets the value from full at the top to black at the bottom.
 * hue_, saturation_ and value_ hold the pick, while colour_ holds the same colour as a 24-bit
 * value converted by ToColorRef and FromColorRef. SetColor fills the HSV parts from a colour;
 * dragging fills them through PickAt, which rebuilds colour_ and sends notify::kPaletteSelect with
 * it. The field picture is built pixel by pixel and cached until its size or pixel ratio changes.
 */
#include <QImage>
#include <QLinearGradient>
#include <QPainterPath>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "ui/dui/controls.h"
#include "ui/dui/manager.h"
#include "ui/dui/paint.h"

namespace DUI {
namespace {

constexpr int kStripWidth = 18;
constexpr int kGap = 10;

}  // namespace

MPalette::MPalette(MDialog& owner, int id, QWidget* parent) : MControl(owner, id, parent) {
    setCursor(Qt::CrossCursor);
    // Derives hue, saturation and value from colour_'s starting value, so the markers match it
    // from the first paint.
    SetColor(colour_);
}

void MPalette::SetColor(int colour) {
    // Only the low 24 bits are kept.
    colour_ = colour & 0xFFFFFF;
    const QColor rgb = FromColorRef(colour_);
    float h = 0, s = 0, v = 0;
    rgb.getHsvF(&h, &s, &v);
    // Qt reports hue -1 for achromatic colours, so greys leave hue_ unchanged.
    if (h >= 0) {
        hue_ = h;  // greys keep the hue they had
    }
    saturation_ = s;
    value_ = v;
    update();
}

// The field takes what the strip and the gap leave, at least 1 pixel: a 200-wide control gets a
// 172-wide field and a strip starting at x 182.
QRect MPalette::FieldRect() const { return QRect(0, 0, std::max(1, width() - kStripWidth - kGap), height()); }

QRect MPalette::StripRect() const { return QRect(width() - kStripWidth, 0, kStripWidth, height()); }

// Hue runs left to right, saturation from full at the top to none at the bottom.
const QImage& MPalette::Field(qreal ratio) {
    const QSize size = (QSizeF(FieldRect().size()) * ratio).toSize();
    // The picture is rebuilt only when its device-pixel size or ratio changes.
    if (field_cache_.size() == size && field_cache_.devicePixelRatio() == ratio) {
        return field_cache_;
    }
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Dividing by height-1 makes the bottom row reach saturation 0 exactly; a one-row field
        // stays at 1.
        const float s = 1.0f - static_cast<float>(y) / std::max(1, size.height() - 1);
        for (int x = 0; x < size.width(); ++x) {
            // x / width never reaches 1, and the clamp keeps hue below 1 with the same limit
            // PickAt uses.
            const float h = static_cast<float>(x) / std::max(1, size.width());
            line[x] = QColor::fromHsvF(std::clamp(h, 0.0f, 0.9999f), s, 1.0f).rgb();
        }
    }
    // With the ratio set, drawImage draws the device-pixel picture at the field's logical size.
    image.setDevicePixelRatio(ratio);
    field_cache_ = image;
    return field_cache_;
}

void MPalette::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint::Prepare(painter);
    const QRect field = FieldRect();
    const QRect strip = StripRect();
    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(QRectF(field), 6, 6);
    painter.setClipPath(clip);
    painter.drawImage(field.topLeft(), Field(devicePixelRatioF()));
    painter.restore();
    QLinearGradient values(strip.topLeft(), strip.bottomLeft());
    // The strip shows the current hue and saturation at full value fading to black, so it previews
    // every value the pick can take.
    values.setColorAt(0.0, QColor::fromHsvF(hue_, saturation_, 1.0f));
    values.setColorAt(1.0, Qt::black);
    painter.setPen(QPen(palette::kBorder, 1.0));
    painter.setBrush(values);
    painter.drawRoundedRect(QRectF(strip).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    // Markers: a ring on the field, a bar across the strip.
    const QPointF ring(field.left() + hue_ * field.width(), field.top() + (1.0 - saturation_) * (field.height() - 1));
    painter.setBrush(Qt::NoBrush);
    // A thick black ring under a thin white one keeps the marker visible on both light and dark
    // colours.
    painter.setPen(QPen(Qt::black, 3.0));
    painter.drawEllipse(ring, 6, 6);
    painter.setPen(QPen(Qt::white, 1.6));
    painter.drawEllipse(ring, 6, 6);
    const qreal y = strip.top() + (1.0 - value_) * (strip.height() - 1);
    painter.setPen(QPen(Qt::white, 1.6));
    painter.drawRoundedRect(QRectF(strip.left() - 2, y - 2.5, strip.width() + 4, 5), 2, 2);
}

void MPalette::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        MControl::mousePressEvent(event);
        return;
    }
    event->accept();
    const QPoint point = event->position().toPoint();
    // The part under the press decides what the whole drag edits, with the boundary halfway into
    // the gap (x 177 on a 200-wide control), so moving from field to strip mid-drag does not
    // switch parts.
    dragging_strip_ = point.x() >= StripRect().left() - kGap / 2;
    PickAt(point);
}

void MPalette::mouseMoveEvent(QMouseEvent* event) {
    if ((event->buttons() & Qt::LeftButton) == 0) {
        MControl::mouseMoveEvent(event);
        return;
    }
    event->accept();
    PickAt(event->position().toPoint());
}

void MPalette::PickAt(const QPoint& point) {
    if (dragging_strip_) {
        const QRect strip = StripRect();
        value_ = 1.0f - std::clamp(static_cast<float>(point.y() - strip.top()) / std::max(1, strip.height() - 1), 0.0f, 1.0f);
    } else {
        const QRect field = FieldRect();
        hue_ = std::clamp(static_cast<float>(point.x() - field.left()) / std::max(1, field.width()), 0.0f, 0.9999f);
        saturation_ =
            1.0f - std::clamp(static_cast<float>(point.y() - field.top()) / std::max(1, field.height() - 1), 0.0f, 1.0f);
        if (value_ < 0.05f) {
            value_ = 1.0f;  // picking a hue on a black colour should show it
        }
    }
    // colour_ is recomputed from the HSV parts and then sent as the notification's third argument.
    colour_ = ToColorRef(QColor::fromHsvF(hue_, saturation_, value_));
    update();
    Notify(notify::kPaletteSelect, 0, colour_);
}

}  // namespace DUI
