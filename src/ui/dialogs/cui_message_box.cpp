/*
 * Implements the program's message box. The static Show builds a box on the stack and runs it; Run
 * creates a fixed-size popup with the prompt background and runs it modally. InitUI picks one or
 * two buttons from the type. UISize anchors the buttons to the bottom-right corner and gives the
 * body the space between the caption band and the buttons. Clicks, Return and Escape end the modal
 * run with OK or cancel.
 */
#include "ui/dialogs/cui_message_box.h"

#include <QKeyEvent>

namespace vantrel {
namespace {

constexpr int kCaptionText = 35;
constexpr int kBodyText = 36;
constexpr int kMargin = 24;
constexpr int kBandHeight = 52;
constexpr int kButtonWidth = 112;
constexpr int kButtonHeight = 36;
constexpr int kButtonGap = 12;

}  // namespace

int CUIMessageBox::Show(DUI::MWindow* owner, const QString& body, const QString& caption, int type,
                        const DialogTexts& texts) {
    CUIMessageBox box(texts, body, caption, type);
    return box.Run(owner);
}

CUIMessageBox::CUIMessageBox(const DialogTexts& texts, QString body, QString caption, int type)
    : PopupDialog(texts), body_(std::move(body)), caption_(std::move(caption)), type_(type) {}

int CUIMessageBox::Run(DUI::MWindow* owner) {
    // A box that cannot be created reports cancel, which callers read as refusal.
    if (!CreatePopup(owner, QStringLiteral("MessageBox"), caption_, QSize(kWidth, kHeight)))
        return DUI::kIdCancel;
    UseBackground(QStringLiteral("bk_prompt.png"));
    SetCaptionBand(kBandHeight);
    EnsureInitialised();
    CentreOnOwner();
    return ShowModal();
}

void CUIMessageBox::InitUI() {
    AddText(kCaptionText, {}, caption_, 15, true);
    AddText(kBodyText, {}, body_, 13, false, true);
    // Only type 4 gets two buttons. Type 0 and any unknown value show one button labelled with
    // text 20.
    if (TwoButtons()) {
        CreateControl("MButton", kOkButton, {}, Text(dialog_text::kOk));
        CreateControl("MButton2", kCancelButton, {}, Text(dialog_text::kCancel));
    } else {
        CreateControl("MButton", kOkButton, {}, Text(dialog_text::kOneButtonOk));
    }
}

void CUIMessageBox::UISize(const QRect& client) {
    const int inner = client.width() - 2 * kMargin;
    if (auto* caption = GetControl(kCaptionText))
        caption->SetRect({kMargin, 12, inner, kBandHeight - 20});
    // For a 430 by 230 client, buttons_top is 230 - 24 - 36 = 170 and the body is 170 - 52 - 24 =
    // 94 pixels tall from y 64. OK sits at x 430 - 24 - 112 = 294, and cancel sits at 294 - 124 =
    // 170.
    const int buttons_top = client.height() - kMargin - kButtonHeight;
    if (auto* body = GetControl(kBodyText))
        body->SetRect({kMargin, kBandHeight + 12, inner, buttons_top - kBandHeight - 24});
    // The confirming button sits at the right edge, the refusing one left of it.
    const QRect ok(client.width() - kMargin - kButtonWidth, buttons_top, kButtonWidth, kButtonHeight);
    if (auto* button = GetControl(kOkButton))
        button->SetRect(ok);
    // The one-button box creates no control 34, so this step places nothing.
    if (auto* button = GetControl(kCancelButton))
        button->SetRect(ok.translated(-(kButtonWidth + kButtonGap), 0));
}

void CUIMessageBox::OnMessage(int control_id, int code, DUI::WParam, DUI::LParam) {
    if (code != DUI::notify::kClick)
        return;
    if (control_id == kOkButton)
        EndModal(DUI::kIdOk);
    else if (control_id == kCancelButton)
        EndModal(DUI::kIdCancel);
}

void CUIMessageBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    // Return confirms even in the one-button box, and Escape matches clicking cancel.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        EndModal(DUI::kIdOk);
        return;
    case Qt::Key_Escape:
        EndModal(DUI::kIdCancel);
        return;
    default:
        PopupDialog::keyPressEvent(event);
    }
}

}  // namespace vantrel
