/*
 * Provides two small status controls built on the shared drawing functions. BatteryCtrl draws a
 * gauge and a percentage, and CDeviceState draws a state dot with the control's title beside it.
 * Each setter stores its value in range and repaints.
 */
#include <QPainter>
#include <algorithm>

#include "ui/dui/controls.h"
#include "ui/dui/device_paint.h"
#include "ui/dui/manager.h"
#include "ui/dui/paint.h"

namespace DUI {
namespace {
constexpr int kGaugeWidth = 26;
constexpr int kGaugeHeight = 13;
constexpr int kDotRadius = 4;
}  // namespace

BatteryCtrl::BatteryCtrl(MDialog& owner, int id, QWidget* parent) : MControl(owner, id, parent) { SetFontSize(12); }

void BatteryCtrl::SetLevel(int percent, bool charging) {
    // Any negative percent is stored as -1, which hides the control's contents, and values above
    // 100 are capped at 100.
    level_ = percent < 0 ? -1 : std::min(percent, 100);
    charging_ = charging;
    update();
}

void BatteryCtrl::paintEvent(QPaintEvent*) {
    if (level_ < 0) {
        return;  // wired: no level to show
    }
    QPainter painter(this);
    paint::Prepare(painter);
    const QRectF gauge(1, (height() - kGaugeHeight) / 2.0, kGaugeWidth, kGaugeHeight);
    paint::Battery(painter, gauge, level_, charging_);
    // The text starts 8 pixels right of the gauge. Its width is clamped at 0 so that a narrow
    // control never gets a negative rect.
    const QRect text(kGaugeWidth + 8, 0, std::max(0, width() - kGaugeWidth - 8), height());
    paint::Text(painter, text, QString::number(level_) + QLatin1Char('%'), TextFont(),
                TextColour(palette::kTextSecondary), Qt::AlignLeft | Qt::AlignVCenter);
}

CDeviceState::CDeviceState(MDialog& owner, int id, QWidget* parent) : MControl(owner, id, parent) {}

void CDeviceState::SetState(int state) {
    // Values outside 0..2 are clamped to the nearest end.
    state_ = std::clamp(state, 0, 2);
    update();
}

void CDeviceState::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint::Prepare(painter);
    // With a radius of 4, the dot centre sits at x = 8.5, which leaves room for the 1.9-times halo
    // (7.6). The title then starts at x = 22.
    paint::StateDot(painter, QPointF(kDotRadius * 2 + 0.5, height() / 2.0), state_, kDotRadius);
    const QRect text(kDotRadius * 4 + 6, 0, std::max(0, width() - kDotRadius * 4 - 6), height());
    paint::Text(painter, text, GetTitle(), TextFont(), TextColour(palette::kText), Qt::AlignLeft | Qt::AlignVCenter);
}

}  // namespace DUI
