#include "ui/dialogs/save_wait_dlg.h"

namespace vantrel {
namespace {

constexpr QSize kSize{260, 124};
constexpr int kMargin = 20;

}  // namespace

SaveWaitDlg::SaveWaitDlg(DialogTexts texts) : PopupDialog(std::move(texts)) {}

bool SaveWaitDlg::Open(DUI::MWindow* owner, TipPlacement placement) {
    if (!CreateTip(owner, QStringLiteral("SaveWaitDlg"), kSize, placement))
        return false;
    EnsureInitialised();
    return true;
}

void SaveWaitDlg::ShowTip() {
    if (Title().isEmpty())
        return;
    if (auto* text = GetControl(kText))
        text->SetTitle(Text(dialog_text::kSaved));
    if (auto* bar = Get<DUI::MProgress2>(kBar))
        bar->SetRun(true);
    CentreOnOwner();
    show();
    raise();
    SetTimer(kHideTimer, kHideAfterMs);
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
    if (auto* text = AddText(kText, {}, Text(dialog_text::kSaved), 15, true))
        text->SetAlignment(Qt::AlignCenter);
    CreateControl("MProgress2", kBar, {});
}

void SaveWaitDlg::UISize(const QRect& client) {
    const int inner = client.width() - 2 * kMargin;
    if (auto* logo = Get<DUI::MPicture>(kLogo)) {
        QSize size = FitInside(logo->ImageSize(), QSize(inner, 32));
        if (size.isEmpty())
            size = QSize(inner, 28);
        logo->SetScaled(true);
        logo->SetRect({(client.width() - size.width()) / 2, 16, size.width(), size.height()});
    }
    if (auto* text = GetControl(kText))
        text->SetRect({kMargin, 54, inner, 28});
    if (auto* bar = GetControl(kBar))
        bar->SetRect({kMargin, client.height() - kMargin - 6, inner, 6});
}

void SaveWaitDlg::OnTimer(int id) {
    if (id == kHideTimer)
        HideTip();
}

}  // namespace vantrel
