/*
 * Paints a grouping panel: a plain area shows only its caption, if it has one; a rounded area
 * first draws a bordered card and then the caption over it.
 */
#include <QPainter>

#include "ui/dui/controls.h"
#include "ui/dui/manager.h"
#include "ui/dui/paint.h"

namespace DUI {
namespace {
constexpr int kPadding = 16;
constexpr int kCaptionHeight = 20;
constexpr int kCaptionSize = 15;
}  // namespace

CArea::CArea(MDialog& owner, int id, QWidget* parent, bool rounded) : MControl(owner, id, parent), rounded_(rounded) {
    SetFontSize(kCaptionSize);
}

void CArea::paintEvent(QPaintEvent*) {
    if (!rounded_ && GetTitle().isEmpty()) {
        return;  // a plain area only groups its children
    }
    QPainter painter(this);
    paint::Prepare(painter);
    if (rounded_) {
        paint::RoundedBox(painter, QRectF(rect()), paint::kCardRadius, palette::kPanel, palette::kBorder);
    }
    // The caption box is inset by kPadding on each side and sits 2 px higher than the padding;
    // e.g. a 300 px wide area gets a 268×20 box at (16, 14).
    const QRect caption(kPadding, kPadding - 2, width() - 2 * kPadding, kCaptionHeight);
    paint::Text(painter, caption, GetTitle(), TextFont(), TextColour(palette::kText), Qt::AlignLeft | Qt::AlignVCenter);
}

}  // namespace DUI
