/*
 * Renders the waiting spinner frame by frame and encodes it as an animated GIF at two densities.
 * RenderSpinnerFrames turns the spinner by an equal share of a full turn per frame and scales the
 * fixed 48-unit drawing to the requested size. EncodeSpinner converts each frame to rows of
 * straight-alpha pixels, quantizes them with the panel colour and passes the result to the GIF
 * encoder. WriteLoadingAnimation stores the 48 and 96 pixel results.
 */
#include "skin/loading_animation.h"

#include <QByteArray>
#include <QConicalGradient>
#include <QPainter>
#include <QtMath>
#include <cmath>

#include "skin/gif_palette.h"
#include "skin/gif_writer.h"
#include "skin/picture_writer.h"
#include "skin/skin_palette.h"

namespace skin {
namespace {

constexpr int kSize = 48;
constexpr int kFrames = 24;
constexpr int kFrameDelayCs = 4;  // 24 frames x 40 ms: one turn a second
constexpr qreal kTailDegrees = 250;

void DrawSpinner(QPainter& painter, qreal rotation_degrees) {
    const QPointF centre(kSize / 2.0, kSize / 2.0);
    const qreal radius = 17;
    const qreal width = 4.5;
    const QRectF ring(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(palette::kBorder, width, Qt::SolidLine, Qt::FlatCap));
    painter.drawEllipse(ring);
    // The head leads at `rotation_degrees` (clockwise from 12 o'clock); the
    // tail fades out behind it. Qt's angles run anticlockwise from 3 o'clock.
    const qreal head = 90 - rotation_degrees;
    // Conical gradients run anticlockwise from their start angle, the same way the arc sweeps, so
    // position 0 is the head. The plain accent sits 87.5 degrees back (0.35 of 250), and the
    // colour is transparent from 250 degrees on. Example: frame 6 of 24 turns 90 degrees, so head
    // is 0, at 3 o'clock.
    QConicalGradient tail(centre, head);
    tail.setColorAt(0.0, palette::kAccentHover);
    tail.setColorAt(kTailDegrees / 360.0 * 0.35, palette::kAccent);
    tail.setColorAt(kTailDegrees / 360.0, palette::WithAlpha(palette::kAccent, 0));
    tail.setColorAt(1.0, palette::WithAlpha(palette::kAccent, 0));
    painter.setPen(QPen(QBrush(tail), width, Qt::SolidLine, Qt::FlatCap));
    // The arc sweeps 250 degrees anticlockwise from the head, so it trails behind a head that
    // moves clockwise.
    painter.drawArc(ring, static_cast<int>(head * 16), static_cast<int>(kTailDegrees * 16));
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette::kAccentHover);
    const qreal radians = qDegreesToRadians(head);
    // Flat caps leave the head end square, so a dot of half the pen width rounds it off.
    painter.drawEllipse(centre + QPointF(std::cos(radians) * radius, -std::sin(radians) * radius), width / 2, width / 2);
}

RgbaFrame ToRgba(const QImage& image, int delay_cs) {
    // Non-premultiplied ARGB32 gives each pixel straight colour and alpha. The rows are then
    // copied top to bottom into one width-by-height vector.
    const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
    RgbaFrame frame;
    frame.delay_cs = delay_cs;
    frame.pixels.reserve(static_cast<std::size_t>(straight.width()) * straight.height());
    for (int y = 0; y < straight.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
        frame.pixels.insert(frame.pixels.end(), row, row + straight.width());
    }
    return frame;
}

QByteArray EncodeSpinner(int size) {
    std::vector<RgbaFrame> frames;
    for (const QImage& image : RenderSpinnerFrames(size, kFrames)) {
        frames.push_back(ToRgba(image, kFrameDelayCs));
    }
    const GifAnimation animation =
        QuantizeFrames(size, size, frames, QuantizeOptions{palette::kPanel.rgb() & 0xFFFFFF, 24});
    const std::vector<std::uint8_t> bytes = EncodeGif(animation);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

std::vector<QImage> RenderSpinnerFrames(int size, int frame_count) {
    std::vector<QImage> frames;
    for (int i = 0; i < frame_count; ++i) {
        // Each frame turns i / frame_count of a full turn, so the last frame stops one step short
        // of 360 and the loop joins frame 0 without repeating it. With 24 frames the step is 15
        // degrees.
        const qreal rotation = 360.0 * i / frame_count;
        frames.push_back(RenderPicture({size, size}, 1, [&](QPainter& painter) {
            // DrawSpinner works in 48 units, so scaling by size / 48 fits it to any size; for
            // example, 96 doubles it.
            painter.scale(static_cast<qreal>(size) / kSize, static_cast<qreal>(size) / kSize);
            DrawSpinner(painter, rotation);
        }));
    }
    return frames;
}

void WriteLoadingAnimation(PictureFolder& folder) {
    folder.WriteBytes(QStringLiteral("loading.gif"), EncodeSpinner(kSize));
    folder.WriteBytes(DoubleDensityName(QStringLiteral("loading.gif")), EncodeSpinner(kSize * 2));
}

}  // namespace skin
