/*
 * Provides three painted buttons on MButton's quiet look. The image button cuts its state picture
 * from a strip and draws a glyph when the picture is missing. The icon button lays out an icon and
 * a title on one line, and the round help button shows its tooltip as soon as the pointer enters.
 * Each reads pressed_ and hovered_ to pick its colours or its strip frame.
 */
#include <QPainter>
#include <QToolTip>
#include <algorithm>

#include "ui/dui/controls.h"
#include "ui/dui/manager.h"
#include "ui/dui/paint.h"

namespace DUI {
namespace {

// Disabled wins over pressed, and pressed wins over hover, so a pressed button under the pointer
// gets Pressed.
paint::Frame FrameOf(bool enabled, bool pressed, bool hovered) {
    if (!enabled) {
        return paint::Frame::Disabled;
    }
    if (pressed) {
        return paint::Frame::Pressed;
    }
    return hovered ? paint::Frame::Hover : paint::Frame::Normal;
}

}  // namespace

CImageButton::CImageButton(MDialog& owner, int id, QWidget* parent) : MButton(owner, id, parent, Look::Quiet) {}

void CImageButton::SetImage(const QString& relative_name) {
    image_name_ = relative_name;
    // A missing picture leaves strip_ null, and paintEvent then draws the fallback glyph.
    strip_ = Manager::Instance().Image(relative_name);
    update();
}

void CImageButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint::Prepare(painter);
    const QRectF box = QRectF(rect());
    if (!strip_.isNull()) {
        // The frame enum's value is the index of the state picture within the strip.
        paint::DrawStripFrame(painter, box, strip_, static_cast<int>(FrameOf(isEnabled(), pressed_, hovered_)));
        return;
    }
    // No picture: a quiet square with a line glyph guessed from the name.
    if (!isEnabled()) {
        painter.setOpacity(0.4);
    }
    // A name containing "close", in any case, gets the error colour as its hover background.
    const bool closing = image_name_.contains(QStringLiteral("close"), Qt::CaseInsensitive);
    if (hovered_) {
        const QColor hover = closing ? palette::kError : paint::WithAlpha(palette::kText, pressed_ ? 30 : 18);
        paint::RoundedBox(painter, box, paint::kButtonRadius, hover);
    }
    const QColor glyph = hovered_ ? palette::kText : palette::kTextSecondary;
    paint::FallbackGlyph(painter, box, image_name_, glyph);
    if (!GetTitle().isEmpty()) {
        paint::Text(painter, rect(), GetTitle(), TextFont(), glyph, Qt::AlignCenter);
    }
}

CIconButton::CIconButton(MDialog& owner, int id, QWidget* parent) : MButton(owner, id, parent, Look::Quiet) {
    SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void CIconButton::SetIcon(const QString& relative_name) {
    icon_ = Manager::Instance().Image(relative_name);
    update();
}

void CIconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint::Prepare(painter);
    if (!isEnabled()) {
        painter.setOpacity(0.4);
    }
    if (hovered_) {
        paint::RoundedBox(painter, QRectF(rect()), paint::kButtonRadius,
                          paint::WithAlpha(palette::kText, pressed_ ? 28 : 16));
    }
    const QString& text = GetTitle();
    // The icon is at most 24 px and keeps 2 px clear above and below, so a button 20 px tall gets
    // a 16 px icon.
    const int icon_side = std::min(24, height() - 4);
    const QColor colour = TextColour(hovered_ ? palette::kText : palette::kTextSecondary);
    if (text.isEmpty()) {
        // Without a title, the icon is centred on the whole button.
        paint::DrawCentred(painter, QRectF(rect()), icon_);
        return;
    }
    int text_left = 10;
    if (!icon_.isNull()) {
        const QRectF icon_box(8, (height() - icon_side) / 2.0, icon_side, icon_side);
        paint::DrawCentred(painter, icon_box, icon_);
        // With a 24 px icon the text starts at 40 px; without an icon it starts at 10.
        text_left = 8 + icon_side + 8;
    }
    paint::Text(painter, rect().adjusted(text_left, 0, -8, 0), text, TextFont(), colour, GetAlignment());
}

CHelpButton::CHelpButton(MDialog& owner, int id, QWidget* parent) : MButton(owner, id, parent, Look::Quiet) {
    setCursor(Qt::WhatsThisCursor);
}

void CHelpButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint::Prepare(painter);
    const qreal side = std::min(width(), height()) - 2.0;
    const QRectF circle((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    const QColor colour = hovered_ ? palette::kAccent : palette::kTextSecondary;
    painter.setPen(QPen(colour, 1.2));
    painter.setBrush(hovered_ ? paint::WithAlpha(palette::kAccent, 36) : QColor(Qt::transparent));
    painter.drawEllipse(circle);
    // The glyph's pixel size is 70% of the circle. A 22 by 22 button gives a 20 px circle and a 14
    // px bold font.
    QFont font = Manager::Instance().Font(static_cast<int>(side * 0.7), true);
    paint::Text(painter, circle.toAlignedRect(), QStringLiteral("?"), font, colour, Qt::AlignCenter);
}

void CHelpButton::enterEvent(QEnterEvent* event) {
    MButton::enterEvent(event);
    if (!toolTip().isEmpty()) {
        // The tooltip appears at once below the button's centre, instead of after Qt's usual
        // delay.
        QToolTip::showText(mapToGlobal(QPoint(width() / 2, height())), toolTip(), this);
    }
}

}  // namespace DUI
