/*
 * Shows the application download's progress with a cancel button. SetProgress clamps and stores
 * the percent, then writes the status text and the bar. Open reapplies the stored value so new
 * controls show it at once. The cancel button and closing the window both lead to Cancel, which
 * hides the window and queues the callback.
 */
#include "ui/dialogs/update_process_dlg.h"

#include <QMetaObject>
#include <algorithm>

namespace vantrel {
namespace {

constexpr QSize kSize{440, 200};
constexpr int kMargin = 24;
constexpr int kBandHeight = 52;
constexpr QSize kButtonSize{112, 36};

}  // namespace

UpdateProcessDlg::UpdateProcessDlg(DialogTexts texts) : PopupDialog(std::move(texts)) {}

bool UpdateProcessDlg::Open(DUI::MWindow* owner) {
    if (!CreatePopup(owner, QStringLiteral("UpdateProcessDlg"), Text(dialog_text::kSoftwareUpdate), kSize))
        return false;
    UseBackground(QStringLiteral("img_area_content.png"));
    SetCaptionBand(kBandHeight);
    EnsureInitialised();
    // Reapplies the last percent, so a window reopened during a download does not fall back to 0.
    SetProgress(percent_);
    CentreOnOwner();
    show();
    raise();
    return true;
}

void UpdateProcessDlg::SetProgress(int percent) {
    // For example, 130 becomes 100 and -5 becomes 0.
    percent_ = std::clamp(percent, 0, 100);
    if (auto* status = GetControl(kStatus))
        status->SetTitle(QString::asprintf("%s: %d%%", qUtf8Printable(Text(dialog_text::kDownloadingFile)), percent_));
    if (auto* bar = Get<DUI::MProgress>(kBar))
        bar->SetPos(percent_);
}

QString UpdateProcessDlg::StatusText() const {
    const auto* status = GetControl(kStatus);
    // An empty string when the status control does not exist.
    return status ? status->GetTitle() : QString();
}

int UpdateProcessDlg::Percent() const { return percent_; }

void UpdateProcessDlg::InitUI() {
    AddText(kCaption, {}, Text(dialog_text::kSoftwareUpdate), 15, true);
    AddText(kStatus, {}, QString(), 13);
    CreateControl("MProgress", kBar, {});
    CreateControl("MButton2", kCancelButton, {}, Text(dialog_text::kCancel));
}

void UpdateProcessDlg::UISize(const QRect& client) {
    const int inner = client.width() - 2 * kMargin;
    if (auto* caption = GetControl(kCaption))
        caption->SetRect({kMargin, 12, inner, kBandHeight - 20});
    if (auto* status = GetControl(kStatus))
        status->SetRect({kMargin, kBandHeight + 18, inner, 24});
    if (auto* bar = GetControl(kBar))
        bar->SetRect({kMargin, kBandHeight + 52, inner, 8});
    if (auto* button = GetControl(kCancelButton))
        button->SetRect({QPoint(client.width() - kMargin - kButtonSize.width(),
                                client.height() - kMargin - kButtonSize.height()),
                         kButtonSize});
}

void UpdateProcessDlg::OnMessage(int control_id, int code, DUI::WParam, DUI::LParam) {
    if (control_id == kCancelButton && code == DUI::notify::kClick)
        Cancel();
}

void UpdateProcessDlg::OnClose() { Cancel(); }

// The callback runs from the event loop, not from inside the button's
// handler, so the owner may release this dialog in it.
void UpdateProcessDlg::Cancel() {
    // The window hides at once, even when no callback is set.
    hide();
    if (!on_cancel_)
        return;
    // The queued call has the dialog as its context, so Qt discards it if the dialog is destroyed
    // first; each Cancel queues a call of its own.
    QMetaObject::invokeMethod(
        this, [this] {
            // A copy: the call may release this dialog and its members.
            const std::function<void()> callback = on_cancel_;
            if (callback)
                callback();
        },
        Qt::QueuedConnection);
}

}  // namespace vantrel
