/*
 * Renders the application icon at several pixel sizes by drawing on a 256-unit grid scaled to each
 * size. All sizes go into one ICO file, and when a theme folder is given, each size is also
 * written as its own PNG. Sizes from 48 up get the glow and a thin accent border; smaller ones get
 * a thicker plain border and a bigger emblem.
 */
#include "skin/app_icon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "skin/brand_mark.h"
#include "skin/ico_writer.h"
#include "skin/picture_writer.h"
#include "skin/skin_palette.h"

namespace skin {
namespace {

constexpr qreal kUnits = 256.0;  // the icon is drawn on a 256-unit grid

void DrawTile(QPainter& painter, bool detailed) {
    const QRectF tile(8, 8, 240, 240);
    QPainterPath shape;
    shape.addRoundedRect(tile, 56, 56);
    QLinearGradient body(tile.topLeft(), tile.bottomLeft());
    body.setColorAt(0.0, QColor(0x23, 0x28, 0x33));
    body.setColorAt(1.0, palette::kWindow);
    painter.fillPath(shape, body);
    if (detailed) {
        // A glow rising from under the emblem, as if the tile were lit from inside.
        QRadialGradient glow(QPointF(128, 176), 150);
        glow.setColorAt(0.0, palette::WithAlpha(palette::kAccent, 70));
        glow.setColorAt(1.0, palette::WithAlpha(palette::kAccent, 0));
        painter.fillPath(shape, glow);
    }
    // Widths are in grid units: at 16 pixels the scale is 1/16, so the 10-unit border is 0.625 px
    // wide, where 4 units would be a quarter pixel.
    painter.setPen(QPen(detailed ? palette::WithAlpha(palette::kAccent, 110) : palette::kBorder, detailed ? 4 : 10));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}

}  // namespace

const std::vector<int>& AppIconSizes() {
    static const std::vector<int> sizes{16, 32, 48, 64, 128, 256};
    return sizes;
}

QImage RenderAppIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // The transparent fill keeps the corners outside the rounded tile clear.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(size / kUnits, size / kUnits);
    const bool detailed = size >= 48;
    DrawTile(painter, detailed);
    // Small icons get a larger mark: at 16 pixels every pixel of it counts.
    DrawEmblem(painter, detailed ? QRectF(52, 56, 152, 152) : QRectF(30, 34, 196, 196));
    // Ending the painter finishes drawing before the image is returned.
    painter.end();
    return image;
}

bool WriteAppIcons(PictureFolder& skin_folder, PictureFolder* theme_folder) {
    std::vector<QImage> images;
    for (int size : AppIconSizes()) {
        images.push_back(RenderAppIcon(size));
    }
    bool ok = skin_folder.WriteBytes(QStringLiteral("Vantrel.ico"), EncodeIco(images));
    if (theme_folder == nullptr) {
        return ok;
    }
    for (std::size_t i = 0; i < images.size(); ++i) {
        const int size = AppIconSizes()[i];
        // The write comes first in the expression, so every size is attempted even after an
        // earlier failure.
        ok = theme_folder->WriteImage(QStringLiteral("hicolor/%1x%1/apps/io.vantrel.Vantrel.png").arg(size), images[i]) && ok;
    }
    return ok;
}

}  // namespace skin
