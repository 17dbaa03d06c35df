#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "devices/hid_backend.h"
#include "devices/report_buffer.h"
#include "tool/wake_signal.h"

namespace vantrel {

// One catalogue mode as device discovery matches it.
struct SupportedModel {
    unsigned vid = 0;
    unsigned pid = 0;
    std::string text;  // always empty
    int device_type = 0;
    int mode = 0;      // 0 wired, 1 receiver
    std::string model_id;
};

// Link states of an entry.
constexpr int kLinkLost = 0;       // a receiver reported that its mouse went away
constexpr int kLinkConnected = 1;
constexpr int kLinkAbsent = 2;     // the link refresh found no mouse behind the receiver

// One opened configuration interface of a supported device.
struct DeviceEntry {
    int index = 0;
    unsigned vid = 0;
    unsigned pid = 0;
    std::string path;
    std::string product;
    std::unique_ptr<HidDevice> device;
    unsigned release = 0;
    int device_type = 0;  // 0 until identified
    int mode = 0;
    int link_state = kLinkConnected;
    std::string model_id;
    ReportBuffer info{};  // read buffer of the last successful device-information query
};

// How long a notification read may wait.
enum class NotificationWait {
    kTimed,  // up to 100 ms on the current device, 10 ms per receiver
    kReady,  // only what has already arrived (after WaitForInput)
};

// The one object through which the program reaches mice: the supported
// models, the open devices with their link states, and the device that
// commands go to. Only the worker thread uses it once the program runs, so
// it holds no lock of its own; Cancel alone may come from another thread.
class DeviceManager : public ModelRegistrar {
public:
    // Time-outs of the exchanges, in milliseconds.
    static constexpr int kAnswerAttempts = 50;
    static constexpr int kAnswerWaitMs = 30;
    static constexpr int kIdentifyRetryMs = 500;
    static constexpr int kPollWaitMs = 100;
    static constexpr int kReceiverPollWaitMs = 10;
    static constexpr unsigned kConfigUsagePage = 0x0001;
    static constexpr unsigned kConfigUsage = 0x0000;

    explicit DeviceManager(std::unique_ptr<HidBackend> backend);
    ~DeviceManager() override;
    DeviceManager(const DeviceManager&) = delete;
    DeviceManager& operator=(const DeviceManager&) = delete;

    HidBackend& Backend() { return *backend_; }

    // Supported models, one per catalogue mode, in catalogue order.
    void ClearSupportedModels() override;
    void AddSupportedModel(unsigned vid, unsigned pid, const std::string& text, int device_type, int mode,
                           const std::string& model_id) override;
    const std::vector<SupportedModel>& SupportedModels() const { return supported_; }

    // Forgets the current device, closes everything and enumerates again.
    void ReopenDevices();
    // Opens and identifies every configuration interface of a supported device.
    void EnumerateDevices();
    // Closes every device when the list is open.
    void CloseAll();
    bool IsOpen() const { return open_; }
    const std::vector<std::unique_ptr<DeviceEntry>>& Entries() const { return entries_; }

    void SelectDevice(int device_type);
    int Selection() const { return selection_; }
    // The device commands go to: a wired entry of the selected type wins; a
    // receiver only while its mouse is connected. nullptr when there is none.
    HidDevice* GetCurrentDevice();
    DeviceEntry* CurrentEntry();
    // 0 wired entry of the selection present, 1 receiver present, -1 none.
    int GetSelectionKind() const;
    void SetLinkState(int device_type, int mode, int state);

    // Entries of the selected type (every entry when none is selected):
    // only the connected ones, or all of them.
    std::vector<const DeviceEntry*> ConnectedEntries() const;
    std::vector<const DeviceEntry*> SelectedEntries() const;
    bool CurrentIds(unsigned& vid, unsigned& pid);
    // Release number of the first entry in `mode`.
    std::optional<unsigned> ReleaseOfMode(int mode) const;
    // An identified entry of that type whose mouse is reachable.
    bool HasIdentifiedEntry(int device_type) const;
    // An opened configuration interface that did not answer the identity
    // query: a supported mouse is attached but does not talk.
    bool HasUnansweredEntry() const;

    // The type of the first supported model with these ids whose model id
    // decides: a model id shorter than four characters accepts any mouse
    // (type 101), an equal one gives its type. 0 when none decides.
    int MatchModel(unsigned vid, unsigned pid, const std::string& model_id) const;

    std::unique_ptr<HidDevice> OpenUpdateChannel(unsigned vid, unsigned pid, unsigned usage_page, unsigned usage);
    void SetUpdateChannel(std::unique_ptr<HidDevice> channel);
    bool HasUpdateChannel() const { return update_channel_ != nullptr; }

    // Writes the command in `buffer` (checksum added) as a `length`-byte
    // report to the current device and, with `wait`, waits for an answer
    // with status 0, leaving it in `buffer`. Reports already queued are
    // drained first; notifications met on the way are kept for the poll.
    bool SendCommand(ReportBuffer& buffer, std::size_t length, bool wait);
    // With a device: asks it for its information. Without: copies the stored
    // information of the current entry, without I/O.
    bool QueryDeviceInfo(ReportBuffer& buffer, HidDevice* device);
    // One report on the update channel; true when the write was accepted.
    bool ExchangeUpdate(std::uint8_t* buffer, std::size_t length);

    // One poll read for unsolicited reports (DPI button, radio link).
    // `type` receives the model the report is about.
    bool ReadNotification(ReportBuffer& buffer, std::size_t length, int& type,
                          NotificationWait wait = NotificationWait::kTimed);
    // Blocks until a notification may be read from the devices the poll
    // listens to (the current device, else every receiver), `wake` is
    // raised, or the manager is cancelled. There is no time limit, so an
    // idle program sleeps; only a device that cannot be watched makes it
    // return after one poll interval. With `listen` false, or no device to
    // listen to, it waits for `wake` alone.
    void WaitForInput(const WakeSignal& wake, bool listen);

    // Ends every exchange and wait at its next step and refuses new ones
    // until Resume: the program is stopping. Safe from any thread.
    void Cancel();
    void Resume();
    bool Cancelled() const { return cancelled_.load(); }
    // Sleeps unless cancelled first; false when cancelled.
    bool Pause(std::chrono::milliseconds duration) const;
    // One short read on every receiver of the selected model to learn
    // whether its mouse is there.
    void RefreshReceiverLinks();
    std::size_t PendingNotifications() const { return pending_.size(); }

private:
    struct PendingReport {
        HidDevice* device = nullptr;
        ReportBuffer report{};
        int length = 0;
    };

    bool Identify(DeviceEntry& entry);
    void Drain(HidDevice& device);
    bool AwaitAnswer(HidDevice& device, ReportBuffer& work, std::size_t length);
    std::vector<HidDevice*> ListenedDevices();
    bool HasPending(const HidDevice* device) const;
    void Keep(HidDevice& device, const std::uint8_t* report, int length);
    std::optional<PendingReport> TakePending(HidDevice* device);
    bool HandleReceiverReport(DeviceEntry& entry, ReportBuffer& buffer);
    const SupportedModel* FirstSupported(unsigned vid, unsigned pid) const;

    std::unique_ptr<HidBackend> backend_;
    std::vector<SupportedModel> supported_;
    std::vector<std::unique_ptr<DeviceEntry>> entries_;
    bool open_ = false;
    int selection_ = 0;
    DeviceEntry* current_ = nullptr;
    std::unique_ptr<HidDevice> update_channel_;
    std::deque<PendingReport> pending_;
    std::atomic<bool> cancelled_{false};
    WakeSignal cancel_signal_;
};

}  // namespace vantrel
