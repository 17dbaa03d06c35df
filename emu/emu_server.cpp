/*
 * Runs one emulated mouse behind Unix sockets. A Device owns the EmulatedMouse, three interface
 * listeners, a control listener, a timer queue and a wake eventfd, all served by one loop thread.
 * Start checks the name and paths, plugs the interfaces and starts Loop; Stop flags the loop,
 * wakes it, joins and cleans up. EmuServer's calls go through Run, which hands work to the loop
 * thread and waits. Acknowledgements and reports go out later through the timer queue at frame
 * times from Reserve, and a generation counter drops sends scheduled before the latest plug or
 * unplug.
 */
#include "emu/emu_server.h"

#include <poll.h>
#include <sys/prctl.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "emu/ctl_command.h"
#include "emu/device_files.h"
#include "emu/mouse_core.h"
#include "emu/packet_listener.h"
#include "emu/packet_log.h"
#include "emu/timer_queue.h"
#include "tool/unique_fd.h"
#include "emu/unix_socket.h"

namespace vantrel::emu {

namespace {

// The single byte answered to every output packet, whether or not the mouse rejected it.
constexpr std::uint8_t kAcknowledgement = 0x06;

struct InterfaceSpec {
    int number;
    std::uint16_t usage_page;
    std::uint16_t usage;
};

// In plug-in order: the configuration interface comes last, so that a
// watcher reacting to it finds the others already there.
constexpr std::array<InterfaceSpec, 3> kInterfaces = {{
    {kPointerInterface, 0x0001, 0x0002},
    {kUpdateInterface, 0xFFEF, 0x0000},
    {kConfigurationInterface, 0x0001, 0x0000},
}};
constexpr std::size_t kInterfaceCount = kInterfaces.size();

using Clock = TimerQueue::Clock;

// Maps an interface number to its slot in kInterfaces and so in interfaces_; nothing for a number
// the device lacks.
std::optional<std::size_t> InterfaceIndex(int number) {
    for (std::size_t i = 0; i < kInterfaceCount; ++i) {
        if (kInterfaces[i].number == number) {
            return i;
        }
    }
    return std::nullopt;
}

std::span<const std::uint8_t> TextBytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

// The fields above mutex_ are used without a lock: while the loop runs only its thread touches
// them, and Start and Stop use them only before the thread starts or after it joins.
class EmuServer::Device {
public:
    // mouse_ is built from options_.mouse, which works because options_ is declared first.
    explicit Device(EmuServerOptions options) : options_(std::move(options)), mouse_(options_.mouse) {}

    bool Start();
    void Stop();
    bool Running() const;
    bool WaitForQuit(std::chrono::milliseconds timeout);

    // Runs `work` on the device's thread and waits for it; `fallback` when
    // the device is not running.
    template <typename Result, typename Work>
    Result Run(Result fallback, Work work);

    // The operations themselves, on the device's thread.
    bool DpiButtonNow(std::optional<int> stage);
    bool SetLinkNow(bool connected);
    bool SetBatteryNow(std::uint8_t a, std::uint8_t b);
    bool PlugNow();
    bool UnplugNow();
    bool SetFaultNow(Fault fault);
    bool PluggedNow() const { return plugged_; }
    std::string StateJsonNow() const { return mouse_.StateJson(); }
    // Copies the deque, oldest rejection first.
    std::vector<std::string> RecentRejectionsNow() const { return {rejections_.begin(), rejections_.end()}; }
    int ConnectionCountNow(int interface_number) const;

    std::filesystem::path SocketPath(int number) const {
        return InterfaceSocketPath(options_.dir, options_.name, number);
    }
    std::filesystem::path FactsPath(int number) const {
        return InterfaceFactsPath(options_.dir, options_.name, number);
    }
    std::filesystem::path ControlPath() const { return ControlSocketPath(options_.dir, options_.name); }

private:
    bool PathsFit() const;
    bool AnotherDeviceAnswers() const;
    void RemoveFiles() const;
    bool PlugInterface(std::size_t index);
    void Cleanup();
    void Wake() const;
    void DrainWake() const;
    void Loop();
    bool RunTasks();
    void OnOutput(std::size_t index, std::uint64_t connection, std::span<const std::uint8_t> packet);
    void OnControl(std::uint64_t connection, std::span<const std::uint8_t> packet);
    CtlReply Execute(const CtlCommand& command);
    Clock::time_point Reserve(Clock::time_point earliest);
    Clock::duration Pace() const { return std::chrono::milliseconds(options_.pace_ms); }
    void ScheduleInput(Clock::time_point when, const InputReport& report);
    void ScheduleNotifications(const std::vector<InputReport>& reports);
    void SendAck(std::size_t index, std::uint64_t connection, std::uint64_t generation);
    void SendInput(const InputReport& report, std::uint64_t generation);
    void Reject(int number, const std::string& reason, std::span<const std::uint8_t> packet);

    EmuServerOptions options_;
    EmulatedMouse mouse_;
    PacketLog log_;
    std::array<PacketListener, kInterfaceCount> interfaces_;
    PacketListener control_;
    TimerQueue timers_;
    UniqueFd wake_;
    bool plugged_ = false;
    // Changes with every plug and unplug; reports scheduled before a change are dropped.
    std::uint64_t generation_ = 0;
    // End of the last frame given out; Reserve never hands out a time before it.
    Clock::time_point busy_until_{};
    // Frames of the bus count from here: the host polls the device once a
    // frame of `pace` ms.
    const Clock::time_point frames_start_ = Clock::now();
    std::deque<std::string> rejections_;  // the last REJECT lines, newest last
    std::thread thread_;

    mutable std::mutex mutex_;
    std::condition_variable quit_changed_;
    bool running_ = false;         // guarded by mutex_
    bool stop_requested_ = false;  // guarded by mutex_
    bool quit_requested_ = false;  // guarded by mutex_
    // Lets Run recognise a call from the loop thread, which must run inline rather than queue work
    // for itself.
    std::thread::id loop_id_;      // guarded by mutex_
    std::vector<std::function<void()>> tasks_;  // guarded by mutex_
};

// Another device answering must be ruled out before RemoveFiles deletes its socket; running_ is
// set only after the sockets exist, so Run returns its fallback until then.
bool EmuServer::Device::Start() {
    if (Running() || !IsValidDeviceName(options_.name) || !PathsFit()) {
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(options_.dir, error);
    if (!std::filesystem::is_directory(options_.dir, error) || AnotherDeviceAnswers()) {
        return false;
    }
    RemoveFiles();  // left by a device that did not end cleanly
    if (!options_.log_file.empty() && !log_.Open(options_.log_file)) {
        return false;
    }
    // Non-blocking, so Wake and DrainWake never stall; one read clears every pending wake at once.
    wake_.Reset(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    if (!wake_.Valid() || !control_.Listen(ControlPath(), false) || !PlugNow()) {
        // Cleanup undoes whichever steps succeeded.
        Cleanup();
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        running_ = true;
        stop_requested_ = false;
        quit_requested_ = false;
    }
    // loop_id_ is set inside the thread, so a Run arriving earlier queues its task, and the wake
    // makes the loop run it.
    thread_ = std::thread([this] {
        {
            std::lock_guard lock(mutex_);
            loop_id_ = std::this_thread::get_id();
        }
        Loop();
    });
    return true;
}

// Must not run on the loop thread, where join would throw. Clearing running_ first makes new Run
// calls return their fallback; stop_requested_ ends the loop after its current round.
void EmuServer::Device::Stop() {
    {
        std::lock_guard lock(mutex_);
        running_ = false;
        stop_requested_ = true;
    }
    // Only a started device has anything to clean up; a second Stop does nothing.
    if (thread_.joinable()) {
        Wake();
        thread_.join();
        Cleanup();
    }
}

bool EmuServer::Device::Running() const {
    std::lock_guard lock(mutex_);
    return running_;
}

// True once a quit request has arrived, false when the timeout passes first; the predicate also
// catches a quit that came before the wait.
bool EmuServer::Device::WaitForQuit(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return quit_changed_.wait_for(lock, timeout, [this] { return quit_requested_; });
}

// The packaged_task is shared so the queued lambda stays copyable for std::function. On the loop
// thread the work runs inline, since waiting there would block the only thread able to run it. A
// task queued just before the loop ends is still run by Cleanup, so done.get() returns.
template <typename Result, typename Work>
Result EmuServer::Device::Run(Result fallback, Work work) {
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
    std::future<Result> done = task->get_future();
    bool on_loop = false;
    {
        std::lock_guard lock(mutex_);
        if (!running_) {
            return fallback;
        }
        on_loop = loop_id_ == std::this_thread::get_id();
        if (!on_loop) {
            tasks_.push_back([task] { (*task)(); });
        }
    }
    if (on_loop) {
        (*task)();
    } else {
        Wake();
    }
    return done.get();
}

bool EmuServer::Device::DpiButtonNow(std::optional<int> stage) {
    const auto reports = mouse_.DpiButton(stage);
    if (!reports) {
        return false;
    }
    ScheduleNotifications(*reports);
    return true;
}

bool EmuServer::Device::SetLinkNow(bool connected) {
    const auto reports = mouse_.SetLink(connected);
    if (!reports) {
        return false;
    }
    ScheduleNotifications(*reports);
    return true;
}

bool EmuServer::Device::SetBatteryNow(std::uint8_t a, std::uint8_t b) {
    ScheduleNotifications(mouse_.SetBattery(a, b));
    return true;
}

// Plugs in kInterfaces order so the configuration facts appear last; if one fails, UnplugNow
// removes those already made. Each plug bumps generation_.
bool EmuServer::Device::PlugNow() {
    if (plugged_) {
        return true;
    }
    for (std::size_t i = 0; i < kInterfaceCount; ++i) {
        if (!PlugInterface(i)) {
            UnplugNow();
            return false;
        }
    }
    plugged_ = true;
    ++generation_;
    return true;
}

bool EmuServer::Device::UnplugNow() {
    // Reverse plug order, facts file before socket; removal errors are ignored, so this also runs
    // when nothing is plugged.
    for (std::size_t i = kInterfaceCount; i-- > 0;) {
        std::error_code ignored;
        std::filesystem::remove(FactsPath(kInterfaces[i].number), ignored);
        std::filesystem::remove(SocketPath(kInterfaces[i].number), ignored);
        interfaces_[i].Close();
    }
    plugged_ = false;
    ++generation_;
    return true;
}

// unplug-after 0 means unplug now: the mouse gets a default Fault instead and the interfaces go at
// once.
bool EmuServer::Device::SetFaultNow(Fault fault) {
    if (fault.kind == FaultKind::kUnplugAfter && fault.value == 0) {
        mouse_.SetFault({});
        return UnplugNow();
    }
    mouse_.SetFault(fault);
    return true;
}

int EmuServer::Device::ConnectionCountNow(int interface_number) const {
    const auto index = InterfaceIndex(interface_number);
    return index ? static_cast<int>(interfaces_[*index].ConnectionCount()) : 0;
}

// A Unix socket address has a fixed size, so paths over kMaxSocketPath are refused before anything
// is made.
bool EmuServer::Device::PathsFit() const {
    for (const InterfaceSpec& spec : kInterfaces) {
        if (SocketPath(spec.number).native().size() > kMaxSocketPath) {
            return false;
        }
    }
    return ControlPath().native().size() <= kMaxSocketPath;
}

// A control socket that accepts means a running device owns these names; a stale socket file
// refuses and is removed later.
bool EmuServer::Device::AnotherDeviceAnswers() const { return ConnectSeqPacket(ControlPath()).Valid(); }

void EmuServer::Device::RemoveFiles() const {
    std::error_code ignored;
    for (const InterfaceSpec& spec : kInterfaces) {
        std::filesystem::remove(FactsPath(spec.number), ignored);
        std::filesystem::remove(SocketPath(spec.number), ignored);
    }
    std::filesystem::remove(ControlPath(), ignored);
}

// With deny_open the socket file gets no permissions, so opening it fails for processes without
// override rights. The facts file comes last, so its appearance means the socket already listens.
bool EmuServer::Device::PlugInterface(std::size_t index) {
    const InterfaceSpec& spec = kInterfaces[index];
    const auto socket_path = SocketPath(spec.number);
    if (!interfaces_[index].Listen(socket_path, options_.deny_open)) {
        return false;
    }
    if (options_.deny_open) {
        std::error_code error;
        std::filesystem::permissions(socket_path, std::filesystem::perms::none, error);
        if (error) {
            return false;
        }
    }
    const MouseIdentity& id = mouse_.Identity();
    InterfaceFacts facts;
    facts.vid = id.vid;
    facts.pid = id.pid;
    // Firmware major in the high byte, minor in the low: 2.5 gives 0x0205.
    facts.release = static_cast<std::uint16_t>((id.firmware_major << 8) | id.firmware_minor);
    facts.usage_page = spec.usage_page;
    facts.usage = spec.usage;
    facts.interface_number = spec.number;
    facts.product = id.product;
    return WriteInterfaceFacts(FactsPath(spec.number), facts);
}

// Used when Start fails midway and after the loop has joined.
void EmuServer::Device::Cleanup() {
    UnplugNow();
    control_.Close();
    std::error_code ignored;
    std::filesystem::remove(ControlPath(), ignored);
    timers_.Clear();
    wake_.Reset();
    // Whoever still waits for a task gets it done rather than abandoned.
    RunTasks();
    std::lock_guard lock(mutex_);
    loop_id_ = {};
}

void EmuServer::Device::Wake() const {
    const std::uint64_t one = 1;
    // A full counter already means "wake up"; nothing to do on failure.
    [[maybe_unused]] const ssize_t written = ::write(wake_.Get(), &one, sizeof one);
}

void EmuServer::Device::DrainWake() const {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t got = ::read(wake_.Get(), &count, sizeof count);
}

// Each round rebuilds the poll set: the wake fd, then each interface's fds, then the control
// listener's, counting how many each added so the results go back in the same slices. ppoll waits
// for an fd or the next timer, with no timeout when none is pending.
void EmuServer::Device::Loop() {
    // Wake-ups as close to each report's time as the kernel allows, as a
    // USB host controller keeps its schedule.
    ::prctl(PR_SET_TIMERSLACK, 1000UL, 0UL, 0UL, 0UL);
    while (true) {
        std::vector<pollfd> fds;
        fds.push_back({wake_.Get(), POLLIN, 0});
        std::array<std::size_t, kInterfaceCount> counts{};
        for (std::size_t i = 0; i < kInterfaceCount; ++i) {
            counts[i] = interfaces_[i].AppendPollFds(fds);
        }
        const std::size_t control_count = control_.AppendPollFds(fds);
        timespec wait{};
        const bool timed = timers_.PollWait(Clock::now(), wait);
        // On a failed ppoll, such as an interrupt, revents are cleared so no stale entry is
        // handled; timers and tasks still run.
        if (::ppoll(fds.data(), fds.size(), timed ? &wait : nullptr, nullptr) < 0) {
            for (pollfd& entry : fds) {
                entry.revents = 0;
            }
        }
        if (fds[0].revents != 0) {
            DrainWake();
        }
        // Interfaces first: a control request may close and reopen their fds,
        // after which this round's poll results would no longer fit them.
        std::size_t at = 1;
        for (std::size_t i = 0; i < kInterfaceCount; ++i) {
            interfaces_[i].HandlePollResults(std::span(fds).subspan(at, counts[i]),
                                             [this, i](std::uint64_t connection, std::span<const std::uint8_t> packet) {
                                                 OnOutput(i, connection, packet);
                                             });
            at += counts[i];
        }
        control_.HandlePollResults(std::span(fds).subspan(at, control_count),
                                   [this](std::uint64_t connection, std::span<const std::uint8_t> packet) {
                                       OnControl(connection, packet);
                                   });
        timers_.RunDue(Clock::now());
        // Queued work runs last; a stop request ends the loop only after the tasks taken with it
        // have run.
        if (!RunTasks()) {
            return;
        }
    }
}

// Takes the queue under the lock and runs it outside, so tasks may take mutex_ and others may
// queue more meanwhile. False once a stop was requested.
bool EmuServer::Device::RunTasks() {
    std::vector<std::function<void()>> tasks;
    bool stop = false;
    {
        std::lock_guard lock(mutex_);
        tasks.swap(tasks_);
        stop = stop_requested_;
    }
    for (const auto& task : tasks) {
        task();
    }
    return !stop;
}

// Each output packet is logged, given to the mouse and acknowledged at the next free frame, its
// reports one frame each after. With pace 1 ms and an idle bus, a packet 10.3 ms after
// frames_start_ is acked at 11 ms and two reports go at 12 and 13 ms.
void EmuServer::Device::OnOutput(std::size_t index, std::uint64_t connection, std::span<const std::uint8_t> packet) {
    const int number = kInterfaces[index].number;
    log_.Out(number, packet);
    const OutputResult result = mouse_.HandleOutput(number, packet);
    if (!result.rejected.empty()) {
        Reject(number, result.rejected, packet);
    }
    const std::uint64_t generation = generation_;
    const Clock::time_point acked = Reserve(Clock::now());
    timers_.Add(acked, [this, index, connection, generation] { SendAck(index, connection, generation); });
    Clock::time_point last = acked;
    for (const InputReport& report : result.reports) {
        // A late answer does not hold up the reports behind it.
        last = result.delay_ms > 0 ? acked + std::chrono::milliseconds(result.delay_ms) + Pace() : Reserve(last);
        ScheduleInput(last, report);
    }
    // The unplug is timed after the last report and skipped if a plug or unplug has happened
    // since.
    if (result.unplug) {
        timers_.Add(last, [this, generation] {
            if (generation == generation_) {
                UnplugNow();
            }
        });
    }
}

// An unparsable request gets an error quoting it; each request gets one reply packet on its own
// connection.
void EmuServer::Device::OnControl(std::uint64_t connection, std::span<const std::uint8_t> packet) {
    const std::string request(packet.begin(), packet.end());
    const std::vector<std::string> words = SplitWords(request);
    const auto command = ParseCtlCommand(words);
    const CtlReply reply = command ? Execute(*command) : CtlReply{false, "unknown request: " + request};
    control_.SendTo(connection, TextBytes(FormatCtlReply(reply)));
}

// Runs on the loop thread, so the Now operations are called directly.
CtlReply EmuServer::Device::Execute(const CtlCommand& command) {
    switch (command.action) {
        case CtlAction::kDpiButton:
            if (!DpiButtonNow(command.stage)) {
                return {false, "the mouse has no DPI stage " + std::to_string(command.stage.value_or(0))};
            }
            return {true, ""};
        case CtlAction::kLink:
            if (!SetLinkNow(command.link_on)) {
                return {false, "a wired mouse has no radio link"};
            }
            return {true, ""};
        case CtlAction::kBattery: SetBatteryNow(command.battery_a, command.battery_b); return {true, ""};
        case CtlAction::kUnplug: UnplugNow(); return {true, ""};
        case CtlAction::kPlug:
            if (!PlugNow()) {
                return {false, "the interface files cannot be made in " + options_.dir.string()};
            }
            return {true, ""};
        case CtlAction::kFault: SetFaultNow(command.fault); return {true, ""};
        case CtlAction::kState: return {true, mouse_.StateJson()};
        // Only raises the flag for WaitForQuit; the loop runs on until Stop.
        case CtlAction::kQuit: {
            std::lock_guard lock(mutex_);
            quit_requested_ = true;
            quit_changed_.notify_all();
            return {true, ""};
        }
    }
    return {false, "unknown request"};
}

// A device polled every `pace` ms takes one report per frame: a report is
// taken at the end of the frame it arrives in (or of the first frame after
// the reports before it), as the host controller moves it at the next poll.
Clock::time_point EmuServer::Device::Reserve(Clock::time_point earliest) {
    // With pace 8 ms and an idle bus, a time 20 ms after frames_start_ gets 24 ms; another at 21
    // ms starts from busy_until_ 24 and gets 32 ms, since a time on a boundary moves a whole frame
    // on.
    const Clock::time_point start = std::max(earliest, busy_until_);
    // Pace 0 turns framing off: times are only kept in order.
    if (Pace() == Clock::duration::zero()) return busy_until_ = start;
    const auto frames = (start - frames_start_) / Pace() + 1;
    busy_until_ = frames_start_ + frames * Pace();
    return busy_until_;
}

// Captures generation_ now, so the report is dropped if a plug or unplug happens before it is due.
void EmuServer::Device::ScheduleInput(Clock::time_point when, const InputReport& report) {
    const std::uint64_t generation = generation_;
    timers_.Add(when, [this, report, generation] { SendInput(report, generation); });
}

// Reports the mouse sends unasked each take the next free frame from now.
void EmuServer::Device::ScheduleNotifications(const std::vector<InputReport>& reports) {
    for (const InputReport& report : reports) {
        ScheduleInput(Reserve(Clock::now()), report);
    }
}

void EmuServer::Device::Reject(int number, const std::string& reason, std::span<const std::uint8_t> packet) {
    log_.Reject(number, reason, packet);
    rejections_.push_back(PacketLog::RejectLine(number, reason, packet));
    if (rejections_.size() > kKeptRejections) {
        rejections_.pop_front();
    }
}

void EmuServer::Device::SendAck(std::size_t index, std::uint64_t connection, std::uint64_t generation) {
    if (generation != generation_) {
        return;
    }
    const std::uint8_t ack = kAcknowledgement;
    interfaces_[index].SendTo(connection, {&ack, 1});
}

// Goes to every connection on the report's interface; dropped when unplugged, from an older
// generation, or for an interface the device lacks.
void EmuServer::Device::SendInput(const InputReport& report, std::uint64_t generation) {
    const auto index = InterfaceIndex(report.interface_number);
    if (!plugged_ || generation != generation_ || !index) {
        return;
    }
    log_.In(report.interface_number, report.bytes);
    interfaces_[*index].SendToAll(report.bytes);
}

EmuServer::EmuServer(EmuServerOptions options) : device_(std::make_unique<Device>(std::move(options))) {}

// Stopping here joins the loop thread before device_ is destroyed.
EmuServer::~EmuServer() { Stop(); }

bool EmuServer::Start() { return device_->Start(); }

void EmuServer::Stop() { device_->Stop(); }

bool EmuServer::Running() const { return device_->Running(); }

bool EmuServer::WaitForQuit(std::chrono::milliseconds timeout) { return device_->WaitForQuit(timeout); }

// Each public call runs its operation on the loop thread through Run and returns the fallback when
// the device is not running.
bool EmuServer::DpiButton(std::optional<int> stage) {
    return device_->Run(false, [this, stage] { return device_->DpiButtonNow(stage); });
}

bool EmuServer::SetLink(bool connected) {
    return device_->Run(false, [this, connected] { return device_->SetLinkNow(connected); });
}

bool EmuServer::SetBattery(std::uint8_t a, std::uint8_t b) {
    return device_->Run(false, [this, a, b] { return device_->SetBatteryNow(a, b); });
}

bool EmuServer::Unplug() {
    return device_->Run(false, [this] { return device_->UnplugNow(); });
}

bool EmuServer::Plug() {
    return device_->Run(false, [this] { return device_->PlugNow(); });
}

bool EmuServer::Plugged() {
    return device_->Run(false, [this] { return device_->PluggedNow(); });
}

bool EmuServer::SetFault(Fault fault) {
    return device_->Run(false, [this, fault] { return device_->SetFaultNow(fault); });
}

std::string EmuServer::StateJson() {
    return device_->Run(std::string(), [this] { return device_->StateJsonNow(); });
}

std::vector<std::string> EmuServer::RecentRejections() {
    return device_->Run(std::vector<std::string>(), [this] { return device_->RecentRejectionsNow(); });
}

int EmuServer::ConnectionCount(int interface_number) {
    return device_->Run(0, [this, interface_number] { return device_->ConnectionCountNow(interface_number); });
}

std::filesystem::path EmuServer::SocketPath(int interface_number) const { return device_->SocketPath(interface_number); }

std::filesystem::path EmuServer::FactsPath(int interface_number) const { return device_->FactsPath(interface_number); }

std::filesystem::path EmuServer::ControlPath() const { return device_->ControlPath(); }

}  // namespace vantrel::emu
