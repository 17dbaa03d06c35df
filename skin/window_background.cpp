#include "skin/window_background.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "skin/panel_drawing.h"
#include "skin/picture_writer.h"
#include "skin/skin_palette.h"

namespace skin {
namespace {

constexpr int kWindowWidth = 1300;
constexpr int kWindowHeight = 788;
constexpr int kCaptionHeight = 48;
constexpr qreal kPanelRadius = 8;

void DrawCaptionBand(QPainter& painter) {
    const QRectF band(0, 0, kWindowWidth, kCaptionHeight);
    QLinearGradient shade(band.topLeft(), band.bottomLeft());
    shade.setColorAt(0.0, QColor(0x14, 0x17, 0x1D));
    shade.setColorAt(1.0, QColor(0x10, 0x12, 0x17));
    painter.fillRect(band, shade);
    // The separator under the band: a hairline in the border colour with the
    // accent running out of the logo's corner.
    painter.fillRect(QRectF(0, kCaptionHeight - 1, kWindowWidth, 1), palette::kBorder);
    QLinearGradient accent(QPointF(0, 0), QPointF(kWindowWidth * 0.45, 0));
    accent.setColorAt(0.0, palette::WithAlpha(palette::kAccent, 200));
    accent.setColorAt(0.35, palette::WithAlpha(palette::kAccent, 90));
    accent.setColorAt(1.0, palette::WithAlpha(palette::kAccent, 0));
    painter.fillRect(QRectF(0, kCaptionHeight - 1, kWindowWidth * 0.45, 1), accent);
}

void DrawWindowBody(QPainter& painter) {
    const QRectF body(0, kCaptionHeight, kWindowWidth, kWindowHeight - kCaptionHeight);
    painter.fillRect(QRectF(0, 0, kWindowWidth, kWindowHeight), palette::kWindow);
    painter.save();
    painter.setClipRect(body);
    // Light from the upper right, where the model picture stands, and a
    // weaker echo in the lower left.
    DrawGlow(painter, QPointF(kWindowWidth * 0.78, kCaptionHeight + 40), 640, palette::kAccent, 26);
    DrawGlow(painter, QPointF(kWindowWidth * 0.05, kWindowHeight + 60), 520, palette::kAccent, 14);
    QPainterPath texture;
    texture.addRect(body);
    DrawHatching(painter, texture, 6, 4);
    // The texture fades towards the middle so text never sits on it.
    QLinearGradient fade(body.topLeft(), body.bottomLeft());
    fade.setColorAt(0.0, palette::WithAlpha(palette::kWindow, 0));
    fade.setColorAt(0.5, palette::WithAlpha(palette::kWindow, 200));
    fade.setColorAt(1.0, palette::WithAlpha(palette::kWindow, 120));
    painter.fillRect(body, fade);
    painter.restore();
}

void DrawWindowEdge(QPainter& painter) {
    painter.setPen(QPen(palette::kBorder, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(0.5, 0.5, kWindowWidth - 1, kWindowHeight - 1));
    DrawTopSheen(painter, QRectF(0, 0, kWindowWidth, kWindowHeight), 0, QColor(255, 255, 255, 28));
}

void DrawMainBackground(QPainter& painter) {
    DrawWindowBody(painter);
    DrawCaptionBand(painter);
    DrawWindowEdge(painter);
}

// The page area: the panel everything of a tab page sits on.
void DrawAreaBackground(QPainter& painter, QSizeF size) {
    const QRectF rect(QPointF(0, 0), size);
    DrawPanel(painter, rect, kPanelRadius, palette::kPanel, palette::kPanel, palette::kBorder);
    DrawTopSheen(painter, rect, kPanelRadius, QColor(255, 255, 255, 18));
}

// A card's caption: raised, rounded at the top only, with its separator at
// the bottom.
void DrawAreaCaption(QPainter& painter, QSizeF size) {
    const QRectF rect(QPointF(0, 0), size);
    QPainterPath shape;
    shape.addRoundedRect(rect, kPanelRadius, kPanelRadius);
    QPainterPath square_bottom;
    square_bottom.addRect(rect.adjusted(0, rect.height() / 2, 0, 0));
    shape = shape.united(square_bottom);
    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
    fill.setColorAt(0.0, QColor(0x24, 0x29, 0x33));
    fill.setColorAt(1.0, palette::kRaised);
    painter.fillPath(shape, fill);
    painter.save();
    painter.setClipPath(shape);
    painter.setPen(QPen(palette::kBorder, 2.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
    painter.restore();
    painter.fillRect(QRectF(0, rect.height() - 1, rect.width(), 1), palette::kBorder);
    DrawTopSheen(painter, rect, kPanelRadius, QColor(255, 255, 255, 22));
}

// A card: the raised surface with its border.
void DrawAreaContent(QPainter& painter, QSizeF size) {
    const QRectF rect(QPointF(0, 0), size);
    DrawPanel(painter, rect, kPanelRadius, QColor(0x21, 0x25, 0x2E), palette::kRaised, palette::kBorder);
    DrawTopSheen(painter, rect, kPanelRadius, QColor(255, 255, 255, 20));
}

}  // namespace

void WriteWindowBackground(PictureFolder& folder) {
    folder.WritePng(QStringLiteral("main_bkg.png"), {kWindowWidth, kWindowHeight}, DrawMainBackground, Precision::kSmooth);
    // Sizes as the window uses them (the page area below the tab strip, a
    // card's caption and body), so that even a plain stretch looks right.
    const QSize area(1252, 640);
    const QSize caption(600, 44);
    const QSize content(600, 400);
    folder.WritePng(QStringLiteral("img_area_bkg.png"), area,
                    [area](QPainter& painter) { DrawAreaBackground(painter, area); });
    folder.WritePng(QStringLiteral("img_area_caption.png"), caption,
                    [caption](QPainter& painter) { DrawAreaCaption(painter, caption); });
    folder.WritePng(QStringLiteral("img_area_content.png"), content,
                    [content](QPainter& painter) { DrawAreaContent(painter, content); });
}

}  // namespace skin
