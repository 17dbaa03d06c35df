#pragma once

#include "ui/dialogs/popup_dialog.h"

namespace vantrel {

// The waiting window over the main window ("loading.gif" and a text) while
// something runs that the user must not interrupt; its owner closes it.
class WaitDlg : public PopupDialog {
public:
    static constexpr int kAnimation = 31;
    static constexpr int kText = 32;

    explicit WaitDlg(DialogTexts texts = {});

    // Shows the window centred on `owner` (made on the first call). False
    // when it cannot be made.
    bool Open(DUI::MWindow* owner);
    // Hides it; a later Open shows it again.
    void Close();

protected:
    void InitUI() override;
    void UISize(const QRect& client) override;
};

}  // namespace vantrel
