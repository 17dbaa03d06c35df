/*
 * Shows a modeless "please wait" window with an animation and a text. Open builds and shows it
 * centred on the owner, and Close only hides it.
 */
#include "ui/dialogs/wait_dlg.h"

namespace vantrel {
namespace {

constexpr QSize kSize{260, 180};
constexpr QSize kAnimationSize{64, 64};
constexpr int kMargin = 16;

}  // namespace

WaitDlg::WaitDlg(DialogTexts texts) : PopupDialog(std::move(texts)) {}

bool WaitDlg::Open(DUI::MWindow* owner) {
    if (!CreatePopup(owner, QStringLiteral("WaitDlg"), Text(dialog_text::kPleaseWait), kSize))
        return false;
    EnsureInitialised();
    if (auto* text = GetControl(kText))
        text->SetTitle(Text(dialog_text::kPleaseWait));
    CentreOnOwner();
    show();
    raise();
    return true;
}

// Hiding keeps the window, so the next Open shows it again.
void WaitDlg::Close() { hide(); }

void WaitDlg::InitUI() {
    CreateControl("CGifPicture", kAnimation, {}, QStringLiteral("loading.gif"));
    if (auto* text = AddText(kText, {}, Text(dialog_text::kPleaseWait), 13, false, true))
        text->SetAlignment(Qt::AlignCenter);
}

void WaitDlg::UISize(const QRect& client) {
    if (auto* animation = GetControl(kAnimation))
        animation->SetRect({(client.width() - kAnimationSize.width()) / 2, 28, kAnimationSize.width(),
                            kAnimationSize.height()});
    if (auto* text = GetControl(kText))
        text->SetRect({kMargin, 28 + kAnimationSize.height() + 16, client.width() - 2 * kMargin, 44});
}

}  // namespace vantrel
