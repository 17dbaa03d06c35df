/*
 * Provides the base of the secondary dialogs. Make creates the window only while Title() is empty
 * and reuses it afterwards, but it always records the latest owner and caption. Placement works
 * from owner_, a QPointer that becomes null once the owner is destroyed: AvailableArea finds the
 * screen, MoveInside clamps into it, and CentreOnOwner and PlaceInLowerRightCorner build on these.
 * A tip is either a focus-less desktop window or a hidden child of its owner, chosen by
 * TipPlacement. Painting uses the skin picture when UseBackground found one, else the panel
 * colours, and draws the band line on top.
 */
#include "ui/dialogs/popup_dialog.h"

#include <QGuiApplication>
#include <QHideEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "ui/dui/manager.h"

namespace vantrel {
namespace {

// CreateInside adds kStyleChild to these bits.
constexpr std::uint32_t kPopupStyle = DUI::kStylePopup | DUI::kStyleClipSiblings | DUI::kStyleClipChildren;
constexpr QSize kFallbackCloseSize{28, 28};
// With a 112×28 strip, one frame is 28×28.
constexpr int kCloseFrames = 4;  // normal, hover, pressed, disabled side by side

}  // namespace

// Wayland-like platforms, where the compositor positions top-level windows, get tips inside the
// owner.
TipPlacement TipPlacementFor(const QString& platform_name) {
    return DUI::CompositorPlacesWindows(platform_name) ? TipPlacement::kInsideOwner : TipPlacement::kDesktop;
}

TipPlacement PlatformTipPlacement() { return TipPlacementFor(QGuiApplication::platformName()); }

// Only shrinks: 100×50 in 200×200 stays 100×50, while 400×200 becomes 200×100.
QSize FitInside(const QSize& picture, const QSize& bound) {
    if (picture.width() <= bound.width() && picture.height() <= bound.height())
        return picture;
    return picture.scaled(bound, Qt::KeepAspectRatio);
}

PopupDialog::PopupDialog(DialogTexts texts) : texts_(std::move(texts)) {}

// Without a texts callback, every text is empty.
QString PopupDialog::Text(int text_id) const { return texts_ ? texts_(text_id) : QString(); }

bool PopupDialog::CreatePopup(DUI::MWindow* owner, const QString& title, const QString& caption, const QSize& size) {
    return Make(owner, kPopupStyle, title, caption, size);
}

bool PopupDialog::CreateInside(DUI::MWindow* owner, const QString& title, const QString& caption, const QSize& size) {
    // Without an owner there is no parent to sit in, so this fails without creating anything.
    return owner != nullptr && Make(owner, kPopupStyle | DUI::kStyleChild, title, caption, size);
}

bool PopupDialog::Make(DUI::MWindow* owner, std::uint32_t style, const QString& title, const QString& caption,
                       const QSize& size) {
    // Set on every call, even when the window is reused, so placement follows the latest owner.
    owner_ = owner;
    // An empty title marks a window not yet made; size and style are used only then, and later
    // calls ignore them.
    if (Title().isEmpty()) {
        if (!Create(owner, title, style, 0, QRect(QPoint(0, 0), size)))
            return false;
        setFixedSize(size);
    }
    SetCaption(caption);
    return true;
}

bool PopupDialog::CreateTip(DUI::MWindow* owner, const QString& title, const QString& caption, const QSize& size,
                            TipPlacement placement) {
    // KeepFocusAway runs on each call, also when the window is reused.
    if (placement == TipPlacement::kDesktop || owner == nullptr) {
        if (!CreatePopup(owner, title, caption, size)) return false;
        KeepFocusAway();
        return true;
    }
    // Read before CreateInside, which gives the window its title when it creates it. The
    // attributes are set only on first creation, and the explicit hide keeps the child from
    // showing along with its parent.
    const bool made = !Title().isEmpty();
    if (!CreateInside(owner, title, caption, size)) return false;
    if (made) return true;
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    hide();
    return true;
}

void PopupDialog::UseBackground(const QString& skin_name) {
    // has_picture_ picks the paintEvent branch.
    has_picture_ = !DUI::Manager::Instance().Image(skin_name).isNull();
    if (has_picture_)
        LoadBKImage(skin_name, 8);
}

void PopupDialog::SetCaptionBand(int height) {
    // A negative height becomes 0, which turns dragging off.
    band_height_ = std::max(0, height);
    EnableWndDrag(band_height_ > 0, band_height_);
}

QRect PopupDialog::AvailableArea() const {
    const QWidget* near = owner_ ? static_cast<const QWidget*>(owner_.data()) : this;
    QScreen* screen = near->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(QPoint(0, 0), size());
}

void PopupDialog::MoveInside(const QPoint& top_left) {
    const QRect area = AvailableArea();
    // The max keeps the upper bound no smaller than the lower one, as std::clamp requires. In an
    // area spanning 0 to 1919, a window 300 wide gets x in [0, 1620], so a requested 1800 becomes
    // 1620.
    const int x = std::clamp(top_left.x(), area.left(), std::max(area.left(), area.right() + 1 - width()));
    const int y = std::clamp(top_left.y(), area.top(), std::max(area.top(), area.bottom() + 1 - height()));
    move(x, y);
}

void PopupDialog::CentreOnOwner() {
    if (InsideOwner()) {
        CenterWindow();
        return;
    }
    // A missing or hidden owner gives no frame to centre on.
    if (!owner_ || !owner_->isVisible()) {
        CenterWindow();
        return;
    }
    const QRect frame = owner_->frameGeometry();
    MoveInside(frame.center() - QPoint(width() / 2, height() / 2));
}

void PopupDialog::PlaceInLowerRightCorner(int gap) {
    // Inside the owner, parent coordinates are used. A parent of 800×600 with gap 2 and a tip of
    // 300×130 gives (498, 468).
    const QRect area = InsideOwner() && parentWidget() ? parentWidget()->rect() : AvailableArea();
    move(area.right() + 1 - gap - width(), area.bottom() + 1 - gap - height());
}

// A tip is a tool-tip window to the desktop: above the other windows, out
// of the task bar, and never activated when it shows, even while the main
// window sits hidden in the tray.
void PopupDialog::KeepFocusAway() {
    // Qt hides a widget whose flags change, so this belongs before the tip is shown.
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
}

DUI::MText* PopupDialog::AddText(int id, const QRect& rect, const QString& text, int pixel_size, bool bold,
                                 bool multi_line, bool secondary) {
    auto* label = dynamic_cast<DUI::MText*>(CreateControl("MText", id, rect, text, multi_line, secondary));
    if (!label)
        return nullptr;
    label->SetFontSize(pixel_size);
    label->SetBold(bold);
    label->SetMultiLine(multi_line);
    return label;
}

DUI::CImageButton* PopupDialog::AddCloseButton(int id, int margin) {
    const QString name = QStringLiteral("sysbtn_close.png");
    const QPixmap strip = DUI::Manager::Instance().Image(name);
    QSize frame = kFallbackCloseSize;
    if (!strip.isNull()) {
        // Logical size, so a high-DPI strip does not give frames twice as large.
        const QSize whole = strip.deviceIndependentSize().toSize();
        frame = QSize(std::max(1, whole.width() / kCloseFrames), std::max(1, whole.height()));
    }
    // Uses the window's current width, so the window must already have its fixed size.
    const QRect rect(QPoint(width() - margin - frame.width(), margin), frame);
    return dynamic_cast<DUI::CImageButton*>(CreateControl("CImageButton", id, rect, name));
}

void PopupDialog::hideEvent(QHideEvent* event) {
    MDialog::hideEvent(event);
    // Hides from the window system (spontaneous) do not end the run; only a hide from the program
    // while the modal loop runs closes it.
    if (!event->spontaneous() && IsModalRunning())
        OnClose();
}

void PopupDialog::paintEvent(QPaintEvent* event) {
    if (has_picture_) {
        MDialog::paintEvent(event);
    } else {
        QPainter painter(this);
        painter.fillRect(rect(), DUI::palette::kPanel);
        painter.setPen(DUI::palette::kBorder);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    // Drawn after either background, so the band line stays on top.
    if (band_height_ > 0) {
        QPainter painter(this);
        painter.setPen(DUI::palette::kBorder);
        painter.drawLine(1, band_height_, width() - 2, band_height_);
    }
}

}  // namespace vantrel
