/*
 * Runs a modal dialog that captures one key or mouse button. Show clears the answer, builds the
 * window and keeps a KeyboardListener alive only while ShowModal runs. Reported keys pass through
 * OnKey, and button presses inside the field pass through eventFilter. Both end in Capture, which
 * stores the virtual key and name and writes the name into the read-only field. OK keeps the last
 * capture; Cancel, closing the window or a window that cannot be made leaves 0 and an empty name.
 */
#include "ui/dialogs/record_edit_dlg.h"

#include <QLineEdit>
#include <QMouseEvent>

#include "keys/macro_encoding.h"
#include "ui/dialogs/raw_keyboard.h"
#include "ui/dui/hosted_style.h"
#include "ui/dui/manager.h"

namespace vantrel {
namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 236;
constexpr int kMargin = 24;
constexpr int kBandHeight = 52;
constexpr int kFieldHeight = 40;
constexpr int kButtonWidth = 112;
constexpr int kButtonHeight = 36;
constexpr int kButtonGap = 12;

constexpr int kCaptionText = 397;  // "Insert key"
constexpr int kPromptText = 1046;  // what to do
constexpr int kOkText = 23;
constexpr int kCancelText = 25;

// The mask the macro records give a Qt mouse button; 0 for other buttons.
int ButtonMaskOf(Qt::MouseButton button) {
    // The masks are single bits (1, 2, 4, 8, 16), not virtual keys; ButtonOfMask turns a mask into
    // the key record whose code and name Capture stores.
    switch (button) {
        case Qt::LeftButton: return 1;
        case Qt::RightButton: return 2;
        case Qt::MiddleButton: return 4;
        case Qt::BackButton: return 8;
        case Qt::ForwardButton: return 16;
        default: return 0;
    }
}

bool IsButtonPress(const QEvent& event) {
    // A double click counts as a press, so a quick second click is captured again instead of
    // reaching the field.
    return event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick;
}

}  // namespace

RecordEditDlg::RecordEditDlg(DialogTexts texts) : PopupDialog(std::move(texts)) {}

RecordEditDlg::~RecordEditDlg() = default;

int RecordEditDlg::Show(DUI::MWindow* owner) {
    // The answer is cleared first, so an early return never reports a key from an earlier opening.
    vk_ = 0;
    name_.clear();
    if (!CreatePopup(owner, QString::fromLatin1(kTitle), Text(kCaptionText), QSize(kWidth, kHeight)))
        return DUI::kIdCancel;
    UseBackground(QStringLiteral("bk_prompt.png"));
    SetCaptionBand(kBandHeight);
    EnsureInitialised();
    if (auto* field = Get<DUI::MEdit>(kField)) field->SetText(QString());
    CentreOnOwner();
    // Listening starts only after the window is built and placed, and the listener is reset as
    // soon as ShowModal returns, so no key is captured after the answer is settled.
    listener_ = std::make_unique<KeyboardListener>(*this, [this](const RawKeyboardEvent& event) { OnKey(event); });
    const int result = ShowModal();
    listener_.reset();
    // Any result but OK drops the capture.
    if (result != DUI::kIdOk) {
        vk_ = 0;
        name_.clear();
    }
    return result;
}

void RecordEditDlg::InitUI() {
    AddText(kCaption, {}, Text(kCaptionText), 15, true);
    AddText(kPrompt, {}, Text(kPromptText), 13, false, true, true);
    // When the created control is not an MEdit, none of the field setup below runs and clicks in
    // the field are not captured.
    if (auto* field = dynamic_cast<DUI::MEdit*>(CreateControl("MEdit", kField, {}, {}, true))) {
        field->SetReadOnly(true);
        field->SetFontSize(15);
        field->SetAlignment(Qt::AlignCenter);
        // A button pressed inside the field is captured; the field's own
        // reaction to it (focus, a context menu) is not wanted.
        field->installEventFilter(this);
        if (QLineEdit* line = field->Field()) {
            // Presses land on the inner line edit under the cursor rather than on its wrapper, so
            // it needs the filter as well.
            line->installEventFilter(this);
            line->setContextMenuPolicy(Qt::NoContextMenu);
            line->setAlignment(Qt::AlignCenter);
            // The captured key is the dialog's answer: shown in full colour
            // with the accent around it, not greyed like other read-only fields.
            line->setStyleSheet(DUI::style::LineEdit() +
                                QStringLiteral("QLineEdit:read-only { color: %1; background: %2; border-color: %3; }")
                                    .arg(DUI::palette::kText.name(), DUI::palette::kWindow.name(),
                                         DUI::palette::kAccent.name()));
        }
    }
    CreateControl("MButton", kOkButton, {}, Text(kOkText));
    CreateControl("MButton2", kCancelButton, {}, Text(kCancelText));
}

void RecordEditDlg::UISize(const QRect& client) {
    // For a client 400 by 236: inner is 352, the field spans y 110 to 150, the buttons' top is
    // 176, OK starts at x 264 and Cancel at 140, left of OK.
    const int inner = client.width() - 2 * kMargin;
    if (auto* caption = GetControl(kCaption)) caption->SetRect({kMargin, 12, inner, kBandHeight - 20});
    if (auto* prompt = GetControl(kPrompt)) prompt->SetRect({kMargin, kBandHeight + 12, inner, 40});
    if (auto* field = GetControl(kField)) field->SetRect({kMargin, kBandHeight + 58, inner, kFieldHeight});
    const int buttons_top = client.height() - kMargin - kButtonHeight;
    const QRect ok(client.width() - kMargin - kButtonWidth, buttons_top, kButtonWidth, kButtonHeight);
    if (auto* button = GetControl(kOkButton)) button->SetRect(ok);
    if (auto* button = GetControl(kCancelButton)) button->SetRect(ok.translated(-(kButtonWidth + kButtonGap), 0));
}

void RecordEditDlg::OnKey(const RawKeyboardEvent& event) {
    // Kind 0, a zero code or an empty name leaves the earlier capture in place.
    if (event.kind != RawKeyboardEvent::kKeyboard || event.vk == 0 || event.name.empty()) return;
    Capture(event.vk, event.name);
}

// Only the field and its line edit are watched, so every press seen here
// happened with the cursor inside the field.
bool RecordEditDlg::eventFilter(QObject* watched, QEvent* event) {
    // Releases, moves and non-mouse events go on to the base filter unchanged.
    if (!IsButtonPress(*event)) return PopupDialog::eventFilter(watched, event);
    const MouseButtonKey* button = ButtonOfMask(ButtonMaskOf(static_cast<QMouseEvent*>(event)->button()));
    if (button) Capture(button->vk, std::string(button->name));
    // Every press is consumed, even one whose button has no mask or no key record, so a click
    // never focuses the field or opens a menu.
    return true;
}

void RecordEditDlg::Capture(int vk, const std::string& name) {
    vk_ = vk;
    name_ = name;
    if (auto* field = Get<DUI::MEdit>(kField)) field->SetText(QString::fromStdString(name_));
}

void RecordEditDlg::OnMessage(int control_id, int code, DUI::WParam, DUI::LParam) {
    // Focus moving into the field is not a click and needs no handling.
    if (control_id == kField && code == DUI::notify::kFocusGained) return;  // the field only takes the focus
    if (code != DUI::notify::kClick) return;
    if (control_id == kOkButton) EndModal(DUI::kIdOk);
    if (control_id == kCancelButton) EndModal(DUI::kIdCancel);
}

void RecordEditDlg::OnClose() {
    // Closing the window counts as a cancel, so the capture is dropped before the base close runs.
    vk_ = 0;
    name_.clear();
    PopupDialog::OnClose();
}

}  // namespace vantrel
