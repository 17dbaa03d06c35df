#pragma once

#include <QBrush>
#include <QImage>
#include <QPainterPath>
#include <QSize>

class QPainter;

// Blurred shapes for shadows, glows and rounded shading, which QPainter
// cannot draw by itself.
namespace skin {

// `path` filled with `brush` and blurred so the edge fades over about
// `radius` logical pixels either side (three box passes, close to a
// Gaussian; 0 leaves it sharp), on a transparent picture of `logical` size
// at the painter's current scale.
QImage SoftFill(const QPainter& painter, QSize logical, const QPainterPath& path, const QBrush& brush, qreal radius);

// Draws a picture made by SoftFill back over the whole `logical` area.
void DrawSoft(QPainter& painter, QSize logical, const QImage& soft);

// Box-blurs the premultiplied picture in place, `radius` pixels each side,
// horizontally and vertically, `passes` times.
void BoxBlur(QImage& image, int radius, int passes = 3);

}  // namespace skin
