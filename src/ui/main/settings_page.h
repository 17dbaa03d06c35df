#pragma once

#include <QRect>
#include <QString>
#include <filesystem>
#include <set>
#include <string>

#include "catalogue/catalogue.h"
#include "ui/dui/controls.h"
#include "ui/main/page_host.h"

namespace vantrel {

// What the settings page asks of the main window: the actions that reach
// beyond the page.
class SettingsActions {
public:
    virtual ~SettingsActions() = default;
    virtual void SwitchLanguage(int language_id) = 0;
    virtual void RestoreDefaults() = 0;
    virtual void ReturnFromSettings() = 0;
    // 1 the application, 2 the firmware: ask, then download.
    virtual void OfferUpdate(int which) = 0;
    virtual void OpenLink(const std::string& url) = 0;
};

// The application settings: language, close behaviour, desktop
// notifications, autorun and start minimised, the versions with their
// update controls, restore defaults and the support links.
class SettingsPage {
public:
    SettingsPage(PageHost& host, SettingsActions& actions, std::string instance_name)
        : host_(host), actions_(actions), instance_name_(std::move(instance_name)) {}

    void InitUI(QWidget* area);
    void UISize(const QRect& area_rect);
    void ReloadTexts();
    void SetVisible(bool visible);
    bool Visible() const;

    // The languages with a file, each named in its own language.
    void SetLanguages(const std::set<int>& languages, const std::filesystem::path& program_dir);
    void SetLinks(const SoftwareLinks& links);
    // Controls from the stored choices: language, autorun, close behaviour,
    // notifications.
    void Load();
    // Without a tray, minimising to it is not offered, and the page says why.
    void SetTrayAvailable(bool available);

    // Version labels and update controls (which: 1 application, 2 firmware;
    // status: 0 not checked, 1 newer published, 2 up to date, 3 the server
    // gave no answer, -1 asked and waiting).
    void SetFirmwareVersion(const std::string& version);
    void SetVersionStatus(int which, int status);

    // True when the control was the page's.
    bool OnMessage(int control_id, int code, DUI::WParam wparam, DUI::LParam lparam);

    QString AppVersionText() const;
    QString FirmwareVersionText() const;
    QString StatusText(int which) const;

private:
    void MakeGeneral(QWidget* area);
    void MakeStartup(QWidget* area);
    void MakeUpdates(QWidget* area);
    void MakeMouse(QWidget* area);
    void MakeSupport(QWidget* area);
    void OnAutorun();
    void OnStartMinimised();
    void OnCloseBehaviour();
    void OnDesktopNotifications();
    void ShowVersions();

    PageHost& host_;
    SettingsActions& actions_;
    std::string instance_name_;
    SoftwareLinks links_;
    std::string firmware_version_;
    int app_status_ = 0;
    int firmware_status_ = 0;
    bool tray_available_ = true;

    DUI::CArea* area_ = nullptr;
    DUI::MButton* back_ = nullptr;
    DUI::MText* title_ = nullptr;
    DUI::CArea* general_ = nullptr;
    DUI::MText* language_label_ = nullptr;
    DUI::MComboBox* languages_ = nullptr;
    DUI::MText* close_label_ = nullptr;
    DUI::CRadioButton* close_to_tray_ = nullptr;
    DUI::CRadioButton* close_exits_ = nullptr;
    DUI::MText* no_tray_ = nullptr;
    DUI::CCheckButton* notifications_ = nullptr;
    DUI::CArea* startup_ = nullptr;
    DUI::CCheckButton* autorun_ = nullptr;
    DUI::CCheckButton* start_minimised_ = nullptr;
    DUI::CArea* updates_ = nullptr;
    DUI::MText* app_label_ = nullptr;
    DUI::MText* app_version_ = nullptr;
    DUI::MText* app_status_text_ = nullptr;
    DUI::MButton* app_update_ = nullptr;
    DUI::MText* firmware_label_ = nullptr;
    DUI::MText* firmware_version_text_ = nullptr;
    DUI::MText* firmware_status_text_ = nullptr;
    DUI::MButton* firmware_update_ = nullptr;
    DUI::MButton* check_ = nullptr;
    DUI::CArea* mouse_ = nullptr;
    DUI::MText* restore_text_ = nullptr;
    DUI::MButton* restore_ = nullptr;
    DUI::CArea* support_ = nullptr;
    DUI::CTextButton* website_ = nullptr;
    DUI::CTextButton* feedback_ = nullptr;
    DUI::CTextButton* questions_ = nullptr;
    DUI::MText* copyright_ = nullptr;
};

}  // namespace vantrel
