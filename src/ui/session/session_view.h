#pragma once

#include <filesystem>
#include <string>
#include <variant>

namespace vantrel {

// What the device session shows. Events are raised on the worker thread; a
// window marshals them to its own thread before it touches a widget.
namespace view {

struct ReloadPages {};         // every page again from the store
struct ReloadDpiPage {};
struct ReloadLightingPage {};
struct Title { int text_id; };  // 50 receiver without mouse, 51 wired, 52 wireless
enum class Screen { NoDevice, DevicePages, ReceiverWithoutMouse };
struct ShowScreen { Screen screen; };
struct SelectTab { int position; };
struct ClearDeviceStates {};
struct DeviceState { int device_type; int mode; int state; };
struct DeviceVersion { int device_type; unsigned release; };
struct DeviceSelected { int device_type; };
struct ModelLoaded { int device_type; };  // descriptor and catalogue facts readable from the session
struct ProfileShown { int profile; std::string name; };
// The shown mouse's two battery values in the order it reports them (the
// first is the level), from a read-back or a receiver's link report.
struct Battery { int first; int second; };
struct DeviceBattery { int device_type; int first; int second; };
struct FirmwareVersion { std::string text; };
struct DpiCount { int count; };
struct DpiStage { int index; int dpi; int slider; };
struct DpiPopup { int dpi; };
struct ClosePopups {};
struct StopRecording {};
struct DeviceGroupVisible { bool visible; };
// Result of a version check: `which` 1 application, 2 firmware; status 1
// newer version published, 2 up to date, 3 the server gave no answer;
// `label` the text to show.
struct VersionStatus { int which; int status; std::string label; };
struct UpdateOffer { int which; };  // ask the user; confirming queues task 26 or 27
struct DownloadProgress { int percent; };
struct FirmwareProgress { int text_id; int percent; };
struct CloseWaitDialog {};
struct Message { int body_id; int caption_id; std::string detail; };
struct LaunchSetup { std::filesystem::path file; };  // hand to the desktop, then end the program
struct CommandFailed {};  // the mouse did not take a write; the store keeps the value
// Follows ShowScreen{NoDevice} when a supported mouse is attached but this
// user may not open it: the home page says how to fix that (text 903).
struct AccessDenied {};
// Follows ShowScreen{NoDevice} when a supported mouse is attached but did
// not answer the identity query: the home page says so instead of "no mouse".
struct MouseNotAnswering {};

}  // namespace view

using SessionEvent =
    std::variant<view::ReloadPages, view::ReloadDpiPage, view::ReloadLightingPage, view::Title, view::ShowScreen,
                 view::SelectTab, view::ClearDeviceStates, view::DeviceState, view::DeviceVersion,
                 view::DeviceSelected, view::ModelLoaded, view::ProfileShown, view::Battery, view::DeviceBattery,
                 view::FirmwareVersion, view::DpiCount, view::DpiStage, view::DpiPopup, view::ClosePopups,
                 view::StopRecording, view::DeviceGroupVisible, view::VersionStatus, view::UpdateOffer,
                 view::DownloadProgress, view::FirmwareProgress, view::CloseWaitDialog, view::Message,
                 view::LaunchSetup, view::CommandFailed, view::AccessDenied, view::MouseNotAnswering>;

// The one way the session reaches a screen. Show is called on the worker
// thread (and, for a few events, on the thread that called the session).
class SessionView {
public:
    virtual ~SessionView() = default;
    virtual void Show(const SessionEvent& event) = 0;
};

}  // namespace vantrel
