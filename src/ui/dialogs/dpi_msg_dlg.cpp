/*
 * A short-lived tip that shows the current DPI as a number and as a bar measured against a highest
 * DPI. Open creates the tip window and its controls. Show does nothing while the window title is
 * empty, so it relies on Open having set one. Each Show refreshes the labels and bar, places the
 * tip near the lower-right corner, raises it and arms the hide timer. Any hide, whether from the
 * timer or the close button, stops that timer.
 */
#include "ui/dialogs/dpi_msg_dlg.h"

#include <algorithm>

namespace vantrel {
namespace {

constexpr int kCaptionText = 33;
constexpr int kMargin = 20;

}  // namespace

DPIMsgDlg::DPIMsgDlg(DialogTexts texts) : PopupDialog(std::move(texts)) {}

bool DPIMsgDlg::Open(DUI::MWindow* owner, TipPlacement placement) {
    // If the tip cannot be created, Open returns false without building any controls.
    if (!CreateTip(owner, QStringLiteral("DPIMsgDlg"), Text(dialog_text::kDpi), QSize(kWidth, kHeight), placement))
        return false;
    SetCaptionBand(0);
    EnsureInitialised();
    return true;
}

void DPIMsgDlg::SetMaximum(int highest_dpi) {
    // A negative maximum is stored as 0, which BarPercent treats as unknown: any positive value
    // then fills the bar.
    maximum_ = std::max(0, highest_dpi);
    if (auto* bar = Get<DUI::MProgress>(kBar))
        bar->SetPos(BarPercent());
}

void DPIMsgDlg::Show(int value) {
    if (Title().isEmpty())
        return;
    // The value is stored before the bar is refreshed, so BarPercent uses the new value.
    value_ = value;
    if (auto* caption = GetControl(kCaptionText))
        caption->SetTitle(Text(dialog_text::kDpi));
    if (auto* label = GetControl(kValueText))
        label->SetTitle(QString::asprintf("%d", value));
    if (auto* bar = Get<DUI::MProgress>(kBar))
        bar->SetPos(BarPercent());
    PlaceInLowerRightCorner(kEdgeGap);
    show();
    raise();
    SetTimer(kHideTimer, kHideAfterMs);
}

int DPIMsgDlg::BarPercent() const {
    if (value_ <= 0)
        return 0;
    if (maximum_ <= 0)
        return 100;
    // The product is computed in long long to avoid int overflow. For example, 1600 of 3200 gives
    // 50, and 4000 of 3200 gives 125, which is capped at 100.
    return static_cast<int>(std::min<long long>(100, static_cast<long long>(value_) * 100 / maximum_));
}

void DPIMsgDlg::hideEvent(QHideEvent* event) {
    // Stopping the timer on every hide, however it happens, keeps a leftover tick from reaching
    // OnTimer later.
    KillTimer(kHideTimer);
    PopupDialog::hideEvent(event);
}

void DPIMsgDlg::InitUI() {
    AddText(kCaptionText, {}, Text(dialog_text::kDpi), 13, true, false, true);
    AddText(kValueText, {}, QString(), 34, true);
    CreateControl("MProgress", kBar, {});
    AddCloseButton(kCloseButton, 8);
}

void DPIMsgDlg::UISize(const QRect& client) {
    const int inner = client.width() - 2 * kMargin;
    if (auto* caption = GetControl(kCaptionText))
        caption->SetRect({kMargin, 14, inner - 40, 20});
    if (auto* label = GetControl(kValueText))
        label->SetRect({kMargin, 38, inner, 48});
    if (auto* bar = GetControl(kBar))
        bar->SetRect({kMargin, client.height() - kMargin - 8, inner, 8});
}

void DPIMsgDlg::OnMessage(int control_id, int code, DUI::WParam, DUI::LParam) {
    if (control_id == kCloseButton && code == DUI::notify::kClick)
        hide();
}

void DPIMsgDlg::OnTimer(int id) {
    // The hide that follows triggers hideEvent, which kills this timer, so it fires at most once
    // per Show.
    if (id == kHideTimer)
        hide();
}

}  // namespace vantrel
