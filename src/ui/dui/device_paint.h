#pragma once

// Pieces the device controls share: the battery gauge, the state dot and the
// stand-in drawing of a mouse when the model's picture is missing.

#include <QColor>
#include <QPainter>
#include <QRectF>

namespace DUI::paint {

// A battery of `box`'s size filled to `percent` (coloured by level), with a
// bolt when charging.
void Battery(QPainter& painter, const QRectF& box, int percent, bool charging);

// The colour of a connection state: 0 absent, 1 connected, 2 receiver only.
QColor StateColour(int state);
// A dot of that colour with a soft halo, centred on `centre`.
void StateDot(QPainter& painter, const QPointF& centre, int state, qreal radius = 4.0);

// A top-down mouse outline filling `box` (kept at a mouse's proportions).
void MouseOutline(QPainter& painter, const QRectF& box);

}  // namespace DUI::paint
