/*
 * Asks the user about update offers one at a time, queues the matching session task on a yes, and
 * sends progress to the application or firmware progress window. Offer goes through AskOffer to
 * Ask, which sets asking_ around the two-button box; an Offer reached while that box shows is
 * stored once in waiting_ and drained after it closes. firmware_running_ and firmware_complete_
 * carry one firmware run from AskOffer through FirmwareProgress to CloseWaitDialog, which reports
 * its outcome once.
 */
#include "ui/main/update_flow.h"

#include <algorithm>

#include "ui/dialogs/cui_message_box.h"
#include "ui/dialogs/update_process_dlg.h"
#include "ui/dialogs/update_tip_dlg.h"
#include "ui/main/main_ids.h"
#include "update/firmware_update.h"

namespace vantrel {

namespace {

constexpr int kApplication = 1;
constexpr int kFirmware = 2;

}  // namespace

UpdateFlow::UpdateFlow(DUI::MWindow& window, DeviceSession& session, DialogTexts texts)
    : window_(window), session_(session), texts_(std::move(texts)) {}

UpdateFlow::~UpdateFlow() { CloseAll(); }

void UpdateFlow::Offer(int which) {
    if (which != kApplication && which != kFirmware) return;
    // asking_ is true only inside Ask's call to CUIMessageBox::Show, so this branch is taken only
    // by a call made while that box is showing.
    if (asking_) {
        if (std::find(waiting_.begin(), waiting_.end(), which) == waiting_.end()) waiting_.push_back(which);
        return;
    }
    AskOffer(which);
    // Offers that came while the box was open are asked in turn.
    while (!waiting_.empty() && !asking_) {
        const int next = waiting_.front();
        waiting_.pop_front();
        AskOffer(next);
    }
}

void UpdateFlow::AskOffer(int which) {
    const DeviceFacts facts = session_.Facts();
    const QString newer = Text(main_text::kNewVersion);
    const QString install = Text(main_text::kInstallNow);
    if (which == kApplication) {
        const QString version = QString::fromStdString(facts.server_app_version);
        const QString body = QStringLiteral("%1:V%2, %3").arg(newer, version, install);
        if (!Ask(body, Text(main_text::kSoftwareUpdate))) return;
        session_.AddTask(task::kDownloadApplication);
        OpenApplicationDialog();
        return;
    }
    const QString version = QString::fromStdString(facts.server_firmware_version);
    // With a server version "105" the body reads "<newer>:V1.05, <install>": the first character,
    // a dot, then the last two.
    const QString body = QStringLiteral("%1:V%2.%3, %4").arg(newer, version.left(1), version.right(2), install);
    if (!Ask(body, Text(main_text::kFirmwareUpdate))) return;
    // Both flags restart here, so the completion of an earlier run cannot count for this one.
    firmware_running_ = true;
    firmware_complete_ = false;
    session_.AddTask(task::kFirmwareUpdate);
    OpenFirmwareDialog();
}

bool UpdateFlow::Ask(const QString& body, const QString& caption) {
    asking_ = true;
    const int answer = CUIMessageBox::Show(&window_, body, caption, CUIMessageBox::kTypeTwoButtons, texts_);
    asking_ = false;
    // Any answer other than kIdOk, including a closed box, counts as declining.
    return answer == DUI::kIdOk;
}

void UpdateFlow::OpenApplicationDialog() {
    application_ = std::make_unique<UpdateProcessDlg>(texts_);
    // Cancelling stops the download; the window is released later, from
    // the event loop, never inside its own handler.
    application_->SetOnCancel([this] { session_.CancelDownload(); });
    application_->Open(&window_);
    application_->SetProgress(0);
}

void UpdateFlow::OpenFirmwareDialog() {
    // A new offer replaces the window of an earlier one.
    if (firmware_) firmware_->DestroyWindow();
    firmware_ = std::make_unique<UpdateTipDlg>(texts_);
    firmware_->Open(&window_);
    firmware_->SetProgress(0, Text(main_text::kDownloadingFirmware));
}

void UpdateFlow::DownloadProgress(int percent) {
    // The application window wins while it is shown; otherwise the firmware window gets the
    // percent, and with neither the report is dropped.
    if (application_ && !application_->IsDestroyed() && application_->isVisible()) {
        application_->SetProgress(percent);
    } else if (firmware_ && !firmware_->IsDestroyed()) {
        firmware_->SetProgress(percent, Text(main_text::kDownloadingFirmware));
    }
}

void UpdateFlow::FirmwareProgress(int text_id, int percent) {
    // Once the complete text has been seen, later steps cannot clear the flag.
    firmware_complete_ = firmware_complete_ || text_id == kTextUpdateComplete;
    if (firmware_ && !firmware_->IsDestroyed()) firmware_->SetProgress(percent, Text(text_id));
}

void UpdateFlow::CloseWaitDialog() {
    for (DUI::MWindow* wait : DUI::MWindow::FindWindows(QStringLiteral("WaitDlg"))) wait->close();
    // The update is over, whichever way it went: a failure comes as its
    // own message, so the progress window has nothing left to say.
    if (firmware_) firmware_->DestroyWindow();
    // Only a run this flow started is reported; clearing the flag first makes a second
    // CloseWaitDialog report nothing.
    if (!firmware_running_) return;
    firmware_running_ = false;
    if (on_firmware_finished_) on_firmware_finished_(firmware_complete_);
}

void UpdateFlow::CloseAll() {
    // Dropping waiting offers stops any pending drain loop in Offer from asking them.
    waiting_.clear();
    if (application_) application_->DestroyWindow();
    if (firmware_) firmware_->DestroyWindow();
    application_.reset();
    firmware_.reset();
}

}  // namespace vantrel
