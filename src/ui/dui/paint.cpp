/*
 * Stateless drawing helpers the controls share: colour blending, rounded boxes, text, skin
 * pictures (nine-patch, button strips, centred icons) and line glyphs for skin pictures that are
 * missing. The helpers that set pen, brush or font do so between save and restore, so the caller's
 * painter comes back as it was. Target sizes are in device-independent pixels, while source
 * rectangles are taken in the picture's own pixels.
 */
#include "ui/dui/paint.h"

#include <QPainterPath>
#include <QtMath>
#include <algorithm>

#include "ui/dui/manager.h"

namespace DUI::paint {

void Prepare(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

QColor Mix(const QColor& a, const QColor& b, qreal amount) {
    // Linear blend per channel, alpha included, with the amount clamped to 0..1: red 0.2 mixed
    // towards red 0.8 at 0.12 gives 0.2 + 0.6 * 0.12 = 0.272.
    const qreal t = std::clamp(amount, 0.0, 1.0);
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t),
                            static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

QColor WithAlpha(const QColor& colour, int alpha) {
    QColor result = colour;
    // Out-of-range alphas are clamped before they reach QColor.
    result.setAlpha(std::clamp(alpha, 0, 255));
    return result;
}

void RoundedBox(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill, const QColor& border) {
    painter.save();
    // A 1-pixel pen is centred on the path, so moving each edge in by half a pixel keeps the
    // stroke wholly inside rect and aligned to pixels.
    const QRectF box = border.isValid() ? rect.adjusted(0.5, 0.5, -0.5, -0.5) : rect;
    painter.setPen(border.isValid() ? QPen(border, 1.0) : QPen(Qt::NoPen));
    painter.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
    painter.drawRoundedRect(box, radius, radius);
    painter.restore();
}

void FocusRing(QPainter& painter, const QRectF& rect) {
    // Prepare runs before save, so the render hints it turns on stay on the caller's painter
    // afterwards.
    Prepare(painter);
    painter.save();
    painter.setPen(QPen(palette::kAccent, 1.5, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect.adjusted(1.0, 1.0, -1.0, -1.0), kButtonRadius, kButtonRadius);
    painter.restore();
}

void Text(QPainter& painter, const QRect& rect, const QString& text, const QFont& font, const QColor& colour,
          Qt::Alignment alignment, bool wrap) {
    // Empty text or an empty rectangle draws nothing and leaves the painter untouched.
    if (text.isEmpty() || rect.isEmpty()) {
        return;
    }
    painter.save();
    painter.setFont(font);
    painter.setPen(colour);
    if (wrap) {
        painter.drawText(rect, static_cast<int>(alignment) | Qt::TextWordWrap, text);
    } else {
        // The metrics come from the painter after setFont, so eliding measures in the font the
        // text is drawn in.
        const QString shown = painter.fontMetrics().elidedText(text, Qt::ElideRight, rect.width());
        painter.drawText(rect, static_cast<int>(alignment) | Qt::TextSingleLine, shown);
    }
    painter.restore();
}

// deviceIndependentSize divides the pixel size by the device pixel ratio: a 64x32 picture at ratio
// 2 is 32x16.
QSizeF LogicalSize(const QPixmap& picture) { return picture.isNull() ? QSizeF() : picture.deviceIndependentSize(); }

void DrawNinePatch(QPainter& painter, const QRect& target, const QPixmap& picture, int border) {
    if (picture.isNull() || target.isEmpty()) {
        return;
    }
    const QSizeF size = LogicalSize(picture);
    // The border is limited to half the picture and half the target, so opposite corners never
    // overlap: border 8, a 64x64 picture at ratio 2 (32x32 logical) and a 100x12 target give b =
    // 6.
    const int b = std::min({border, static_cast<int>(size.width() / 2), static_cast<int>(size.height() / 2),
                            target.width() / 2, target.height() / 2});
    // With no usable border the whole picture is simply stretched over the target.
    if (b <= 0) {
        painter.drawPixmap(target, picture);
        return;
    }
    const qreal ratio = picture.devicePixelRatio();
    // Target edges are in logical pixels and source edges in the picture's pixels; with b = 6 and
    // ratio 2 the source corners are 12 pixels wide.
    const int pb = qRound(b * ratio);  // the border in the picture's own pixels
    const int pw = picture.width();
    const int ph = picture.height();
    // Four edges per axis cut three columns and three rows: corners keep size b, the sides stretch
    // along one axis and the centre along both. QRect::right() and bottom() are inclusive, hence
    // the +1 here and the -1 when the pieces are built.
    const int xs[] = {target.left(), target.left() + b, target.right() + 1 - b, target.right() + 1};
    const int ys[] = {target.top(), target.top() + b, target.bottom() + 1 - b, target.bottom() + 1};
    const int sxs[] = {0, pb, pw - pb, pw};
    const int sys[] = {0, pb, ph - pb, ph};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const QRect to(QPoint(xs[col], ys[row]), QPoint(xs[col + 1] - 1, ys[row + 1] - 1));
            const QRect from(QPoint(sxs[col], sys[row]), QPoint(sxs[col + 1] - 1, sys[row + 1] - 1));
            // A middle column or row is empty when the target is exactly 2b across, and is
            // skipped.
            if (!to.isEmpty() && !from.isEmpty()) {
                painter.drawPixmap(to, picture, from);
            }
        }
    }
}

void DrawStripFrame(QPainter& painter, const QRectF& target, const QPixmap& strip, int frame, int frames) {
    if (strip.isNull() || frames <= 0) {
        return;
    }
    // Integer division: a 122-pixel strip of 4 frames gives 30-pixel frames and leaves the last 2
    // columns unused; frame 2 then starts at x 60.
    const int frame_width = strip.width() / frames;
    if (frame_width <= 0) {
        return;
    }
    // Frame numbers out of range fall back to the first or the last frame.
    const int index = std::clamp(frame, 0, frames - 1);
    const QRectF source(index * frame_width, 0, frame_width, strip.height());
    painter.drawPixmap(target, strip, source);
}

void DrawCentred(QPainter& painter, const QRectF& box, const QPixmap& picture) {
    if (picture.isNull() || box.isEmpty()) {
        return;
    }
    QSizeF size = LogicalSize(picture);
    // Only shrinks, never enlarges: a 48x48 picture in a 24x32 box becomes 24x24, centred with 4
    // pixels above and below.
    if (size.width() > box.width() || size.height() > box.height()) {
        size.scale(box.size(), Qt::KeepAspectRatio);
    }
    const QRectF target(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(),
                        size.height());
    // The source is the whole picture in its own pixels, so a high-density picture is drawn
    // sharply at its logical size.
    painter.drawPixmap(target, picture, QRectF(picture.rect()));
}

void CheckMark(QPainter& painter, const QRectF& box, const QColor& colour, qreal width) {
    painter.save();
    QPen pen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    QPainterPath path;
    // The three points, as fractions of box, trace the short down stroke and the long up stroke of
    // the tick.
    path.moveTo(box.left() + box.width() * 0.22, box.top() + box.height() * 0.52);
    path.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.72);
    path.lineTo(box.left() + box.width() * 0.78, box.top() + box.height() * 0.30);
    painter.drawPath(path);
    painter.restore();
}

namespace {

void Cross(QPainter& painter, const QRectF& g) {
    painter.drawLine(g.topLeft(), g.bottomRight());
    painter.drawLine(g.topRight(), g.bottomLeft());
}

void Gear(QPainter& painter, const QRectF& g) {
    const QPointF c = g.center();
    const qreal outer = g.width() / 2;
    const qreal inner = outer * 0.62;
    // Eight spokes 45 degrees apart run from the inner ring, at 62% of the radius, out to the
    // edge; a hub at 40% of the inner radius sits in the middle.
    for (int i = 0; i < 8; ++i) {
        const qreal angle = i * M_PI / 4;
        painter.drawLine(QPointF(c.x() + inner * qCos(angle), c.y() + inner * qSin(angle)),
                         QPointF(c.x() + outer * qCos(angle), c.y() + outer * qSin(angle)));
    }
    painter.drawEllipse(c, inner, inner);
    painter.drawEllipse(c, inner * 0.4, inner * 0.4);
}

void Arrow(QPainter& painter, const QRectF& g) {
    // A shaft across the middle with two strokes from its left end, so the arrow points left.
    painter.drawLine(QPointF(g.right(), g.center().y()), QPointF(g.left(), g.center().y()));
    painter.drawLine(QPointF(g.left(), g.center().y()), QPointF(g.left() + g.width() * 0.45, g.top()));
    painter.drawLine(QPointF(g.left(), g.center().y()), QPointF(g.left() + g.width() * 0.45, g.bottom()));
}

}  // namespace

void FallbackGlyph(QPainter& painter, const QRectF& box, const QString& picture_name, const QColor& colour) {
    // The glyph is a square 36% of the box's shorter side, centred in the box.
    const qreal side = std::min(box.width(), box.height()) * 0.36;
    const QRectF g(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    // Matching is on lower-cased substrings and the first match wins, so the order matters: a name
    // holding both "min" and "max" gets the minimise line, and "setting" is caught by "set".
    const QString name = picture_name.toLower();
    painter.save();
    painter.setPen(QPen(colour, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    if (name.contains(QStringLiteral("close"))) {
        Cross(painter, g);
    } else if (name.contains(QStringLiteral("min"))) {
        painter.drawLine(QPointF(g.left(), g.center().y()), QPointF(g.right(), g.center().y()));
    } else if (name.contains(QStringLiteral("restore"))) {
        // The restore glyph is a front box shifted down and left plus the visible outline of a
        // second box behind it.
        painter.drawRect(g.adjusted(0, side * 0.3, -side * 0.3, 0));
        painter.drawPolyline(QPolygonF({QPointF(g.left() + side * 0.3, g.top() + side * 0.3),
                                        QPointF(g.left() + side * 0.3, g.top()), g.topRight(),
                                        QPointF(g.right(), g.bottom() - side * 0.3),
                                        QPointF(g.right() - side * 0.3, g.bottom() - side * 0.3)}));
    } else if (name.contains(QStringLiteral("max"))) {
        painter.drawRect(g);
    } else if (name.contains(QStringLiteral("set"))) {
        Gear(painter, g);
    } else if (name.contains(QStringLiteral("return")) || name.contains(QStringLiteral("back"))) {
        Arrow(painter, g);
    } else {
        // Any other name gets a plain circle.
        painter.drawEllipse(g);
    }
    painter.restore();
}

}  // namespace DUI::paint
