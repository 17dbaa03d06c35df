#pragma once

#include "ui/dialogs/popup_dialog.h"

namespace vantrel {

// The "saved" tip over the main window: the logo, a text and a running bar,
// gone 2 s after it was shown. It never takes the focus, so typing in the
// field that caused the save goes on.
class SaveWaitDlg : public PopupDialog {
public:
    static constexpr int kLogo = 31;
    static constexpr int kText = 32;
    static constexpr int kBar = 33;
    static constexpr int kHideTimer = 200;
    static constexpr int kHideAfterMs = 2000;

    explicit SaveWaitDlg(DialogTexts texts = {});

    // Makes the (hidden) window above `owner`, or inside it (TipPlacement).
    // False when it cannot be made.
    bool Open(DUI::MWindow* owner, TipPlacement placement = PlatformTipPlacement());
    // Shows the tip centred on the owner and restarts the 2 s. Does nothing
    // before Open.
    void ShowTip();
    // Hides at once (the main window does this when the device goes away).
    void HideTip();

protected:
    void InitUI() override;
    void UISize(const QRect& client) override;
    void OnTimer(int id) override;
    // However the tip goes away (its timer, HideTip, the pop-up sweep), its
    // bar and timer stop with it.
    void hideEvent(QHideEvent* event) override;
};

}  // namespace vantrel
