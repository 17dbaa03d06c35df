#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

// Pieces several pictures share: rounded panels with a hairline border,
// soft glows and the faint texture of large surfaces.
namespace skin {

// A rounded rectangle whose 1-pixel border lies inside `rect` (the outline
// is moved in by half a pixel so it stays sharp at 1x).
QPainterPath InsetRoundedRect(const QRectF& rect, qreal radius, qreal pen_width = 1.0);

// Fills `rect` with a vertical gradient from `top` to `bottom`, rounded by
// `radius`, and draws its border.
void DrawPanel(QPainter& painter, const QRectF& rect, qreal radius, const QColor& top, const QColor& bottom,
               const QColor& border);

// A radial glow of `colour` at `alpha` in the centre fading to nothing at `radius`.
void DrawGlow(QPainter& painter, QPointF centre, qreal radius, const QColor& colour, int alpha);

// Fine diagonal lines of white at `alpha`, `spacing` apart, inside `clip`.
void DrawHatching(QPainter& painter, const QPainterPath& clip, qreal spacing, int alpha);

// A light line along the top edge of a rounded panel (where light would
// catch a bevel): `colour` in the middle fading out towards both ends.
void DrawTopSheen(QPainter& painter, const QRectF& rect, qreal radius, const QColor& colour);

}  // namespace skin
