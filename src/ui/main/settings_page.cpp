/*
 * Builds the settings area once in InitUI: a back button, a title and five cards. UISize lays them
 * out in two columns, ReloadTexts gives them their words, and Load fills them from the stored
 * choices. Clicks come in through OnMessage. Choices that belong to the page are written at once
 * to host_.Keys() or to the autorun entry; everything else goes to actions_. The version labels,
 * status lines and update buttons all come from ShowVersions, which runs again whenever the
 * firmware version, a status, the links or the language changes. Any control pointer may be null,
 * and every use checks it first.
 */
#include "ui/main/settings_page.h"

#include "app/autorun_entry.h"
#include "app/language.h"
#include "ui/dui/manager.h"
#include "ui/main/control_maker.h"
#include "ui/main/desktop_notices.h"
#include "ui/main/main_ids.h"

namespace vantrel {

namespace {

// Pixel measures used by UISize. kLeft is the outer margin on both sides, kColumnGap the gap
// between the two columns, kPadding a card's inner margin, and kFieldLeft the x inside the General
// card where its inputs begin.
constexpr int kLeft = 40;
constexpr int kColumnGap = 40;
constexpr int kPadding = 16;
constexpr int kCardTop = 48;  // below the card's caption
constexpr int kFieldLeft = 250;
constexpr int kUpdateButtonWidth = 100;
constexpr int kVersionWidth = 130;

// The same codes as SetVersionStatus takes. Status 0, never checked, has no constant and falls to
// the default branches below.
constexpr int kStatusNewer = 1;
constexpr int kStatusUpToDate = 2;
constexpr int kStatusUnreachable = 3;
constexpr int kStatusChecking = -1;  // asked, no answer yet

// Colour of a status line. Not checked (0) and checking (-1) both take the secondary text colour.
QColor StatusColour(int status) {
    switch (status) {
        case kStatusNewer: return DUI::palette::kAccent;
        case kStatusUpToDate: return DUI::palette::kSuccess;
        case kStatusUnreachable: return DUI::palette::kWarning;
        default: return DUI::palette::kTextSecondary;
    }
}

// "105" (major 1, minor 05) reads "1.05"; a text too short to split stays.
QString FirmwareNumber(const std::string& version) {
    const QString text = QString::fromStdString(version);
    if (text.size() < 3) return text;
    // The minor part is always the last two characters, so "1234" reads "12.34".
    return text.left(text.size() - 2) + QLatin1Char('.') + text.right(2);
}

}  // namespace

// Must run before UISize, ReloadTexts and Load, which only touch the controls made here. Any
// control the maker gives back as null is left out by them.
void SettingsPage::InitUI(QWidget* area) {
    const ControlMaker make(host_.Window());
    area_ = make.Area(static_id::kSettingsArea, area);
    back_ = make.Make<DUI::MButton>("MButton2", main_id::kReturn, area_);
    title_ = make.Text(static_id::kSettingsTitle, area_, type_size::kTitle);
    MakeGeneral(area_);
    MakeStartup(area_);
    MakeMouse(area_);
    MakeUpdates(area_);
    MakeSupport(area_);
}

void SettingsPage::MakeGeneral(QWidget* area) {
    const ControlMaker make(host_.Window());
    general_ = make.Card(static_id::kGeneralCard, area);
    language_label_ = make.Text(static_id::kLanguageLabel, general_, type_size::kBody);
    languages_ = make.Make<DUI::MComboBox>("MComboBox", main_id::kLanguageList, general_);
    close_label_ = make.Text(static_id::kCloseLabel, general_, type_size::kBody, true);
    close_to_tray_ = make.Make<DUI::CRadioButton>("CRadioButton", main_id::kCloseToTray, general_);
    close_exits_ = make.Make<DUI::CRadioButton>("CRadioButton", main_id::kCloseExits, general_);
    no_tray_ = make.Text(static_id::kNoTrayNote, general_, type_size::kSmall, true, true);
    notifications_ = make.Make<DUI::CCheckButton>("CCheckButton", main_id::kDesktopNotifications, general_);
}

void SettingsPage::MakeStartup(QWidget* area) {
    const ControlMaker make(host_.Window());
    startup_ = make.Card(static_id::kStartupCard, area);
    autorun_ = make.Make<DUI::CCheckButton>("CCheckButton", main_id::kAutorun, startup_);
    start_minimised_ = make.Make<DUI::CCheckButton>("CCheckButton", main_id::kStartMinimised, startup_);
}

void SettingsPage::MakeUpdates(QWidget* area) {
    const ControlMaker make(host_.Window());
    updates_ = make.Card(static_id::kUpdatesCard, area);
    app_label_ = make.Text(static_id::kAppVersionLabel, updates_, type_size::kBody);
    app_version_ = make.Text(static_id::kAppVersion, updates_, type_size::kBody, false, true);
    app_status_text_ = make.Text(static_id::kAppStatus, updates_, type_size::kBody);
    app_update_ = make.Make<DUI::MButton>("MButton2", main_id::kAppUpdate, updates_);
    firmware_label_ = make.Text(static_id::kFirmwareVersionLabel, updates_, type_size::kBody);
    firmware_version_text_ = make.Text(static_id::kFirmwareVersion, updates_, type_size::kBody, false, true);
    firmware_status_text_ = make.Text(static_id::kFirmwareStatus, updates_, type_size::kBody);
    firmware_update_ = make.Make<DUI::MButton>("MButton2", main_id::kFirmwareUpdate, updates_);
    check_ = make.Make<DUI::MButton>("MButton", main_id::kCheckVersions, updates_);
    // Both update buttons start disabled. ShowVersions enables one only when its status says a
    // newer version is published.
    if (app_update_) app_update_->SetEnabled(false);
    if (firmware_update_) firmware_update_->SetEnabled(false);
}

void SettingsPage::MakeMouse(QWidget* area) {
    const ControlMaker make(host_.Window());
    mouse_ = make.Card(static_id::kMouseCard, area);
    restore_text_ = make.Text(static_id::kRestoreText, mouse_, type_size::kBody, true, true);
    restore_ = make.Make<DUI::MButton>("MButton2", main_id::kSettingsRestore, mouse_);
}

void SettingsPage::MakeSupport(QWidget* area) {
    const ControlMaker make(host_.Window());
    support_ = make.Card(static_id::kSupportCard, area);
    website_ = make.Make<DUI::CTextButton>("CTextButton", main_id::kWebsite, support_);
    feedback_ = make.Make<DUI::CTextButton>("CTextButton", main_id::kFeedback, support_);
    questions_ = make.Make<DUI::CTextButton>("CTextButton", main_id::kQuestions, support_);
    for (DUI::CTextButton* link : {website_, feedback_, questions_}) {
        if (link) link->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    copyright_ = make.Text(static_id::kCopyright, support_, type_size::kSmall, false, true);
    if (copyright_) copyright_->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    MarkDataText(copyright_);
}

// Card children are placed relative to their card's corner, so their x starts at kPadding. Worked
// example: an area 1000 wide gives column (1000 - 80 - 40) / 2 = 440, right_column 40 + 440 + 40 =
// 520, and inner 440 - 32 = 408.
void SettingsPage::UISize(const QRect& area_rect) {
    Place(area_, area_rect);
    const int column = (area_rect.width() - 2 * kLeft - kColumnGap) / 2;
    const int right_column = kLeft + column + kColumnGap;
    const int inner = column - 2 * kPadding;
    Place(back_, QRect(kLeft, 24, 96, 32));
    Place(title_, QRect(kLeft + 112, 24, column, 32));

    // The left column stacks with 16-pixel gaps: General runs from 80 to 340, Startup starts at
    // 356 and ends at 480, and Mouse starts at 496.
    Place(general_, QRect(kLeft, 80, column, 260));
    Place(language_label_, QRect(kPadding, kCardTop + 4, kFieldLeft - 2 * kPadding, 24));
    Place(languages_, QRect(kFieldLeft, kCardTop, column - kFieldLeft - kPadding, 32));
    Place(close_label_, QRect(kPadding, kCardTop + 52, kFieldLeft - 2 * kPadding, 44));
    Place(close_to_tray_, QRect(kFieldLeft, kCardTop + 52, column - kFieldLeft - kPadding, 28));
    Place(close_exits_, QRect(kFieldLeft, kCardTop + 88, column - kFieldLeft - kPadding, 28));
    Place(no_tray_, QRect(kFieldLeft, kCardTop + 120, column - kFieldLeft - kPadding, 40));
    Place(notifications_, QRect(kPadding, kCardTop + 168, inner, 28));

    Place(startup_, QRect(kLeft, 356, column, 124));
    Place(autorun_, QRect(kPadding, kCardTop, inner, 28));
    // Start minimised is indented 28 under autorun because it only applies when autorun is on (see
    // OnAutorun and Load).
    Place(start_minimised_, QRect(kPadding + 28, kCardTop + 36, inner - 28, 28));

    Place(mouse_, QRect(kLeft, 496, column, 152));
    // The text stops 160 short of the card's inner width. That leaves room for the 144-wide
    // restore button plus a gap.
    Place(restore_text_, QRect(kPadding, kCardTop, inner - 160, 96));
    Place(restore_, QRect(column - kPadding - 144, kCardTop + 8, 144, 36));

    Place(updates_, QRect(right_column, 80, column, 256));
    // The version is short ("Version: v1.05"); the status beside it gets the
    // room a whole sentence needs ("The update server could not be reached.").
    const int status_left = kPadding + kVersionWidth + 8;
    // With column 440, status_left is 16 + 130 + 8 = 154 and status_width is 440 - 154 - 100 - 32
    // = 154. A narrower area shrinks the status first.
    const int status_width = column - status_left - kUpdateButtonWidth - 2 * kPadding;
    Place(app_label_, QRect(kPadding, kCardTop, column - 2 * kPadding, 22));
    Place(app_version_, QRect(kPadding, kCardTop + 24, kVersionWidth, 22));
    Place(app_status_text_, QRect(status_left, kCardTop + 24, status_width, 22));
    // Each update button sits against the card's right edge, between its label row and its version
    // row.
    Place(app_update_, QRect(column - kPadding - kUpdateButtonWidth, kCardTop + 8, kUpdateButtonWidth, 32));
    Place(firmware_label_, QRect(kPadding, kCardTop + 64, column - 2 * kPadding, 22));
    Place(firmware_version_text_, QRect(kPadding, kCardTop + 88, kVersionWidth, 22));
    Place(firmware_status_text_, QRect(status_left, kCardTop + 88, status_width, 22));
    Place(firmware_update_, QRect(column - kPadding - kUpdateButtonWidth, kCardTop + 72, kUpdateButtonWidth, 32));
    Place(check_, QRect(kPadding, kCardTop + 136, 220, 36));

    Place(support_, QRect(right_column, 352, column, 152));
    Place(website_, QRect(kPadding, kCardTop, inner / 2, 24));
    Place(feedback_, QRect(kPadding, kCardTop + 28, inner / 2, 24));
    Place(questions_, QRect(kPadding, kCardTop + 56, inner / 2, 24));
    Place(copyright_, QRect(kPadding + inner / 2, kCardTop + 56, inner / 2, 24));
}

// The version and status texts contain translated words but have no single text id. The
// ShowVersions call at the end rebuilds them in the new language.
void SettingsPage::ReloadTexts() {
    const auto title = [this](DUI::MControl* control, int text_id) {
        if (control) control->SetTitle(host_.Text(text_id));
    };
    title(back_, main_text::kBack);
    title(title_, main_text::kAppSettings);
    title(general_, main_text::kGeneral);
    title(language_label_, main_text::kLanguage);
    title(close_label_, main_text::kWhenClosed);
    title(close_to_tray_, main_text::kCloseToTray);
    title(close_exits_, main_text::kCloseExits);
    title(no_tray_, main_text::kNoTray);
    title(notifications_, main_text::kDesktopNotifications);
    title(startup_, main_text::kStartup);
    title(autorun_, main_text::kAutorun);
    title(start_minimised_, main_text::kStartMinimised);
    title(updates_, main_text::kUpdates);
    title(app_label_, main_text::kSoftwareVersion);
    title(firmware_label_, main_text::kFirmwareVersion);
    title(app_update_, main_text::kUpdateButton);
    title(firmware_update_, main_text::kUpdateButton);
    title(check_, main_text::kCheckVersions);
    title(mouse_, main_text::kMouse);
    title(restore_text_, main_text::kRestoreDescription);
    title(restore_, main_text::kRestoreButton);
    title(support_, main_text::kSupport);
    title(website_, main_text::kWebsite);
    title(feedback_, main_text::kFeedback);
    title(questions_, main_text::kQuestions);
    ShowVersions();
}

void SettingsPage::SetVisible(bool visible) {
    if (area_) area_->SetVisible(visible);
}

bool SettingsPage::Visible() const { return area_ && area_->IsShown(); }

// Refills the list from scratch, in ascending id order because of std::set. Each language's name
// comes from its own file; a missing name shows the bare id. The item data is the id, which Load
// finds again with FindData and OnMessage passes on.
void SettingsPage::SetLanguages(const std::set<int>& languages, const std::filesystem::path& program_dir) {
    if (!languages_) return;
    languages_->Clear();
    for (int id : languages) {
        const std::string own_name = Language(program_dir, id).Text(main_text::kLanguageName);
        languages_->AddItem(own_name.empty() ? QString::number(id) : QString::fromStdString(own_name), id);
    }
}

// The app version text reads links_.version, so the labels are redrawn here.
void SettingsPage::SetLinks(const SoftwareLinks& links) {
    links_ = links;
    if (copyright_) copyright_->SetTitle(QString::fromStdString(links.copyright));
    ShowVersions();
}

// Start minimised is checked only when an autorun entry exists and the stored value is 1. A stored
// 1 with no entry shows unchecked and disabled.
void SettingsPage::Load() {
    if (languages_) languages_->SetCurSel(languages_->FindData(host_.Session().GetLanguage().Current()));
    const bool autorun = AutorunEntryExists();
    if (autorun_) autorun_->SetCheck(autorun);
    if (start_minimised_) {
        start_minimised_->SetEnabled(autorun);
        start_minimised_->SetCheck(autorun && host_.Keys().ReadNamedValue("autorun_minimize") == 1);
    }
    // Without a tray the close button ends the program, whatever was chosen
    // once: the page shows that, and why.
    const bool to_tray = tray_available_ && host_.Keys().ReadNamedValue("exit_mode") == 1;
    if (close_to_tray_) {
        close_to_tray_->SetCheck(to_tray);
        close_to_tray_->SetEnabled(tray_available_);
    }
    // Exactly one of the two radio buttons ends up checked.
    if (close_exits_) close_exits_->SetCheck(!to_tray);
    if (no_tray_) no_tray_->SetVisible(!tray_available_);
    if (notifications_) notifications_->SetCheck(DesktopNotificationsOn(host_.Keys()));
}

// Load runs again so that the radio buttons and the note change as soon as the tray's presence is
// known.
void SettingsPage::SetTrayAvailable(bool available) {
    tray_available_ = available;
    Load();
}

// Only clicks are handled. Any other code returns false so the window can pass it elsewhere.
bool SettingsPage::OnMessage(int control_id, int code, DUI::WParam wparam, DUI::LParam lparam) {
    (void)lparam;
    if (code != DUI::notify::kClick) return false;
    switch (control_id) {
        case main_id::kLanguageList:
            // For the language list, wparam carries the clicked item's index. An index past the
            // end is taken as the page's message and ignored.
            if (languages_ && static_cast<int>(wparam) < languages_->GetCount()) {
                actions_.SwitchLanguage(languages_->GetItemData(static_cast<int>(wparam)));
            }
            return true;
        case main_id::kCloseToTray:
        case main_id::kCloseExits: OnCloseBehaviour(); return true;
        case main_id::kDesktopNotifications: OnDesktopNotifications(); return true;
        case main_id::kAutorun: OnAutorun(); return true;
        case main_id::kStartMinimised: OnStartMinimised(); return true;
        // 1 and 2 follow SettingsActions::OfferUpdate: the application and the firmware.
        case main_id::kAppUpdate: actions_.OfferUpdate(1); return true;
        case main_id::kFirmwareUpdate: actions_.OfferUpdate(2); return true;
        case main_id::kCheckVersions:
            // The page says at once that it is asking; the answers replace it.
            SetVersionStatus(1, kStatusChecking);
            SetVersionStatus(2, kStatusChecking);
            // The firmware version first, so that the check compares with
            // what the mouse runs now.
            host_.Session().AddTask(task::kFirmwareVersion);
            host_.Session().AddTask(task::kVersionCheck);
            return true;
        // Restoring, returning and opening links all reach beyond the page, so they go to
        // actions_.
        case main_id::kSettingsRestore: actions_.RestoreDefaults(); return true;
        case main_id::kReturn: actions_.ReturnFromSettings(); return true;
        case main_id::kWebsite: actions_.OpenLink(links_.website); return true;
        case main_id::kFeedback: actions_.OpenLink(links_.feedback); return true;
        case main_id::kQuestions: actions_.OpenLink(links_.qa); return true;
        default: return false;
    }
}

// Both radio buttons lead here. The stored value is "1" for the tray and "0" for exit, which is
// what Load reads back as "exit_mode".
void SettingsPage::OnCloseBehaviour() {
    const bool to_tray = close_to_tray_ && close_to_tray_->GetCheck();
    host_.Keys().WriteNamedValue("exit_mode", to_tray ? "1" : "0");
}

void SettingsPage::OnDesktopNotifications() {
    const bool on = notifications_ && notifications_->GetCheck();
    SetDesktopNotificationsOn(host_.Keys(), on);
}

// Switching autorun on enables start minimised, keeps its last state and writes the entry under
// instance_name_. Switching it off also unchecks start minimised and stores 0, so a later autorun
// does not start minimised by surprise.
void SettingsPage::OnAutorun() {
    if (!autorun_) return;
    if (autorun_->GetCheck()) {
        if (start_minimised_) start_minimised_->SetEnabled(true);
        WriteAutorunEntry(instance_name_);
        return;
    }
    if (start_minimised_) {
        start_minimised_->SetCheck(false);
        start_minimised_->SetEnabled(false);
    }
    host_.Keys().WriteNamedValue("autorun_minimize", "0");
    RemoveAutorunEntry();
}

// Stored under the same "autorun_minimize" key that Load and OnAutorun read and write.
void SettingsPage::OnStartMinimised() {
    const bool on = start_minimised_ && start_minimised_->GetCheck();
    host_.Keys().WriteNamedValue("autorun_minimize", on ? "1" : "0");
}

// Kept raw. FirmwareNumber formats it only for display, and an empty version shows as not
// available.
void SettingsPage::SetFirmwareVersion(const std::string& version) {
    firmware_version_ = version;
    ShowVersions();
}

// Any which other than 1 sets the firmware status.
void SettingsPage::SetVersionStatus(int which, int status) {
    (which == 1 ? app_status_ : firmware_status_) = status;
    ShowVersions();
}

QString SettingsPage::AppVersionText() const {
    // For example "Version: v1.1.0", where links_.version is shown as given.
    return QStringLiteral("%1: v%2").arg(host_.Text(main_text::kVersion), QString::fromStdString(links_.version));
}

QString SettingsPage::FirmwareVersionText() const {
    if (firmware_version_.empty()) return host_.Text(main_text::kNotAvailable);
    return QStringLiteral("%1: v%2").arg(host_.Text(main_text::kVersion), FirmwareNumber(firmware_version_));
}

// "New version: v1.1.0" (firmware "New version: V1.06") or "Up to date",
// in the current language, from what the last check found.
QString SettingsPage::StatusText(int which) const {
    // Status 0 falls through every test and gives an empty line.
    const int status = which == 1 ? app_status_ : firmware_status_;
    if (status == kStatusChecking) return host_.Text(main_text::kCheckingVersions);
    if (status == kStatusUnreachable) return host_.Text(main_text::kServerUnreachable);
    if (status == kStatusUpToDate) return host_.Text(main_text::kUpToDate);
    if (status != kStatusNewer) return QString();
    const DeviceFacts facts = host_.Session().Facts();
    const QString newer = host_.Text(main_text::kNewVersion);
    if (which == 1) return QStringLiteral("%1: v%2").arg(newer, QString::fromStdString(facts.server_app_version));
    const QString server = QString::fromStdString(facts.server_firmware_version);
    // Server firmware "106" gives left(1) "1" and right(2) "06", which reads "V1.06".
    return QStringLiteral("%1: V%2.%3").arg(newer, server.left(1), server.right(2));
}

// Both labels and both status rows are redrawn. An update button is enabled only for status 1, so
// checking, up to date, unreachable and not checked all leave it disabled.
void SettingsPage::ShowVersions() {
    if (app_version_) app_version_->SetTitle(AppVersionText());
    if (firmware_version_text_) firmware_version_text_->SetTitle(FirmwareVersionText());
    const auto show_status = [this](DUI::MText* text, DUI::MButton* button, int which, int status) {
        if (text) {
            text->SetTitle(StatusText(which));
            text->SetTextColor(StatusColour(status));
        }
        if (button) button->SetEnabled(status == kStatusNewer);
    };
    show_status(app_status_text_, app_update_, 1, app_status_);
    show_status(firmware_status_text_, firmware_update_, 2, firmware_status_);
}

}  // namespace vantrel
