/*
 * Shared helpers that paint straight onto the caller's QPainter in its current coordinates.
 * DrawPanel strokes its border along InsetRoundedRect; the helpers that change pen, brush or clip
 * wrap that in save and restore, so the caller's painter comes back unchanged.
 */
#include "skin/panel_drawing.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include "skin/skin_palette.h"

namespace skin {

QPainterPath InsetRoundedRect(const QRectF& rect, qreal radius, qreal pen_width) {
    // Moving each edge in by half the pen width keeps the whole stroke inside rect. Shrinking the
    // radius by the same amount keeps the corners concentric: rect (0, 0, 100, 40), radius 8 and a
    // 1 px pen give (0.5, 0.5, 99, 39) with radius 7.5.
    const qreal inset = pen_width / 2;
    QPainterPath path;
    path.addRoundedRect(rect.adjusted(inset, inset, -inset, -inset), radius - inset, radius - inset);
    return path;
}

void DrawPanel(QPainter& painter, const QRectF& rect, qreal radius, const QColor& top, const QColor& bottom,
               const QColor& border) {
    QPainterPath outline;
    outline.addRoundedRect(rect, radius, radius);
    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
    fill.setColorAt(0.0, top);
    fill.setColorAt(1.0, bottom);
    // The fill covers the full outline. The border is stroked afterwards, on top of it, half a
    // pixel inside, with a matching 1 px pen.
    painter.fillPath(outline, fill);
    painter.save();
    painter.setPen(QPen(border, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(InsetRoundedRect(rect, radius));
    painter.restore();
}

void DrawGlow(QPainter& painter, QPointF centre, qreal radius, const QColor& colour, int alpha) {
    QRadialGradient glow(centre, radius);
    glow.setColorAt(0.0, palette::WithAlpha(colour, alpha));
    // The middle stop gets two fifths of the centre alpha, in integer arithmetic: 100 gives 40 and
    // 7 gives 2.
    glow.setColorAt(0.45, palette::WithAlpha(colour, alpha * 2 / 5));
    glow.setColorAt(1.0, palette::WithAlpha(colour, 0));
    painter.fillRect(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), glow);
}

void DrawHatching(QPainter& painter, const QPainterPath& clip, qreal spacing, int alpha) {
    painter.save();
    painter.setClipPath(clip, Qt::IntersectClip);
    painter.setPen(QPen(QColor(255, 255, 255, alpha), 1.0));
    const QRectF box = clip.boundingRect();
    // Each line rises 45 degrees from the bottom edge to the top edge. Starting one box height
    // left of the box reaches its lower-left corner. spacing must be above zero for the loop to
    // advance.
    for (qreal x = box.left() - box.height(); x < box.right(); x += spacing) {
        painter.drawLine(QPointF(x, box.bottom()), QPointF(x + box.height(), box.top()));
    }
    painter.restore();
}

void DrawTopSheen(QPainter& painter, const QRectF& rect, qreal radius, const QColor& colour) {
    QLinearGradient sheen(rect.topLeft(), rect.topRight());
    sheen.setColorAt(0.0, palette::WithAlpha(colour, 0));
    sheen.setColorAt(0.5, colour);
    sheen.setColorAt(1.0, palette::WithAlpha(colour, 0));
    painter.save();
    painter.setPen(QPen(QBrush(sheen), 1.0));
    // The line stops short of the corners by radius, so it stays on the straight part of the edge,
    // and sits half a pixel down to cover exactly one pixel row at 1x.
    painter.drawLine(QPointF(rect.left() + radius, rect.top() + 0.5), QPointF(rect.right() - radius, rect.top() + 0.5));
    painter.restore();
}

}  // namespace skin
