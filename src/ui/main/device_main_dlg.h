#pragma once

#include <QDBusConnection>

#include <QUrl>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "app/app_config.h"
#include "app/language.h"
#include "app/registry.h"
#include "catalogue/descriptor.h"
#include "devices/hid_backend.h"
#include "devices/hotplug_watcher.h"
#include "store/datastore.h"
#include "ui/dui/controls.h"
#include "ui/dialogs/profile_dlg.h"
#include "ui/dui/mdialog.h"
#include "ui/main/app_profile_switcher.h"
#include "ui/main/battery_state.h"
#include "ui/main/buttons_page.h"
#include "ui/main/desktop_notices.h"
#include "ui/main/device_panel.h"
#include "ui/main/dpi_page.h"
#include "ui/main/home_page.h"
#include "ui/main/instance_server.h"
#include "ui/main/lighting_page.h"
#include "ui/main/macro_page.h"
#include "ui/main/main_frame.h"
#include "ui/main/page_host.h"
#include "ui/main/pointer_page.h"
#include "ui/main/profile_files.h"
#include "ui/main/qt_translations.h"
#include "ui/main/session_events.h"
#include "ui/main/settings_page.h"
#include "ui/main/tray_icon.h"
#include "ui/main/update_flow.h"
#include "ui/service/mouse_service.h"
#include "ui/session/device_session.h"

namespace vantrel {

class DPIMsgDlg;
class SaveWaitDlg;

// What start-up hands the main window.
struct MainWindowSetup {
    std::filesystem::path program_dir;
    std::filesystem::path data_folder;
    AppConfig config;
    std::unique_ptr<HidBackend> backend;    // MakeHidBackend(emulator folder or empty)
    std::filesystem::path watch_dir;        // emulator folder to watch; empty: udev hidraw
    std::optional<bool> tray_available;     // default: the platform's answer
    // The bus the window serves the mouse on (io.vantrel.Vantrel); none:
    // it serves on no bus.
    std::optional<QDBusConnection> service_bus;
};

// The program's main window: the frame, the home page with the device
// cards, the device pages, the application settings, the tray icon, and the
// device session that does every device and store task on its worker.
class DeviceMainDlg : public DUI::MDialog, public PageHost, public SettingsActions {
public:
    enum class View { Home, Pages, Settings };

    DeviceMainDlg(MainWindowSetup setup, Registry& registry, Language& language, DataStore& store);
    ~DeviceMainDlg() override;

    // Makes the 1300 x 788 window (no parent, the instance name as title),
    // centres it and runs it modally, shown unless `show` is 0. Returns 1
    // after a normal end, 0 after an exit command.
    int Run(int show);

    // PageHost
    DUI::MDialog& Window() override { return *this; }
    DeviceSession& Session() override { return *session_; }
    DataStore& Store() override { return store_; }
    Registry& Keys() override { return registry_; }
    QString Text(int text_id) const override;
    int CurrentProfile() const override;
    bool DeviceConnected() const override;
    void ShowSavedHint() override;
    int MessageBox(int body_id, int caption_id, int type = 0) override;
    int MessageBoxText(const QString& body, const QString& caption, int type) override;
    void SelectTab(int position) override;
    std::filesystem::path ChooseFile(bool save, const QString& filter, const QString& proposed_name) override;
    void MacrosChanged() override;
    // Every page again from the store (the session's full reload).
    void ReloadAllPages();

    // SettingsActions
    void SwitchLanguage(int language_id) override;
    void RestoreDefaults() override;
    void ReturnFromSettings() override;
    void OfferUpdate(int which) override;
    void OpenLink(const std::string& url) override;

    // What the session's events do (the window's thread).
    void OnScreen(view::Screen screen);
    void OnModelLoaded(int device_type);
    void OnProfileShown(int profile, const QString& name);
    void OnDeviceState(int device_type, int mode, int link_state);
    void OnDeviceBattery(int device_type, int level);
    // The shown mouse's battery level (a read-back or a link report).
    void OnBattery(int level);
    void OnTitle(int text_id);
    void ShowDpiPopup(int dpi);
    void ShowMessage(int body_id, int caption_id, const std::string& detail);
    void LaunchSetup(const std::filesystem::path& file);

    // Closes or hides every pop-up when the device situation changes under it.
    void CloseAllPopups();
    // The exit command: the tray icon goes, then the exit handler ends the
    // program.
    void ExitProgram();
    // The device list's click.
    void SelectDevice(int device_type);
    void ShowSettings();
    void ReloadAllTexts();

    // Replaces what ends the program (tests keep the process alive).
    void SetExitHandler(std::function<void(int)> handler) { exit_handler_ = std::move(handler); }
    // Replaces what opens web addresses and files.
    void SetUrlOpener(std::function<void(const QUrl&)> opener) { url_opener_ = std::move(opener); }
    // Replaces the file dialogs (tests answer with a path of their own);
    // without one the window asks with its own file dialog.
    using FileChooser = std::function<std::filesystem::path(bool save, const QString& filter)>;
    void SetFileChooser(FileChooser chooser) { file_chooser_ = std::move(chooser); }

    View CurrentView() const { return view_; }
    // The work left for after the first paint is done too.
    bool StartedUp() const { return started_up_; }
    int CurrentTabItem() const { return current_tab_item_; }
    int ShownDeviceType() const { return current_type_; }
    const Descriptor& ShownDescriptor() const { return descriptor_; }
    MainFrame& Frame() { return frame_; }
    HomePage& Home() { return home_; }
    DevicePanel& Panel() { return panel_; }
    ButtonsPage& Buttons() { return buttons_; }
    DpiPage& Dpi() { return dpi_; }
    MacroPage& Macros() { return macros_; }
    LightingPage& Lighting() { return lighting_; }
    PointerPage& Pointer() { return pointer_; }
    ProfileFiles& Profiles() { return profile_files_; }
    SettingsPage& Settings() { return settings_; }
    UpdateFlow& Updates() { return *updates_; }
    TrayIcon& Tray() { return tray_; }
    DesktopNotices& Notices() { return *notices_; }
    SessionEvents& Events() { return *events_; }
    BatteryState& Battery() { return battery_; }
    // The per-application profiles: rules, focus and running programs. The
    // bus hands a compositor's focus to AppRules().ApplicationFocused, and
    // reports rule edits with AppRules().ReloadRules(); a profile chosen by
    // hand anywhere goes through SwitchProfileByHand. It lives as long as
    // the window; after the session has ended it does nothing.
    AppProfileSwitcher& AppRules() { return *app_rules_; }
    // A profile the user chose (the chooser, the tray, vantrelctl through
    // the bus): made current and written, and the base that rules return to.
    void SwitchProfileByHand(int profile);

protected:
    DUI::LParam OnWindowMessage(int message, DUI::WParam wparam, DUI::LParam lparam) override;
    bool OnInitDialog() override;
    void InitUI() override;
    void UISize(const QRect& client) override;
    void OnMessage(int control_id, int code, DUI::WParam wparam, DUI::LParam lparam) override;
    void OnTimer(int id) override { (void)id; }
    void paintEvent(QPaintEvent* event) override;
    // The frame's close request (a window manager's close) acts like the
    // close button.
    void OnClose() override;
    bool focusNextPrevChild(bool next) override;

private:
    void ShowStoredProfileName();
    bool SwitchProfileByRule(int profile);
    void ShowRuleInForce();
    void CreatePageAreas();
    void StartDeviceWatch();
    void AfterFirstPaint();
    void OnHotplugMessage();
    void OnTrayMessage(DUI::LParam mouse_message);
    void OnCommand(DUI::WParam command);
    void OnCloseButton();
    void OnMaximiseButton();
    void OnProfileButton();
    std::vector<ProfileChoice> ProfileChoices();
    void ShowApplications();
    bool RenameProfile(int profile, const QString& typed);
    void ShowFromTray();
    void ShowView(View view);
    void ShowBattery(int device_type);
    void ShowTrayTip();
    void ShowPage(int item_id);
    void QuitRoutine();
    void EndSession();
    void ServeBus();
    DialogTexts Texts() const;
    QString ModelName(int device_type) const;
    bool OutOfSight() const;
    // The tray icon's tip: the program, and the battery of a wireless mouse.

    MainWindowSetup setup_;
    Registry& registry_;
    Language& language_;
    DataStore& store_;
    // The view outlives the session, whose worker may still be showing
    // events while it stops.
    std::unique_ptr<SessionEvents> events_;
    std::unique_ptr<DeviceSession> session_;
    std::unique_ptr<MouseService> service_;
    TrayIcon tray_;
    BatteryState battery_;
    QtTranslations qt_translations_;
    std::unique_ptr<DesktopNotices> notices_;
    std::unique_ptr<AppProfileSwitcher> app_rules_;
    InstanceServer instance_server_;
    std::unique_ptr<HotplugWatcher> watcher_;
    std::mutex hotplug_mutex_;
    std::deque<HotplugEvent> hotplug_events_;

    MainFrame frame_;
    HomePage home_;
    DevicePanel panel_;
    ButtonsPage buttons_;
    DpiPage dpi_;
    MacroPage macros_;
    LightingPage lighting_;
    PointerPage pointer_;
    ProfileFiles profile_files_;
    SettingsPage settings_;
    std::unique_ptr<UpdateFlow> updates_;
    std::unique_ptr<DPIMsgDlg> dpi_tip_;
    std::unique_ptr<SaveWaitDlg> saved_tip_;

    DUI::CArea* home_area_ = nullptr;
    DUI::MTabLayout* pages_ = nullptr;

    Descriptor descriptor_;
    int current_type_ = 0;
    int current_tab_item_ = MainFrame::kHomeItem;
    int previous_tab_item_ = MainFrame::kHomeItem;
    View view_ = View::Home;
    view::Screen screen_ = view::Screen::NoDevice;
    bool screen_known_ = false;
    bool exited_ = false;
    bool first_painted_ = false;
    bool started_up_ = false;
    std::function<void(int)> exit_handler_;
    std::function<void(const QUrl&)> url_opener_;
    FileChooser file_chooser_;
};

}  // namespace vantrel
