/*
 * Runs a session with the mouse: a worker thread takes tasks from a queue, performs them against
 * the devices, and reports what happens as SessionEvents to the window, an optional caller and any
 * listeners. Other threads add tasks (edits, hot-plug arrivals and removals, version checks,
 * firmware updates) and read the device facts under facts_mutex_, which the worker updates as it
 * reads the mouse. When a pass finds the queue empty and a device present, the worker reads one
 * notification report (DPI changes, radio link, battery), then sleeps until a task, a report or a
 * stop wakes it. Start must come before any work runs; the destructor calls Stop, which drops
 * unfinished tasks.
 */
#include "ui/session/device_session.h"

#include <chrono>
#include <thread>

#include "app/paths.h"
#include "catalogue/model_profiles.h"
#include "devices/access_check.h"
#include "devices/device_change.h"
#include "keys/key_function.h"
#include "keys/macro_encoding.h"
#include "protocol/command_frame.h"
#include "protocol/device_commands.h"
#include "protocol/notifications.h"
#include "protocol/sensor_table.h"
#include "tool/numbers.h"
#include "update/app_download.h"
#include "update/firmware_update.h"
#include "update/version_check.h"
#include "update/versions.h"

namespace vantrel {

namespace {

// Written to the registry by every Prepare, and shown as a linked device the first time a wireless
// link check finds no link.
constexpr int kStartModelType = 101;
constexpr int kProfileWordText = 61;
constexpr int kTitleNoMouse = 50;
constexpr int kTitleWired = 51;
constexpr int kTitleWireless = 52;
constexpr int kRestoredProfiles = 5;  // profiles whose assignments restore defaults clears
constexpr int kLightModes = 6;
constexpr int kButtonsTab = 1;
constexpr int kHomeTab = 0;
constexpr int kMacroLimitText = 386;
constexpr int kMacroLimitCaption = 355;
constexpr int kStopWaitMs = 1000;      // how long Stop waits before it joins regardless
constexpr int kRemovalSettleMs = 500;  // a removal lets the system settle before the refresh

// Factory lighting records: a bright, moderate effect in the indicator colours.
constexpr int kDefaultBrightness = 10;
constexpr int kDefaultSpeed = 5;
// Seven colours per record; EnsureLightRecords copies all seven into each of the six mode records.
constexpr int kDefaultLightColours[7] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

// Language, registry, store and view are held by reference and must outlive the session; the
// backend passes into the device manager.
DeviceSession::DeviceSession(SessionPaths paths, Language& language, Registry& registry, DataStore& store,
                             std::unique_ptr<HidBackend> backend, SessionView& view)
    : paths_(std::move(paths)),
      language_(language),
      registry_(registry),
      store_(store),
      view_(view),
      devices_(std::move(backend)),
      http_(paths_.http_limits) {}

DeviceSession::~DeviceSession() { Stop(); }

void DeviceSession::Prepare() {
    // Because Prepare runs on every Start, the first refresh after a start finds this type as the
    // saved one and, unless a listed device has this type, selects the first typed device in the
    // list.
    registry_.WriteDeviceType(kStartModelType);
    catalogue_.Load(ConfigFile(paths_.program_dir), SkinDirectory(paths_.program_dir, paths_.skin_theme),
                    &devices_);
}

void DeviceSession::Start(bool start_up_tasks) {
    Prepare();
    // Queued before the worker starts, so start-up and the firmware version read are its first two
    // tasks.
    if (start_up_tasks) {
        AddTask(task::kStartUp);
        AddTask(task::kFirmwareVersion);
    }
    // Undoes what Stop did to the flag, the device manager and the HTTP client, so a stopped
    // session can be started again.
    stopping_ = false;
    devices_.Resume();
    http_.Reopen();
    CThreadBasic::Start(0, kWorkerIntervalMs, 1);
}

// Whatever the worker is doing ends at its next step: exchanges and waits
// of the device manager, a download, a firmware stream between two
// reports. The stop still waits up to a second for the worker, then joins: the
// members the worker uses live on until it has ended.
void DeviceSession::Stop() {
    // Set first, so an Idle that is about to wait returns at once instead.
    stopping_ = true;
    devices_.Cancel();
    http_.Close();
    CThreadBasic::Stop(kStopWaitMs);
    Join();
    // Tasks still queued after the worker has ended are dropped; a restart begins with an empty
    // queue.
    queue_.Clear();
}

void DeviceSession::AddTask(Task task) { queue_.Add(std::move(task)); }

// Polls every millisecond until Idle() reports true; false means the deadline passed first, and
// nothing is cancelled.
bool DeviceSession::WaitIdle(std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!Idle()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        SleepMs(1);
    }
    return true;
}

int DeviceSession::OnDeviceChange(const HotplugEvent& event) {
    // Only arrivals and removals queue a task, and the arrival carries the opened path so the
    // worker can check its interface; any other code is returned without a task.
    const int code = DeviceChangeTask(event, catalogue_.Modes(), Facts().device_present);
    if (code == kTaskArrival) AddTask(Task::WithPath(code, event.open_path));
    if (code == kTaskRemoval) AddTask(code);
    return code;
}

// An arrival queued by the hot-plug handler names its interface: only the
// configuration interface of a device calls for a refresh.
bool DeviceSession::ArrivalConcernsUs(const Task& task) {
    // An arrival without a path always leads to a refresh.
    return task.path.empty() || IsConfigurationInterface(devices_.Backend(), task.path);
}

void DeviceSession::SetPendingMacro(int key_code) {
    std::lock_guard lock(facts_mutex_);
    // The key whose macro the next key-table write sends; WriteKeyTable takes it and resets it to
    // -1, so each call here yields at most one macro write.
    pending_macro_key_ = key_code;
}

void DeviceSession::SetLightMode(int mode) {
    std::lock_guard lock(facts_mutex_);
    facts_.light_mode = mode;
}

void DeviceSession::QueuePointerChange(int kind) { AddTask(Task::Pointer(task::kPointer, kind)); }

void DeviceSession::RequestRestoreDefaults() {
    // Cleared first, so the read that follows the restore reads the mouse's settings back for
    // every selection again.
    ForgetReadModels();
    AddTask(task::kRestoreDefaults);
}

void DeviceSession::ForgetReadModels() {
    std::lock_guard lock(facts_mutex_);
    read_types_.clear();
}

// Runs on the calling thread: the store changes first, then the facts, then the light records and
// mode, and the event goes out only once all of them agree; queue_write adds a full write of the
// new profile to the mouse.
void DeviceSession::SwitchProfile(int profile, bool queue_write) {
    store_.SetActiveProfile(profile);
    std::string name;
    store_.GetProfileName(profile, name);
    {
        std::lock_guard lock(facts_mutex_);
        facts_.profile = profile;
        facts_.profile_name = name;
    }
    EnsureLightRecords(profile);
    // Each profile keeps its own effect: the full write sends the effect in
    // force for the new profile, not the one the old profile had.
    SetLightMode(store_.GetActiveLightMode(profile));
    Emit(view::ProfileShown{profile, name});
    if (queue_write) AddTask(task::kWriteAll);
}

namespace {

bool AsksTheUser(const SessionEvent& event) {
    return std::holds_alternative<view::Message>(event) || std::holds_alternative<view::UpdateOffer>(event) ||
           std::holds_alternative<view::CommandFailed>(event);
}

}  // namespace

void DeviceSession::Emit(const SessionEvent& event) {
    // Every recipient is called on the emitting thread with listeners_mutex_ held.
    std::lock_guard lock(listeners_mutex_);
    // The caller sees every event; while one is set, messages, update offers and command failures
    // go to it instead of the window, while the window still gets all other events and listeners
    // get everything.
    if (caller_ != nullptr) caller_->Show(event);
    if (caller_ == nullptr || !AsksTheUser(event)) view_.Show(event);
    for (SessionView* listener : listeners_) listener->Show(event);
}

void DeviceSession::SetCaller(SessionView* caller) {
    std::lock_guard lock(listeners_mutex_);
    caller_ = caller;
}

void DeviceSession::AddListener(SessionView& listener) {
    std::lock_guard lock(listeners_mutex_);
    listeners_.push_back(&listener);
}

void DeviceSession::RemoveListener(SessionView& listener) {
    std::lock_guard lock(listeners_mutex_);
    std::erase(listeners_, &listener);
}

bool DeviceSession::RenameProfile(int profile, const std::string& name) {
    // The name in the facts follows only when the renamed profile is the active one.
    if (!store_.RenameProfile(profile, name)) return false;
    std::lock_guard lock(facts_mutex_);
    if (facts_.profile == profile) facts_.profile_name = name;
    return true;
}

DeviceFacts DeviceSession::Facts() const {
    std::lock_guard lock(facts_mutex_);
    return facts_;
}

Descriptor DeviceSession::CurrentDescriptor() const {
    std::lock_guard lock(facts_mutex_);
    return descriptor_;
}

int DeviceSession::Profile() const {
    std::lock_guard lock(facts_mutex_);
    return facts_.profile;
}

std::filesystem::path DeviceSession::DescriptorFile() const {
    std::lock_guard lock(facts_mutex_);
    return DescriptorPath(paths_.program_dir, device_attr_);
}

// ---------------------------------------------------------------------------
// The worker

void DeviceSession::Run() {
    // Busy before the take, so no one sees an empty queue and an idle worker
    // while a task is on its way.
    busy_ = true;
    // Each pass performs at most one task; the notification read happens only on a pass that found
    // the queue empty.
    if (auto task = queue_.Take()) {
        Dispatch(*task);
        busy_ = false;
        return;
    }
    busy_ = false;
    // With no device present there is no report to read.
    if (Facts().device_present) NotificationPoll();
}

// Between wake-ups the worker sleeps until a task is queued, the mouse (or a
// receiver) sends a report, or the session stops: nothing wakes it on a
// timer. The signal is cleared before the queue is looked at, so a task
// added after the look leaves it raised for the wait.
void DeviceSession::Idle(int /*interval_ms*/) {
    WakeSignal& wake = queue_.Signal();
    wake.Clear();
    if (!queue_.Empty() || stopping_.load()) return;
    devices_.WaitForInput(wake, Facts().device_present);
}

void DeviceSession::Wake() {
    // Both the queue's signal and the thread's own are raised, so the worker leaves whichever wait
    // it is in.
    queue_.Wake();
    CThreadBasic::Wake();
}

void DeviceSession::RunTask(Task task) {
    // Performs a task on the calling thread, bypassing the queue, and counts as busy for WaitIdle
    // exactly like a queued task.
    busy_ = true;
    Dispatch(task);
    busy_ = false;
}

void DeviceSession::Dispatch(const Task& task) {
    // A task that carries a callable runs that and ignores its code; the service's device refresh
    // arrives this way.
    if (task.run) {
        task.run();
        return;
    }
    switch (task.code) {
        case task::kStartUp:
            ProbeDesktopPointer();
            RefreshAndReadBack(true);
            break;
        case task::kArrival:
            if (!ArrivalConcernsUs(task)) break;
            SleepMs(1);
            RefreshAndReadBack(true);
            break;
        case task::kRemoval:
            // A removal whose pause does not complete goes no further.
            if (!devices_.Pause(std::chrono::milliseconds(kRemovalSettleMs))) break;
            RefreshDeviceList();
            // Settings are read again only when a device is still selected; the pages reload and
            // the version shows only after an answered read.
            if (devices_.Selection() > 0 && ReadDeviceSettings(true)) {
                Emit(view::ReloadPages{});
                ShowFirmwareVersion();
            }
            break;
        case task::kReselect:
            // Reloaded before the read, so the pages show the new selection at once, and again
            // after a successful read to show what was read.
            Emit(view::ReloadPages{});
            if (ReadDeviceSettings(true)) {
                Emit(view::ReloadPages{});
                ShowFirmwareVersion();
            }
            break;
        case task::kWriteAll: WriteAll(); break;
        case task::kKeyTable: WriteKeyTable(); break;
        case task::kLighting: WriteLightingTask(); break;
        // Each single write goes through Checked: a failure emits CommandFailed and runs the link
        // check.
        case task::kDpiStages: Checked(WriteDpiStages(devices_, store_, Profile(), Facts().sensor_code)); break;
        case task::kDpiColours: Checked(WriteDpiColours(devices_, store_, Profile())); break;
        case task::kReportRate: Checked(WriteReportRate(devices_, store_, Profile())); break;
        case task::kLiftoffSensor: Checked(WriteLiftoffSensor(devices_, store_, Profile())); break;
        // The debounce time travels with the power options; sending them at
        // once lets an edit reach the mouse without waiting for another one.
        case task::kPowerOptions:
        // Both codes send the same write, so an edit to either reaches the mouse at once.
        case task::kDebounce: Checked(WritePowerOptions(devices_, store_, Profile())); break;
        case task::kLightingStep:
            // The mode is taken over only when the step returns one; the lighting page reloads
            // either way.
            if (auto mode = StepLighting(devices_, store_, Profile())) SetLightMode(*mode);
            Emit(view::ReloadLightingPage{});
            break;
        case task::kDpiReset: ResetDpi(); break;
        case task::kRestoreDefaults: RestoreDefaults(); break;
        case task::kPointer: ApplyPointerSettings(task.pointer_kind); break;
        case task::kFirmwareVersion: ReadFirmwareVersionTask(); break;
        case task::kVersionCheck:
            CheckApplicationVersion();
            CheckFirmwareVersion();
            break;
        case task::kDownloadApplication: DownloadApplicationTask(); break;
        case task::kFirmwareUpdate:
            // The flag stays set for the whole task; UpdateFirmwareFromFile keeps it set, since it
            // restores the value it found, and the flag is cleared here afterwards.
            firmware_updating_ = true;
            if (!task.path.empty()) {
                UpdateFirmwareFromFile(task.path);
                Emit(view::CloseWaitDialog{});
                firmware_updating_ = false;
                break;
            }
            FirmwareUpdateTask();
            SleepMs(100);
            Emit(view::CloseWaitDialog{});
            SleepMs(100);
            firmware_updating_ = false;
            break;
        default: break;  // codes without a routine are taken off the queue and do nothing
    }
}

// ---------------------------------------------------------------------------
// Discovery and read-back

void DeviceSession::RegisterModels() { catalogue_.RegisterWith(devices_); }

void DeviceSession::RefreshAndReadBack(bool online_check) {
    // RefreshDeviceList reopens the devices itself, so one enumeration
    // serves: a second one would identify every mouse twice.
    RegisterModels();
    // Ends with the saved or first typed device selected and its model loaded, before the pages
    // first reload.
    RefreshDeviceList();
    Emit(view::ReloadPages{});
    // A read that finds no radio link stops here: no second reload, no version shown and no online
    // check.
    if (!ReadDeviceSettings(true)) return;
    Emit(view::ReloadPages{});
    ShowFirmwareVersion();
    if (online_check) CheckFirmwareVersion();
}

void DeviceSession::RefreshDeviceList() {
    // The type kept in the registry is the one to keep selected across the refresh.
    const int saved = registry_.ReadDeviceType();
    devices_.ReopenDevices();
    // The entries are taken under selection 0 and the saved selection is put back straight away;
    // the final choice is made below.
    devices_.SelectDevice(0);
    const std::vector<const DeviceEntry*> entries = devices_.SelectedEntries();
    devices_.SelectDevice(saved);

    Emit(view::ClearDeviceStates{});
    int first_type = 0;
    bool saved_present = false;
    for (const DeviceEntry* entry : entries) {
        // Entries with type 0 or less count toward presence but get no state, version or
        // selection.
        if (entry->device_type <= 0) continue;
        if (first_type == 0) first_type = entry->device_type;
        saved_present = saved_present || entry->device_type == saved;
        Emit(view::DeviceState{entry->device_type, entry->mode, entry->link_state});
        Emit(view::DeviceVersion{entry->device_type, entry->release});
    }
    if (first_type != 0) {
        // With typed entries 7 and 9 listed, a saved type 9 keeps 9 selected and a saved type 4
        // selects 7; the choice is written back to the registry.
        const int selected = saved_present ? saved : first_type;
        devices_.SelectDevice(selected);
        registry_.WriteDeviceType(selected);
        Emit(view::DeviceSelected{selected});
        LoadModel(selected);
    }

    // Any entry counts, typed or not, so a list holding only untyped entries is present yet
    // selects nothing.
    const bool present = !entries.empty();
    {
        std::lock_guard lock(facts_mutex_);
        facts_.device_present = present;
        facts_.device_connected = first_type != 0 && devices_.GetCurrentDevice() != nullptr;
    }
    // Present but with no typed entry and one that never answered: the mouse is shown as silent
    // rather than as a receiver without its mouse.
    if (present && first_type == 0 && devices_.HasUnansweredEntry()) {
        ShowMouseNotAnswering();
    } else if (present) {
        const int kind = devices_.GetSelectionKind();
        // Selection kind 1 gets the wireless title, any other kind the wired one.
        Emit(view::Title{kind == 1 ? kTitleWireless : kTitleWired});
        Emit(view::ShowScreen{devices_.GetCurrentDevice() ? view::Screen::DevicePages
                                                          : view::Screen::ReceiverWithoutMouse});
    } else {
        Emit(view::ShowScreen{view::Screen::NoDevice});
        if (SupportedMouseAccessDenied(devices_.Backend(), devices_.SupportedModels())) Emit(view::AccessDenied{});
    }
}

// A supported mouse that never answered its identity query is no receiver
// waiting for its mouse: there is nothing to set up, and the home page says
// that the mouse is there but silent.
void DeviceSession::ShowMouseNotAnswering() {
    Emit(view::ShowScreen{view::Screen::NoDevice});
    Emit(view::MouseNotAnswering{});
}

void DeviceSession::LoadModel(int device_type) {
    const DeviceModelEntry* model = catalogue_.FindModel(device_type);
    // A type missing from the catalogue leaves the attribute empty, and the descriptor path and
    // profiles are built from the empty attribute.
    const std::string attr = model ? model->device_attr : std::string();
    // Loaded into a copy and published under the lock together with the type and profile, so
    // readers never see a new descriptor with an old profile.
    Descriptor descriptor = CurrentDescriptor();
    LoadDescriptor(DescriptorPath(paths_.program_dir, attr), descriptor);
    const ActiveProfile active =
        OpenModelProfiles(store_, paths_.data_folder, paths_.program_dir, attr, language_.Text(kProfileWordText));
    {
        std::lock_guard lock(facts_mutex_);
        descriptor_ = descriptor;
        device_attr_ = attr;
        facts_.device_type = device_type;
        facts_.profile = active.id;
        facts_.profile_name = active.name;
    }
    // An id of 0 or less gets no light records; EnsureLightRecords would refuse it too.
    if (active.id > 0) EnsureLightRecords(active.id);
    SetLightMode(store_.GetActiveLightMode(active.id));
    Emit(view::ModelLoaded{device_type});
    Emit(view::ProfileShown{active.id, active.name});
}

void DeviceSession::EnsureLightRecords(int profile) {
    // The look and the inserts are one step under the store's lock: both
    // threads make sure of the records (a profile switch, a lighting task).
    const auto lock = store_.Lock();
    // Records are added only for a profile with none: six modes, each at brightness 10, speed 5
    // and the seven default colours, after which the profile's "lightmode" setting becomes its
    // active mode.
    if (profile <= 0 || store_.CountLights(profile) > 0) return;
    for (int mode = 0; mode < kLightModes; ++mode) {
        LightRecord record;
        record.profile = profile;
        record.mode = mode;
        record.brightness = kDefaultBrightness;
        record.speed = kDefaultSpeed;
        for (int i = 0; i < 7; ++i) record.color_value[i] = kDefaultLightColours[i];
        store_.AddLight(record);
    }
    store_.SetActiveLightMode(profile, SettingNumber(store_, profile, "lightmode"));
}

bool DeviceSession::ReadDeviceSettings(bool refresh_form) {
    const int selection = devices_.Selection();
    // While the query is under way the radio link is zeroed and the battery shows the previous
    // first value with 100 as the second; if the mouse does not answer, the link stays 0 and the
    // read ends at the link check.
    if (refresh_form) {
        const DeviceFacts previous = Facts();
        {
            std::lock_guard lock(facts_mutex_);
            facts_.radio_link = 0;
        }
        Emit(view::Battery{previous.battery_first, 100});
        Emit(view::DeviceBattery{selection, previous.battery_first, 100});
    }
    ReportBuffer buffer{};
    const bool answered = devices_.QueryDeviceInfo(buffer, nullptr);
    if (const auto parsed = answered ? ParseDeviceInfo(buffer) : std::nullopt) {
        const DeviceInfo& info = *parsed;
        const SensorRow& sensor = SensorFor(info.sensor_code);
        {
            std::lock_guard lock(facts_mutex_);
            facts_.info_value = info.value;
            facts_.sensor_code = info.sensor_code;
            facts_.dpi_step = sensor.step;
            facts_.dpi_highest = sensor.highest_dpi;
            facts_.rate_choices = ReportRateChoiceCount(info.rate_capability);
            facts_.battery_first = info.battery_first;
            facts_.battery_second = info.battery_second;
            facts_.radio_link = info.radio_link;
        }
        Emit(view::Battery{info.battery_first, info.battery_second});
        Emit(view::DeviceBattery{selection, info.battery_first, info.battery_second});
    }
    // Without refresh_form a link known from an earlier read stands, so an unanswered query still
    // goes on.
    if (Facts().radio_link == 0) {
        LinkCheck();
        return false;
    }
    {
        std::lock_guard lock(facts_mutex_);
        facts_.device_connected = true;
        // Settings are read back only the first time a selection is read after the last forget;
        // every later call for it returns true here.
        if (!read_types_.insert(selection).second) return true;
    }
    if (auto mode = ReadBackSettings(devices_, store_, Profile(), Facts().sensor_code)) SetLightMode(*mode);
    // Only for a wireless selection and only when the form is refreshed.
    if (refresh_form && devices_.GetSelectionKind() == 1) {
        if (auto version = ReadFirmwareVersion(devices_)) {
            std::lock_guard lock(facts_mutex_);
            facts_.firmware_version = *version;
        }
    }
    return true;
}

void DeviceSession::ShowFirmwareVersion() { Emit(view::FirmwareVersion{Facts().firmware_version}); }

void DeviceSession::ReadFirmwareVersionTask() {
    if (auto version = ReadFirmwareVersion(devices_)) {
        {
            std::lock_guard lock(facts_mutex_);
            facts_.firmware_version = *version;
        }
        ShowFirmwareVersion();
    }
}

void DeviceSession::LinkCheck() {
    // Wired selections need no link check, so nothing is shown for them.
    if (devices_.GetSelectionKind() != 1) return;
    Emit(view::ClosePopups{});
    Emit(view::DeviceState{devices_.Selection(), 1, 1});
    // The start-model title and state are shown once, until a disconnected link report clears the
    // flag.
    if (!page_shown_) {
        Emit(view::Title{kTitleWireless});
        Emit(view::DeviceState{kStartModelType, 1, 1});
        page_shown_ = true;
    }
}

// ---------------------------------------------------------------------------
// Notifications

void DeviceSession::NotificationPoll() {
    ReportBuffer buffer{};
    int type = 0;
    devices_.ReadNotification(buffer, buffer.size(), type, NotificationWait::kReady);
    const Notification note = ParseNotification(buffer);
    if (note.kind == NotificationKind::kNone) return;
    // Handling a report is work like a task: whoever waits for an idle
    // worker waits for it too.
    busy_ = true;
    if (note.kind == NotificationKind::kDpiChange) {
        HandleDpiReport(note.dpi_count, note.dpi_index);
    } else if (note.kind == NotificationKind::kRadioLink) {
        // A receiver repeats "connected" with every battery reading: only a
        // mouse that was away comes back.
        if (!note.connected || !MouseReached()) HandleLinkReport(type, note.connected);
        // The battery is shown whether or not the link report itself was handled.
        if (note.battery_shown) ShowReportedBattery(note.battery_first, note.battery_second);
    }
    busy_ = false;
}

void DeviceSession::HandleDpiReport(int count, int index) {
    const int profile = Profile();
    // The store is written and the page told only when the count differs from the last one shown;
    // likewise for the stage below.
    if (shown_dpi_.ChangeCount(count)) {
        store_.SetSetting(profile, "dpi_count", FormatDecimal(count));
        Emit(view::DpiCount{count});
        Emit(view::ReloadDpiPage{});
    }
    if (shown_dpi_.ChangeIndex(index)) {
        store_.SetSetting(profile, "dpi_index", FormatDecimal(index));
        // The DPI comes from the stored stage value: index 2 reads "dpi_group2_value".
        const int dpi = SettingNumber(store_, profile, "dpi_group" + std::to_string(index) + "_value");
        const int sensor = Facts().sensor_code;
        Emit(view::DpiStage{index, dpi, DpiToSlider(sensor, dpi)});
        if (CurrentDescriptor().show_dpitips) Emit(view::DpiPopup{dpi});
    }
}

bool DeviceSession::MouseReached() const {
    std::lock_guard lock(facts_mutex_);
    return facts_.device_connected;
}

void DeviceSession::ShowReportedBattery(int first, int second) {
    {
        std::lock_guard lock(facts_mutex_);
        facts_.battery_first = first;
        facts_.battery_second = second;
    }
    Emit(view::Battery{first, second});
}

void DeviceSession::HandleLinkReport(int device_type, bool connected) {
    Emit(view::ClosePopups{});
    const int kind = devices_.GetSelectionKind();
    if (connected) {
        page_shown_ = true;
        Emit(view::ShowScreen{view::Screen::DevicePages});
        Emit(view::Title{kind == 1 ? kTitleWireless : kTitleWired});
        const int mode = kind == 1 ? 1 : 0;
        Emit(view::DeviceState{device_type, mode, 1});
        devices_.SetLinkState(device_type, mode, kLinkConnected);
        {
            std::lock_guard lock(facts_mutex_);
            facts_.device_connected = true;
        }
        Emit(view::SelectTab{kButtonsTab});
        Emit(view::ReloadPages{});
        if (ReadDeviceSettings(false)) Emit(view::ReloadPages{});
        return;
    }
    page_shown_ = false;
    {
        std::lock_guard lock(facts_mutex_);
        facts_.device_connected = false;
    }
    Emit(view::Title{kTitleNoMouse});
    Emit(view::SelectTab{kHomeTab});
    Emit(view::ShowScreen{view::Screen::ReceiverWithoutMouse});
    Emit(view::DeviceState{device_type, 1, 0});
    devices_.SetLinkState(device_type, 1, kLinkLost);
    devices_.RefreshReceiverLinks();
    Emit(view::StopRecording{});
    Emit(view::DeviceGroupVisible{!devices_.ConnectedEntries().empty()});
}

// ---------------------------------------------------------------------------
// Writes

bool DeviceSession::Checked(bool ok) {
    // A failure is reported and the wireless link checked; the caller gets false but nothing is
    // retried.
    if (ok) return true;
    Emit(view::CommandFailed{});
    LinkCheck();
    return false;
}

void DeviceSession::WriteKeyTable() {
    const int profile = Profile();
    int pending = -1;
    {
        std::lock_guard lock(facts_mutex_);
        // The key is taken and reset to -1 in one step under the lock, so a key set during this
        // write waits for the next one.
        std::swap(pending, pending_macro_key_);
    }
    KeyAssignment row;
    // Only an assignment whose macro type is 4 sends a macro; any other key just goes out in the
    // key table.
    if (pending >= 0 && store_.GetKeyAssignment(profile, 0, pending, row) && row.macro_type == 4) {
        std::vector<std::uint8_t> bytes;
        EncodeMacro(store_, row.macro_value, bytes);
        // Whole events only: 25 bytes at 8 bytes per event would give 3 events, the last byte
        // dropped.
        std::vector<MacroEvent> events(bytes.size() / kMacroEventBytes);
        for (std::size_t i = 0; i < events.size(); ++i) {
            std::copy_n(bytes.begin() + static_cast<long>(i * kMacroEventBytes), kMacroEventBytes, events[i].begin());
        }
        std::string error;
        // A failed macro write shows a message only when it gave error text; the key table is
        // written either way.
        if (!WriteMacro(devices_, static_cast<std::uint8_t>(pending), events, &error) && !error.empty()) {
            Emit(view::Message{kMacroLimitText, kMacroLimitCaption, error});
        }
    }
    Checked(vantrel::WriteKeyTable(devices_, BuildKeyTable(store_, profile)));
}

void DeviceSession::WriteLightingTask() {
    const int profile = Profile();
    EnsureLightRecords(profile);
    Checked(WriteLighting(devices_, store_, profile, Facts().light_mode));
}

void DeviceSession::WriteAll() {
    // The writes are checked one by one, so a failing write does not stop those after it; lighting
    // goes out only when the descriptor has a light page.
    Emit(view::ReloadPages{});
    const int profile = Profile();
    const int sensor = Facts().sensor_code;
    WriteKeyTable();
    if (CurrentDescriptor().light_page) WriteLightingTask();
    Checked(WriteDpiStages(devices_, store_, profile, sensor));
    Checked(WriteDpiColours(devices_, store_, profile));
    Checked(WriteReportRate(devices_, store_, profile));
    Checked(WriteLiftoffSensor(devices_, store_, profile));
    Checked(WritePowerOptions(devices_, store_, profile));
}

// The desktop's pointer options, from the values the pointer page stored
// for the current profile; which one changed says the page.
void DeviceSession::ApplyPointerSettings(int kind) {
    const int profile = Profile();
    switch (kind) {
        // Unset settings fall back to 10, 3, 550 and 1; precision is on for any non-zero value.
        case kPointerSpeed: pointer_.ApplySpeed(SettingNumber(store_, profile, "mouse_speed", 10)); break;
        case kPointerWheelLines: pointer_.ApplyWheelLines(SettingNumber(store_, profile, "wheel_scrolllines", 3)); break;
        case kPointerDoubleClick:
            pointer_.ApplyDoubleClickTime(SettingNumber(store_, profile, "doubleclick_time", 550));
            break;
        case kPointerPrecision: pointer_.ApplyPrecision(SettingNumber(store_, profile, "mouse_sensitivity", 1) != 0); break;
        default: break;
    }
}

// The desktop is asked once, on the worker at start-up (it runs a program);
// until then the page assumes it can change the settings.
bool DeviceSession::DesktopPointerWritable() const { return pointer_writable_.load(); }

// Until this runs the flag keeps its initial value.
void DeviceSession::ProbeDesktopPointer() { pointer_writable_.store(pointer_.Available()); }

void DeviceSession::ResetDpi() {
    const int profile = Profile();
    ReadDpiDefaults(DescriptorFile(), store_, profile, true);
    Emit(view::ReloadDpiPage{});
    Checked(WriteDpiStages(devices_, store_, profile, Facts().sensor_code));
    Checked(WriteDpiColours(devices_, store_, profile));
}

// The pages are reloaded once the factory values are in the store, so they
// show what the mouse now holds.
void DeviceSession::RestoreDefaults() {
    SendRestoreDefaults(devices_);
    // The assignments of profiles 1 to 5 are deleted whichever profile is active.
    for (int profile = 1; profile <= kRestoredProfiles; ++profile) store_.DeleteKeyAssignments(profile);
    const int profile = Profile();
    // The report rate in the facts changes only when the descriptor's defaults give one.
    if (auto rate = ReadDpiDefaults(DescriptorFile(), store_, profile, false)) {
        std::lock_guard lock(facts_mutex_);
        facts_.report_rate = *rate;
    }
    ReadBackRestoredSettings();
    std::string name;
    store_.GetProfileName(profile, name);
    Emit(view::ProfileShown{profile, name});
    Emit(view::ReloadPages{});
}

// The mouse's factory values include what no descriptor carries (its
// lighting effect, the debounce time): they are read back into the current
// profile, so that every page shows what the mouse now runs.
void DeviceSession::ReadBackRestoredSettings() {
    if (auto mode = ReadBackSettings(devices_, store_, Profile(), Facts().sensor_code)) SetLightMode(*mode);
}

// ---------------------------------------------------------------------------
// Updates

void DeviceSession::CheckFirmwareVersion() {
    const DeviceFacts facts = Facts();
    {
        std::lock_guard lock(facts_mutex_);
        facts_.server_firmware_version.clear();
    }
    const auto offer = vantrel::CheckFirmwareVersion(http_, CurrentDescriptor().firmware_url,
                                                     facts.firmware_version, language_);
    // With no offer, the unreachable status is shown only when the mouse had reported its own
    // version.
    if (!offer) {
        // Without the mouse's own version there was nothing to ask.
        if (!facts.firmware_version.empty()) ShowVersionUnreachable(2);
        return;
    }
    {
        std::lock_guard lock(facts_mutex_);
        facts_.server_firmware_version = offer->server_version;
        facts_.firmware_status = offer->status;
    }
    Emit(view::VersionStatus{2, offer->status, offer->label});
    // An offer is made only when the server's version is the newer one.
    if (offer->status == kVersionNewer) Emit(view::UpdateOffer{2});
}

void DeviceSession::CheckApplicationVersion() {
    {
        std::lock_guard lock(facts_mutex_);
        facts_.server_app_version.clear();
    }
    const auto offer =
        vantrel::CheckApplicationVersion(http_, catalogue_.Links().upgrade, catalogue_.Links().version, language_);
    if (!offer) {
        ShowVersionUnreachable(1);
        return;
    }
    {
        std::lock_guard lock(facts_mutex_);
        facts_.server_app_version = offer->server_version;
        facts_.app_status = offer->status;
    }
    Emit(view::VersionStatus{1, offer->status, offer->label});
    if (offer->status == kVersionNewer) Emit(view::UpdateOffer{1});
}

// A check that got no answer says so, instead of leaving the window with
// the last answer it had.
void DeviceSession::ShowVersionUnreachable(int which) {
    {
        std::lock_guard lock(facts_mutex_);
        (which == 1 ? facts_.app_status : facts_.firmware_status) = kVersionUnreachable;
    }
    Emit(view::VersionStatus{which, kVersionUnreachable, language_.Text(kTextServerUnreachable)});
}

void DeviceSession::DownloadApplicationTask() {
    const std::string version = Facts().server_app_version;
    // Nothing is downloaded until a check has recorded a server version.
    if (version.empty()) return;
    const auto setup = DownloadApplication(http_, catalogue_.Links().upgrade, version,
                                           paths_.data_folder / "temp",
                                           [this](int percent) { Emit(view::DownloadProgress{percent}); });
    if (setup) Emit(view::LaunchSetup{*setup});
}

void DeviceSession::FirmwareUpdateTask() {
    FirmwareSource source;
    source.firmware_base = CurrentDescriptor().firmware_url;
    source.server_version = Facts().server_firmware_version;
    source.temp_folder = paths_.data_folder / "temp";
    const FirmwareUpdateResult result = RunFirmwareUpdate(
        http_, devices_, source, [this](int text, int percent) { Emit(view::FirmwareProgress{text, percent}); },
        [this](int percent) { Emit(view::DownloadProgress{percent}); });
    // A failure shows a message only when it carries detail text.
    if (!result.Ok() && !result.detail.empty()) Emit(view::Message{kTextFirmwareUpdateFailed, 551, result.detail});
}

bool DeviceSession::UpdateFirmwareFromFile(const std::filesystem::path& image) {
    // The previous value is saved and put back, so a call from the update task leaves the flag set
    // and a direct call leaves it cleared.
    const bool was_updating = firmware_updating_.exchange(true);
    const FirmwareUpdateResult result = UpdateFirmwareFromImage(
        devices_, image, [this](int text, int percent) { Emit(view::FirmwareProgress{text, percent}); });
    if (!result.Ok()) Emit(view::Message{kTextFirmwareUpdateFailed, 551, result.detail});
    firmware_updating_ = was_updating;
    return result.Ok();
}

}  // namespace vantrel
