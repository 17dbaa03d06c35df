#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace skin {

class PictureFolder;

// The emblem: a split "V" of two blades in the accent, filling `box`
// (drawn square, centred in it).
void DrawEmblem(QPainter& painter, const QRectF& box);
// The same shape in one flat colour (moulded or printed marks).
void DrawEmblemFlat(QPainter& painter, const QRectF& box, const QColor& colour);

// The wordmark "VANTREL" in geometric strokes (no font is needed, so it looks
// the same on every build machine). `top_left` is the top of the capitals.
void DrawWordmark(QPainter& painter, QPointF top_left, qreal cap_height, const QColor& colour);
// Width the wordmark takes at `cap_height`, stroke overhang included.
qreal WordmarkWidth(qreal cap_height);

// "logo.png": emblem and wordmark for the caption band and the dialogs.
void WriteLogo(PictureFolder& folder);

}  // namespace skin
