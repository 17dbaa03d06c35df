#pragma once

#include <QString>
#include <memory>
#include <string>

#include "ui/dialogs/popup_dialog.h"

namespace vantrel {

class KeyboardListener;
struct RawKeyboardEvent;

// The key edit dialog of the macro insert menu: it captures one key. While
// open it listens to the keyboard of its own window; every key event (any
// key, modifiers included, down or up) becomes the captured key and its
// name shows in the field, so the last key touched is the one taken. The
// keyboard is all the listener's while the dialog is open, so OK and
// Cancel are clicked. A mouse button pressed while the cursor is inside the
// field is captured the same way, as its virtual key (1 left, 2 right, 4
// middle, 5 and 6 the side buttons) with its short name ("LB", "Backward");
// presses anywhere else are not.
class RecordEditDlg : public PopupDialog {
public:
    static constexpr const char* kTitle = "RecordEditDlg";
    static constexpr int kCaption = 30;
    static constexpr int kPrompt = 31;
    static constexpr int kField = 32;
    static constexpr int kOkButton = 33;
    static constexpr int kCancelButton = 34;

    explicit RecordEditDlg(DialogTexts texts);
    ~RecordEditDlg() override;

    // Opens the dialog over `owner` and waits: 1 from OK, 2 when cancelled
    // or closed (the captured key is then dropped).
    int Show(DUI::MWindow* owner);
    // The captured virtual key, 0 when none was pressed or the dialog was
    // cancelled; and its name.
    int Key() const { return vk_; }
    const std::string& Name() const { return name_; }

protected:
    void InitUI() override;
    void UISize(const QRect& client) override;
    void OnMessage(int control_id, int code, DUI::WParam wparam, DUI::LParam lparam) override;
    void OnClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnKey(const RawKeyboardEvent& event);
    void Capture(int vk, const std::string& name);

    std::unique_ptr<KeyboardListener> listener_;
    int vk_ = 0;
    std::string name_;
};

}  // namespace vantrel
