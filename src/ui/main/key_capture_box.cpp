/*
 * Builds the key box and its four modifier check boxes, lays them out in one row, and turns what
 * is captured into a Keyboard assignment. StartCapture clears the key and installs a keyboard
 * listener whose events go to OnKey, which stores the key code and name and shows the name;
 * StopCapture drops the listener. Assignment combines the captured key with ModifierBits and the
 * display text of the checked boxes.
 */
#include "ui/main/key_capture_box.h"

#include "keys/display_text.h"
#include "keys/key_function.h"
#include "keys/key_names.h"
#include "ui/main/control_maker.h"
#include "ui/main/key_page_ids.h"

namespace vantrel {

namespace {

// Left and right Shift, Ctrl and Alt: chosen with the boxes, never captured.
constexpr int kFirstSidedModifier = 160;
constexpr int kLastSidedModifier = 165;

// The modifier bits a keyboard function carries (the left-hand keys).
constexpr int kCtrlBit = 0x01;
constexpr int kShiftBit = 0x02;
constexpr int kAltBit = 0x04;
constexpr int kWindowsBit = 0x08;

// Row geometry: the box, then the four modifier boxes.
constexpr int kBoxWidth = 240;
constexpr int kModifierWidth = 84;
constexpr int kGap = 12;

// The boxes show key names, which read the same in every language.
constexpr const char* kCtrlName = "Ctrl";
constexpr const char* kShiftName = "Shift";
constexpr const char* kAltName = "Alt";
constexpr const char* kWindowsName = "Win";

}  // namespace

KeyCaptureBox::KeyCaptureBox(PageHost& host) : host_(host) {}

KeyCaptureBox::~KeyCaptureBox() = default;

void KeyCaptureBox::InitUI(QWidget* parent) {
    const ControlMaker make(host_.Window());
    box_ = make.Make<DUI::MEdit>("MEdit", key_id::kCapture, parent, {}, true);
    ctrl_ = make.Make<DUI::CCheckButton>("CCheckButton", key_id::kCtrlBox, parent);
    shift_ = make.Make<DUI::CCheckButton>("CCheckButton", key_id::kShiftBox, parent);
    alt_ = make.Make<DUI::CCheckButton>("CCheckButton", key_id::kAltBox, parent);
    windows_ = make.Make<DUI::CCheckButton>("CCheckButton", key_id::kWindowsBox, parent);
    if (box_) {
        // Typed characters never land in the box: it shows key names only.
        box_->SetReadOnly(true);
        box_->SetAlignment(Qt::AlignCenter);
    }
    const std::pair<DUI::CCheckButton*, const char*> names[] = {
        {ctrl_, kCtrlName}, {shift_, kShiftName}, {alt_, kAltName}, {windows_, kWindowsName}};
    // Boxes that were not made are skipped; the titles are fixed names, so ReloadTexts leaves them
    // alone.
    for (const auto& [check, name] : names) {
        if (!check) continue;
        check->SetTitle(QString::fromLatin1(name));
        MarkDataText(check);
    }
}

int KeyCaptureBox::Layout(const QRect& row) {
    Place(box_, QRect(row.left(), row.top(), kBoxWidth, row.height()));
    // Two gaps separate the box from the modifiers, which then sit edge to edge: a row at left 0
    // puts Ctrl at 264 and returns 264 + 4 × 84 = 600.
    int left = row.left() + kBoxWidth + kGap + kGap;
    for (DUI::CCheckButton* check : {ctrl_, shift_, alt_, windows_}) {
        Place(check, QRect(left, row.top(), kModifierWidth, row.height()));
        left += kModifierWidth;
    }
    return left;
}

void KeyCaptureBox::ReloadTexts() {
    if (box_) box_->SetPlaceholder(host_.Text(key_text::kPressAKey));
}

void KeyCaptureBox::StartCapture() {
    vk_ = 0;
    name_.clear();
    ShowKey();
    // Assigning a new listener destroys any previous one, so starting again still leaves a single
    // listener.
    listener_ = std::make_unique<KeyboardListener>(host_.Window(),
                                                   [this](const RawKeyboardEvent& event) { OnKey(event); });
}

void KeyCaptureBox::StopCapture() { listener_.reset(); }

void KeyCaptureBox::OnKey(const RawKeyboardEvent& event) {
    // Events that are not keyboard events, or that carry no key code, leave the captured key as it
    // is.
    if (event.kind != RawKeyboardEvent::kKeyboard || event.vk == 0) return;
    if (event.vk >= kFirstSidedModifier && event.vk <= kLastSidedModifier) return;
    vk_ = event.vk;
    // A name from the event wins; an empty one falls back to KeyName for the code.
    name_ = event.name.empty() ? KeyName(event.vk) : event.name;
    ShowKey();
}

void KeyCaptureBox::ShowKey() {
    if (box_) box_->SetText(QString::fromStdString(name_));
}

int KeyCaptureBox::ModifierBits() const {
    // Each checked box adds its bit, and a box that was not made counts as unchecked: Ctrl and Alt
    // checked give 0x01 | 0x04 = 0x05.
    return (Checked(ctrl_) ? kCtrlBit : 0) | (Checked(shift_) ? kShiftBit : 0) | (Checked(alt_) ? kAltBit : 0) |
           (Checked(windows_) ? kWindowsBit : 0);
}

KeyAssignment KeyCaptureBox::Assignment() const {
    KeyAssignment row;
    row.macro_type = static_cast<int>(KeyFunctionKind::Keyboard);
    row.macro_value = ToHidUsage(vk_);
    row.macro_value2 = ModifierBits();
    // The display text reads the same boxes as ModifierBits, passed in the order
    // KeyboardDisplayText takes them.
    row.macro_desc = KeyboardDisplayText(Checked(shift_), Checked(ctrl_), Checked(windows_), Checked(alt_), name_);
    return row;
}

}  // namespace vantrel
