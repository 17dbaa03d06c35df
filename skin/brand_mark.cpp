#include "skin/brand_mark.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>
#include <vector>

#include "skin/picture_writer.h"
#include "skin/skin_palette.h"

namespace skin {
namespace {

// One letter: polylines in a cell one cap height tall and `width` wide
// (both in cap heights), y growing downwards.
struct Glyph {
    qreal width;
    std::vector<std::vector<QPointF>> strokes;
};

constexpr qreal kStroke = 0.19;       // stroke width, in cap heights
constexpr qreal kLetterGap = 0.34;    // space between letters, in cap heights

const std::vector<Glyph>& WordmarkGlyphs() {
    static const std::vector<Glyph> glyphs{
        {0.86, {{{0.0, 0.0}, {0.43, 1.0}, {0.86, 0.0}}}},                                   // V
        {0.86, {{{0.0, 1.0}, {0.43, 0.0}, {0.86, 1.0}}}},                                   // A (open, no bar)
        {0.76, {{{0.0, 1.0}, {0.0, 0.0}, {0.76, 1.0}, {0.76, 0.0}}}},                       // N
        {0.76, {{{0.0, 0.0}, {0.76, 0.0}}, {{0.38, 0.0}, {0.38, 1.0}}}},                    // T
        {0.74, {{{0.0, 1.0}, {0.0, 0.0}, {0.58, 0.0}, {0.74, 0.15}, {0.74, 0.38}, {0.58, 0.53}, {0.0, 0.53}},
                {{0.40, 0.53}, {0.74, 1.0}}}},                                              // R
        {0.68, {{{0.68, 0.0}, {0.0, 0.0}, {0.0, 1.0}, {0.68, 1.0}}, {{0.0, 0.5}, {0.56, 0.5}}}},  // E
        {0.64, {{{0.0, 0.0}, {0.0, 1.0}, {0.64, 1.0}}}},                                    // L
    };
    return glyphs;
}

// Strokes run inside the cell: a pen centred on the outline would stick out
// by half its width, so cells are inset by that much. Slanted ends are
// carried past the cell and cut off by the caller's clip, so every letter
// ends flat on the cap line and the baseline.
QPointF Extended(QPointF end, QPointF neighbour, qreal length) {
    const QPointF direction = end - neighbour;
    const qreal span = std::hypot(direction.x(), direction.y());
    const bool slanted = direction.x() != 0 && direction.y() != 0;
    return slanted && span > 0 ? end + direction * (length / span) : end;
}

// An end on the cap line or the baseline (the only ends that are cut flat).
bool OnEdge(QPointF unit) { return unit.y() == 0.0 || unit.y() == 1.0; }

QPainterPath GlyphPath(const Glyph& glyph, QPointF origin, qreal cap_height) {
    const qreal inset = kStroke * cap_height / 2;
    const qreal scale_y = cap_height - 2 * inset;
    const qreal overshoot = kStroke * cap_height * 2;
    QPainterPath path;
    for (const auto& stroke : glyph.strokes) {
        std::vector<QPointF> points;
        for (const QPointF& unit : stroke) {
            points.emplace_back(origin.x() + inset + unit.x() * cap_height, origin.y() + inset + unit.y() * scale_y);
        }
        if (OnEdge(stroke.front())) {
            points.front() = Extended(points.front(), points[1], overshoot);
        }
        if (OnEdge(stroke.back())) {
            points.back() = Extended(points.back(), points[points.size() - 2], overshoot);
        }
        path.moveTo(points.front());
        for (std::size_t i = 1; i < points.size(); ++i) {
            path.lineTo(points[i]);
        }
    }
    return path;
}

QPolygonF Blade(const QRectF& box, std::initializer_list<QPointF> unit_points) {
    QPolygonF polygon;
    for (const QPointF& p : unit_points) {
        polygon << QPointF(box.left() + p.x() * box.width(), box.top() + p.y() * box.height());
    }
    return polygon;
}

QRectF Square(const QRectF& box) {
    const qreal side = qMin(box.width(), box.height());
    return QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
}

// The left blade runs the whole way to the point; the right one stops short
// of it, leaving the cut that makes the mark read as motion.
QPolygonF LeftBlade(const QRectF& square) {
    return Blade(square, {{0.02, 0.14}, {0.30, 0.14}, {0.60, 0.76}, {0.50, 0.96}});
}
QPolygonF RightBlade(const QRectF& square) {
    return Blade(square, {{0.70, 0.14}, {0.98, 0.14}, {0.74, 0.64}, {0.60, 0.36}});
}

}  // namespace

void DrawEmblem(QPainter& painter, const QRectF& box) {
    const QRectF square = Square(box);
    painter.save();
    painter.setPen(Qt::NoPen);
    QLinearGradient deep(square.topLeft(), square.bottomRight());
    deep.setColorAt(0.0, palette::kAccentHover);
    deep.setColorAt(1.0, QColor(0x00, 0x7A, 0xD9));
    painter.setBrush(deep);
    painter.drawPolygon(LeftBlade(square));
    QLinearGradient light(square.topRight(), square.bottomLeft());
    light.setColorAt(0.0, palette::kText);
    light.setColorAt(1.0, palette::kAccentHover);
    painter.setBrush(light);
    painter.drawPolygon(RightBlade(square));
    painter.restore();
}

void DrawEmblemFlat(QPainter& painter, const QRectF& box, const QColor& colour) {
    const QRectF square = Square(box);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(LeftBlade(square));
    painter.drawPolygon(RightBlade(square));
    painter.restore();
}

qreal WordmarkWidth(qreal cap_height) {
    qreal width = 0;
    for (const Glyph& glyph : WordmarkGlyphs()) {
        width += glyph.width + kStroke;
    }
    width += kLetterGap * (static_cast<qreal>(WordmarkGlyphs().size()) - 1);
    return width * cap_height;
}

void DrawWordmark(QPainter& painter, QPointF top_left, qreal cap_height, const QColor& colour) {
    painter.save();
    QPen pen(colour, kStroke * cap_height, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    pen.setMiterLimit(3.0);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    QPointF origin = top_left;
    for (const Glyph& glyph : WordmarkGlyphs()) {
        painter.setClipRect(QRectF(origin.x() - cap_height, origin.y(), (glyph.width + 2) * cap_height, cap_height));
        painter.drawPath(GlyphPath(glyph, origin, cap_height));
        origin.rx() += (glyph.width + kStroke + kLetterGap) * cap_height;
    }
    painter.restore();
}

void WriteLogo(PictureFolder& folder) {
    constexpr int kWidth = 140;
    constexpr int kHeight = 28;
    folder.WritePng(QStringLiteral("logo.png"), {kWidth, kHeight}, [](QPainter& painter) {
        DrawEmblem(painter, QRectF(1, 2, 24, 24));
        const qreal cap = 12.0;
        const qreal room = kWidth - 33.0;
        const qreal width = WordmarkWidth(cap);
        DrawWordmark(painter, QPointF(32 + (room - width) / 2, (kHeight - cap) / 2), cap, palette::kText);
    });
}

}  // namespace skin
