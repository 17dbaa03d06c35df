#pragma once

// The keyboard panel of the buttons page: a box that captures one key while
// it has the focus, and four boxes for the modifiers held with it. Left and
// right Shift, Ctrl and Alt are never captured (they are chosen with the
// boxes); the Windows keys are captured like any other key.

#include <QRect>
#include <memory>
#include <string>

#include "store/records.h"
#include "ui/dialogs/raw_keyboard.h"
#include "ui/dui/controls.h"
#include "ui/main/page_host.h"

namespace vantrel {

class KeyCaptureBox {
public:
    explicit KeyCaptureBox(PageHost& host);
    ~KeyCaptureBox();
    KeyCaptureBox(const KeyCaptureBox&) = delete;
    KeyCaptureBox& operator=(const KeyCaptureBox&) = delete;

    // Creates the box and the four modifier boxes inside `parent`.
    void InitUI(QWidget* parent);
    // The box and the modifier boxes in one row, `row` wide, from its left;
    // returns where the row's controls end (parent coordinates).
    int Layout(const QRect& row);
    void ReloadTexts();

    // The box got the focus: the captured key is cleared and the window's
    // keyboard is heard until StopCapture.
    void StartCapture();
    // The box lost the focus: the keyboard is no longer heard.
    void StopCapture();
    bool Capturing() const { return listener_ != nullptr; }

    // The captured key (virtual-key code, 0 when none) and its name.
    int CapturedKey() const { return vk_; }
    const std::string& CapturedName() const { return name_; }
    // The modifier bits of the checked boxes (Ctrl 0x01, Shift 0x02, Alt
    // 0x04, Windows 0x08).
    int ModifierBits() const;
    // The Keyboard row for the captured key and the checked boxes: the
    // key's HID usage, the modifier bits and the keyboard display text.
    KeyAssignment Assignment() const;

    DUI::MEdit* Box() const { return box_; }

private:
    void OnKey(const RawKeyboardEvent& event);
    void ShowKey();
    bool Checked(const DUI::CCheckButton* box) const { return box && box->GetCheck(); }

    PageHost& host_;
    DUI::MEdit* box_ = nullptr;
    DUI::CCheckButton* ctrl_ = nullptr;
    DUI::CCheckButton* shift_ = nullptr;
    DUI::CCheckButton* alt_ = nullptr;
    DUI::CCheckButton* windows_ = nullptr;
    std::unique_ptr<KeyboardListener> listener_;
    int vk_ = 0;
    std::string name_;
};

}  // namespace vantrel
