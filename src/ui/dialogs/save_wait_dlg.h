#pragma once

#include "ui/dialogs/popup_dialog.h"

namespace vantrel {

// The "saved" tip over the main window: the logo, a text and a running bar,
// gone 2 s after it was shown. It never takes the focus, so typing in the
// field that caused the save goes on, and it takes no mouse input either:
// a click where it stands reaches the window below.
class SaveWaitDlg : public PopupDialog {
public:
    static constexpr int kLogo = 31;
    static constexpr int kText = 32;
    static constexpr int kBar = 33;
    static constexpr int kHideTimer = 200;
    static constexpr int kHideAfterMs = 2000;

    explicit SaveWaitDlg(DialogTexts texts = {});

    // Makes the (hidden) tip above `owner`, centred on it. With `owner_band`
    // above 0 the tip is a part of the owner instead, shown in the middle of
    // its top band of that height (its caption, where no control the user
    // works with sits). False when it cannot be made.
    bool Open(DUI::MWindow* owner, int owner_band = 0);
    // Shows the tip and restarts the 2 s. Does nothing before Open.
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

private:
    void Place();

    int owner_band_ = 0;
};

}  // namespace vantrel
