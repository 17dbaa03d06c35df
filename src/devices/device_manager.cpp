/*
 * Keeps one DeviceEntry per opened configuration interface of a supported model, identifies each
 * through an information query, and routes commands to the entry that the selected device type
 * resolves to. AddSupportedModel must fill the model list before ReopenDevices enumerates, and
 * SelectDevice must come before commands, since CurrentEntry searches by selection_. Commands
 * drain stale input, write with a checksum and wait for an answer; notifications met on the way go
 * to pending_, which ReadNotification, WaitForInput and RefreshReceiverLinks serve first. Cancel
 * makes waits and exchanges stop until Resume; firmware updates use their own channel.
 */
#include "devices/device_manager.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string_view>
#include <thread>

#include "app/utf_text.h"

namespace vantrel {

namespace {

// Command code placed at byte 1 of the zeroed information query.
constexpr std::uint8_t kDeviceInfoCode = 0x10;
constexpr std::size_t kModelIdPos = 4;      // four ASCII characters at 4..7 of the information
constexpr std::size_t kModelIdLength = 4;
constexpr std::size_t kRadioLinkPos = 14;    // of the information: 0 = the receiver has no mouse connected
constexpr std::size_t kReceiverReadLength = 33;
constexpr std::size_t kLinkStatePos = 1;     // of a 0xC0 report: 1 = mouse connected
constexpr int kMaxDrained = 256;  // a babbling device cannot stall a command for ever
// Pauses and read wait of ExchangeUpdate's second attempt.
constexpr int kUpdateRetryPauseMs = 3;
constexpr int kUpdateReadPauseMs = 5;
constexpr int kUpdateReadWaitMs = 1000;

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Each identity byte is one character, its code the byte's value.
std::string ModelIdOf(const ReportBuffer& info) {
    // Bytes 4 to 7 are read as Latin-1, so a byte above 0x7F becomes two UTF-8 bytes; MatchModel
    // counts UTF-16 units, so the id stays four characters long.
    return Latin1ToUtf8(std::string_view(reinterpret_cast<const char*>(info.data() + kModelIdPos), kModelIdLength));
}

// A receiver tells in its information whether its mouse is there; one
// without its mouse takes no commands until a link report brings it back.
int LinkStateAfterIdentification(const DeviceEntry& entry) {
    const bool answered = !entry.model_id.empty();
    // Only a receiver (mode 1) that answered and reports 0 at byte 14 is absent; a wired entry, or
    // a receiver that did not answer, counts as connected.
    return entry.mode == 1 && answered && entry.info[kRadioLinkPos] == 0 ? kLinkAbsent : kLinkConnected;
}

}  // namespace

DeviceManager::DeviceManager(std::unique_ptr<HidBackend> backend) : backend_(std::move(backend)) {}

DeviceManager::~DeviceManager() { CloseAll(); }

void DeviceManager::ClearSupportedModels() { supported_.clear(); }

void DeviceManager::AddSupportedModel(unsigned vid, unsigned pid, const std::string& text, int device_type, int mode,
                                      const std::string& model_id) {
    // Appended without a duplicate check; FirstSupported and MatchModel see the models in
    // insertion order.
    supported_.push_back({vid, pid, text, device_type, mode, model_id});
}

const SupportedModel* DeviceManager::FirstSupported(unsigned vid, unsigned pid) const {
    for (const auto& model : supported_) {
        if (model.vid == vid && model.pid == pid) return &model;
    }
    return nullptr;
}

void DeviceManager::ReopenDevices() {
    // Cleared here as well because CloseAll returns early when nothing was open, and the cached
    // pointer must not outlive a new enumeration.
    current_ = nullptr;
    CloseAll();
    EnumerateDevices();
    open_ = true;
}

void DeviceManager::EnumerateDevices() {
    for (const HidDeviceInfo& info : backend_->Enumerate()) {
        // The first supported model with this vid and pid gives the entry its mode.
        const SupportedModel* model = FirstSupported(info.vid, info.pid);
        if (!model) continue;
        // Only the configuration interface takes commands; the pointer and
        // update interfaces of the same device are passed over.
        if (info.usage_page != kConfigUsagePage || info.usage != kConfigUsage) continue;
        std::unique_ptr<HidDevice> device = backend_->Open(info.path);
        if (!device) continue;

        auto entry = std::make_unique<DeviceEntry>();
        entry->index = static_cast<int>(entries_.size());
        entry->vid = info.vid;
        entry->pid = info.pid;
        entry->product = device->ProductString();
        entry->device = std::move(device);
        entry->release = info.release;
        entry->mode = model->mode;
        entry->link_state = kLinkConnected;
        entry->path = info.path;
        Identify(*entry);
        // The link state is decided only after identification, from its answer.
        entry->link_state = LinkStateAfterIdentification(*entry);
        entries_.push_back(std::move(entry));
    }
}

bool DeviceManager::Identify(DeviceEntry& entry) {
    bool ok = QueryDeviceInfo(entry.info, entry.device.get());
    // One retry after kIdentifyRetryMs, unless a Cancel interrupts the pause. On failure model_id
    // stays empty, which HasUnansweredEntry counts, and device_type is not set here.
    if (!ok && Pause(std::chrono::milliseconds(kIdentifyRetryMs))) ok = QueryDeviceInfo(entry.info, entry.device.get());
    if (ok) {
        entry.model_id = ModelIdOf(entry.info);
        entry.device_type = MatchModel(entry.vid, entry.pid, entry.model_id);
    }
    return ok;
}

void DeviceManager::CloseAll() {
    if (!open_) return;
    open_ = false;
    current_ = nullptr;
    // pending_ holds raw device pointers into entries_, so it is emptied before the entries and
    // their devices are released.
    pending_.clear();
    entries_.clear();
}

void DeviceManager::SelectDevice(int device_type) {
    selection_ = device_type;
    // Dropping the cached entry makes the next CurrentEntry search again for the new type.
    current_ = nullptr;
}

// A wired entry (mode 0) of the selected type wins and is cached. Otherwise only the first
// receiver of the type is tried: when connected it is cached; when not, nullptr is returned
// without caching, so a later call looks again.
DeviceEntry* DeviceManager::CurrentEntry() {
    if (current_) return current_;
    for (const auto& entry : entries_) {
        if (entry->device_type == selection_ && entry->mode == 0) return current_ = entry.get();
    }
    for (const auto& entry : entries_) {
        if (entry->device_type == selection_ && entry->mode == 1) {
            // Only the first receiver of the model is considered.
            return entry->link_state == kLinkConnected ? current_ = entry.get() : nullptr;
        }
    }
    return nullptr;
}

HidDevice* DeviceManager::GetCurrentDevice() {
    DeviceEntry* entry = CurrentEntry();
    return entry ? entry->device.get() : nullptr;
}

int DeviceManager::GetSelectionKind() const {
    const auto has_mode = [this](int mode) {
        return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) {
            return e->device_type == selection_ && e->mode == mode;
        });
    };
    // 0 when a wired entry of the selection exists, else 1 for a receiver, else -1; link state
    // plays no part.
    if (has_mode(0)) return 0;
    if (has_mode(1)) return 1;
    return -1;
}

void DeviceManager::SetLinkState(int device_type, int mode, int state) {
    for (const auto& entry : entries_) {
        // Every entry sharing the type and mode gets the state, not only the one that reported.
        if (entry->device_type == device_type && entry->mode == mode) entry->link_state = state;
    }
}

std::vector<const DeviceEntry*> DeviceManager::ConnectedEntries() const {
    std::vector<const DeviceEntry*> result;
    for (const auto& entry : entries_) {
        // A selection of 0 stands for every device type.
        if ((selection_ == 0 || entry->device_type == selection_) && entry->link_state == kLinkConnected) {
            result.push_back(entry.get());
        }
    }
    return result;
}

std::vector<const DeviceEntry*> DeviceManager::SelectedEntries() const {
    std::vector<const DeviceEntry*> result;
    for (const auto& entry : entries_) {
        if (selection_ == 0 || entry->device_type == selection_) result.push_back(entry.get());
    }
    return result;
}

bool DeviceManager::CurrentIds(unsigned& vid, unsigned& pid) {
    const DeviceEntry* entry = CurrentEntry();
    if (!entry) return false;
    vid = entry->vid;
    pid = entry->pid;
    return true;
}

std::optional<unsigned> DeviceManager::ReleaseOfMode(int mode) const {
    if (!open_) return std::nullopt;
    for (const auto& entry : entries_) {
        if (entry->mode == mode) return entry->release;
    }
    return std::nullopt;
}

bool DeviceManager::HasIdentifiedEntry(int device_type) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) {
        // Needs an answered identification and a link state of at least kLinkConnected.
        return e->device_type == device_type && !e->model_id.empty() && e->link_state >= kLinkConnected;
    });
}

bool DeviceManager::HasUnansweredEntry() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const auto& e) { return e->model_id.empty(); });
}

// Model ids are text: counted and compared by characters (UTF-16 units), so
// a catalogue id of two accented letters is short however many bytes it takes.
int DeviceManager::MatchModel(unsigned vid, unsigned pid, const std::string& model_id) const {
    const std::u16string reported = Utf8ToUtf16(model_id);
    for (const auto& model : supported_) {
        // Only models with the same vid and pid are compared, in insertion order.
        if (model.vid != vid || model.pid != pid) continue;
        const std::u16string expected = Utf8ToUtf16(model.model_id);
        // The first such model whose catalogue id is shorter than kModelIdLength characters ends
        // the search with 101 before any later model is tried.
        if (expected.size() < kModelIdLength) return 101;
        if (expected == reported) return model.device_type;
    }
    // No model with equal ids and equal id text gives 0.
    return 0;
}

std::unique_ptr<HidDevice> DeviceManager::OpenUpdateChannel(unsigned vid, unsigned pid, unsigned usage_page,
                                                            unsigned usage) {
    for (const HidDeviceInfo& info : backend_->Enumerate()) {
        // All of vid, pid, usage page and usage must match; the first interface that opens is
        // returned.
        if (info.vid != vid || info.pid != pid || info.usage_page != usage_page || info.usage != usage) continue;
        if (auto device = backend_->Open(info.path)) return device;
    }
    return nullptr;
}

void DeviceManager::SetUpdateChannel(std::unique_ptr<HidDevice> channel) { update_channel_ = std::move(channel); }

// Input reports already queued are stale answers or notifications: answers
// are dropped so they cannot complete this exchange, notifications kept.
void DeviceManager::Drain(HidDevice& device) {
    std::uint8_t report[kLongWrite];
    // Reads with a zero timeout, so it stops at the first empty read, at an error, or after
    // kMaxDrained reports.
    for (int drained = 0, n; drained < kMaxDrained && (n = device.Read(report, sizeof report, 0)) > 0; ++drained) {
        if (IsNotification(report, n)) Keep(device, report, n);
    }
}

void DeviceManager::Keep(HidDevice& device, const std::uint8_t* report, int length) {
    PendingReport pending;
    pending.device = &device;
    pending.length = std::min<int>(length, static_cast<int>(pending.report.size()));
    std::memcpy(pending.report.data(), report, static_cast<std::size_t>(pending.length));
    pending_.push_back(pending);
}

bool DeviceManager::AwaitAnswer(HidDevice& device, ReportBuffer& work, std::size_t length) {
    // Up to kAnswerAttempts reads of kAnswerWaitMs each; a timeout or a kept notification uses up
    // an attempt, and a report that is neither an answer nor a notification is dropped. A Cancel
    // stops the loop before the next read.
    for (int attempt = 0; attempt < kAnswerAttempts && !Cancelled(); ++attempt) {
        const int n = device.Read(work.data(), length, kAnswerWaitMs);
        if (n < 0) return false;  // the device is gone: no point waiting
        if (n == 0) continue;
        if (IsNotification(work.data(), n)) {
            Keep(device, work.data(), n);
            continue;
        }
        if (IsAnswer(work.data(), n)) return true;
    }
    return false;
}

bool DeviceManager::SendCommand(ReportBuffer& buffer, std::size_t length, bool wait) {
    // A length beyond the buffer, a closed manager or a pending cancel fails before anything is
    // written.
    if (!open_ || length > buffer.size() || Cancelled()) return false;
    HidDevice* device = GetCurrentDevice();
    if (!device) return false;

    // The checksum is written into the caller's buffer, so after a send without waiting the buffer
    // holds the command as sent.
    buffer[kChecksumPos] = CommandChecksum(buffer);
    // Draining first means an earlier answer still queued cannot be taken for this one.
    Drain(*device);
    ReportBuffer work = buffer;
    if (device->Write(work.data(), length) < 1) return false;
    if (!wait) return true;

    const bool answered = AwaitAnswer(*device, work, length);
    // The last read is copied back whether or not it was an answer; the return value says which.
    std::copy_n(work.begin(), length, buffer.begin());
    return answered;
}

bool DeviceManager::QueryDeviceInfo(ReportBuffer& buffer, HidDevice* device) {
    // With no device, the stored information of the current entry is returned instead of asking.
    if (!device) {
        const DeviceEntry* entry = open_ ? CurrentEntry() : nullptr;
        if (!entry) return false;
        buffer = entry->info;
        return true;
    }
    if (Cancelled()) return false;
    // A zeroed report carrying only the code and the checksum; the answer replaces the whole
    // buffer.
    ReportBuffer work{};
    work[1] = kDeviceInfoCode;
    work[kChecksumPos] = CommandChecksum(work);
    Drain(*device);
    if (device->Write(work.data(), kShortWrite) < 1) return false;
    if (!AwaitAnswer(*device, work, kShortWrite)) return false;
    buffer = work;
    return true;
}

bool DeviceManager::ExchangeUpdate(std::uint8_t* buffer, std::size_t length) {
    if (!update_channel_ || Cancelled()) return false;
    if (update_channel_->Write(buffer, length) >= 1) return true;
    // One more try; only an accepted write counts, a report that merely
    // arrives afterwards does not.
    SleepMs(kUpdateRetryPauseMs);
    if (update_channel_->Write(buffer, length) < 1) return false;
    SleepMs(kUpdateReadPauseMs);
    update_channel_->Read(buffer, length, kUpdateReadWaitMs);
    return true;
}

std::optional<DeviceManager::PendingReport> DeviceManager::TakePending(HidDevice* device) {
    // Scans from the front, so reports come out in the order kept; a null device takes the oldest
    // report of any device.
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if (device == nullptr || it->device == device) {
            PendingReport report = *it;
            pending_.erase(it);
            return report;
        }
    }
    return std::nullopt;
}

bool DeviceManager::ReadNotification(ReportBuffer& buffer, std::size_t length, int& type, NotificationWait wait) {
    if (!open_) return false;
    // type starts as the selection and is changed only when a receiver delivers a report below.
    type = selection_;
    // length is clamped so that the copy and the read stay inside the buffer.
    length = std::min(length, buffer.size());
    const bool timed = wait == NotificationWait::kTimed;

    if (HidDevice* device = GetCurrentDevice()) {
        // A kept report is served before reading, so notifications met during a command arrive in
        // order.
        if (auto kept = TakePending(device)) {
            std::copy_n(kept->report.begin(), length, buffer.begin());
            return true;
        }
        // A timed wait lasts kPollWaitMs; otherwise the read does not wait.
        return device->Read(buffer.data(), length, timed ? kPollWaitMs : 0) > 0;
    }

    // No current device: the selected model is present only through a
    // receiver without a mouse, so listen to every receiver.
    for (const auto& entry : entries_) {
        // The first receiver with a kept or freshly read report is used, and the others are left
        // for a later call.
        if (entry->mode != 1 || !entry->device) continue;
        ReportBuffer report{};
        if (auto kept = TakePending(entry->device.get())) {
            report = kept->report;
        } else if (entry->device->Read(report.data(), kReceiverReadLength, timed ? kReceiverPollWaitMs : 0) < 1) {
            continue;
        }
        type = entry->device_type;
        // A link report updates the receiver's state and, on connection, identifies it again.
        if (report[0] == kNotifyLink) {
            HandleReceiverReport(*entry, report);
            type = entry->device_type;
        }
        buffer = report;
        break;
    }
    return false;
}

bool DeviceManager::HasPending(const HidDevice* device) const {
    return std::any_of(pending_.begin(), pending_.end(), [device](const PendingReport& r) { return r.device == device; });
}

std::vector<HidDevice*> DeviceManager::ListenedDevices() {
    std::vector<HidDevice*> devices;
    if (!open_) return devices;
    if (HidDevice* device = GetCurrentDevice()) {
        devices.push_back(device);
        return devices;
    }
    for (const auto& entry : entries_) {
        if (entry->mode == 1 && entry->device) devices.push_back(entry->device.get());
    }
    return devices;
}

void DeviceManager::WaitForInput(const WakeSignal& wake, bool listen) {
    std::vector<pollfd> sources{{.fd = wake.Fd(), .events = POLLIN, .revents = 0},
                                {.fd = cancel_signal_.Fd(), .events = POLLIN, .revents = 0}};
    bool unwatchable = false;
    // With listen false, only the wake and cancel signals are watched.
    for (HidDevice* device : listen ? ListenedDevices() : std::vector<HidDevice*>()) {
        // A kept report or ready input means there is something to read, so it returns without
        // waiting.
        if (HasPending(device) || device->InputReady()) return;
        if (device->Gone()) continue;
        const int fd = device->InputFd();
        if (fd < 0) {
            // A device without a descriptor cannot be polled, so the wait becomes timed at
            // kPollWaitMs instead of open-ended.
            unwatchable = true;
            continue;
        }
        sources.push_back({.fd = fd, .events = POLLIN, .revents = 0});
    }
    WaitReadable(sources, unwatchable ? std::optional(std::chrono::milliseconds(kPollWaitMs)) : std::nullopt);
}

void DeviceManager::Cancel() {
    // The flag is set before the signal, so a thread woken by the signal already sees Cancelled.
    cancelled_.store(true);
    cancel_signal_.Raise();
}

void DeviceManager::Resume() {
    // Until this runs after a Cancel, commands, queries and pauses keep failing.
    cancelled_.store(false);
    cancel_signal_.Clear();
}

bool DeviceManager::Pause(std::chrono::milliseconds duration) const {
    // Sleeps the full duration unless Cancel raises the signal; false means cancelled.
    cancel_signal_.SleepUnlessRaised(duration);
    return !Cancelled();
}

bool DeviceManager::HandleReceiverReport(DeviceEntry& entry, ReportBuffer& report) {
    // Byte 1 equal to 1 means connected; any other value marks the link lost.
    if (report[kLinkStatePos] == 1) {
        entry.link_state = kLinkConnected;
        Identify(entry);
    } else {
        entry.link_state = kLinkLost;
    }
    SetLinkState(entry.device_type, entry.mode, entry.link_state);
    return entry.link_state == kLinkConnected;
}

void DeviceManager::RefreshReceiverLinks() {
    for (const auto& entry : entries_) {
        // Only receivers of the selected type are refreshed.
        if (entry->device_type != selection_ || entry->mode != 1 || !entry->device) continue;
        ReportBuffer report{};
        int n = 0;
        if (auto kept = TakePending(entry->device.get())) {
            report = kept->report;
            n = kept->length;
        } else {
            n = entry->device->Read(report.data(), kReceiverReadLength, kReceiverPollWaitMs);
        }
        // A failed read, or a report other than a link report, leaves the state alone;
        // notifications among them are kept.
        if (n < 1 || report[0] != kNotifyLink) {
            if (IsNotification(report.data(), n)) Keep(*entry->device, report.data(), n);
            continue;
        }
        // Here a link that is down becomes kLinkAbsent, where HandleReceiverReport uses kLinkLost.
        entry->link_state = report[kLinkStatePos] == 1 ? kLinkConnected : kLinkAbsent;
        SetLinkState(entry->device_type, entry->mode, entry->link_state);
        // A mouse that came back must still be announced to the poll, which
        // reads its settings back; only the state is taken here.
        if (entry->link_state == kLinkConnected) Keep(*entry->device, report.data(), n);
    }
}

}  // namespace vantrel
