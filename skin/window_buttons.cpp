/*
 * Paints each caption-band button as one PNG strip of four frames. WriteStrip gives PictureFolder
 * a painter callback that calls DrawFrame once per frame, in the order of its states array.
 * DrawFrame fills a rounded plate only for hover and pressed, then sets the pen colour from
 * GlyphColour and the button's ButtonLook. The Glyph function then draws the symbol at the frame's
 * centre with that pen and an empty brush. WriteWindowButtons pairs each glyph with either the
 * quiet look or the red close look.
 */
#include "skin/window_buttons.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <functional>
#include <numbers>

#include "skin/picture_writer.h"
#include "skin/skin_palette.h"

namespace skin {
namespace {

constexpr int kFrameWidth = 40;
constexpr int kFrameHeight = 32;
// Must equal the number of entries in WriteStrip's states array; the strip is kFrameWidth *
// kFrames = 160 pixels wide.
constexpr int kFrames = 4;
constexpr qreal kGlyphPen = 1.5;

enum class State { kNormal, kHover, kPressed, kDisabled };

// Only the colours that differ from button to button; the normal and disabled glyph colours come
// from the palette for every button.
struct ButtonLook {
    QColor hover_fill;
    QColor pressed_fill;
    QColor hover_glyph;
};

// Draws the button's symbol centred on `centre` with the painter's pen.
using Glyph = std::function<void(QPainter&, QPointF centre)>;

// The pressed glyph is the hover colour at alpha 220, and the disabled glyph is the secondary text
// colour at alpha 80. The final return is reached only for a value outside the enum.
QColor GlyphColour(State state, const ButtonLook& look) {
    switch (state) {
        case State::kNormal: return palette::kTextSecondary;
        case State::kHover: return look.hover_glyph;
        case State::kPressed: return palette::WithAlpha(look.hover_glyph, 220);
        case State::kDisabled: return palette::WithAlpha(palette::kTextSecondary, 80);
    }
    return palette::kTextSecondary;
}

void DrawFrame(QPainter& painter, QRectF frame, State state, const ButtonLook& look, const Glyph& glyph) {
    // The 3-pixel inset turns a 40 x 32 frame into a 34 x 26 plate, so plates in neighbouring
    // frames stay 6 pixels apart.
    const QRectF plate = frame.adjusted(3, 3, -3, -3);
    if (state == State::kHover || state == State::kPressed) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(state == State::kHover ? look.hover_fill : look.pressed_fill);
        painter.drawRoundedRect(plate, 6, 6);
    }
    // Round caps and joins soften the ends and corners of the 1.5-pixel strokes.
    painter.setPen(QPen(GlyphColour(state, look), kGlyphPen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // A pressed button sinks by half a pixel.
    const QPointF sink = state == State::kPressed ? QPointF(0, 0.5) : QPointF(0, 0);
    // The centre of frame i is (i * 40 + 20, 16), so the pressed frame (i = 2) draws its glyph at
    // (100, 16.5).
    glyph(painter, frame.center() + sink);
}

void WriteStrip(PictureFolder& folder, const QString& name, const ButtonLook& look, const Glyph& glyph) {
    folder.WritePng(name, {kFrameWidth * kFrames, kFrameHeight}, [&](QPainter& painter) {
        const State states[kFrames] = {State::kNormal, State::kHover, State::kPressed, State::kDisabled};
        for (int i = 0; i < kFrames; ++i) {
            DrawFrame(painter, QRectF(i * kFrameWidth, 0, kFrameWidth, kFrameHeight), states[i], look, glyph);
        }
    });
}

// h is half the cross's size: the two diagonals run corner to corner across a 10 x 10 square
// around the centre.
void CloseGlyph(QPainter& painter, QPointF c) {
    constexpr qreal h = 5.0;
    painter.drawLine(c + QPointF(-h, -h), c + QPointF(h, h));
    painter.drawLine(c + QPointF(-h, h), c + QPointF(h, -h));
}

void MaximizeGlyph(QPainter& painter, QPointF c) {
    painter.drawRoundedRect(QRectF(c.x() - 5, c.y() - 5, 10, 10), 1.5, 1.5);
}

// The front square is 8.5 wide, spanning x from -5.5 to 3 and y from -3 to 5.5. The back path
// draws only the part of a second outline that shows above and to the right of it. It runs from
// (-3, -3) up to y -5.5, across to x 5.5 and down to (3, 3), rounding each corner with a quadratic
// curve of radius 1.
void RestoreGlyph(QPainter& painter, QPointF c) {
    painter.drawRoundedRect(QRectF(c.x() - 5.5, c.y() - 3, 8.5, 8.5), 1.5, 1.5);
    QPainterPath back;
    back.moveTo(c + QPointF(-3, -3));
    back.lineTo(c + QPointF(-3, -4.5));
    back.quadTo(c + QPointF(-3, -5.5), c + QPointF(-2, -5.5));
    back.lineTo(c + QPointF(4.5, -5.5));
    back.quadTo(c + QPointF(5.5, -5.5), c + QPointF(5.5, -4.5));
    back.lineTo(c + QPointF(5.5, 2));
    back.quadTo(c + QPointF(5.5, 3), c + QPointF(4.5, 3));
    back.lineTo(c + QPointF(3, 3));
    painter.drawPath(back);
}

void MinimizeGlyph(QPainter& painter, QPointF c) {
    painter.drawLine(c + QPointF(-5, 0.5), c + QPointF(5, 0.5));
}

// A gear of eight teeth around a hollow hub.
void SettingGlyph(QPainter& painter, QPointF c) {
    constexpr int kTeeth = 8;
    constexpr qreal kOuter = 7.0;
    constexpr qreal kInner = 5.2;
    QPainterPath gear;
    // This gives 32 points, 11.25 degrees apart and offset by half a step. Phases 1 and 2 lie on
    // radius 7 and phases 0 and 3 on radius 5.2. For example, i = 1 and i = 2 sit at 5.625 and
    // 16.875 degrees, so the first tooth top is centred at 11.25 degrees.
    for (int i = 0; i < kTeeth * 4; ++i) {
        // Each tooth: rise, top, fall, valley, a quarter of the pitch each.
        const qreal angle = (i - 0.5) * 2 * std::numbers::pi / (kTeeth * 4);
        const int phase = i % 4;
        const qreal radius = (phase == 1 || phase == 2) ? kOuter : kInner;
        const QPointF point = c + QPointF(std::cos(angle) * radius, std::sin(angle) * radius);
        if (i == 0) {
            gear.moveTo(point);
        } else {
            gear.lineTo(point);
        }
    }
    // Closing the path joins the last valley point (i = 31) back to the first one (i = 0), which
    // completes the final tooth's fall.
    gear.closeSubpath();
    painter.drawPath(gear);
    painter.drawEllipse(c, 2.3, 2.3);
}

}  // namespace

void WriteWindowButtons(PictureFolder& folder) {
    // Quiet buttons use a raised hover plate and a border-coloured pressed plate, with the glyph
    // turning to the text colour; close uses the error colour and a white glyph.
    const ButtonLook quiet{palette::kRaised, palette::kBorder, palette::kText};
    const ButtonLook danger{palette::kError, QColor(0xD9, 0x36, 0x3E), QColor(0xFF, 0xFF, 0xFF)};
    WriteStrip(folder, QStringLiteral("sysbtn_close.png"), danger, CloseGlyph);
    WriteStrip(folder, QStringLiteral("sysbtn_maximize.png"), quiet, MaximizeGlyph);
    WriteStrip(folder, QStringLiteral("sysbtn_restore.png"), quiet, RestoreGlyph);
    WriteStrip(folder, QStringLiteral("sysbtn_min.png"), quiet, MinimizeGlyph);
    WriteStrip(folder, QStringLiteral("sysbtn_setting.png"), quiet, SettingGlyph);
}

}  // namespace skin
