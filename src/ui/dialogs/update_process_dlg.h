#pragma once

#include <functional>

#include "ui/dialogs/popup_dialog.h"

namespace vantrel {

// The application download's progress: "<Downloading file>: <percent>%"
// and a bar, with a cancel button. Modeless; the main window feeds it the
// download progress messages.
class UpdateProcessDlg : public PopupDialog {
public:
    static constexpr int kCaption = 31;
    static constexpr int kStatus = 32;
    static constexpr int kBar = 33;
    static constexpr int kCancelButton = 34;

    explicit UpdateProcessDlg(DialogTexts texts);

    // Shows the window centred on `owner` (made on the first call). False
    // when it cannot be made.
    bool Open(DUI::MWindow* owner);
    // The bar at `percent` (cut to 0..100) and the text with it.
    void SetProgress(int percent);
    // Called when the user cancels (the button, or closing the window),
    // after the window hid itself, from the event loop: the callee may
    // release this dialog there.
    void SetOnCancel(std::function<void()> on_cancel) { on_cancel_ = std::move(on_cancel); }
    QString StatusText() const;
    int Percent() const;

protected:
    void InitUI() override;
    void UISize(const QRect& client) override;
    void OnMessage(int control_id, int code, DUI::WParam wparam, DUI::LParam lparam) override;
    void OnClose() override;

private:
    void Cancel();

    std::function<void()> on_cancel_;
    int percent_ = 0;
};

}  // namespace vantrel
