#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <memory>

#include "ui/dialogs/dialog_texts.h"
#include "ui/dui/mwindow.h"
#include "ui/session/device_session.h"

namespace vantrel {

class UpdateProcessDlg;
class UpdateTipDlg;

// The update offers and their progress windows: the question when a check
// found a newer version, the download of the application setup (task 26)
// and the firmware update (task 27), and the progress each reports.
class UpdateFlow {
public:
    UpdateFlow(DUI::MWindow& window, DeviceSession& session, DialogTexts texts);
    ~UpdateFlow();
    UpdateFlow(const UpdateFlow&) = delete;
    UpdateFlow& operator=(const UpdateFlow&) = delete;

    // The offer message (1692): 1 application, 2 firmware. Asks with a
    // two-button box; a confirmation queues the download and opens its
    // progress window. An offer that comes while one is being asked waits
    // and is asked next (each kind once).
    void Offer(int which);
    // Download progress (1694), to whichever progress window exists.
    void DownloadProgress(int percent);
    // The firmware update's own steps (text id and percent).
    void FirmwareProgress(int text_id, int percent);
    // The end of task 27: the waiting windows close, and so does the
    // firmware progress window.
    void CloseWaitDialog();
    // Closes and releases every progress window (the quit routine).
    void CloseAll();
    // Called when a firmware update this flow started has ended, true when
    // the mouse took the whole image (its progress reached the complete
    // text).
    void SetOnFirmwareFinished(std::function<void(bool updated)> on_finished) {
        on_firmware_finished_ = std::move(on_finished);
    }

    UpdateProcessDlg* ApplicationDialog() const { return application_.get(); }
    UpdateTipDlg* FirmwareDialog() const { return firmware_.get(); }
    bool Asking() const { return asking_; }

private:
    void AskOffer(int which);
    bool Ask(const QString& body, const QString& caption);
    void OpenApplicationDialog();
    void OpenFirmwareDialog();
    QString Text(int id) const { return texts_ ? texts_(id) : QString(); }

    DUI::MWindow& window_;
    DeviceSession& session_;
    DialogTexts texts_;
    std::unique_ptr<UpdateProcessDlg> application_;
    std::unique_ptr<UpdateTipDlg> firmware_;
    bool asking_ = false;
    std::deque<int> waiting_;
    bool firmware_running_ = false;
    bool firmware_complete_ = false;
    std::function<void(bool)> on_firmware_finished_;
};

}  // namespace vantrel
