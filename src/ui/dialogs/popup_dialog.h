#pragma once

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

#include "ui/dialogs/dialog_texts.h"
#include "ui/dui/controls.h"
#include "ui/dui/mdialog.h"

namespace vantrel {

// `picture` scaled down to fit `bound`, keeping its shape; a picture that
// fits already keeps its size.
QSize FitInside(const QSize& picture, const QSize& bound);

// Where a tip (the DPI tip, the saved hint) goes. On the desktop, at
// coordinates of the screen, where the platform lets a program place its
// own windows (X11); inside its owner window where the compositor places
// every top-level window itself and ignores such coordinates (Wayland).
enum class TipPlacement { kDesktop, kInsideOwner };
// By the name of the platform plug-in ("xcb", "wayland", "wayland-egl").
TipPlacement TipPlacementFor(const QString& platform_name);
// The running application's.
TipPlacement PlatformTipPlacement();

// What every secondary dialog shares: its words, a frameless window made
// once above its owner, the skin picture behind it (or the panel colours
// while the skin has none), a caption band it is dragged by, and the
// placement helpers (centred on the owner, kept on the screen).
class PopupDialog : public DUI::MDialog {
public:
    explicit PopupDialog(DialogTexts texts);

    // True for a tip made inside its owner (CreateTip).
    bool InsideOwner() const { return !isWindow(); }

protected:
    QString Text(int text_id) const;

    // Makes the window the first time (frameless, `title`, `size`, above
    // `owner`, which may be null); later calls keep the window and only take
    // the new owner for placement. Each call gives the window `caption`, the
    // title the desktop shows, in the current language. False when the
    // window cannot be made.
    bool CreatePopup(DUI::MWindow* owner, const QString& title, const QString& caption, const QSize& size);
    // The same, made as a part of `owner` (a child window inside it) rather
    // than a window of its own.
    bool CreateInside(DUI::MWindow* owner, const QString& title, const QString& caption, const QSize& size);
    DUI::MWindow* OwnerWindow() const { return owner_.data(); }
    // A tip: like CreatePopup on the desktop, never taking the focus; with
    // kInsideOwner (and an owner) a child of the owner instead, drawn over
    // its contents.
    bool CreateTip(DUI::MWindow* owner, const QString& title, const QString& caption, const QSize& size,
                   TipPlacement placement);

    // The skin picture stretched behind the window. When the skin lacks it
    // the panel colours are drawn instead, so a dialog never shows blank.
    void UseBackground(const QString& skin_name);
    // The top band that drags the window and carries the caption; a line
    // in the border colour is drawn under it (0: no band).
    void SetCaptionBand(int height);

    // Centred on the owner when it is on screen, else on the screen; inside
    // the owner, centred in it.
    void CentreOnOwner();
    // `gap` pixels from the lower right corner of the desktop's free area,
    // or of the owner for a tip inside it.
    void PlaceInLowerRightCorner(int gap);
    // The free desktop area of the owner's screen (or the primary one).
    QRect AvailableArea() const;
    // Moves the window so that it lies inside AvailableArea, as near to
    // `top_left` as it can.
    void MoveInside(const QPoint& top_left);
    // Tips: shown without activation and never given keyboard focus, so the
    // window under them keeps its typing. Call once the window exists.
    void KeepFocusAway();

    // A text control: `pixel_size` body 13, captions 15; `secondary` in the
    // secondary text colour.
    DUI::MText* AddText(int id, const QRect& rect, const QString& text, int pixel_size, bool bold = false,
                        bool multi_line = false, bool secondary = false);
    // The skin's close button ("sysbtn_close.png"), `margin` pixels from the
    // top right corner, sized to one frame of its picture.
    DUI::CImageButton* AddCloseButton(int id, int margin);

    void paintEvent(QPaintEvent* event) override;
    // A modal pop-up that is hidden from outside (the main window hides its
    // pop-ups by title when the device situation changes) ends its run as
    // if it were closed, so no invisible modal loop is left waiting.
    void hideEvent(QHideEvent* event) override;

private:
    bool Make(DUI::MWindow* owner, std::uint32_t style, const QString& title, const QString& caption,
              const QSize& size);

    DialogTexts texts_;
    QPointer<DUI::MWindow> owner_;
    bool has_picture_ = false;
    int band_height_ = 0;
};

}  // namespace vantrel
