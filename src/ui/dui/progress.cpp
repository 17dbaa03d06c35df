/*
 * Two thin progress bars share one look. MProgress fills a rounded track from the left by a
 * percentage, and MProgress2 sweeps a short segment across the track while its timer runs. Both
 * draw a track at most 6 pixels high, centred vertically, with a fill that shades from a softened
 * accent on the left to the hover accent on the right.
 */
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>
#include <algorithm>

#include "ui/dui/controls.h"
#include "ui/dui/manager.h"
#include "ui/dui/paint.h"

namespace DUI {
namespace {

constexpr int kFrameMs = 16;
// At 16 ms a frame, one sweep takes 120 × 16 = 1920 ms.
constexpr int kPhases = 120;  // one sweep of the running bar

QRectF Bar(const QWidget& widget) {
    const qreal h = std::min<qreal>(widget.height(), 6.0);
    return QRectF(0, (widget.height() - h) / 2, widget.width(), h);
}

QBrush AccentFill(const QRectF& box) {
    QLinearGradient gradient(box.topLeft(), box.topRight());
    gradient.setColorAt(0.0, paint::Mix(palette::kAccent, palette::kWindow, 0.25));
    gradient.setColorAt(1.0, palette::kAccentHover);
    return gradient;
}

}  // namespace

MProgress::MProgress(MDialog& owner, int id, QWidget* parent) : MControl(owner, id, parent) {}

void MProgress::SetPos(int percent) {
    pos_ = std::clamp(percent, 0, 100);
    update();
}

void MProgress::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint::Prepare(painter);
    const QRectF bar = Bar(*this);
    const qreal radius = bar.height() / 2;
    paint::RoundedBox(painter, bar, radius, palette::kBorder);
    if (pos_ <= 0) {
        return;
    }
    // The fill is never narrower than the bar is high, so small values still show a round dot: at
    // 200 px wide, 1% would be 2 px but draws 6.
    const QRectF done(bar.left(), bar.top(), std::max(bar.height(), bar.width() * pos_ / 100.0), bar.height());
    painter.setPen(Qt::NoPen);
    painter.setBrush(AccentFill(done));
    painter.drawRoundedRect(done, radius, radius);
}

MProgress2::MProgress2(MDialog& owner, int id, QWidget* parent)
    : MControl(owner, id, parent), timer_(std::make_unique<QTimer>()) {
    timer_->setInterval(kFrameMs);
    connect(timer_.get(), &QTimer::timeout, this, [this] {
        phase_ = (phase_ + 1) % kPhases;
        update();
    });
}

MProgress2::~MProgress2() { timer_->stop(); }

void MProgress2::SetRun(bool run) {
    if (run) {
        timer_->start();
    } else {
        timer_->stop();
        // Stopping rewinds the phase, so the next run starts again from the left.
        phase_ = 0;
    }
    update();
}

bool MProgress2::IsRunning() const { return timer_->isActive(); }

void MProgress2::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint::Prepare(painter);
    const QRectF bar = Bar(*this);
    const qreal radius = bar.height() / 2;
    paint::RoundedBox(painter, bar, radius, palette::kBorder);
    if (!IsRunning()) {
        return;
    }
    // A segment a third of the bar long sweeps from left to right.
    const qreal length = bar.width() / 3;
    const qreal travel = bar.width() + length;
    // At phase 0 the segment lies just off the left edge, then it moves right. For example, width
    // 300 gives length 100 and travel 400, so phase 60 puts its left edge at 100. The clip hides
    // whatever lies outside the bar.
    const qreal left = bar.left() - length + travel * phase_ / kPhases;
    painter.setClipRect(bar);
    const QRectF segment(left, bar.top(), length, bar.height());
    painter.setPen(Qt::NoPen);
    painter.setBrush(AccentFill(segment));
    painter.drawRoundedRect(segment, radius, radius);
}

}  // namespace DUI
