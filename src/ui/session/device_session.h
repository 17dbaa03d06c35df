#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/language.h"
#include "app/pointer_settings.h"
#include "app/registry.h"
#include "catalogue/catalogue.h"
#include "catalogue/descriptor.h"
#include "devices/device_manager.h"
#include "devices/hotplug_event.h"
#include "store/datastore.h"
#include "ui/session/session_view.h"
#include "ui/session/shown_dpi.h"
#include "ui/session/task_queue.h"
#include "ui/session/thread_basic.h"
#include "update/http_client.h"

namespace vantrel {

// Task codes of the worker.
namespace task {
constexpr int kStartUp = 1;
constexpr int kArrival = 2;
constexpr int kRemoval = 3;
constexpr int kReselect = 4;
constexpr int kWriteAll = 5;
constexpr int kKeyTable = 6;
constexpr int kLighting = 8;
constexpr int kDpiStages = 9;
constexpr int kDpiColours = 10;
constexpr int kReportRate = 11;
constexpr int kLiftoffSensor = 12;
constexpr int kPowerOptions = 13;
constexpr int kDebounce = 14;
constexpr int kLightingStep = 17;
constexpr int kDpiReset = 18;
constexpr int kRestoreDefaults = 20;
constexpr int kPointer = 22;
constexpr int kFirmwareVersion = 23;
constexpr int kVersionCheck = 24;
constexpr int kDownloadApplication = 26;
constexpr int kFirmwareUpdate = 27;
}  // namespace task

// What a task 22 applies (Task::pointer_kind).
constexpr int kPointerSpeed = 1;
constexpr int kPointerWheelLines = 2;
constexpr int kPointerDoubleClick = 3;
constexpr int kPointerPrecision = 4;

// Where the session finds its files.
struct SessionPaths {
    std::filesystem::path program_dir;  // config.xml, language/, device/, skins/
    std::filesystem::path data_folder;  // per-user: db/ and temp/ below it
    std::string skin_theme = "default";
    HttpLimits http_limits;             // time-outs and size caps of the update server
};

// The facts of the current device, as the pages show them.
struct DeviceFacts {
    int device_type = 0;    // shown model
    int profile = 0;        // current profile
    std::string profile_name;
    int sensor_code = 0;
    int dpi_step = 50;      // lowest DPI and slider step
    int dpi_highest = 26000;
    int info_value = 0;     // the 16-bit value of the device information
    int rate_choices = 4;   // report-rate codes offered
    int report_rate = 0;    // current report-rate code
    int battery_first = 0;
    int battery_second = 0;
    int radio_link = 0;
    int light_mode = 0;
    bool device_present = false;
    bool device_connected = false;
    std::string firmware_version;
    std::string server_firmware_version;
    std::string server_app_version;
    int app_status = 0;       // 0 not checked, 1 newer published, 2 up to date, 3 no answer
    int firmware_status = 0;
};

// The device flow of the program without a window: the task queue and its
// worker, device discovery, settings read-back, writes, notifications and
// updates. The main window and the command-line tool own one each and see
// it through a SessionView.
class DeviceSession : private CThreadBasic {
public:
    static constexpr int kWorkerIntervalMs = 2;

    DeviceSession(SessionPaths paths, Language& language, Registry& registry, DataStore& store,
                  std::unique_ptr<HidBackend> backend, SessionView& view);
    ~DeviceSession() override;

    // What the main window does when it initialises: "DeviceType" back to
    // 101, the catalogue, then tasks 1 and 23 (when `start_up_tasks`) and the
    // worker.
    void Start(bool start_up_tasks = true);
    // The part of Start a caller without a worker needs before RunTask:
    // "DeviceType" back to 101 and the catalogue.
    void Prepare();
    // Stops the worker: the exchange, download or firmware stream in
    // progress ends at its next step, the worker is joined (nothing it uses
    // goes before it has ended) and queued tasks are dropped.
    void Stop();

    // Queues a task (user-interface thread).
    void AddTask(Task task);
    std::size_t QueuedTasks() const { return queue_.Size(); }
    // True when the worker has nothing queued and is not inside a task.
    bool Idle() const { return queue_.Empty() && !busy_; }
    // Blocks until the worker is idle or `timeout` passes; true when idle.
    bool WaitIdle(std::chrono::milliseconds timeout) const;

    // A hot-plug event; queues the refresh it calls for (user-interface
    // thread). Only the path is looked at here: whether an arriving
    // interface is the configuration one is asked on the worker, which alone
    // uses the HID library.
    int OnDeviceChange(const HotplugEvent& event);

    // Runs one task on the calling thread, for a caller without a worker
    // (the command-line tool runs tasks this way, one command at a time).
    void RunTask(Task task);

    // User choices that tasks read.
    void SetPendingMacro(int key_code);
    void SetLightMode(int mode);
    // Queues task 22 for one desktop pointer setting (kPointerSpeed and so
    // on), whose value the caller has stored for the current profile. Each
    // change is a task of its own, so none is lost to the next.
    void QueuePointerChange(int kind);
    // Whether the desktop's pointer settings can be changed from here (a
    // backend for this desktop is there); any thread may ask.
    bool DesktopPointerWritable() const;
    // The DPI stage count and stage the window shows.
    ShownDpi& Shown() { return shown_dpi_; }
    // The settings page's restore defaults: forget which models were read,
    // then task 20.
    void RequestRestoreDefaults();
    // The first half of it, for a caller that runs task 20 itself.
    void ForgetReadModels();
    // Makes `profile` current and active (the profile chooser); then task 5,
    // queued unless the caller runs it itself.
    void SwitchProfile(int profile, bool queue_write = true);
    // Renames a profile in the store; the current one's shown name follows.
    bool RenameProfile(int profile, const std::string& name);

    DeviceFacts Facts() const;
    Descriptor CurrentDescriptor() const;
    const Catalogue& GetCatalogue() const { return catalogue_; }
    DeviceManager& Devices() { return devices_; }
    DataStore& Store() { return store_; }
    const Language& GetLanguage() const { return language_; }
    const SessionPaths& Paths() const { return paths_; }
    // Cancels a running download (any thread).
    void CancelDownload() { http_.Cancel(); }
    // The firmware update from a local image instead of the server.
    bool UpdateFirmwareFromFile(const std::filesystem::path& image);
    // True while a firmware update runs (any thread).
    bool FirmwareUpdating() const { return firmware_updating_.load(); }

    // Shows `event` as the session's own events are shown.
    void Show(const SessionEvent& event) { Emit(event); }
    // Views that hear every event besides the main one (the bus service, a
    // command in progress), from whichever thread raises it. Listeners are
    // removed before they go.
    void AddListener(SessionView& listener);
    void RemoveListener(SessionView& listener);
    // The view of a caller whose command runs now (a call from the bus):
    // it hears every event, and what would ask the user (messages, update
    // offers) goes to it instead of the main view, since the caller is told
    // the outcome. Null when the call has ended.
    void SetCaller(SessionView* caller);

    // Makes sure the profile has its six lighting records (modes 0 to 5),
    // the stored "lightmode" active.
    void EnsureLightRecords(int profile);

private:
    void Run() override;
    void Idle(int interval_ms) override;
    void Wake() override;

    void Dispatch(const Task& task);
    bool ArrivalConcernsUs(const Task& task);
    void Emit(const SessionEvent& event);

    // Device flow.
    void RegisterModels();
    void RefreshDeviceList();
    void ShowMouseNotAnswering();
    void LoadModel(int device_type);
    bool ReadDeviceSettings(bool refresh_form);
    void LinkCheck();
    void NotificationPoll();
    void HandleDpiReport(int count, int index);
    void HandleLinkReport(int device_type, bool connected);
    bool MouseReached() const;
    void ShowReportedBattery(int first, int second);
    void ShowFirmwareVersion();
    void RefreshAndReadBack(bool online_check);

    // Writes; each runs the link check on failure.
    bool Checked(bool ok);
    void WriteAll();
    void WriteKeyTable();
    void WriteLightingTask();
    void RestoreDefaults();
    void ReadBackRestoredSettings();
    void ResetDpi();
    void ApplyPointerSettings(int kind);
    void ProbeDesktopPointer();
    void ReadFirmwareVersionTask();

    // Updates.
    void CheckFirmwareVersion();
    void CheckApplicationVersion();
    void ShowVersionUnreachable(int which);
    void DownloadApplicationTask();
    void FirmwareUpdateTask();

    int Profile() const;
    std::filesystem::path DescriptorFile() const;

    SessionPaths paths_;
    Language& language_;
    Registry& registry_;
    DataStore& store_;
    SessionView& view_;
    DeviceManager devices_;
    Catalogue catalogue_;
    HttpClient http_;
    PointerSettings pointer_;
    TaskQueue queue_;
    std::atomic<bool> busy_{false};
    std::atomic<bool> stopping_{false};
    std::atomic<bool> pointer_writable_{true};
    std::atomic<bool> firmware_updating_{false};

    std::mutex listeners_mutex_;
    std::vector<SessionView*> listeners_;
    SessionView* caller_ = nullptr;

    mutable std::mutex facts_mutex_;
    DeviceFacts facts_;
    Descriptor descriptor_;
    std::string device_attr_;

    // Worker-only state.
    std::set<int> read_types_;
    bool page_shown_ = false;
    int pending_macro_key_ = -1;
    ShownDpi shown_dpi_;
};

}  // namespace vantrel
