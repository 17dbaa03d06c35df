/*
 * A horizontal slider. ISlider keeps an integer position within a min-max range and maps between
 * position and x along a track inset by the handle's size. It draws a groove, a filled part up to
 * a round handle, and optional labels below. Dragging reports kChange, while release, keys and
 * wheel report kClick, each with the position. LightSlider adds a caption above the track that
 * shows the title and the position as a percent.
 */
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

#include "ui/dui/controls.h"
#include "ui/dui/manager.h"
#include "ui/dui/paint.h"

namespace DUI {
namespace {

constexpr qreal kHandleRadius = 7.0;
constexpr qreal kTrackHeight = 4.0;
constexpr int kLabelHeight = 18;
constexpr int kCaptionHeight = 22;

}  // namespace

ISlider::ISlider(MDialog& owner, int id, QWidget* parent) : MControl(owner, id, parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    SetFontSize(12);
}

void ISlider::SetRange(int minimum, int maximum) {
    // Swapped bounds are accepted: SetRange(10, 0) gives 0 to 10, and the current position is
    // clamped into it.
    min_ = std::min(minimum, maximum);
    max_ = std::max(minimum, maximum);
    pos_ = std::clamp(pos_, min_, max_);
    update();
}

void ISlider::SetPos(int position) {
    pos_ = std::clamp(position, min_, max_);
    update();
}

void ISlider::SetLabels(const std::vector<QString>& labels) {
    labels_ = labels;
    update();
}

void ISlider::SetShowLabels(bool show) {
    show_labels_ = show;
    update();
}

void ISlider::SetTrackColor(const QColor& colour) {
    track_colour_ = colour;
    update();
}

QRect ISlider::TrackRect() const {
    const int top = TrackTop();
    // Labels take the bottom 18 px only when shown and present; the track fills the height from
    // TrackTop down to them.
    const int bottom = show_labels_ && !labels_.empty() ? height() - kLabelHeight : height();
    // The track is 9 px in from each side, so the 7 px handle fits at both ends; the max(1, …)
    // keeps it non-empty on a tiny widget.
    const int inset = static_cast<int>(kHandleRadius) + 2;
    return QRect(inset, top, std::max(1, width() - 2 * inset), std::max(1, bottom - top));
}

int ISlider::TrackTop() const { return 0; }

int ISlider::PosAt(int x) const {
    const QRect track = TrackRect();
    if (max_ == min_) {
        return min_;
    }
    const double ratio = std::clamp(static_cast<double>(x - track.left()) / std::max(1, track.width()), 0.0, 1.0);
    // Rounds to the nearest position. For example, a track starting at 9 and 100 px wide, with
    // range 0-10, turns x 54 into ratio 0.45 and position 5. Points beyond the track clamp to the
    // ends.
    return min_ + static_cast<int>(ratio * (max_ - min_) + 0.5);
}

qreal ISlider::XOf(int position) const {
    const QRect track = TrackRect();
    if (max_ == min_) {
        return track.left();
    }
    // The inverse of PosAt; an empty range puts every position at the left end.
    return track.left() + static_cast<qreal>(position - min_) * track.width() / (max_ - min_);
}

void ISlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint::Prepare(painter);
    PaintTrack(painter);
}

void ISlider::PaintTrack(QPainter& painter) {
    if (!isEnabled()) {
        painter.setOpacity(0.4);
    }
    const QRect track = TrackRect();
    const qreal cy = track.center().y() + 0.5;
    const QColor fill = track_colour_.isValid() ? track_colour_ : Manager::Instance().GetSelectColor();
    const QRectF groove(track.left(), cy - kTrackHeight / 2, track.width(), kTrackHeight);
    paint::RoundedBox(painter, groove, kTrackHeight / 2, palette::kBorder);
    const qreal x = XOf(pos_);
    paint::RoundedBox(painter, QRectF(groove.left(), groove.top(), x - groove.left(), kTrackHeight), kTrackHeight / 2,
                      fill);
    // A translucent halo 5 px wider than the handle shows while dragging or hovering.
    const bool active = dragging_ || underMouse();
    if (active) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(paint::WithAlpha(fill, 50));
        painter.drawEllipse(QPointF(x, cy), kHandleRadius + 5, kHandleRadius + 5);
    }
    painter.setPen(QPen(fill, 2.0));
    painter.setBrush(palette::kText);
    painter.drawEllipse(QPointF(x, cy), kHandleRadius, kHandleRadius);
    if (show_labels_ && labels_.size() > 0) {
        PaintLabels(painter, track);
    }
}

void ISlider::PaintLabels(QPainter& painter, const QRect& track) {
    const QFont font = TextFont();
    const int count = static_cast<int>(labels_.size());
    const int top = height() - kLabelHeight;
    for (int i = 0; i < count; ++i) {
        // Label points are spread evenly along the track, and each label gets an 80 px box. The
        // first is left-aligned at the widget's left edge, the last right-aligned at its right
        // edge, and the rest are centred on their point.
        const qreal x = count == 1 ? track.left() : track.left() + static_cast<qreal>(i) * track.width() / (count - 1);
        Qt::Alignment align = Qt::AlignHCenter;
        QRect box(static_cast<int>(x) - 40, top, 80, kLabelHeight);
        if (i == 0) {
            box = QRect(0, top, 80, kLabelHeight);
            align = Qt::AlignLeft;
        } else if (i == count - 1 && count > 1) {
            box = QRect(width() - 80, top, 80, kLabelHeight);
            align = Qt::AlignRight;
        }
        paint::Text(painter, box, labels_[static_cast<size_t>(i)], font, palette::kTextSecondary,
                    align | Qt::AlignVCenter);
    }
}

void ISlider::MoveTo(int position, int code) {
    const int clamped = std::clamp(position, min_, max_);
    const bool changed = clamped != pos_;
    pos_ = clamped;
    update();
    // kClick is reported even when the position is unchanged, while kChange is reported only for a
    // real move.
    if (changed || code == notify::kClick) {
        Notify(code, static_cast<WParam>(pos_));
    }
}

void ISlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        MControl::mousePressEvent(event);
        return;
    }
    event->accept();
    dragging_ = true;
    const int position = PosAt(static_cast<int>(event->position().x()));
    pos_ = std::clamp(position, min_, max_);
    update();
    // A press reports kChange even when the position stays the same.
    Notify(notify::kChange, static_cast<WParam>(pos_));
}

void ISlider::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) {
        MControl::mouseMoveEvent(event);
        return;
    }
    event->accept();
    MoveTo(PosAt(static_cast<int>(event->position().x())), notify::kChange);
}

void ISlider::mouseReleaseEvent(QMouseEvent* event) {
    // A release that did not follow a left press on the slider is passed on.
    if (!dragging_ || event->button() != Qt::LeftButton) {
        MControl::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    dragging_ = false;
    pos_ = std::clamp(PosAt(static_cast<int>(event->position().x())), min_, max_);
    update();
    Notify(notify::kClick, static_cast<WParam>(pos_));
}

void ISlider::keyPressEvent(QKeyEvent* event) {
    // A page is a tenth of the range and at least 1: 0-100 pages by 10, 0-5 by 1.
    const int page = std::max(1, (max_ - min_) / 10);
    int target = pos_;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down: target = pos_ - 1; break;
    case Qt::Key_Right:
    case Qt::Key_Up: target = pos_ + 1; break;
    case Qt::Key_PageDown: target = pos_ - page; break;
    case Qt::Key_PageUp: target = pos_ + page; break;
    case Qt::Key_Home: target = min_; break;
    case Qt::Key_End: target = max_; break;
    default: MControl::keyPressEvent(event); return;
    }
    event->accept();
    // Keys go through MoveTo with kClick, so a key press at either end still reports.
    MoveTo(target, notify::kClick);
}

void ISlider::wheelEvent(QWheelEvent* event) {
    // One 120 notch is one step, so 240 gives 2 and -120 gives -1. A delta smaller than 120 in
    // size gives 0 and the event is passed on.
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0) {
        event->ignore();
        return;
    }
    event->accept();
    MoveTo(pos_ + steps, notify::kClick);
}

LightSlider::LightSlider(MDialog& owner, int id, QWidget* parent)
    : ISlider(owner, id, parent), value_format_(QStringLiteral("%s: %d%%")) {
    SetFontSize(13);
}

void LightSlider::SetValueFormat(const QString& format) {
    // An empty format falls back to the default.
    value_format_ = format.isEmpty() ? QStringLiteral("%s: %d%%") : format;
    update();
}

// The printf-like form is filled by hand: the format comes from a language
// file and must never be handed to a real printf.
QString LightSlider::ValueText() const {
    // The percent is of max_, not of the span from min_: position 30 with maximum 60 reads 50. A
    // maximum of 0 or below reads 0.
    const int percent = max_ > 0 ? pos_ * 100 / max_ : 0;
    // With no title only the number and a percent sign are shown, and the format is not used.
    if (GetTitle().isEmpty()) {
        return QString::number(percent) + QLatin1Char('%');
    }
    QString text;
    // "%s" takes the title and "%d" the percent, so the default format with title "Light" at 50
    // gives "Light: 50%".
    for (int i = 0; i < value_format_.size(); ++i) {
        const QChar c = value_format_[i];
        // A lone percent sign at the end is kept as written.
        if (c != QLatin1Char('%') || i + 1 >= value_format_.size()) {
            text += c;
            continue;
        }
        const QChar next = value_format_[++i];
        if (next == QLatin1Char('s')) {
            text += GetTitle();
        } else if (next == QLatin1Char('d')) {
            text += QString::number(percent);
        } else {
            text += next;  // "%%" and anything unknown stand for themselves
        }
    }
    return text;
}

// Starts the track 22 px down, leaving the band in which paintEvent writes the caption.
int LightSlider::TrackTop() const { return kCaptionHeight; }

void LightSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint::Prepare(painter);
    paint::Text(painter, QRect(0, 0, width(), kCaptionHeight - 4), ValueText(), TextFont(),
                TextColour(palette::kText), Qt::AlignLeft | Qt::AlignVCenter);
    PaintTrack(painter);
}

}  // namespace DUI
