#include "ui/main/session_events.h"

#include <QMetaObject>

#include "ui/main/device_main_dlg.h"
#include "ui/main/window_messages.h"

namespace vantrel {

void SessionEvents::Show(const SessionEvent& event) {
    if (!attached_) return;
    // The copy travels with the call; the window's thread runs it. A call
    // still queued when the window goes is dropped with it.
    QMetaObject::invokeMethod(
        &window_, [this, event] { Dispatch(event); }, Qt::QueuedConnection);
}

// One overload per event the window acts on; the others pass by.
struct SessionEvents::Handler {
    DeviceMainDlg& window;

    void operator()(const view::ReloadPages&) const { window.ReloadAllPages(); }
    void operator()(const view::ReloadDpiPage&) const { window.Dpi().Reload(); }
    void operator()(const view::ReloadLightingPage&) const { window.Lighting().Reload(); }
    void operator()(const view::StopRecording&) const { window.Macros().StopRecording(); }
    void operator()(const view::Title& e) const { window.OnTitle(e.text_id); }
    void operator()(const view::ShowScreen& e) const { window.OnScreen(e.screen); }
    void operator()(const view::SelectTab& e) const {
        if (window.CurrentView() != DeviceMainDlg::View::Settings) window.SelectTab(e.position);
    }
    void operator()(const view::ClearDeviceStates&) const { window.Home().ClearStates(); }
    void operator()(const view::DeviceState& e) const { window.OnDeviceState(e.device_type, e.mode, e.state); }
    void operator()(const view::DeviceVersion& e) const { window.Home().SetVersion(e.device_type, e.release); }
    void operator()(const view::DeviceSelected& e) const { window.Home().SetSelected(e.device_type); }
    void operator()(const view::ModelLoaded& e) const { window.OnModelLoaded(e.device_type); }
    void operator()(const view::ProfileShown& e) const {
        window.OnProfileShown(e.profile, QString::fromStdString(e.name));
    }
    void operator()(const view::DeviceBattery& e) const { window.OnDeviceBattery(e.device_type, e.first); }
    void operator()(const view::Battery& e) const { window.OnBattery(e.first); }
    void operator()(const view::FirmwareVersion& e) const { window.Settings().SetFirmwareVersion(e.text); }
    void operator()(const view::DpiCount& e) const { window.Dpi().ShowCount(e.count); }
    void operator()(const view::DpiStage& e) const { window.Dpi().ShowStage(e.index, e.dpi, e.slider); }
    void operator()(const view::DpiPopup& e) const { window.ShowDpiPopup(e.dpi); }
    void operator()(const view::ClosePopups&) const { window.CloseAllPopups(); }
    void operator()(const view::DeviceGroupVisible& e) const { window.Home().SetDeviceGroupVisible(e.visible); }
    void operator()(const view::VersionStatus& e) const { window.Settings().SetVersionStatus(e.which, e.status); }
    // The offer and the download progress take the window's own messages,
    // as they always have.
    void operator()(const view::UpdateOffer& e) const {
        window.PostWindowMessage(message::kUpdateOffer, static_cast<DUI::WParam>(e.which), 1);
    }
    void operator()(const view::DownloadProgress& e) const {
        window.PostWindowMessage(message::kDownloadProgress, static_cast<DUI::WParam>(e.percent), e.percent);
    }
    void operator()(const view::FirmwareProgress& e) const {
        window.Updates().FirmwareProgress(e.text_id, e.percent);
    }
    void operator()(const view::CloseWaitDialog&) const { window.Updates().CloseWaitDialog(); }
    void operator()(const view::Message& e) const { window.ShowMessage(e.body_id, e.caption_id, e.detail); }
    void operator()(const view::LaunchSetup& e) const { window.LaunchSetup(e.file); }
    // A mouse is there but may not be opened: the no-mouse page says why.
    void operator()(const view::AccessDenied&) const { window.Home().SetAccessDenied(true); }
    // A mouse is there but does not answer: the no-mouse page says so.
    void operator()(const view::MouseNotAnswering&) const { window.Home().SetNotAnswering(true); }

    // Failed writes have nothing on this window yet.
    template <typename Other>
    void operator()(const Other&) const {}
};

void SessionEvents::Dispatch(const SessionEvent& event) {
    if (!attached_) return;
    ++dispatched_;
    std::visit(Handler{window_}, event);
}

}  // namespace vantrel
