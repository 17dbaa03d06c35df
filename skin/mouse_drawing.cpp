/*
 * Paints each model's top-down picture from its MouseArt shapes and writes one PNG per catalogue
 * model. DrawMouse stacks the layers in a fixed order: glow and shadow beneath the shell, the
 * shell and button fills, the sunken channel, optional honeycomb holes, edge shading, seams, the
 * light strip, the emblem, the wheel, small buttons, the rim and finally the side buttons. Several
 * layers are images made by SoftFill at the full picture size and laid on with DrawSoft, so the
 * painter must be in picture coordinates. Inset shrinks a path and is how bands, rings and inner
 * outlines are derived from the body.
 */
#include <QImage>
#include <QLineF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

#include "skin/brand_mark.h"
#include "skin/mouse_art.h"
#include "skin/picture_writer.h"
#include "skin/skin_palette.h"
#include "skin/soft_shapes.h"

namespace skin {
namespace {

// Near-black colours for seams and for recesses such as the wheel slot and the honeycomb holes.
const QColor kSeam{0x05, 0x06, 0x08};
const QColor kRecess{0x08, 0x09, 0x0C};

// `path` shrunk by `inset` on every side.
QPainterPath Inset(const QPainterPath& path, qreal inset) {
    // Stroking the outline with a width of 2 * inset covers `inset` on each side of the edge.
    // Subtracting that stroke leaves the shape shrunk by `inset`, so Inset(body, 12) lies 12
    // pixels inside the body's edge. Round joins keep the corners rounded.
    QPainterPathStroker stroker;
    stroker.setWidth(2 * inset);
    stroker.setJoinStyle(Qt::RoundJoin);
    return path.subtracted(stroker.createStroke(path));
}

// A soft shadow under the shell, a little behind it as if lit from the front.
void DrawShadow(QPainter& painter, const QPainterPath& body) {
    // The body is shifted 7 pixels down, in black at alpha 150, and passed to SoftFill with 12. It
    // is laid on before the shell, so it shows only around the shell's edge.
    DrawSoft(painter, MousePictureSize(),
             SoftFill(painter, MousePictureSize(), body.translated(0, 7), QColor(0, 0, 0, 150), 12));
}

// A faint pool of light behind the mouse, lifting the dark shell off the
// dark window (in the accent where the mouse has lights of its own); it
// fades out well inside the picture.
void DrawBacklight(QPainter& painter, const MouseArt& art) {
    const QRectF box = art.body.boundingRect();
    const QColor light = art.lit ? palette::kAccent : palette::kText;
    const int strength = art.lit ? 34 : 18;
    // The gradient is built on a unit circle and stretched by the painter to 0.95 of the body
    // width across and 0.56 of its height down, so a 200-wide body gives a pool 380 wide. Alpha
    // falls to a third of its strength at 0.55 (11 or 6 after integer division) and to 0 at the
    // rim.
    QRadialGradient pool(QPointF(0, 0), 1.0);
    pool.setColorAt(0.0, palette::WithAlpha(light, strength));
    pool.setColorAt(0.55, palette::WithAlpha(light, strength / 3));
    pool.setColorAt(1.0, palette::WithAlpha(light, 0));
    painter.save();
    painter.translate(box.center());
    painter.scale(box.width() * 0.95, box.height() * 0.56);
    painter.fillRect(QRectF(-1, -1, 2, 2), pool);
    painter.restore();
}

void FillShell(QPainter& painter, const QPainterPath& shape, const QColor& light, const QColor& dark) {
    const QRectF box = shape.boundingRect();
    // The light centre sits 38% across and 30% down the shape's box, at its upper left, and
    // darkens to the dark tone over 0.85 of the box height. The body and the buttons both use
    // this, each with its own tones.
    QRadialGradient fill(QPointF(box.left() + box.width() * 0.38, box.top() + box.height() * 0.30),
                         box.height() * 0.85);
    fill.setColorAt(0.0, light);
    fill.setColorAt(1.0, dark);
    painter.fillPath(shape, fill);
}

// Darkens the shell towards its edges so it reads as rounded, then lays a
// broad soft highlight where the light falls on the hump.
void ShadeShell(QPainter& painter, const MouseArt& art) {
    const QSize size = MousePictureSize();
    // Makes a dark copy of the whole body, then punches out the softened body shrunk by 12
    // (DestinationOut erases where the cut image is opaque). That leaves darkness only in a soft
    // band along the edges.
    QImage edges = SoftFill(painter, size, art.body, QColor(0, 0, 0, 150), 0);
    {
        // The braces end `cut`, so its painting is finished before `edges` is drawn.
        QPainter cut(&edges);
        cut.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        cut.drawImage(0, 0, SoftFill(painter, size, Inset(art.body, 12), Qt::black, 30));
    }
    DrawSoft(painter, size, edges);
    painter.save();
    painter.setClipPath(art.body);
    const QRectF box = art.body.boundingRect();
    QRadialGradient sheen(QPointF(0, 0), 1.0);
    sheen.setColorAt(0.0, QColor(255, 255, 255, 30));
    sheen.setColorAt(1.0, QColor(255, 255, 255, 0));
    // The sheen is an ellipse centred 40% across and 42% down the body's box, with radii of 42% of
    // its width and 50% of its height, clipped to the shell.
    painter.translate(box.left() + box.width() * 0.40, box.top() + box.height() * 0.42);
    painter.scale(box.width() * 0.42, box.height() * 0.50);
    painter.fillRect(QRectF(-1, -1, 2, 2), sheen);
    painter.restore();
}

// The light catching the shell's upper-left edge.
void DrawRim(QPainter& painter, const QPainterPath& body) {
    const QRectF box = body.boundingRect();
    QLinearGradient rim(box.topLeft(), box.bottomRight());
    rim.setColorAt(0.0, QColor(0x6A, 0x74, 0x86, 200));
    rim.setColorAt(0.45, QColor(0x3A, 0x40, 0x4C, 140));
    rim.setColorAt(1.0, QColor(0x0A, 0x0B, 0x0E, 200));
    painter.save();
    painter.setPen(QPen(QBrush(rim), 1.4));
    painter.setBrush(Qt::NoBrush);
    // A 1.4-wide pen centred on an outline 0.7 inside puts the stroke's outer edge on the shell's
    // edge, so nothing spills past it. The gradient runs corner to corner, light at the top left
    // and dark at the bottom right.
    painter.drawPath(Inset(body, 0.7));
    painter.restore();
}

// A dark seam round a part with a faint bevel of light just inside it.
void DrawSeam(QPainter& painter, const QPainterPath& part, const QPainterPath& clip) {
    painter.save();
    // The first clip keeps the dark seam on the shell. The added clip to the part keeps the white
    // copy, shifted right and down, inside the part, where it shows along the part's upper and
    // left edges.
    painter.setClipPath(clip);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kSeam, 2.2));
    painter.drawPath(part);
    painter.setClipPath(part, Qt::IntersectClip);
    painter.setPen(QPen(QColor(255, 255, 255, 26), 1.2));
    painter.drawPath(part.translated(0.8, 1.4));
    painter.restore();
}

void DrawMainButtons(QPainter& painter, const MouseArt& art) {
    for (const QPainterPath* button : {&art.left_button, &art.right_button}) {
        FillShell(painter, *button, art.tone.button_light, art.tone.button_dark);
    }
}

// The channel between the buttons, sunk into the shell.
void DrawChannel(QPainter& painter, const MouseArt& art) {
    QPainterPath channel;
    channel.addRoundedRect(art.channel, 12, 12);
    // Intersecting with the body keeps the channel's rounded rectangle from poking past the shell
    // outline.
    channel = channel.intersected(art.body);
    QLinearGradient fill(art.channel.topLeft(), art.channel.bottomLeft());
    fill.setColorAt(0.0, QColor(0x10, 0x12, 0x17));
    fill.setColorAt(1.0, QColor(0x1A, 0x1D, 0x23));
    painter.fillPath(channel, fill);
    painter.save();
    painter.setClipPath(channel);
    painter.setPen(QPen(QColor(0, 0, 0, 160), 2.0));
    painter.setBrush(Qt::NoBrush);
    // The outline shifted 1.5 down and clipped to the channel leaves a dark line just inside its
    // top edge, so the channel reads as sunken.
    painter.drawPath(channel.translated(0, 1.5));
    painter.restore();
}

void DrawWheelWell(QPainter& painter, const MouseArt& art) {
    QPainterPath well;
    well.addRoundedRect(art.wheel_well, 10, 10);
    painter.fillPath(well, kRecess);
    if (art.lit) {
        // The wheel's light shows as a ring round the slot.
        QPainterPathStroker ring;
        ring.setWidth(2.0);
        // Stroking the slot outline 2 wide gives a ring centred on its edge. A softened copy is
        // laid under it at 0.8 opacity as glow, then the solid ring goes on top.
        const QPainterPath light = ring.createStroke(well);
        painter.save();
        painter.setOpacity(0.8);
        DrawSoft(painter, MousePictureSize(), SoftFill(painter, MousePictureSize(), light, palette::kAccent, 7));
        painter.restore();
        painter.fillPath(light, palette::kAccent);
    } else {
        painter.save();
        painter.setPen(QPen(QColor(0, 0, 0, 180), 1.5));
        painter.drawPath(well);
        painter.restore();
    }
}

// The wheel from above: a rubber tyre whose ribs crowd together towards the
// front and back where it turns away from the eye.
void DrawWheel(QPainter& painter, const MouseArt& art) {
    const QRectF wheel = art.wheel;
    QPainterPath tyre;
    tyre.addRoundedRect(wheel, 7, 7);
    // The tyre is brightest in its middle band and dark at the front and back ends. The second
    // gradient darkens both sides, so the wheel reads as round both ways.
    QLinearGradient along(wheel.topLeft(), wheel.bottomLeft());
    along.setColorAt(0.0, QColor(0x0E, 0x10, 0x14));
    along.setColorAt(0.42, QColor(0x4A, 0x51, 0x5E));
    along.setColorAt(0.58, QColor(0x40, 0x46, 0x52));
    along.setColorAt(1.0, QColor(0x0E, 0x10, 0x14));
    painter.fillPath(tyre, along);
    QLinearGradient across(wheel.topLeft(), wheel.topRight());
    across.setColorAt(0.0, QColor(0, 0, 0, 150));
    across.setColorAt(0.25, QColor(0, 0, 0, 0));
    across.setColorAt(0.75, QColor(0, 0, 0, 0));
    across.setColorAt(1.0, QColor(0, 0, 0, 150));
    painter.fillPath(tyre, across);
    painter.save();
    painter.setClipPath(tyre);
    constexpr int kRibs = 22;
    const qreal half = wheel.height() / 2;
    for (int i = 1; i < kRibs; ++i) {
        // The angle runs from -pi/2 to pi/2 in 22 steps, and the sine bunches the ribs near the
        // ends. With half = 10, i = 1 gives an angle of about -1.43 and y about 9.9 above the
        // centre. The two end points (i = 0 and i = 22) are skipped.
        const qreal angle = std::numbers::pi * (static_cast<qreal>(i) / kRibs - 0.5);
        const qreal y = wheel.center().y() + std::sin(angle) * half;
        painter.setPen(QPen(QColor(0, 0, 0, 120), 1.0));
        painter.drawLine(QPointF(wheel.left() + 3, y), QPointF(wheel.right() - 3, y));
        // The highlight fades with cos(angle): alpha 22 at the centre rib and about 3 near the
        // ends.
        painter.setPen(QPen(QColor(255, 255, 255, static_cast<int>(22 * std::cos(angle))), 0.8));
        painter.drawLine(QPointF(wheel.left() + 4, y + 1.0), QPointF(wheel.right() - 4, y + 1.0));
    }
    painter.restore();
}

void DrawSmallButton(QPainter& painter, const MouseArt& art, const QPainterPath& button, const QPainterPath& clip) {
    // lighter(112) makes the button's light tone 12% brighter than the main buttons', so small
    // buttons stand apart.
    FillShell(painter, button, art.tone.button_light.lighter(112), art.tone.button_dark);
    DrawSeam(painter, button, clip);
}

// Stage lights in front of the DPI button: the first stages lit.
void DrawStageLights(QPainter& painter, const MouseArt& art) {
    const qreal y = art.dpi_button.top() - 9;
    for (int i = 0; i < 3; ++i) {
        // Three LEDs, 6 pixels apart, are centred over the DPI button and sit 9 pixels above its
        // top edge. Only i 0 and 1 are lit, each with a 5-pixel glow.
        const QPointF centre(art.dpi_button.center().x() + (i - 1) * 6.0, y);
        const bool on = i < 2;
        if (on) {
            QRadialGradient glow(centre, 5);
            glow.setColorAt(0.0, palette::WithAlpha(palette::kAccent, 150));
            glow.setColorAt(1.0, palette::WithAlpha(palette::kAccent, 0));
            painter.fillRect(QRectF(centre.x() - 5, centre.y() - 5, 10, 10), glow);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(on ? palette::kAccentHover : QColor(0x2A, 0x2F, 0x3A));
        painter.drawEllipse(centre, 1.6, 1.6);
    }
}

// A side button on the shell's wall: it stands out a little past the edge.
void DrawSideButton(QPainter& painter, const QPainterPath& button) {
    const QRectF box = button.boundingRect();
    // The horizontal gradient is brightest just past the middle, so the button reads as a bulge on
    // the wall.
    QLinearGradient fill(box.topLeft(), box.topRight());
    fill.setColorAt(0.0, QColor(0x16, 0x19, 0x1F));
    fill.setColorAt(0.55, QColor(0x3A, 0x40, 0x4C));
    fill.setColorAt(1.0, QColor(0x22, 0x26, 0x2E));
    painter.fillPath(button, fill);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kSeam, 1.6));
    painter.drawPath(button);
    painter.setClipPath(button);
    painter.setPen(QPen(QColor(255, 255, 255, 40), 1.2));
    painter.drawPath(button.translated(1.2, 1.2));
    painter.restore();
}

// The light strip: a thin line following the back of the shell, fading in
// from `light_from_y`, with its glow.
void DrawLightStrip(QPainter& painter, const MouseArt& art) {
    // The band between insets 13 and 16.5 is a 3.5-pixel ring 13 pixels inside the outline, cut to
    // the part below light_from_y.
    QPainterPath band = Inset(art.body, 13).subtracted(Inset(art.body, 16.5));
    QPainterPath back;
    back.addRect(QRectF(0, art.light_from_y, MousePictureSize().width(), MousePictureSize().height()));
    band = band.intersected(back);
    const qreal bottom = art.body.boundingRect().bottom();
    // The fade reaches full accent 45% of the way from light_from_y to the body's bottom. For
    // example, 100 and 300 give full strength at y 190.
    QLinearGradient fade(QPointF(0, art.light_from_y), QPointF(0, art.light_from_y + (bottom - art.light_from_y) * 0.45));
    fade.setColorAt(0.0, palette::WithAlpha(palette::kAccent, 0));
    fade.setColorAt(1.0, palette::kAccent);
    painter.save();
    painter.setOpacity(0.85);
    DrawSoft(painter, MousePictureSize(), SoftFill(painter, MousePictureSize(), band, fade, 9));
    painter.restore();
    painter.fillPath(band, fade);
    QLinearGradient core = fade;
    // The core keeps the fade's start and changes only its end colour. It is filled 0.9 inside the
    // band, giving a brighter centre line.
    core.setColorAt(1.0, palette::WithAlpha(QColor(0xC8, 0xF0, 0xFF), 230));
    painter.fillPath(Inset(band, 0.9), core);
}

QPolygonF Hexagon(QPointF centre, qreal radius) {
    QPolygonF hexagon;
    for (int corner = 0; corner < 6; ++corner) {
        // Corners at 30 + 60k degrees put one corner straight down and one straight up, because y
        // grows downwards.
        const qreal angle = std::numbers::pi / 3 * corner + std::numbers::pi / 6;
        hexagon << centre + QPointF(std::cos(angle) * radius, std::sin(angle) * radius);
    }
    return hexagon;
}

// The lightweight shell: hexagonal holes through the palm behind the
// buttons, smaller towards the edge of the pattern so it fades out.
void DrawHoneycomb(QPainter& painter, const MouseArt& art) {
    constexpr qreal kCell = 12.5;  // distance between hole centres
    constexpr qreal kHole = 4.6;   // largest hole radius, centre to corner
    QPainterPath palm = art.body.subtracted(art.left_button).subtracted(art.right_button);
    QPainterPath behind;
    behind.addRect(QRectF(0, art.channel.bottom() + 26, MousePictureSize().width(), MousePictureSize().height()));
    palm = palm.intersected(behind);
    const QPainterPath rings[] = {Inset(palm, 16), Inset(palm, 24), Inset(palm, 32)};
    QPainterPath holes;
    const QRectF box = rings[0].boundingRect();
    int row = 0;
    // Rows step by kCell * 0.866 (about sqrt(3)/2) and odd rows shift half a cell, which packs the
    // hexagons evenly.
    for (qreal y = box.top(); y < box.bottom(); y += kCell * 0.866, ++row) {
        for (qreal x = box.left() + ((row % 2) ? kCell / 2 : 0); x < box.right(); x += kCell) {
            const QPointF centre(x, y);
            qreal size = 0;
            // Each of the three insets (16, 24 and 32) that holds the centre adds a third. The
            // radius is then kHole * (0.35 + 0.65 * size): about 2.6, 3.6 or 4.6, growing towards
            // the middle of the palm.
            for (const QPainterPath& ring : rings) {
                size += ring.contains(centre) ? 1.0 / 3 : 0;
            }
            // Centres within 20 of the emblem are skipped, so the emblem sits on solid shell.
            if (size > 0 && QLineF(centre, art.emblem_centre).length() > 20) {
                holes.addPolygon(Hexagon(centre, kHole * (0.35 + 0.65 * size)));
                holes.closeSubpath();
            }
        }
    }
    painter.fillPath(holes, kRecess);
    painter.save();
    painter.setClipPath(holes);
    painter.setPen(QPen(QColor(255, 255, 255, 30), 1.0));
    painter.setBrush(Qt::NoBrush);
    // The outline shifted 1.2 down and clipped to the holes leaves a faint line just inside each
    // hole's upper edge.
    painter.drawPath(holes.translated(0, 1.2));
    painter.restore();
}

void DrawPalmEmblem(QPainter& painter, const MouseArt& art) {
    const qreal size = art.lit ? 30 : 20;
    const QRectF box(art.emblem_centre.x() - size / 2, art.emblem_centre.y() - size / 2, size, size);
    if (!art.lit) {
        // Unlit: the mark is moulded into the shell, a shade lighter.
        DrawEmblemFlat(painter, box, QColor(255, 255, 255, 40));
        return;
    }
    QRadialGradient glow(art.emblem_centre, size);
    glow.setColorAt(0.0, palette::WithAlpha(palette::kAccent, 60));
    glow.setColorAt(1.0, palette::WithAlpha(palette::kAccent, 0));
    // The lit glow fills a square twice the emblem's size (60 by 60 for size 30) and fades to
    // nothing at one emblem width from the centre.
    painter.fillRect(box.adjusted(-size / 2, -size / 2, size / 2, size / 2), glow);
    DrawEmblem(painter, box);
}

}  // namespace

void DrawMouse(QPainter& painter, const MouseArt& art) {
    DrawBacklight(painter, art);
    DrawShadow(painter, art.body);
    FillShell(painter, art.body, art.tone.shell_light, art.tone.shell_dark);
    DrawMainButtons(painter, art);
    DrawChannel(painter, art);
    // The holes go in before ShadeShell, so the edge darkening and the sheen lie over them too.
    if (art.perforated) {
        DrawHoneycomb(painter, art);
    }
    ShadeShell(painter, art);
    // The seams are clipped to 1.5 inside the body, so they stop short of the shell's edge.
    const QPainterPath inside = Inset(art.body, 1.5);
    DrawSeam(painter, art.left_button, inside);
    DrawSeam(painter, art.right_button, inside);
    if (art.lit) {
        DrawLightStrip(painter, art);
    }
    DrawPalmEmblem(painter, art);
    // The slot is filled before the wheel, so the wheel sits inside it.
    DrawWheelWell(painter, art);
    DrawWheel(painter, art);
    // An empty dpi_button rectangle means the model has no DPI button and no stage lights.
    if (!art.dpi_button.isEmpty()) {
        QPainterPath dpi;
        dpi.addRoundedRect(art.dpi_button, 7, 7);
        DrawSmallButton(painter, art, dpi, art.body);
        if (art.lit) {
            DrawStageLights(painter, art);
        }
    }
    for (const QPainterPath& button : art.shell_buttons) {
        DrawSmallButton(painter, art, button, art.body);
    }
    // The rim goes on after every button on the top, so its light edge lies over them.
    DrawRim(painter, art.body);
    // The side buttons come last, so they stand over the rim and past the shell's edge.
    for (const QPainterPath& button : art.side_buttons) {
        DrawSideButton(painter, button);
    }
}

void WriteMousePictures(PictureFolder& folder) {
    for (const MouseArt& art : MouseModels()) {
        // Each model is saved under "device/" with its file_name, at the common picture size.
        folder.WritePng(QStringLiteral("device/") + art.file_name, MousePictureSize(),
                        [&art](QPainter& painter) { DrawMouse(painter, art); }, Precision::kSmooth);
    }
}

}  // namespace skin
