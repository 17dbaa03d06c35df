#pragma once

#include "ui/dialogs/popup_dialog.h"

namespace vantrel {

// The tip in the lower right corner of the desktop (of the main window
// where the compositor places windows itself) that shows the DPI the mouse
// switched to, with a bar against the sensor's highest DPI. It never takes
// the focus and hides itself 2 s after the last Show.
class DPIMsgDlg : public PopupDialog {
public:
    static constexpr int kCloseButton = 30;
    static constexpr int kValueText = 31;
    static constexpr int kBar = 32;
    static constexpr int kHideTimer = 100;
    static constexpr int kHideAfterMs = 2000;
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 130;
    static constexpr int kEdgeGap = 2;  // from the right and bottom of the work area (or the owner)

    explicit DPIMsgDlg(DialogTexts texts = {});

    // Makes the (hidden) window above `owner`, or inside it (TipPlacement).
    // False when it cannot be made.
    bool Open(DUI::MWindow* owner, TipPlacement placement = PlatformTipPlacement());
    // The highest DPI of the sensor: the bar's full length (0: a shown value
    // fills the bar).
    void SetMaximum(int highest_dpi);
    // Shows `value` and restarts the 2 s until the tip hides. Does nothing
    // before Open.
    void Show(int value);
    int Value() const { return value_; }

protected:
    void InitUI() override;
    void UISize(const QRect& client) override;
    void OnMessage(int control_id, int code, DUI::WParam wparam, DUI::LParam lparam) override;
    void OnTimer(int id) override;
    // However the tip goes away, its timer stops with it.
    void hideEvent(QHideEvent* event) override;

private:
    int BarPercent() const;

    int maximum_ = 0;
    int value_ = 0;
};

}  // namespace vantrel
