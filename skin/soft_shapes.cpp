#include "skin/soft_shapes.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace skin {
namespace {

// The painter's pixels per logical pixel (the pictures are scaled evenly).
qreal PainterScale(const QPainter& painter) { return std::max<qreal>(painter.worldTransform().m11(), 0.01); }

// One pass along a line of `count` pixels `stride` words apart: each channel
// becomes the mean of the 2 * radius + 1 pixels around it (edges clamped).
void BlurLine(QRgb* first, int count, int stride, int radius, std::vector<QRgb>& scratch) {
    scratch.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        scratch[static_cast<std::size_t>(i)] = first[static_cast<std::ptrdiff_t>(i) * stride];
    }
    const int window = 2 * radius + 1;
    int sum[4] = {0, 0, 0, 0};
    const auto add = [&](QRgb pixel, int sign) {
        sum[0] += sign * qAlpha(pixel);
        sum[1] += sign * qRed(pixel);
        sum[2] += sign * qGreen(pixel);
        sum[3] += sign * qBlue(pixel);
    };
    const auto at = [&](int i) { return scratch[static_cast<std::size_t>(std::clamp(i, 0, count - 1))]; };
    for (int i = -radius; i <= radius; ++i) {
        add(at(i), 1);
    }
    for (int i = 0; i < count; ++i) {
        first[static_cast<std::ptrdiff_t>(i) * stride] =
            qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window);
        add(at(i + radius + 1), 1);
        add(at(i - radius), -1);
    }
}

}  // namespace

void BoxBlur(QImage& image, int radius, int passes) {
    if (radius < 1 || image.isNull()) {
        return;
    }
    if (image.format() != QImage::Format_ARGB32_Premultiplied) {
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    auto* pixels = reinterpret_cast<QRgb*>(image.bits());
    const int stride = static_cast<int>(image.bytesPerLine() / 4);
    std::vector<QRgb> scratch;
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < image.height(); ++y) {
            BlurLine(pixels + static_cast<std::ptrdiff_t>(y) * stride, image.width(), 1, radius, scratch);
        }
        for (int x = 0; x < image.width(); ++x) {
            BlurLine(pixels + x, image.height(), stride, radius, scratch);
        }
    }
}

QImage SoftFill(const QPainter& painter, QSize logical, const QPainterPath& path, const QBrush& brush, qreal radius) {
    const qreal scale = PainterScale(painter);
    const QSize full = (QSizeF(logical) * scale).toSize();
    // A wide blur loses nothing when it runs on a coarser grid: about four
    // working pixels per blur step, then smoothly scaled up to full size.
    const qreal working = radius > 0 ? std::min(scale, 8.0 / radius) : scale;
    QImage image((QSizeF(logical) * working).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter fill(&image);
        fill.setRenderHint(QPainter::Antialiasing);
        fill.scale(working, working);
        fill.fillPath(path, brush);
    }
    // Three box passes of half-width h blur about like a Gaussian of sigma
    // h, whose visible reach is some 2 sigma: h is half the wanted reach.
    BoxBlur(image, static_cast<int>(std::lround(radius * working / 2.0)));
    return image.size() == full ? image : image.scaled(full, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void DrawSoft(QPainter& painter, QSize logical, const QImage& soft) {
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(logical)), soft);
}

}  // namespace skin
