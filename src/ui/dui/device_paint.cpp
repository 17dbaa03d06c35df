/*
 * Draws the small shapes the device controls share: a battery gauge, a state dot and a mouse
 * outline. Each drawing function wraps its work in painter.save() and painter.restore(), so pen
 * and brush changes never leak to the caller.
 */
#include "ui/dui/device_paint.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <algorithm>

#include "ui/dui/manager.h"
#include "ui/dui/paint.h"

namespace DUI::paint {

void Battery(QPainter& painter, const QRectF& box, int percent, bool charging) {
    // The fill is clamped to 0..100 whatever is passed in.
    const int level = std::clamp(percent, 0, 100);
    // The nub is 8% of the width but at least 2. For a 22-wide box, 1.76 becomes 2, leaving a body
    // 20 wide.
    const qreal nub = std::max(2.0, box.width() * 0.08);
    const QRectF body(box.left(), box.top(), box.width() - nub, box.height());
    painter.save();
    painter.setPen(QPen(palette::kTextSecondary, 1.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(body.adjusted(0.6, 0.6, -0.6, -0.6), 2.5, 2.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette::kTextSecondary);
    painter.drawRoundedRect(QRectF(body.right(), box.center().y() - box.height() * 0.2, nub, box.height() * 0.4), 1, 1);
    // A level up to 15 is drawn in the error colour, up to 30 in the warning colour, and above
    // that in the success colour.
    const QColor fill = level <= 15 ? palette::kError : (level <= 30 ? palette::kWarning : palette::kSuccess);
    const QRectF inner = body.adjusted(2.5, 2.5, -2.5, -2.5);
    if (level > 0) {
        painter.setBrush(fill);
        // For that 20-wide body the inner width is 15, so 50% fills 7.5. Any nonzero level shows
        // at least 1.5, and 0 shows an empty shell.
        painter.drawRoundedRect(QRectF(inner.left(), inner.top(), std::max(1.5, inner.width() * level / 100.0),
                                       inner.height()),
                                1.2, 1.2);
    }
    if (charging) {
        const QPointF c = body.center();
        const qreal h = body.height() * 0.42;
        QPainterPath bolt;
        // The bolt is six points around the body centre, scaled by 42% of the body height. It is
        // drawn last, so it sits on top of the fill.
        bolt.moveTo(c.x() + h * 0.25, c.y() - h);
        bolt.lineTo(c.x() - h * 0.45, c.y() + h * 0.1);
        bolt.lineTo(c.x() - h * 0.02, c.y() + h * 0.1);
        bolt.lineTo(c.x() - h * 0.25, c.y() + h);
        bolt.lineTo(c.x() + h * 0.45, c.y() - h * 0.1);
        bolt.lineTo(c.x() + h * 0.02, c.y() - h * 0.1);
        bolt.closeSubpath();
        painter.setPen(QPen(palette::kPanel, 1.0));
        painter.setBrush(palette::kText);
        painter.drawPath(bolt);
    }
    painter.restore();
}

// States 1 and 2 get their own colours, and every other value falls back to the secondary text
// colour.
QColor StateColour(int state) {
    switch (state) {
    case 1: return palette::kSuccess;
    case 2: return palette::kWarning;
    default: return palette::kTextSecondary;
    }
}

void StateDot(QPainter& painter, const QPointF& centre, int state, qreal radius) {
    const QColor colour = StateColour(state);
    painter.save();
    painter.setPen(Qt::NoPen);
    // Only a nonzero state gets the wider ring, 1.9 times the radius, drawn with WithAlpha(colour,
    // 60) under the solid dot.
    if (state != 0) {
        painter.setBrush(WithAlpha(colour, 60));
        painter.drawEllipse(centre, radius * 1.9, radius * 1.9);
    }
    painter.setBrush(colour);
    painter.drawEllipse(centre, radius, radius);
    painter.restore();
}

void MouseOutline(QPainter& painter, const QRectF& box) {
    // A 0.58:1 shape is scaled to fit the box and centred in it. For example, a 208x146 box gives
    // a body about 84.7 wide and 146 high.
    QSizeF size(0.58, 1.0);
    size.scale(box.size(), Qt::KeepAspectRatio);
    const QRectF body(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(),
                      size.height());
    const qreal w = body.width();
    const qreal h = body.height();
    QPainterPath shell;
    // The four cubic curves start at the top middle, run down the left side to the bottom middle,
    // then go up the right side and back to the start.
    shell.moveTo(body.left() + w * 0.5, body.top());
    shell.cubicTo(body.left() + w * 0.05, body.top(), body.left(), body.top() + h * 0.25, body.left(),
                  body.top() + h * 0.45);
    shell.cubicTo(body.left(), body.top() + h * 0.8, body.left() + w * 0.2, body.bottom(), body.left() + w * 0.5,
                  body.bottom());
    shell.cubicTo(body.right() - w * 0.2, body.bottom(), body.right(), body.top() + h * 0.8, body.right(),
                  body.top() + h * 0.45);
    shell.cubicTo(body.right(), body.top() + h * 0.25, body.right() - w * 0.05, body.top(), body.left() + w * 0.5,
                  body.top());
    painter.save();
    QLinearGradient shade(body.topLeft(), body.bottomRight());
    shade.setColorAt(0.0, palette::kRaised.lighter(130));
    shade.setColorAt(1.0, palette::kPanel);
    painter.setPen(QPen(palette::kBorder.lighter(140), 1.5));
    painter.setBrush(shade);
    painter.drawPath(shell);
    painter.setPen(QPen(palette::kBorder.lighter(160), 1.2));
    // The button split line sits at 38% of the height and joins a centre line from the top. The
    // rounded rect drawn next is the wheel across that centre line.
    const qreal split = body.top() + h * 0.38;
    painter.drawLine(QPointF(body.left() + w * 0.5, body.top()), QPointF(body.left() + w * 0.5, split));
    painter.drawLine(QPointF(body.left() + w * 0.06, split), QPointF(body.right() - w * 0.06, split));
    painter.setBrush(palette::kWindow);
    painter.drawRoundedRect(QRectF(body.left() + w * 0.44, body.top() + h * 0.1, w * 0.12, h * 0.16), w * 0.06,
                            w * 0.06);
    painter.setPen(Qt::NoPen);
    painter.setBrush(WithAlpha(palette::kAccent, 140));
    painter.drawRoundedRect(QRectF(body.left() + w * 0.3, body.bottom() - h * 0.12, w * 0.4, h * 0.025), 2, 2);
    painter.restore();
}

}  // namespace DUI::paint
