/*
 * Shows the firmware update's progress over the owner: a status line, a bar and a fixed hint.
 * SetProgress writes both the text and the bar from its arguments and keeps no copy. Percent
 * therefore reads the value back from the bar, and StatusText reads it from the status control.
 */
#include "ui/dialogs/update_tip_dlg.h"

#include <algorithm>

namespace vantrel {
namespace {

constexpr QSize kSize{460, 220};
constexpr int kMargin = 24;
constexpr int kBandHeight = 52;

}  // namespace

UpdateTipDlg::UpdateTipDlg(DialogTexts texts) : PopupDialog(std::move(texts)) {}

bool UpdateTipDlg::Open(DUI::MWindow* owner) {
    if (!CreatePopup(owner, QStringLiteral("UpdateTipDlg"), Text(dialog_text::kFirmwareUpdate), kSize))
        return false;
    UseBackground(QStringLiteral("img_upgrade_bkg.png"));
    SetCaptionBand(kBandHeight);
    EnsureInitialised();
    CentreOnOwner();
    show();
    raise();
    return true;
}

void UpdateTipDlg::SetProgress(int percent, const QString& text) {
    // Clamped locally only; nothing is stored, so the bar holds the one copy of the value.
    percent = std::clamp(percent, 0, 100);
    if (auto* status = GetControl(kStatus))
        status->SetTitle(QString::asprintf("%s: %d%%", qUtf8Printable(text), percent));
    if (auto* bar = Get<DUI::MProgress>(kBar))
        bar->SetPos(percent);
}

QString UpdateTipDlg::StatusText() const {
    const auto* status = GetControl(kStatus);
    return status ? status->GetTitle() : QString();
}

int UpdateTipDlg::Percent() const {
    const auto* bar = Get<DUI::MProgress>(kBar);
    // 0 when the bar control does not exist.
    return bar ? bar->GetPos() : 0;
}

void UpdateTipDlg::InitUI() {
    AddText(kCaption, {}, Text(dialog_text::kFirmwareUpdate), 15, true);
    // Until the first SetProgress, the status shows the preparing text with no percent.
    AddText(kStatus, {}, Text(dialog_text::kPreparingFirmware), 13);
    CreateControl("MProgress", kBar, {});
    AddText(kHint, {}, Text(dialog_text::kKeepConnected), 13, false, true, true);
}

void UpdateTipDlg::UISize(const QRect& client) {
    const int inner = client.width() - 2 * kMargin;
    if (auto* caption = GetControl(kCaption))
        caption->SetRect({kMargin, 12, inner, kBandHeight - 20});
    if (auto* status = GetControl(kStatus))
        status->SetRect({kMargin, kBandHeight + 20, inner, 24});
    if (auto* bar = GetControl(kBar))
        bar->SetRect({kMargin, kBandHeight + 56, inner, 8});
    if (auto* hint = GetControl(kHint))
        hint->SetRect({kMargin, kBandHeight + 80, inner, client.height() - kBandHeight - 80 - kMargin});
}

}  // namespace vantrel
