/*
 * Shows a small "saved" strip that hides itself after a delay. Open chooses between two forms: a
 * child inside the owner's top band when a band height is given, otherwise a separate pop-up kept
 * away from focus and input. Clicks pass through the strip in both forms. ShowTip refreshes the
 * texts, starts the bar, places the strip and starts the hide timer. hideEvent stops the timer and
 * the bar however the strip is hidden.
 */
#include "ui/dialogs/save_wait_dlg.h"

namespace vantrel {
namespace {

// A slim strip: the logo and the text side by side, the bar under them.
constexpr QSize kSize{240, 40};
constexpr int kMargin = 12;
constexpr QSize kLogoBound{72, 18};
constexpr int kBarHeight = 3;

}  // namespace

SaveWaitDlg::SaveWaitDlg(DialogTexts texts) : PopupDialog(std::move(texts)) {}

bool SaveWaitDlg::Open(DUI::MWindow* owner, int owner_band) {
    // The band form needs both an owner and a positive height; anything else stores 0 and selects
    // the pop-up form.
    owner_band_ = owner && owner_band > 0 ? owner_band : 0;
    const QString title = QStringLiteral("SaveWaitDlg");
    const QString caption = Text(dialog_text::kSaved);
    if (owner_band_ > 0) {
        if (!CreateInside(owner, title, caption, kSize))
            return false;
        setFocusPolicy(Qt::NoFocus);
    } else {
        if (!CreatePopup(owner, title, caption, kSize))
            return false;
        KeepFocusAway();
        setWindowFlag(Qt::WindowTransparentForInput, true);
    }
    // Clicks pass through to whatever lies below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    EnsureInitialised();
    return true;
}

void SaveWaitDlg::ShowTip() {
    // Title stays empty until Open has made the window, so ShowTip before Open does nothing.
    if (Title().isEmpty())
        return;
    SetCaption(Text(dialog_text::kSaved));
    if (auto* text = GetControl(kText))
        text->SetTitle(Text(dialog_text::kSaved));
    if (auto* bar = Get<DUI::MProgress2>(kBar))
        bar->SetRun(true);
    Place();
    show();
    raise();
    SetTimer(kHideTimer, kHideAfterMs);
}

// In the middle of the owner's top band when it is a part of the owner,
// above everything else there; else centred on the owner.
void SaveWaitDlg::Place() {
    DUI::MWindow* owner = OwnerWindow();
    if (owner_band_ <= 0 || !owner) {
        CentreOnOwner();
        return;
    }
    // Centred across the owner and within the band: an owner 1000 wide with a band of 60 puts the
    // 240 by 40 strip at (380, 10).
    move((owner->width() - width()) / 2, (owner_band_ - height()) / 2);
    raise();
}

void SaveWaitDlg::HideTip() { hide(); }

void SaveWaitDlg::hideEvent(QHideEvent* event) {
    KillTimer(kHideTimer);
    if (auto* bar = Get<DUI::MProgress2>(kBar))
        bar->SetRun(false);
    PopupDialog::hideEvent(event);
}

void SaveWaitDlg::InitUI() {
    if (auto* logo = dynamic_cast<DUI::MPicture*>(CreateControl("MPicture", kLogo, {})))
        logo->SetImage(QStringLiteral("logo.png"));
    if (auto* text = AddText(kText, {}, Text(dialog_text::kSaved), 13, true))
        text->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    CreateControl("MProgress2", kBar, {});
}

void SaveWaitDlg::UISize(const QRect& client) {
    // For a client 40 high: the row is 33 high, leaving room for the 3-pixel bar and its gaps.
    const int row_height = client.height() - kBarHeight - 4;
    int text_left = kMargin;
    if (auto* logo = Get<DUI::MPicture>(kLogo)) {
        QSize size = FitInside(logo->ImageSize(), kLogoBound);
        // An image that is missing or has no size is laid out at the full 72 by 18 bound.
        if (size.isEmpty())
            size = kLogoBound;
        logo->SetScaled(true);
        logo->SetRect({kMargin, (row_height - size.height()) / 2 + 1, size.width(), size.height()});
        // With a logo 72 wide the text starts at 94, which leaves 134 of a 240-wide client for the
        // text.
        text_left = kMargin + size.width() + 10;
    }
    if (auto* text = GetControl(kText))
        text->SetRect({text_left, 1, client.width() - text_left - kMargin, row_height});
    if (auto* bar = GetControl(kBar))
        bar->SetRect({kMargin, client.height() - kBarHeight - 3, client.width() - 2 * kMargin, kBarHeight});
}

void SaveWaitDlg::OnTimer(int id) {
    if (id == kHideTimer)
        HideTip();
}

}  // namespace vantrel
