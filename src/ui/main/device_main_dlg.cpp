#include "ui/main/device_main_dlg.h"

#include <QCoreApplication>
#include <iostream>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QIcon>
#include <QMetaObject>
#include <QPointer>
#include <QScreen>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTimer>

#include "keys/item_names.h"
#include "ui/dialogs/about_dlg.h"
#include "ui/dialogs/app_rules_dlg.h"
#include "ui/dialogs/cui_message_box.h"
#include "ui/dialogs/dpi_msg_dlg.h"
#include "ui/dialogs/profile_dlg.h"
#include "ui/dialogs/save_wait_dlg.h"
#include "ui/dui/manager.h"
#include "ui/main/app_rules_actions.h"
#include "ui/main/control_maker.h"
#include "ui/main/filled_text.h"
#include "ui/main/main_ids.h"
#include "ui/main/main_layout.h"
#include "ui/main/window_messages.h"

namespace vantrel {

namespace {

constexpr int kTrayIconId = 109;
constexpr std::uint32_t kWindowStyle = DUI::kStylePopup | DUI::kStyleClipSiblings | DUI::kStyleClipChildren;
constexpr const char* kLanguageFont = "Open Sans Semibold";

// The pages of the stack, by tab item, in stack order.
constexpr int kStackItems[] = {MainFrame::kButtonsItem, MainFrame::kDpiItem, MainFrame::kMacroItem,
                               MainFrame::kLightingItem, MainFrame::kSettingsItem};

int StackIndex(int item_id) {
    for (int i = 0; i < static_cast<int>(std::size(kStackItems)); ++i) {
        if (kStackItems[i] == item_id) return i;
    }
    return -1;
}

// Where the file dialogs start: the user's documents folder, or the home
// folder when there is none.
QString DocumentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

// The exchange files are XML: a name typed without its extension gets it
// from the dialog, which then also asks before overwriting that file. A
// save proposes the item's own name (a name is no path: its slashes go).
std::filesystem::path AskForFile(QWidget* parent, bool save, const QString& filter, const QString& proposed_name) {
    QFileDialog dialog(parent, QString(), DocumentsFolder(), filter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (save) dialog.setDefaultSuffix(QStringLiteral("xml"));
    if (save && !proposed_name.trimmed().isEmpty()) {
        QString file = proposed_name.trimmed();
        file.replace(QLatin1Char('/'), QLatin1Char('-'));
        dialog.selectFile(QDir(DocumentsFolder()).filePath(file + QStringLiteral(".xml")));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return std::filesystem::path(dialog.selectedFiles().constFirst().toStdString());
}

SessionPaths PathsOf(const MainWindowSetup& setup) {
    SessionPaths paths;
    paths.program_dir = setup.program_dir;
    paths.data_folder = setup.data_folder;
    return paths;
}

// Pop-ups that the window closes when the device situation changes, and
// those it only hides. The colour picker is closed rather than hidden: it
// runs modally, and a hidden modal box would keep its caller waiting.
const char* const kClosedPopups[] = {"CloseWindowTipDlg", "CustomKeyDlg", "MessageBox", "WaitDlg", "Menu Window",
                                     "PaletteDlg"};
const char* const kHiddenPopups[] = {"KeyboardTip Window", "ComboWnd"};

}  // namespace

DeviceMainDlg::DeviceMainDlg(MainWindowSetup setup, Registry& registry, Language& language, DataStore& store)
    : setup_(std::move(setup)),
      registry_(registry),
      language_(language),
      store_(store),
      events_(std::make_unique<SessionEvents>(*this)),
      session_(std::make_unique<DeviceSession>(PathsOf(setup_), language_, registry_, store_,
                                               std::move(setup_.backend), *events_)),
      tray_(setup_.tray_available),
      notices_(std::make_unique<DesktopNotices>(
          registry_, [this](int id) { return Text(id); }, [this](int type) { return ModelName(type); },
          [this] { return OutOfSight(); })),
      app_rules_(std::make_unique<AppProfileSwitcher>(
          store_, [this](int profile) { return SwitchProfileByRule(profile); }, [this] { ShowRuleInForce(); })),
      frame_(*this),
      home_(*this),
      panel_(*this),
      buttons_(*this),
      dpi_(*this),
      macros_(*this),
      lighting_(*this),
      pointer_(*this),
      profile_files_(*this),
      settings_(*this, *this, setup_.config.instance_name),
      updates_(std::make_unique<UpdateFlow>(*this, *session_, Texts())) {
    exit_handler_ = [this](int code) {
        exited_ = true;
        EndModal(DUI::kIdCancel);
        QCoreApplication::exit(code);
    };
    url_opener_ = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    QObject::connect(&battery_, &BatteryState::Changed, this, [this](int device_type) { ShowBattery(device_type); });
    updates_->SetOnFirmwareFinished([this](bool updated) { notices_->FirmwareFinished(current_type_, updated); });
}

DeviceMainDlg::~DeviceMainDlg() {
    // The worker goes first: it must not show events into pages that are
    // being taken apart.
    EndSession();
    session_.reset();
    updates_.reset();
}

void DeviceMainDlg::EndSession() {
    watcher_.reset();
    app_rules_->Stop();
    events_->Detach();
    if (session_) session_->Stop();
    // After the worker: a call it still runs answers through the service.
    service_.reset();
}

// The desktop's way to the mouse while the window runs. A bus that will
// not have us (another session's window, no bus at all) leaves the window
// as it is.
void DeviceMainDlg::ServeBus() {
    if (!setup_.service_bus) return;
    service_ = std::make_unique<MouseService>(*session_, *setup_.service_bus);
    // The hooks run on the bus thread or the worker; the rules live here.
    const auto on_window = [this](std::function<void()> work) {
        QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
    };
    WindowHooks hooks;
    hooks.application_focused = [this, on_window](const std::string& app_id) {
        on_window([this, app_id] { app_rules_->ApplicationFocused(app_id); });
    };
    hooks.profile_chosen = [this, on_window](int profile) {
        on_window([this, profile] { app_rules_->ManualSwitch(profile); });
    };
    hooks.rules_changed = [this, on_window] { on_window([this] { app_rules_->ReloadRules(); }); };
    if (!service_->Register(std::move(hooks))) std::cerr << "vantrel: the session bus name io.vantrel.Vantrel is taken\n";
}

int DeviceMainDlg::Run(int show) {
    const QString title = QString::fromStdString(setup_.config.instance_name);
    const std::uint32_t style = show != 0 ? kWindowStyle | DUI::kStyleVisible : kWindowStyle;
    Create(nullptr, title, style, 0, QRect(0, 0, layout::kWindowWidth, layout::kWindowHeight));
    CenterWindow();
    ShowModal(show);
    if (exited_) return 0;
    QuitRoutine();
    return 1;
}

// ---------------------------------------------------------------------------
// Start-up and layout

bool DeviceMainDlg::OnInitDialog() {
    DUI::MDialog::OnInitDialog();
    // The window holds the keyboard focus itself until the user clicks or
    // tabs into a control, so no field opens with the caret in it.
    setFocusPolicy(Qt::ClickFocus);
    setFocus(Qt::OtherFocusReason);
    qt_translations_.Use(language_.Current());
    const QString name = QString::fromStdString(setup_.config.instance_name);
    // A second start finds this instance through its server and asks it to show.
    instance_server_.Start(name, [this] { ShowFromTray(); });
    const QIcon icon(DUI::Manager::Instance().ImagePath(QStringLiteral("Vantrel.ico")));
    tray_.Add(icon, name, *this, message::kTray, kTrayIconId);
    ShowTrayTip();
    SetIcon(icon);
    dpi_tip_ = std::make_unique<DPIMsgDlg>(Texts());
    dpi_tip_->Open(this);

    StartDeviceWatch();
    // The window's own focus source on X11; elsewhere the compositor tells
    // the bus which application has the focus.
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) app_rules_->WatchX11Focus();
    session_->Start();
    ServeBus();
    const Catalogue& catalogue = session_->GetCatalogue();
    home_.SetModels(catalogue.Models(), catalogue.Modes());
    settings_.SetLinks(catalogue.Links());
    settings_.SetTrayAvailable(tray_.Shown());
    ReloadAllTexts();
    ShowView(View::Home);
    return true;
}

// What the first paint does not show waits for it: the language list reads
// every language file and shows each language's name in its own script.
void DeviceMainDlg::paintEvent(QPaintEvent* event) {
    DUI::MDialog::paintEvent(event);
    if (first_painted_) return;
    first_painted_ = true;
    QTimer::singleShot(0, this, [this] { AfterFirstPaint(); });
}

void DeviceMainDlg::AfterFirstPaint() {
    settings_.SetLanguages(setup_.config.languages, setup_.program_dir);
    settings_.Load();
    started_up_ = true;
}

void DeviceMainDlg::StartDeviceWatch() {
    // The watcher calls from its own thread: the event waits in a queue and
    // a device-change message brings the window to it.
    watcher_ = StartHotplugWatcher(setup_.watch_dir, [this](const HotplugEvent& event) {
        {
            std::lock_guard lock(hotplug_mutex_);
            hotplug_events_.push_back(event);
        }
        PostWindowMessage(message::kDeviceChange);
    });
}

void DeviceMainDlg::OnHotplugMessage() {
    std::deque<HotplugEvent> events;
    {
        std::lock_guard lock(hotplug_mutex_);
        events.swap(hotplug_events_);
    }
    for (const HotplugEvent& event : events) session_->OnDeviceChange(event);
}

void DeviceMainDlg::InitUI() {
    LoadBKImage(QStringLiteral("main_bkg.png"));
    EnableWndDrag(true, layout::kCaptionHeight);
    EnableEdgeResize(layout::kResizeGrip);
    // Smaller than its design the pages would crowd; a smaller screen still
    // gets the whole window.
    QSize smallest(layout::kWindowWidth, layout::kWindowHeight);
    if (const QScreen* shown_on = screen()) smallest = smallest.boundedTo(shown_on->availableGeometry().size());
    setMinimumSize(smallest);
    frame_.InitUI();
    const ControlMaker make(*this);
    home_area_ = make.Area(static_id::kHomeArea, nullptr);
    home_.InitUI(home_area_);
    panel_.InitUI(nullptr);
    CreatePageAreas();
    settings_.InitUI(nullptr);
}

void DeviceMainDlg::CreatePageAreas() {
    const ControlMaker make(*this);
    pages_ = make.Make<DUI::MTabLayout>("MTabLayout", static_id::kPageStack, nullptr);
    const auto page = [&](int id) {
        DUI::CArea* area = make.Area(id, pages_);
        if (pages_ && area) pages_->AddPage(area);
        return area;
    };
    DUI::CArea* buttons = page(static_id::kButtonsArea);
    DUI::CArea* dpi = page(static_id::kDpiArea);
    DUI::CArea* macros = page(static_id::kMacroArea);
    DUI::CArea* lighting = page(static_id::kLightingArea);
    DUI::CArea* pointer = page(static_id::kPointerArea);
    buttons_.InitUI(buttons);
    dpi_.InitUI(dpi);
    macros_.InitUI(macros);
    lighting_.InitUI(lighting);
    pointer_.InitUI(pointer);
}

void DeviceMainDlg::UISize(const QRect& client) {
    frame_.UISize(client);
    const QRect below = layout::BelowCaption(client);
    Place(home_area_, below);
    home_.UISize(QRect(QPoint(0, 0), below.size()), client);
    panel_.UISize(layout::DevicePanel(client));
    const QRect pages = layout::Pages(client);
    Place(pages_, pages);
    const QRect page_rect(QPoint(0, 0), pages.size());
    if (pages_) {
        for (QObject* child : pages_->children()) {
            if (auto* area = qobject_cast<QWidget*>(child)) area->setGeometry(page_rect);
        }
    }
    buttons_.UISize(page_rect);
    dpi_.UISize(page_rect);
    macros_.UISize(page_rect);
    lighting_.UISize(page_rect);
    pointer_.UISize(page_rect);
    settings_.UISize(below);
}

// ---------------------------------------------------------------------------
// PageHost

QString DeviceMainDlg::Text(int text_id) const { return QString::fromStdString(language_.Text(text_id)); }

DialogTexts DeviceMainDlg::Texts() const {
    return [this](int text_id) { return Text(text_id); };
}

QString DeviceMainDlg::ModelName(int device_type) const {
    const DeviceModelEntry* model = session_->GetCatalogue().FindModel(device_type);
    return model ? QString::fromStdString(model->name) : QString();
}

bool DeviceMainDlg::OutOfSight() const { return !isVisible() || isMinimized(); }

int DeviceMainDlg::CurrentProfile() const { return session_->Facts().profile; }

bool DeviceMainDlg::DeviceConnected() const { return session_->Facts().device_connected; }

void DeviceMainDlg::ShowSavedHint() {
    if (!descriptor_.show_savetips) return;
    if (!saved_tip_) {
        saved_tip_ = std::make_unique<SaveWaitDlg>(Texts());
        saved_tip_->Open(this, layout::kCaptionHeight);
    }
    saved_tip_->ShowTip();
}

int DeviceMainDlg::MessageBox(int body_id, int caption_id, int type) {
    return MessageBoxText(Text(body_id), Text(caption_id), type);
}

int DeviceMainDlg::MessageBoxText(const QString& body, const QString& caption, int type) {
    return CUIMessageBox::Show(this, body, caption, type, Texts());
}

std::filesystem::path DeviceMainDlg::ChooseFile(bool save, const QString& filter, const QString& proposed_name) {
    if (file_chooser_) return file_chooser_(save, filter);
    return AskForFile(this, save, filter, proposed_name);
}

// The buttons that carry a macro show its name, so they follow too.
void DeviceMainDlg::MacrosChanged() { buttons_.Reload(); }

void DeviceMainDlg::ReloadAllPages() {
    buttons_.Reload();
    dpi_.Reload();
    macros_.Reload();
    lighting_.Reload();
    pointer_.Reload();
}

// Page switching: the settings panel gives way to the pages; the home item
// shows the home page without the tab strip.
void DeviceMainDlg::SelectTab(int position) {
    const int item = frame_.ItemAt(position);
    if (item == 0) return;
    if (frame_.Tabs()) frame_.Tabs()->SetCurSel(position);
    previous_tab_item_ = current_tab_item_;
    current_tab_item_ = item;
    if (item == MainFrame::kHomeItem) {
        ShowView(View::Home);
        return;
    }
    ShowPage(item);
    ShowView(View::Pages);
}

void DeviceMainDlg::ShowPage(int item_id) {
    const int index = StackIndex(item_id);
    if (pages_ && index >= 0) pages_->SetCurSel(index);
}

void DeviceMainDlg::ShowView(View view) {
    view_ = view;
    home_.SetVisible(view == View::Home);
    frame_.SetTabStripVisible(view == View::Pages);
    panel_.SetVisible(view == View::Pages);
    if (pages_) pages_->SetVisible(view == View::Pages);
    settings_.SetVisible(view == View::Settings);
}

void DeviceMainDlg::ShowSettings() {
    settings_.Load();
    ShowView(View::Settings);
}

// ---------------------------------------------------------------------------
// Messages

DUI::LParam DeviceMainDlg::OnWindowMessage(int message, DUI::WParam wparam, DUI::LParam lparam) {
    switch (message) {
        case message::kCommand: OnCommand(wparam); return 0;
        case message::kDeviceChange: OnHotplugMessage(); return 0;
        case message::kTray: OnTrayMessage(lparam); return 0;
        case message::kQuit:
            if (lparam == message::kQuitCode) ExitProgram();
            return 0;
        case message::kUpdateOffer: updates_->Offer(static_cast<int>(wparam)); return 0;
        case message::kDownloadProgress: updates_->DownloadProgress(static_cast<int>(wparam)); return 0;
        case message::kProfileChosen:
            if (lparam <= 0) return 0;
            if (wparam == ProfileDlg::kSwitch) SwitchProfileByHand(static_cast<int>(lparam));
            if (wparam == ProfileDlg::kImport) profile_files_.Import(static_cast<int>(lparam));
            if (wparam == ProfileDlg::kExport) profile_files_.Export(static_cast<int>(lparam));
            if (wparam == ProfileDlg::kApplications) ShowApplications();
            return 0;
        case message::kReloadTexts: ReloadAllTexts(); break;
        default: break;
    }
    return DUI::MDialog::OnWindowMessage(message, wparam, lparam);
}

void DeviceMainDlg::OnCommand(DUI::WParam command) {
    if (command == message::kCommandExit) {
        ExitProgram();
    } else if (command == message::kCommandAbout) {
        AboutDlg about(Texts(), QString::fromStdString(session_->GetCatalogue().Links().version));
        about.Show(this);
    }
}

void DeviceMainDlg::OnTrayMessage(DUI::LParam mouse_message) {
    // A right click opens the icon's own menu (TrayIcon::SetMenu).
    if (mouse_message == message::kTrayLeftDown || mouse_message == message::kTrayLeftDoubleClick) {
        ShowFromTray();
    }
}

void DeviceMainDlg::ShowFromTray() {
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
    update();
}

void DeviceMainDlg::OnMessage(int control_id, int code, DUI::WParam wparam, DUI::LParam lparam) {
    if (dpi_.OnMessage(control_id, code, wparam, lparam)) return;
    if (buttons_.OnMessage(control_id, code, wparam, lparam)) return;
    if (macros_.OnMessage(control_id, code, wparam, lparam)) return;
    if (lighting_.OnMessage(control_id, code, wparam, lparam)) return;
    if (pointer_.OnMessage(control_id, code, wparam, lparam)) return;
    if (settings_.OnMessage(control_id, code, wparam, lparam)) return;
    if (code != DUI::notify::kClick) return;
    switch (control_id) {
        case main_id::kClose: OnCloseButton(); break;
        case main_id::kMinimise: OnMinimize(); break;
        case main_id::kMaximise: OnMaximiseButton(); break;
        case main_id::kSettings: ShowSettings(); break;
        case main_id::kTabs: SelectTab(static_cast<int>(wparam)); break;
        case main_id::kDeviceList: SelectDevice(static_cast<int>(wparam)); break;
        case main_id::kDeviceListClearA:
        case main_id::kDeviceListClearB:
            if (home_.List()) home_.List()->SetCurSel(-1);
            break;
        case main_id::kProfileButton: OnProfileButton(); break;
        case main_id::kPanelRestore:
        case main_id::kButtonsRestore: RestoreDefaults(); break;
        case main_id::kWebsiteLink: OpenLink(session_->GetCatalogue().Links().website); break;
        default: break;
    }
}

void DeviceMainDlg::OnCloseButton() {
    // Hiding needs a tray icon to come back by; without one, close ends.
    if (registry_.ReadNamedValue("exit_mode") == 1 && tray_.Shown()) {
        hide();
        return;
    }
    ExitProgram();
}

void DeviceMainDlg::OnClose() { OnCloseButton(); }

// A control hidden while it holds the focus (a page that goes, an editor
// that closes) gives the focus back to the window instead of passing it on
// to the next field of the chain; Tab still walks the chain.
bool DeviceMainDlg::focusNextPrevChild(bool next) {
    QWidget* focused = focusWidget();
    if (focused && focused != this && !focused->isVisibleTo(this)) {
        setFocus(Qt::OtherFocusReason);
        return true;
    }
    return DUI::MDialog::focusNextPrevChild(next);
}

void DeviceMainDlg::OnMaximiseButton() {
    OnMaximize();
    frame_.ShowZoomed(isMaximized());
}

void DeviceMainDlg::OnProfileButton() {
    if (!DeviceConnected()) {
        MessageBox(main_text::kConnectFirst, main_text::kNotice);
        return;
    }
    DUI::MButton* button = panel_.ProfileButton();
    const QRect below = button ? QRect(button->mapToGlobal(QPoint(0, 0)), button->size()) : QRect();
    ProfileDlg chooser(Texts(), ProfileChoices(), CurrentProfile());
    chooser.SetRenamer([this](int profile, const QString& name) { return RenameProfile(profile, name); });
    chooser.ShowAt(this, below);
}

void DeviceMainDlg::SwitchProfileByHand(int profile) {
    session_->SwitchProfile(profile);
    app_rules_->ManualSwitch(profile);
}

bool DeviceMainDlg::SwitchProfileByRule(int profile) {
    if (!DeviceConnected()) return false;
    session_->SwitchProfile(profile);
    return true;
}

// The profile button says when a rule, not the user, chose the profile.
void DeviceMainDlg::ShowRuleInForce() {
    const std::optional<AppRule> rule = app_rules_->Engine().RuleInForce();
    panel_.SetRuleNote(rule ? FilledText(Text(main_text::kChosenByRule), {QString::fromStdString(rule->application)})
                            : QString());
}

std::vector<ProfileChoice> DeviceMainDlg::ProfileChoices() {
    std::vector<ProfileRecord> records;
    store_.ListProfiles(records);
    std::vector<ProfileChoice> choices;
    for (const ProfileRecord& record : records) {
        choices.push_back(ProfileChoice{record.profile, QString::fromStdString(record.name)});
    }
    return choices;
}

void DeviceMainDlg::ShowApplications() {
    AppRulesDlg dialog(Texts(), ProfileChoices(), AppRulesActions(store_, *app_rules_));
    dialog.Show(this);
}

// A refused name says why; a taken one is stored, and the panel shows it
// when the profile is the current one.
bool DeviceMainDlg::RenameProfile(int profile, const QString& typed) {
    const std::optional<std::string> name = CheckedItemName(typed.toStdString());
    if (!name) {
        MessageBox(main_text::kNameRefused, main_text::kRename);
        return false;
    }
    if (!session_->RenameProfile(profile, *name)) return false;
    if (profile == CurrentProfile()) panel_.SetProfileName(QString::fromStdString(*name));
    return true;
}

// ---------------------------------------------------------------------------
// Device selection

void DeviceMainDlg::SelectDevice(int device_type) {
    if (!home_.Attached(device_type)) {
        MessageBox(main_text::kNotAttached, main_text::kNotice);
        return;
    }
    if (device_type != current_type_) {
        // The refresh selects the stored type, loads its descriptor and
        // database and reads the mouse back; the pages follow its events.
        current_type_ = device_type;
        registry_.WriteDeviceType(device_type);
        session_->AddTask(task::kArrival);
    } else if (home_.ThroughReceiver(device_type) && !home_.Reachable(device_type)) {
        MessageBox(main_text::kWakeMouse, main_text::kMouseNotFound);
        OnScreen(view::Screen::ReceiverWithoutMouse);
        return;
    } else {
        OnTitle(home_.ThroughReceiver(device_type) ? main_text::kWirelessMode : main_text::kWiredMode);
        if (home_.ThroughReceiver(device_type)) session_->AddTask(task::kReselect);
    }
    SelectTab(MainFrame::kButtonsPosition);
}

// ---------------------------------------------------------------------------
// Session events

void DeviceMainDlg::OnScreen(view::Screen screen) {
    const bool arrived = screen == view::Screen::DevicePages && (!screen_known_ || screen_ != screen);
    screen_ = screen;
    screen_known_ = true;
    home_.ShowScreen(screen);
    if (screen != view::Screen::DevicePages) ShowTrayTip();  // no mouse, no battery
    panel_.SetState(screen == view::Screen::DevicePages ? 1 : (screen == view::Screen::ReceiverWithoutMouse ? 2 : 0));
    // A rule that wanted its profile while no mouse could take it gets it now.
    if (screen == view::Screen::DevicePages) app_rules_->Reconsider();
    if (view_ == View::Settings) return;
    if (arrived && view_ == View::Home) {
        SelectTab(MainFrame::kButtonsPosition);
    } else if (screen != view::Screen::DevicePages && view_ == View::Pages) {
        SelectTab(MainFrame::kHomePosition);
    }
}

void DeviceMainDlg::OnModelLoaded(int device_type) {
    current_type_ = device_type;
    descriptor_ = session_->CurrentDescriptor();
    const DeviceModelEntry* model = session_->GetCatalogue().FindModel(device_type);
    panel_.SetModelName(model ? QString::fromStdString(model->name) : QString());
    home_.SetModelPicture(QStringLiteral("device/") + QString::fromStdString(descriptor_.mouse_img), rect());
    frame_.SetLightingTab(descriptor_.light_page);
    if (!descriptor_.light_page && current_tab_item_ == MainFrame::kLightingItem && view_ == View::Pages) {
        SelectTab(MainFrame::kButtonsPosition);
    }
    dpi_.ApplyDescriptor(descriptor_);
    buttons_.ApplyDescriptor(descriptor_);
    macros_.ApplyDescriptor(descriptor_);
    lighting_.ApplyDescriptor(descriptor_);
    pointer_.ApplyDescriptor(descriptor_);
    ShowBattery(device_type);
    app_rules_->LoadModel(CurrentProfile());
}

void DeviceMainDlg::OnProfileShown(int profile, const QString& name) {
    (void)profile;
    panel_.SetProfileName(name);
    buttons_.Reload();
    lighting_.Reload();
    pointer_.Reload();
}

void DeviceMainDlg::OnDeviceState(int device_type, int mode, int link_state) {
    home_.SetState(device_type, mode, link_state);
}

void DeviceMainDlg::OnDeviceBattery(int device_type, int level) { battery_.Report(device_type, level); }

void DeviceMainDlg::OnBattery(int level) {
    if (current_type_ > 0) battery_.Report(current_type_, level);
}

// The card, the panel (for the shown model) and the tray tip show the
// level the battery state holds.
void DeviceMainDlg::ShowBattery(int device_type) {
    const int level = battery_.Level(device_type).value_or(-1);
    home_.SetBattery(device_type, level);
    if (device_type == current_type_) panel_.SetBattery(home_.HasBattery(device_type) ? level : -1);
    ShowTrayTip();
    notices_->Battery(device_type, home_.ThroughReceiver(device_type) ? level : -1);
}

// The instance name, and the battery of the shown mouse while its pages
// show and it is reached through its receiver.
void DeviceMainDlg::ShowTrayTip() {
    QString tip = QString::fromStdString(setup_.config.instance_name);
    const int level = battery_.Level(current_type_).value_or(-1);
    const bool shown = screen_known_ && screen_ == view::Screen::DevicePages;
    if (shown && home_.ThroughReceiver(current_type_) && home_.Reachable(current_type_) && level > 0) {
        tip += QStringLiteral("\n%1 \u2013 %2 %3%").arg(ModelName(current_type_), Text(main_text::kBattery)).arg(level);
    }
    tray_.SetTip(tip);
}

void DeviceMainDlg::OnTitle(int text_id) {
    home_.SetStatus(text_id);
    panel_.SetStatus(text_id);
}

void DeviceMainDlg::ShowDpiPopup(int dpi) {
    if (!dpi_tip_ || !descriptor_.show_dpitips) return;
    // A tip inside the window cannot be seen while the window is away.
    if (dpi_tip_->InsideOwner() && OutOfSight()) {
        notices_->Dpi(dpi);
        return;
    }
    dpi_tip_->SetMaximum(session_->Facts().dpi_highest);
    dpi_tip_->Show(dpi);
}

void DeviceMainDlg::ShowMessage(int body_id, int caption_id, const std::string& detail) {
    QString body = Text(body_id);
    if (!detail.empty()) body += QStringLiteral("\n") + QString::fromStdString(detail);
    CUIMessageBox::Show(this, body, Text(caption_id), CUIMessageBox::kTypeOneButton, Texts());
}

void DeviceMainDlg::LaunchSetup(const std::filesystem::path& file) {
    url_opener_(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    ExitProgram();
}

// ---------------------------------------------------------------------------
// Settings actions

void DeviceMainDlg::SwitchLanguage(int language_id) {
    if (language_id == language_.Current()) return;
    registry_.WriteLanguage(language_id);
    language_.SetCurrent(language_id);
    qt_translations_.Use(language_id);
    DUI::Manager::Instance().SetFontName(QString::fromLatin1(kLanguageFont));
    SendWindowMessage(message::kReloadTexts);
}

void DeviceMainDlg::ReloadAllTexts() {
    tray_.SetMenu(Text(main_text::kExit), [this] { PostWindowMessage(message::kCommand, message::kCommandExit); });
    frame_.ReloadTexts([this](int id) { return Text(id); });
    home_.ReloadTexts();
    panel_.ReloadTexts();
    buttons_.ReloadTexts();
    dpi_.ReloadTexts();
    macros_.ReloadTexts();
    lighting_.ReloadTexts();
    pointer_.ReloadTexts();
    settings_.ReloadTexts();
    ShowStoredProfileName();
    update();
}

// The profile's name is a text that depends on the current profile: shown
// again as the store has it now (vantrelctl may have renamed it).
void DeviceMainDlg::ShowStoredProfileName() {
    std::string name;
    const int profile = CurrentProfile();
    if (profile > 0 && store_.GetProfileName(profile, name)) panel_.SetProfileName(QString::fromStdString(name));
}

void DeviceMainDlg::RestoreDefaults() {
    if (!DeviceConnected()) {
        MessageBox(main_text::kConnectFirst, main_text::kNotice);
        return;
    }
    if (MessageBox(main_text::kRestoreQuestion, main_text::kRestoreCaption, CUIMessageBox::kTypeTwoButtons) ==
        DUI::kIdCancel) {
        return;
    }
    session_->RequestRestoreDefaults();
    ShowSavedHint();
}

void DeviceMainDlg::ReturnFromSettings() {
    if (DeviceConnected() && current_tab_item_ != MainFrame::kHomeItem) {
        SelectTab(frame_.PositionOf(current_tab_item_));
        return;
    }
    SelectTab(MainFrame::kHomePosition);
}

void DeviceMainDlg::OfferUpdate(int which) { updates_->Offer(which); }

void DeviceMainDlg::OpenLink(const std::string& url) {
    if (url.empty()) return;
    url_opener_(QUrl(QString::fromStdString(url)));
}

// ---------------------------------------------------------------------------
// Pop-ups, exit and quit

void DeviceMainDlg::CloseAllPopups() {
    for (const char* title : kClosedPopups) {
        for (DUI::MWindow* window : DUI::MWindow::FindWindows(QString::fromLatin1(title))) {
            QMetaObject::invokeMethod(window, [window] { window->close(); }, Qt::QueuedConnection);
        }
    }
    for (const char* title : kHiddenPopups) {
        for (DUI::MWindow* window : DUI::MWindow::FindWindows(QString::fromLatin1(title))) window->hide();
    }
    if (saved_tip_) saved_tip_->HideTip();
    macros_.StopRecording();
    if (QWidget* focused = focusWidget()) focused->clearFocus();
}

// The worker is stopped and joined before anything else goes: whatever it
// was waiting for (a silent mouse, a download) is cancelled.
void DeviceMainDlg::ExitProgram() {
    tray_.Remove();
    EndSession();
    if (exit_handler_) exit_handler_(0);
}

void DeviceMainDlg::QuitRoutine() {
    EndSession();
    tray_.Remove();
    instance_server_.Stop();
    if (dpi_tip_) dpi_tip_->DestroyWindow();
    dpi_tip_.reset();
    if (saved_tip_) saved_tip_->DestroyWindow();
    saved_tip_.reset();
    updates_->CloseAll();
    DestroyWindow();
}

}  // namespace vantrel
