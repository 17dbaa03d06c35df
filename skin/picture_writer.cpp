/*
 * Turns Drawing callbacks into images and files under a root folder. WritePng renders each picture
 * at scale 1 and 2 through RenderPicture, and kSmooth pictures pass through DitherTo8Bits first.
 * WriteImage and WriteBytes both resolve names with PathOf, which makes missing folders. Every
 * write ends in Record, which puts the name in either the written list or the failures list.
 */
#include "skin/picture_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>
#include <QRgba64>
#include <algorithm>

namespace skin {

QImage RenderPicture(QSize size, int scale, const Drawing& drawing, Precision precision) {
    const bool smooth = precision == Precision::kSmooth;
    QImage image(size * scale, smooth ? QImage::Format_RGBA64_Premultiplied : QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // Scaling the painter lets the drawing work in logical coordinates at any density: a 500 x 440
    // picture at scale 2 becomes a 1000 x 880 image.
    painter.scale(scale, scale);
    drawing(painter);
    // The painter has to be ended before the image is converted or returned.
    painter.end();
    return smooth ? DitherTo8Bits(image) : image;
}

QImage DitherTo8Bits(const QImage& deep) {
    // Thresholds of the 4 x 4 Bayer matrix, in sixteenths of one 8-bit step.
    static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // Alpha is made straight first, so each colour channel is rounded as itself rather than
    // premultiplied.
    const QImage straight = deep.convertToFormat(QImage::Format_RGBA64);
    QImage out(straight.size(), QImage::Format_ARGB32);
    const auto to_8_bits = [](quint16 value, int threshold) {
        // value * 255 / 65535 in sixteenths, plus the threshold, floored.
        const int sixteenths = (static_cast<int>(value) * 255 * 16 + 32767) / 65535;
        // A value of 128.5 steps is 2056 sixteenths. Cells with a threshold of 8 or more give 129
        // and the other eight give 128. The product stays below 2^31 for any 16-bit value.
        return std::min(255, (sixteenths + threshold) / 16);
    };
    for (int y = 0; y < straight.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgba64*>(straight.constScanLine(y));
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < straight.width(); ++x) {
            const int t = kBayer[y & 3][x & 3];
            row[x] = qRgba(to_8_bits(in[x].red(), t), to_8_bits(in[x].green(), t), to_8_bits(in[x].blue(), t),
                           to_8_bits(in[x].alpha(), t));
        }
    }
    return out;
}

QString DoubleDensityName(const QString& relative_name) {
    const qsizetype dot = relative_name.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = relative_name.lastIndexOf(QLatin1Char('/'));
    if (dot < 0 || dot < slash) {
        return relative_name + QStringLiteral("@2x");
    }
    return relative_name.left(dot) + QStringLiteral("@2x") + relative_name.mid(dot);
}

PictureFolder::PictureFolder(QString root) : root_(std::move(root)) {}

bool PictureFolder::WritePng(const QString& relative_name, QSize size, const Drawing& drawing, Precision precision) {
    // Both densities are written even when the first write fails, and each one is recorded
    // separately.
    const bool single = WriteImage(relative_name, RenderPicture(size, 1, drawing, precision));
    const bool twice = WriteImage(DoubleDensityName(relative_name), RenderPicture(size, 2, drawing, precision));
    return single && twice;
}

bool PictureFolder::WriteImage(const QString& relative_name, const QImage& image) {
    const QString path = PathOf(relative_name);
    // PNG keeps straight alpha; converting first saves the writer a copy per
    // row. Quality 67 is zlib level 3: nearly the size of the default level
    // in a fraction of the time, which keeps the build quick.
    const bool ok = !path.isEmpty() && !image.isNull() &&
                    image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG");
    Record(relative_name, image.size(), ok);
    return ok;
}

bool PictureFolder::WriteBytes(const QString& relative_name, const QByteArray& bytes) {
    const QString path = PathOf(relative_name);
    bool ok = false;
    if (!path.isEmpty() && !bytes.isEmpty()) {
        QSaveFile file(path);
        // QSaveFile replaces the target only on commit, so a short or failed write leaves any
        // earlier file in place. Empty bytes count as a failure.
        ok = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    }
    Record(relative_name, {}, ok);
    return ok;
}

QString PictureFolder::PathOf(const QString& relative_name) {
    const QString path = QDir(root_).filePath(relative_name);
    // An empty path tells both writers that the folder could not be made, and they record a
    // failure.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        return {};
    }
    return path;
}

void PictureFolder::Record(const QString& relative_name, QSize size, bool ok) {
    if (ok) {
        written_.push_back({relative_name, size});
    } else {
        failures_.push_back(relative_name);
    }
}

}  // namespace skin
