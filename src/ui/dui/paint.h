#pragma once

// Drawing shared by the controls: every control paints in device-independent
// coordinates with an antialiased painter, so the same code serves screens
// scaled 1 and 2.

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QRectF>
#include <QString>

namespace DUI::paint {

constexpr qreal kCardRadius = 8.0;
constexpr qreal kButtonRadius = 6.0;

// The four frames of a skin button strip, left to right.
enum class Frame { Normal = 0, Hover = 1, Pressed = 2, Disabled = 3 };

// A painter on `device` with antialiasing and smooth picture scaling on.
void Prepare(QPainter& painter);

// `a` moved towards `b` by `amount` (0 to 1).
QColor Mix(const QColor& a, const QColor& b, qreal amount);
QColor WithAlpha(const QColor& colour, int alpha);

// A rounded rectangle filled with `fill` and outlined with `border` (an
// invalid colour leaves either out); the outline sits inside `rect`.
void RoundedBox(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill,
                const QColor& border = QColor());

// The ring round a control that holds the keyboard focus.
void FocusRing(QPainter& painter, const QRectF& rect);

// A text in `rect`: one line elided at the right unless `wrap`.
void Text(QPainter& painter, const QRect& rect, const QString& text, const QFont& font, const QColor& colour,
          Qt::Alignment alignment, bool wrap = false);

// `picture` scaled into `target`; `border` device-independent pixels on each
// side keep their size (nine-patch) when positive.
void DrawNinePatch(QPainter& painter, const QRect& target, const QPixmap& picture, int border);

// One frame of a strip of `frames` equal frames side by side.
void DrawStripFrame(QPainter& painter, const QRectF& target, const QPixmap& strip, int frame, int frames = 4);

// `picture` centred in `box` at its own size, shrunk to fit when larger.
void DrawCentred(QPainter& painter, const QRectF& box, const QPixmap& picture);

// A check mark inside `box`.
void CheckMark(QPainter& painter, const QRectF& box, const QColor& colour, qreal width = 2.0);

// A simple line glyph standing in for a missing skin button picture, chosen
// from the picture's name ("close", "min", "max", "restore", "setting", ...).
void FallbackGlyph(QPainter& painter, const QRectF& box, const QString& picture_name, const QColor& colour);

// The size of a picture in device-independent pixels.
QSizeF LogicalSize(const QPixmap& picture);

}  // namespace DUI::paint
