/*
 * Draws the tab-strip, status and record icons as vector paths on a 24-unit grid and saves each
 * one as a 24 by 24 PNG through PictureFolder. Every drawing function has the IconDrawing shape.
 * WriteIcon first sets a round-capped 2-unit pen in the requested colour with no brush, then calls
 * the drawing, so strokes come out as outlines unless a drawing switches to a brush itself. Key,
 * Dpi, Macro, Battery and Wired fill their solid parts inside save/restore, so the outline pen
 * comes back afterwards. WriteLineIcons pairs each tab drawing with a grey and an accent colour
 * and writes the status and record icons once.
 */
#include "skin/line_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <functional>
#include <numbers>

#include "skin/picture_writer.h"
#include "skin/skin_palette.h"

namespace skin {
namespace {

// The PNG's width and height. The drawings use fixed coordinates with no scaling, so a different
// value would crop them or leave an empty margin.
constexpr int kIconSize = 24;
constexpr qreal kStroke = 2.0;

// Draws the icon on a 24-unit grid with the painter's pen; `colour` is the
// pen's colour for the few parts that are filled.
using IconDrawing = std::function<void(QPainter&, const QColor& colour)>;

// Gives the point `degrees` anticlockwise from 3 o'clock. The sine is negated because y grows
// downwards. Example: centre (12, 13.5), radius 8.5 and 90 degrees give (12, 5).
QPointF Polar(QPointF centre, qreal radius, qreal degrees) {
    const qreal radians = degrees * std::numbers::pi / 180.0;
    return centre + QPointF(std::cos(radians) * radius, -std::sin(radians) * radius);
}

// Three open paths: the roof peaks at (12, 4), the walls stand on the floor line at y 20, and the
// door stands on that same line. The walls start at y 10, just under the roof line (y 9 at x 6),
// so the 2-unit pen closes the gap.
void Home(QPainter& painter, const QColor&) {
    QPainterPath roof;
    roof.moveTo(3, 11.5);
    roof.lineTo(12, 4);
    roof.lineTo(21, 11.5);
    painter.drawPath(roof);
    QPainterPath house;
    house.moveTo(6, 10);
    house.lineTo(6, 20);
    house.lineTo(18, 20);
    house.lineTo(18, 10);
    painter.drawPath(house);
    QPainterPath door;
    door.moveTo(10, 20);
    door.lineTo(10, 15);
    door.lineTo(14, 15);
    door.lineTo(14, 20);
    painter.drawPath(door);
}

// A mouse seen from above with its left button lit.
void Key(QPainter& painter, const QColor& colour) {
    const QRectF body(6, 3, 12, 18);
    // A corner radius of 6 is half the 12-unit width, so the front and back ends are full
    // semicircles.
    painter.drawRoundedRect(body, 6, 6);
    // The centre split runs down to y 10 and the cross line at y 10 bounds the two buttons.
    painter.drawLine(QPointF(12, 4), QPointF(12, 10));
    painter.drawLine(QPointF(7, 10), QPointF(17, 10));
    QPainterPath left;
    // The filled left button stays inside the stroked lines (x 7.6 to 11, y 5.2 to 9), so the fill
    // does not cover the outlines. The quad curve follows the rounded front.
    left.moveTo(11, 5.2);
    left.lineTo(11, 9);
    left.lineTo(7.6, 9);
    left.quadTo(7.8, 5.6, 11, 5.2);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(left);
    painter.restore();
}

// A gauge: three quarters of a dial with ticks and a needle at speed.
void Dpi(QPainter& painter, const QColor& colour) {
    const QPointF centre(12, 13.5);
    const qreal radius = 8.5;
    // Qt arcs take sixteenths of a degree. Starting at -45 and sweeping 270 anticlockwise ends at
    // 225, which leaves the missing quarter at the bottom.
    painter.drawArc(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), -45 * 16, 270 * 16);
    painter.save();
    // The ticks use a thinner copy of the outline pen inside save/restore, so the needle drawn
    // afterwards is back to 2 units.
    QPen tick = painter.pen();
    tick.setWidthF(1.5);
    painter.setPen(tick);
    for (qreal degrees : {180.0, 135.0, 90.0, 45.0, 0.0}) {
        // Each tick runs radially from 3.2 to 4.6 units inside the dial, at left, upper left, top,
        // upper right and right.
        painter.drawLine(Polar(centre, radius - 3.2, degrees), Polar(centre, radius - 4.6, degrees));
    }
    painter.restore();
    // The needle points to 52 degrees, just past the upper-right tick, and stops 2.2 units short
    // of the dial.
    painter.drawLine(centre, Polar(centre, radius - 2.2, 52));
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // A filled hub of radius 2 covers the needle's root at the centre.
    painter.drawEllipse(centre, 2.0, 2.0);
    painter.restore();
}

// A keyboard with a record dot above it.
void Macro(QPainter& painter, const QColor& colour) {
    // Keys and bar sit on whole pixels so they stay sharp at 24 pixels.
    painter.drawRoundedRect(QRectF(3, 8, 18, 12), 2.5, 2.5);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 5; ++column) {
            // Two rows of five 2-unit keys on a 3-unit pitch span x 5 to 19 and y 10 to 15. That
            // leaves 2 units spare on each side inside the 3 to 21 case.
            painter.drawRect(QRectF(5 + column * 3.0, 10 + row * 3.0, 2, 2));
        }
    }
    painter.drawRect(QRectF(8, 16, 8, 2));
    painter.drawEllipse(QPointF(18.5, 4), 2.2, 2.2);
    painter.restore();
    // This line is drawn after restore, so it uses the outline pen again. It makes a bar to the
    // left of the dot, at the same height.
    painter.drawLine(QPointF(5, 4), QPointF(13, 4));
}

// A bulb with rays.
void Light(QPainter& painter, const QColor&) {
    QPainterPath bulb;
    // The path starts at the left of the neck, curves up to the top at (12, 5) and comes back down
    // to the right of the neck. closeSubpath then draws the neck's bottom edge at y 17.
    bulb.moveTo(9.8, 17);
    bulb.lineTo(9.8, 15.2);
    bulb.cubicTo(8.0, 14.0, 6.8, 12.2, 6.8, 10.2);
    bulb.cubicTo(6.8, 7.3, 9.1, 5.0, 12.0, 5.0);
    bulb.cubicTo(14.9, 5.0, 17.2, 7.3, 17.2, 10.2);
    bulb.cubicTo(17.2, 12.2, 16.0, 14.0, 14.2, 15.2);
    bulb.lineTo(14.2, 17);
    bulb.closeSubpath();
    painter.drawPath(bulb);
    painter.drawLine(QPointF(10, 21), QPointF(14, 21));
    const QPointF centre(12, 10.2);
    // Five rays fan over the upper half, each from 8.2 to 10 units out from the glass centre. The
    // top ray runs from y 2 to y 0.2.
    for (qreal degrees : {0.0, 45.0, 90.0, 135.0, 180.0}) {
        painter.drawLine(Polar(centre, 8.2, degrees), Polar(centre, 10.0, degrees));
    }
}

// Three sliders with their knobs at different places.
void Settings(QPainter& painter, const QColor&) {
    const struct { qreal y; qreal knob; } rows[] = {{6, 15}, {12, 8}, {18, 16}};
    for (const auto& row : rows) {
        // The track stops 2.5 units on each side of the knob, which is the circle's radius, so the
        // line meets the circle without running through it.
        painter.drawLine(QPointF(3, row.y), QPointF(row.knob - 2.5, row.y));
        painter.drawLine(QPointF(row.knob + 2.5, row.y), QPointF(21, row.y));
        painter.drawEllipse(QPointF(row.knob, row.y), 2.5, 2.5);
    }
}

void Battery(QPainter& painter, const QColor& colour) {
    // The case spans x 3 to 19. The terminal (x 20 to 22) and the charge bar (x 5 to 13, half the
    // case) are filled rather than stroked.
    painter.drawRoundedRect(QRectF(3, 7, 16, 10), 2.5, 2.5);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(20, 10, 2, 4), 1, 1);
    painter.drawRect(QRectF(5, 9, 8, 6));
    painter.restore();
}

// A cable ending in a plug.
void Wired(QPainter& painter, const QColor& colour) {
    painter.drawRoundedRect(QRectF(8, 3, 8, 9), 1.5, 1.5);
    painter.drawLine(QPointF(12, 12), QPointF(12, 15));
    QPainterPath cable;
    cable.moveTo(12, 15);
    cable.cubicTo(12, 20, 6, 17, 6, 21.5);
    painter.drawPath(cable);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // The two prongs stand on the plug's top edge at y 3, 1.5 units wide each.
    painter.drawRect(QRectF(10, 1, 1.5, 2.5));
    painter.drawRect(QRectF(12.5, 1, 1.5, 2.5));
    painter.restore();
}

// A small receiver with waves.
void Receiver(QPainter& painter, const QColor&) {
    painter.drawRoundedRect(QRectF(8, 13, 8, 8), 1.5, 1.5);
    painter.drawLine(QPointF(12, 21), QPointF(12, 23));
    const QPointF centre(12, 10);
    for (qreal radius : {3.5, 7.0}) {
        // The two waves are 80-degree arcs centred on straight up (50 to 130 degrees), at radii
        // 3.5 and 7. They sit above the box, whose top edge is at y 13.
        painter.drawArc(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 50 * 16, 80 * 16);
    }
}

// The record button's two states: a ring around a filled dot to start
// recording, around a filled square to stop, so they read at a glance.
void RecordState(QPainter& painter, const QColor& colour, bool recording) {
    painter.drawEllipse(QPointF(12, 12), 8, 8);
    // The pen and brush change here without save/restore. WriteIcon runs the drawing as its last
    // step, so nothing else is drawn with them.
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    if (recording) {
        // A 7-unit square with its corner at 8.5 is centred on (12, 12), because 8.5 + 3.5 = 12.
        painter.drawRoundedRect(QRectF(8.5, 8.5, 7, 7), 1.2, 1.2);
    } else {
        painter.drawEllipse(QPointF(12, 12), 5, 5);
    }
}

// These wrappers give each state the IconDrawing shape that WriteIcon and the icon table take.
void RecordDot(QPainter& painter, const QColor& colour) { RecordState(painter, colour, false); }
void StopSquare(QPainter& painter, const QColor& colour) { RecordState(painter, colour, true); }

void WriteIcon(PictureFolder& folder, const QString& name, const QColor& colour, const IconDrawing& drawing) {
    folder.WritePng(name, {kIconSize, kIconSize}, [&](QPainter& painter) {
        // The pen and brush are reset for every icon before its drawing runs, so no drawing
        // inherits another's state.
        painter.setPen(QPen(colour, kStroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        drawing(painter, colour);
    });
}

}  // namespace

void WriteLineIcons(PictureFolder& folder) {
    // Each tab name yields two files from the same drawing: `icon/<name>.png` in the secondary
    // text colour and `icon/<name>_active.png` in the accent. Six tabs give twelve files.
    const struct { const char* name; IconDrawing drawing; } tabs[] = {
        {"tab_home", Home}, {"tab_key", Key}, {"tab_dpi", Dpi},
        {"tab_macro", Macro}, {"tab_light", Light}, {"tab_set", Settings}};
    for (const auto& tab : tabs) {
        const QString base = QStringLiteral("icon/") + QLatin1String(tab.name);
        WriteIcon(folder, base + QStringLiteral(".png"), palette::kTextSecondary, tab.drawing);
        WriteIcon(folder, base + QStringLiteral("_active.png"), palette::kAccent, tab.drawing);
    }
    WriteIcon(folder, QStringLiteral("icon/battery.png"), palette::kTextSecondary, Battery);
    WriteIcon(folder, QStringLiteral("icon/wired.png"), palette::kTextSecondary, Wired);
    WriteIcon(folder, QStringLiteral("icon/receiver.png"), palette::kTextSecondary, Receiver);
    WriteIcon(folder, QStringLiteral("icon/icon_rec.png"), palette::kError, RecordDot);
    WriteIcon(folder, QStringLiteral("icon/icon_stop_rec.png"), palette::kError, StopSquare);
}

}  // namespace skin
