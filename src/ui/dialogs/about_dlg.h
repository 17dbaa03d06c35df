#pragma once

#include <QString>

#include "ui/dialogs/popup_dialog.h"

namespace vantrel {

// The about box ("About Window"): the logo, what the program is, its
// version as "Version: v1.0.0", and the skin's close button.
class AboutDlg : public PopupDialog {
public:
    static constexpr int kCloseButton = 31;
    static constexpr int kLogo = 32;
    static constexpr int kProductText = 33;
    static constexpr int kVersionText = 34;
    static constexpr int kCaption = 35;

    AboutDlg(DialogTexts texts, QString version);

    // Modal over `owner`: 1 from the close button, 2 when closed otherwise.
    int Show(DUI::MWindow* owner);
    // "<Version>: v<major>.<rest>" for a version "<major>.<rest>"; a part
    // that is missing reads 0.
    QString VersionText() const;

protected:
    void InitUI() override;
    void UISize(const QRect& client) override;
    void OnMessage(int control_id, int code, DUI::WParam wparam, DUI::LParam lparam) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString version_;
};

}  // namespace vantrel
