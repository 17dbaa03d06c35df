/*
 * Shows an animated picture from the skin folder at the screen's pixel ratio, and a still accent
 * ring when none is loaded. SetGif replaces movie_, which plays only while the control is shown.
 * showEvent and hideEvent start and stop it, and each frameChanged repaints.
 */
#include <QFileInfo>
#include <QPainter>
#include <QtMath>
#include <algorithm>

#include "ui/dui/controls.h"
#include "ui/dui/manager.h"
#include "ui/dui/paint.h"

namespace DUI {

CGifPicture::CGifPicture(MDialog& owner, int id, QWidget* parent) : MControl(owner, id, parent) {}

CGifPicture::~CGifPicture() {
    if (movie_) {
        // Disconnecting first keeps frameChanged from calling update while the control is being
        // destroyed.
        movie_->disconnect();
        movie_->stop();
    }
}

bool CGifPicture::SetGif(const QString& relative_name) {
    // The old movie goes first, so a failed load leaves none and paint shows the ring.
    movie_.reset();
    // movie_ratio_ becomes 2.0 when a double-size file was found, and 1.0 otherwise.
    const QString path = Manager::Instance().ImagePathAt(relative_name, Manager::ScreenRatio(), &movie_ratio_);
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        update();
        return false;
    }
    auto movie = std::make_unique<QMovie>(path);
    if (!movie->isValid()) {
        update();
        return false;
    }
    movie_ = std::move(movie);
    movie_->setCacheMode(QMovie::CacheAll);
    connect(movie_.get(), &QMovie::frameChanged, this, [this](int) { update(); });
    if (isVisible()) {
        movie_->start();
    } else {
        // A hidden control still gets its first frame ready for painting.
        movie_->jumpToFrame(0);
    }
    update();
    return true;
}

bool CGifPicture::IsRunning() const { return movie_ && movie_->state() == QMovie::Running; }

void CGifPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint::Prepare(painter);
    if (movie_) {
        QPixmap frame = movie_->currentPixmap();
        // The ratio makes a double-size frame draw at half its pixel size.
        frame.setDevicePixelRatio(movie_ratio_);
        paint::DrawCentred(painter, QRectF(rect()), frame);
        return;
    }
    // Without its animation the control shows a still ring in the accent.
    const qreal side = std::min(width(), height()) * 0.6;
    const QRectF ring(QPointF(width() / 2.0 - side / 2, height() / 2.0 - side / 2), QSizeF(side, side));
    painter.setPen(QPen(paint::WithAlpha(palette::kAccent, 60), 3.0));
    painter.drawEllipse(ring);
    painter.setPen(QPen(palette::kAccent, 3.0, Qt::SolidLine, Qt::RoundCap));
    // Qt angles are in sixteenths of a degree. The arc starts at 12 o'clock and runs 100 degrees
    // clockwise.
    painter.drawArc(ring, 90 * 16, -100 * 16);
}

void CGifPicture::showEvent(QShowEvent* event) {
    MControl::showEvent(event);
    if (movie_) {
        movie_->start();
    }
}

void CGifPicture::hideEvent(QHideEvent* event) {
    MControl::hideEvent(event);
    if (movie_) {
        movie_->stop();
    }
}

}  // namespace DUI
