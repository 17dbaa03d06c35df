/*
 * Paints the two pop-up backgrounds and writes each one as a PNG through PictureFolder::WritePng.
 * DrawPopupBody fills the rounded outline, clips the glow and bands to it, and hands the path
 * back. DrawPopupEdge then reuses that same path as its clip. The body must therefore be drawn
 * first, and any layer inside the panel goes between the two calls.
 */
#include "skin/dialog_backgrounds.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "skin/panel_drawing.h"
#include "skin/picture_writer.h"
#include "skin/skin_palette.h"

namespace skin {
namespace {

constexpr qreal kRadius = 10;
constexpr qreal kCaptionHeight = 44;

struct PopupLayout {
    QSizeF size;
    qreal footer_height;  // 0: no footer band
};

// `shape` is an out-parameter: the rounded outline is added here so that the caller can clip later
// layers to the same path.
void DrawPopupBody(QPainter& painter, const PopupLayout& layout, QPainterPath& shape) {
    const QRectF rect(QPointF(0, 0), layout.size);
    shape.addRoundedRect(rect, kRadius, kRadius);
    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
    fill.setColorAt(0.0, QColor(0x1B, 0x1F, 0x27));
    fill.setColorAt(1.0, palette::kPanel);
    painter.fillPath(shape, fill);
    painter.save();
    painter.setClipPath(shape);
    DrawGlow(painter, QPointF(rect.width() * 0.15, 0), rect.width() * 0.6, palette::kAccent, 22);
    // Caption band and its hairline.
    painter.fillRect(QRectF(0, kCaptionHeight - 1, rect.width(), 1), palette::WithAlpha(palette::kBorder, 220));
    if (layout.footer_height > 0) {
        // For the prompt, the footer starts at 230 - 64 = 166 and runs to the bottom edge.
        const QRectF footer(0, rect.height() - layout.footer_height, rect.width(), layout.footer_height);
        painter.fillRect(footer, QColor(0x13, 0x16, 0x1C));
        painter.fillRect(QRectF(0, footer.top(), rect.width(), 1), palette::WithAlpha(palette::kBorder, 200));
    }
    painter.restore();
}

void DrawPopupEdge(QPainter& painter, const PopupLayout& layout, const QPainterPath& shape) {
    const QRectF rect(QPointF(0, 0), layout.size);
    painter.save();
    painter.setPen(QPen(palette::kBorder, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(InsetRoundedRect(rect, kRadius));
    // The accent along the top edge, following the rounded corners.
    painter.setClipPath(shape);
    QLinearGradient accent(rect.topLeft(), rect.topRight());
    accent.setColorAt(0.0, palette::WithAlpha(palette::kAccent, 0));
    accent.setColorAt(0.25, palette::kAccent);
    accent.setColorAt(0.75, palette::kAccent);
    accent.setColorAt(1.0, palette::WithAlpha(palette::kAccent, 0));
    // A 2-pixel strip that fades in over the first quarter and out over the last; the clip rounds
    // it off at the corners.
    painter.fillRect(QRectF(0, 0, rect.width(), 2), accent);
    painter.restore();
}

void DrawPrompt(QPainter& painter) {
    const PopupLayout layout{{430, 230}, 64};
    QPainterPath shape;
    DrawPopupBody(painter, layout, shape);
    DrawPopupEdge(painter, layout, shape);
}

// Faint circuit traces in the lower right: a hint of firmware without
// competing with the progress text.
void DrawTraces(QPainter& painter, const QRectF& rect) {
    painter.save();
    painter.setPen(QPen(palette::WithAlpha(palette::kAccent, 26), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    const qreal right = rect.right();
    const qreal bottom = rect.bottom();
    // Each trace runs left from the right edge, climbs 12 px diagonally after `bend`, then goes on
    // to `end`. For the first trace: right to right - 40, up to (right - 52, y - 12), then to
    // right - 104, with a dot centred 3 px further left.
    const struct { qreal y; qreal bend; qreal end; } traces[] = {
        {bottom - 42, 40, 104}, {bottom - 30, 30, 78}, {bottom - 18, 20, 120}};
    for (const auto& trace : traces) {
        QPainterPath path;
        path.moveTo(right, trace.y);
        path.lineTo(right - trace.bend, trace.y);
        path.lineTo(right - trace.bend - 12, trace.y - 12);
        path.lineTo(right - trace.end, trace.y - 12);
        painter.drawPath(path);
        painter.setBrush(palette::WithAlpha(palette::kAccent, 40));
        painter.drawEllipse(QPointF(right - trace.end - 3, trace.y - 12), 3, 3);
        // Reset the brush so the next open path is only stroked; with a brush set, drawPath would
        // also fill the area the polyline encloses.
        painter.setBrush(Qt::NoBrush);
    }
    painter.restore();
}

void DrawUpgrade(QPainter& painter) {
    const PopupLayout layout{{460, 220}, 0};
    QPainterPath shape;
    DrawPopupBody(painter, layout, shape);
    painter.save();
    painter.setClipPath(shape);
    // The traces keep below the caption band and are painted before DrawPopupEdge, so the border
    // and the accent stay on top of them.
    DrawTraces(painter, QRectF(0, kCaptionHeight, layout.size.width(), layout.size.height() - kCaptionHeight));
    painter.restore();
    DrawPopupEdge(painter, layout, shape);
}

}  // namespace

void WriteDialogBackgrounds(PictureFolder& folder) {
    // These sizes must match the PopupLayout sizes in DrawPrompt and DrawUpgrade, which are given
    // separately.
    folder.WritePng(QStringLiteral("bk_prompt.png"), {430, 230}, DrawPrompt, Precision::kSmooth);
    folder.WritePng(QStringLiteral("img_upgrade_bkg.png"), {460, 220}, DrawUpgrade, Precision::kSmooth);
}

}  // namespace skin
