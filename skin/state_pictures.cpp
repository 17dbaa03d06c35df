/*
 * Draws the two placeholder pictures for "no mouse" and "link lost" at the mouse pictures' size,
 * each written at 1x and 2x. Both place a ghost of the flagship's shapes through GhostPlace. The
 * cable and the receiver use picture coordinates, so only the cable's starting point follows the
 * ghost.
 */
#include "skin/state_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include "skin/mouse_art.h"
#include "skin/picture_writer.h"
#include "skin/skin_palette.h"

namespace skin {
namespace {

const QColor kGhostLine{0x3A, 0x40, 0x4C};

// The outline of the flagship, smaller and dashed, with its button seams:
// "a mouse belongs here".
void DrawGhostMouse(QPainter& painter, const QTransform& place) {
    // MouseModels lists the flagship first, so front() gives its shapes.
    const MouseArt& art = MouseModels().front();
    painter.save();
    // Combining with the current transform keeps the output scale. Replacing it would draw the 2x
    // picture at 1x size.
    painter.setTransform(place, true);
    painter.fillPath(art.body, palette::WithAlpha(palette::kRaised, 150));
    QPen dashed(kGhostLine, 2.0, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin);
    dashed.setDashPattern({4, 3});
    painter.setPen(dashed);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(art.body);
    painter.setPen(QPen(kGhostLine, 1.5));
    // The clip stops the seam strokes from spilling past the shell's edge.
    painter.setClipPath(art.body);
    painter.drawPath(art.left_button);
    painter.drawPath(art.right_button);
    painter.drawRoundedRect(art.wheel_well, 10, 10);
    painter.restore();
}

QTransform GhostPlace() {
    // Shrunk about the picture's centre and lowered, leaving room above.
    QTransform place;
    // A point (x, y) maps to (250 + 0.78 (x - 250), 262 + 0.78 (y - 220)). The shell's front tip
    // (250, 22) lands near (250, 107.6) and its back (250, 414) near (250, 413.3).
    place.translate(250, 262);
    place.scale(0.78, 0.78);
    place.translate(-250, -220);
    return place;
}

void DrawUnpluggedCable(QPainter& painter, const QTransform& ghost) {
    const QPointF from = ghost.map(QPointF(250, 22));
    QPainterPath cable;
    cable.moveTo(from);
    cable.cubicTo(from + QPointF(0, -40), QPointF(300, 40), QPointF(338, 52));
    painter.setPen(QPen(palette::WithAlpha(palette::kTextSecondary, 150), 3.0, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(cable);
    // The plug, pulled a little way out of its socket.
    painter.save();
    // In the plug's turned frame, the body is 22 wide and the prongs reach x 34. The sparks sit
    // between 42 and 50, and the empty socket starts at 58: the gap of a pulled plug.
    painter.translate(338, 52);
    painter.rotate(-20);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette::WithAlpha(palette::kTextSecondary, 170));
    painter.drawRoundedRect(QRectF(0, -8, 22, 16), 3, 3);
    painter.setBrush(palette::WithAlpha(palette::kTextSecondary, 110));
    painter.drawRect(QRectF(22, -5, 12, 10));
    painter.setPen(QPen(palette::WithAlpha(palette::kWarning, 200), 2.0, Qt::SolidLine, Qt::RoundCap));
    for (qreal dy : {-9.0, 0.0, 9.0}) {
        painter.drawLine(QPointF(42, dy * 0.9), QPointF(50, dy * 1.4));
    }
    painter.setPen(QPen(kGhostLine, 2.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(58, -11, 24, 22), 3, 3);
    painter.restore();
}

void DrawLostLink(QPainter& painter) {
    // The receiver, standing to the right of the mouse.
    const QRectF receiver(382, 300, 26, 40);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette::WithAlpha(palette::kTextSecondary, 170));
    painter.drawRoundedRect(receiver, 5, 5);
    painter.setBrush(palette::WithAlpha(palette::kTextSecondary, 110));
    painter.drawRect(QRectF(388, 340, 14, 14));
    // Its waves reach out and break off.
    const QPointF centre(395, 296);
    painter.setBrush(Qt::NoBrush);
    for (qreal radius : {14.0, 26.0, 38.0}) {
        QPen wave(palette::WithAlpha(palette::kTextSecondary, radius < 30 ? 150 : 70), 3.0, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(wave);
        // Angles are in sixteenths of a degree, so each arc runs from 55 to 125 degrees, centred
        // straight up above the receiver. The two inner waves are stronger than the outer one.
        painter.drawArc(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 55 * 16, 70 * 16);
    }
    painter.setPen(QPen(palette::WithAlpha(palette::kWarning, 220), 3.0, Qt::SolidLine, Qt::RoundCap));
    // The warning stroke runs from (371, 248) to (419, 284).
    painter.drawLine(centre + QPointF(-24, -48), centre + QPointF(24, -12));
}

}  // namespace

void WriteStatePictures(PictureFolder& folder) {
    folder.WritePng(QStringLiteral("device/no_device.png"), MousePictureSize(), [](QPainter& painter) {
        DrawGhostMouse(painter, GhostPlace());
        // GhostPlace returns the same transform on each call, so the cable starts at the ghost's
        // front tip.
        DrawUnpluggedCable(painter, GhostPlace());
    });
    folder.WritePng(QStringLiteral("device/no_link.png"), MousePictureSize(), [](QPainter& painter) {
        QTransform left = GhostPlace();
        // The shift applies in the ghost's own coordinates. It moves the shell 40 x 0.78 = 31.2 px
        // left on the picture, which leaves room for the receiver at x 382.
        left.translate(-40, 0);
        DrawGhostMouse(painter, left);
        DrawLostLink(painter);
    });
}

}  // namespace skin
