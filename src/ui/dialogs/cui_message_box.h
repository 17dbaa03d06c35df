#pragma once

#include <QString>

#include "ui/dialogs/popup_dialog.h"

namespace vantrel {

// The program's message box: a caption line, a multi-line body and one or
// two buttons, modal over its owner. Callers read 1 as confirmation and 2
// as refusal.
class CUIMessageBox : public PopupDialog {
public:
    static constexpr int kTypeOneButton = 0;   // button 33 with text 20
    static constexpr int kTypeTwoButtons = 4;  // 33 with text 23, 34 with text 25
    static constexpr int kOkButton = 33;
    static constexpr int kCancelButton = 34;
    static constexpr int kWidth = 430;
    static constexpr int kHeight = 230;

    // Shows a box centred on `owner` (on the screen when it is null or
    // hidden) and waits: 1 from button 33, 2 from button 34 or when the box
    // is closed otherwise. Any type but 4 shows the one-button box.
    static int Show(DUI::MWindow* owner, const QString& body, const QString& caption, int type,
                    const DialogTexts& texts);

    CUIMessageBox(const DialogTexts& texts, QString body, QString caption, int type);
    // The modal run of Show for a box made by the caller.
    int Run(DUI::MWindow* owner);

protected:
    void InitUI() override;
    void UISize(const QRect& client) override;
    void OnMessage(int control_id, int code, DUI::WParam wparam, DUI::LParam lparam) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool TwoButtons() const { return type_ == kTypeTwoButtons; }

    QString body_;
    QString caption_;
    int type_;
};

}  // namespace vantrel
