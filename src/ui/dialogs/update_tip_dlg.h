#pragma once

#include "ui/dialogs/popup_dialog.h"

namespace vantrel {

// The firmware update's progress over the main window: what the update is
// doing, in percent, and a bar. Modeless; the main window keeps one and
// replaces it for a new offer.
class UpdateTipDlg : public PopupDialog {
public:
    static constexpr int kCaption = 31;
    static constexpr int kStatus = 32;
    static constexpr int kBar = 33;
    static constexpr int kHint = 34;

    explicit UpdateTipDlg(DialogTexts texts);

    // Shows the window centred on `owner` (made on the first call). False
    // when it cannot be made.
    bool Open(DUI::MWindow* owner);
    // "<text>: <percent>%" and the bar at `percent` (cut to 0..100).
    void SetProgress(int percent, const QString& text);
    QString StatusText() const;
    int Percent() const;

protected:
    void InitUI() override;
    void UISize(const QRect& client) override;
};

}  // namespace vantrel
