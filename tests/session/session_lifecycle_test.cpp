// The session as a resident program needs it: a stop that always ends and
// joins the worker, devices used by the worker alone, an idle worker that
// sleeps, and state the two threads share kept once.

#include <gtest/gtest.h>

#include <barrier>
#include <fstream>
#include <set>
#include <thread>

#include "devices/device_change.h"
#include "support/http_test_server.h"
#include "support/session_fixture.h"
#include "support/worker_threads.h"
#include "ui/session/device_session.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;
using test::CommandCount;
using test::JsonNumber;
using test::SessionFixture;
using test::SessionFixtureOptions;
using test::WorkerThreads;

// Upper bound every Stop test allows between calling Stop and its return; a worker that sat out
// its own reply time-outs or an unbounded transfer would go past it.
constexpr auto kStopLimit = 2s;

// Context switches of one of this process's threads so far: each is a
// wake-up of a thread that had gone to sleep, or a preemption.
long ContextSwitches(const std::string& thread_id) {
    // Reads the kernel's per-thread status file; both the voluntary_ctxt_switches and
    // nonvoluntary_ctxt_switches lines contain the searched text, so they are summed, e.g. 12 and
    // 3 give 15. If the thread has ended the file does not open and the result is 0.
    std::ifstream status(std::filesystem::path("/proc/self/task") / thread_id / "status");
    long total = 0;
    for (std::string line; std::getline(status, line);) {
        // stol skips the blanks the status file puts after the colon, so the text from the colon
        // onward parses directly.
        if (line.find("ctxt_switches:") != std::string::npos) total += std::stol(line.substr(line.find(':') + 1));
    }
    return total;
}

// The steady clock is used so a wall-clock change during Stop cannot shorten or lengthen the
// measured span.
std::chrono::steady_clock::duration TimeToStop(DeviceSession& session) {
    const auto before = std::chrono::steady_clock::now();
    session.Stop();
    return std::chrono::steady_clock::now() - before;
}

// Truncates to whole milliseconds for the failure messages, so 1999.9 ms prints as 1999.
long Ms(std::chrono::steady_clock::duration duration) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(duration).count());
}

// ---------------------------------------------------------------------------
// Stop

TEST(SessionStop, StopDuringAnExchangeWithASilentMouseEndsAndJoinsTheWorker) {
    SessionFixture f;
    ASSERT_TRUE(f.StartAndSettle());
    ASSERT_EQ(WorkerThreads().size(), 1u);
    // From here on the mouse sends no replies, so the task below keeps the worker inside an
    // exchange until its reply time-out.
    ASSERT_TRUE(f.mouse->SetFault(emu::Fault{emu::FaultKind::kSilent, 0}));
    f.session->AddTask(task::kWriteAll);  // every command waits in vain for its answer
    // The 200 ms pause lets the worker pick up the task and block on the first reply; the Idle
    // check confirms it has not finished, so Stop is measured against a busy worker.
    std::this_thread::sleep_for(200ms);
    ASSERT_FALSE(f.session->Idle()) << "the worker should still wait for the silent mouse";

    const auto took = TimeToStop(*f.session);
    EXPECT_LT(took, kStopLimit) << "Stop took " << Ms(took) << " ms";
    // No worker thread left shows that Stop joined the worker rather than only signalling it.
    EXPECT_TRUE(WorkerThreads().empty()) << "Stop returned while the worker still ran";
}

TEST(SessionStop, StopWhileAReturningSilentMouseIsIdentifiedEndsAndJoinsTheWorker) {
    SessionFixture f;
    ASSERT_TRUE(f.StartAndSettle());
    // The fault is set before the replug so the identification that follows the arrival gets no
    // answers.
    ASSERT_TRUE(f.mouse->SetFault(emu::Fault{emu::FaultKind::kSilent, 0}));
    ASSERT_TRUE(f.mouse->Unplug());
    ASSERT_TRUE(f.mouse->Plug());
    f.session->AddTask(task::kArrival);  // enumerates, identifies, waits, retries
    // 300 ms leaves the worker inside its identify-and-retry cycle when Stop is called.
    std::this_thread::sleep_for(300ms);

    const auto took = TimeToStop(*f.session);
    EXPECT_LT(took, kStopLimit) << "Stop took " << Ms(took) << " ms";
    EXPECT_TRUE(WorkerThreads().empty());
}

TEST(SessionStop, StopDuringAFirmwareStreamEndsBetweenTwoReports) {
    // Among the option sets given here only this one uses pace_ms 1 rather than 0; the stream must
    // still be running when Stop comes.
    SessionFixture f(SessionFixtureOptions{.device_type = 101, .mode = emu::LinkMode::kWired, .pace_ms = 1,
                                           .program_dir = {}, .wrap_backend = {}, .http_limits = {}});
    ASSERT_TRUE(f.StartAndSettle());
    const std::filesystem::path image = f.dir.path() / "firmware.bin";
    {
        std::ofstream out(image, std::ios::binary);
        // Only the image's length matters here: it fixes the block count checked below.
        out << std::string(64 * 1024, '\x5A');
    }
    f.session->AddTask(Task::WithPath(task::kFirmwareUpdate, image.string()));
    // Waiting for more than 20 blocks makes sure Stop arrives during the stream, not before it
    // starts.
    ASSERT_TRUE(test::PollUntil([&] { return JsonNumber(f.State(), "blocks") > 20; }, 10s))
        << "the stream never started";

    const auto took = TimeToStop(*f.session);
    EXPECT_LT(took, kStopLimit) << "Stop took " << Ms(took) << " ms";
    EXPECT_TRUE(WorkerThreads().empty());
    const std::string state = f.State();
    // The test takes a full image to be 64*1024/16 = 4096 blocks; any count below that shows Stop
    // cut the stream short.
    EXPECT_LT(JsonNumber(state, "blocks"), 64 * 1024 / 16) << "the stream went on to the end";
    const auto messages = f.view.All<view::Message>();
    ASSERT_FALSE(messages.empty()) << "a stopped update is not a finished one";
    // The last message must report the interruption, so a partial update is never shown as
    // complete.
    EXPECT_EQ(messages.back().detail, "the update was stopped before it finished");
}

// A program folder whose update addresses point at the loopback server.
std::filesystem::path ProgramDirFor(const std::filesystem::path& folder, const test::HttpTestServer& server) {
    // The three data subfolders are linked, not copied, from the source tree; only config.xml is
    // rewritten.
    std::filesystem::create_directories(folder);
    for (const char* sub : {"language", "device", "skins"}) {
        std::filesystem::create_directory_symlink(test::SourceDataDir() / sub, folder / sub);
    }
    std::ifstream in(test::SourceDataDir() / "config.xml");
    std::string config((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string from = "https://update.vantrel.example";
    // Each pass searches from the start again, since the occurrences already replaced no longer
    // match, until none remains.
    for (std::size_t at; (at = config.find(from)) != std::string::npos;) config.replace(at, from.size(), server.BaseUrl());
    std::ofstream(folder / "config.xml") << config;
    return folder;
}

TEST(SessionStop, StopDuringASlowDownloadEndsTheTransfer) {
    test::HttpTestServer server;
    // Without the server the download never starts and the test would time nothing.
    ASSERT_TRUE(server.Running());
    // One byte every 200 ms keeps the transfer above any low-speed limit.
    server.SetRoute("/app/version", test::HttpRoute::Drip(std::string(2000, '1'), 1, 200ms));
    test::TempDir program;
    SessionFixture f(SessionFixtureOptions{.device_type = 101, .mode = emu::LinkMode::kWired, .pace_ms = 0,
                                           .program_dir = ProgramDirFor(program.path() / "bin", server),
                                           .wrap_backend = {}, .http_limits = {}});
    ASSERT_TRUE(f.StartAndSettle());
    f.session->AddTask(task::kVersionCheck);
    // Waits until the request reaches the server, then 300 ms more so the worker is inside the
    // transfer when Stop comes; at one byte per 200 ms the 2000-byte body would take 400 s to
    // arrive.
    ASSERT_TRUE(test::PollUntil([&] { return server.RequestCount("/app/version") > 0; }, 10s));
    std::this_thread::sleep_for(300ms);

    const auto took = TimeToStop(*f.session);
    EXPECT_LT(took, kStopLimit) << "Stop took " << Ms(took) << " ms";
    EXPECT_TRUE(WorkerThreads().empty());
}

TEST(SessionStop, ASessionStoppedAndStartedAgainTalksToTheMouse) {
    SessionFixture f;
    ASSERT_TRUE(f.StartAndSettle());
    // The same fixture is started a second time, so the check below runs against a worker brought
    // up after a Stop.
    f.session->Stop();
    ASSERT_TRUE(f.StartAndSettle());
    f.store.SetSetting(f.session->Facts().profile, "report_rate", "3");
    ASSERT_TRUE(f.RunAndSettle(task::kReportRate));
    // The stored rate 3 can reach the mouse only through the new worker, so reading 3 from the
    // mouse's state shows the restart works.
    EXPECT_EQ(JsonNumber(f.State(), "report_rate"), 3);
}

// ---------------------------------------------------------------------------
// Devices belong to the worker

// The emulator's backend, noting every thread that enumerates, opens, reads
// or writes through it.
class ThreadNotingBackend : public HidBackend {
public:
    using Threads = std::shared_ptr<std::pair<std::mutex, std::set<std::thread::id>>>;

    // Threads is shared by the backend, every device it opens and the test, so a device that
    // outlives the backend can still record and the test can read the set.
    ThreadNotingBackend(std::unique_ptr<HidBackend> inner, Threads threads)
        : inner_(std::move(inner)), threads_(std::move(threads)) {}

    std::vector<HidDeviceInfo> Enumerate() override {
        Note(threads_);
        return inner_->Enumerate();
    }
    std::unique_ptr<HidDevice> Open(const std::string& path, HidOpenError* error) override {
        Note(threads_);
        std::unique_ptr<HidDevice> device = inner_->Open(path, error);
        // Only successful opens are wrapped; a failed open returns null with whatever error the
        // inner backend set.
        return device ? std::make_unique<Device>(std::move(device), threads_) : nullptr;
    }

    // The lock is needed because several threads may note at once; the set keeps each thread once
    // however often it calls.
    static void Note(const Threads& threads) {
        std::lock_guard lock(threads->first);
        threads->second.insert(std::this_thread::get_id());
    }

private:
    class Device : public HidDevice {
    public:
        Device(std::unique_ptr<HidDevice> inner, Threads threads) : inner_(std::move(inner)), threads_(std::move(threads)) {}
        int Write(const std::uint8_t* data, std::size_t length) override {
            Note(threads_);
            return inner_->Write(data, length);
        }
        int Read(std::uint8_t* data, std::size_t length, int timeout_ms) override {
            Note(threads_);
            return inner_->Read(data, length, timeout_ms);
        }
        // These pass straight through without noting; only enumerate, open, read and write count
        // as device use.
        std::string ProductString() override { return inner_->ProductString(); }
        const std::string& Path() const override { return inner_->Path(); }
        int InputFd() const override { return inner_->InputFd(); }
        bool InputReady() override { return inner_->InputReady(); }
        bool Gone() const override { return inner_->Gone(); }

    private:
        std::unique_ptr<HidDevice> inner_;
        Threads threads_;
    };

    std::unique_ptr<HidBackend> inner_;
    Threads threads_;
};

TEST(SessionDevices, AHotPlugArrivalIsCheckedOnTheWorkerNotOnTheCallingThread) {
    // Made here so the test keeps its own reference to the set after handing a copy to the
    // wrapper.
    auto threads = std::make_shared<std::pair<std::mutex, std::set<std::thread::id>>>();
    SessionFixture f(SessionFixtureOptions{
        .device_type = 101, .mode = emu::LinkMode::kWired, .pace_ms = 0, .program_dir = {},
        .wrap_backend = [threads](std::unique_ptr<HidBackend> inner) -> std::unique_ptr<HidBackend> {
            return std::make_unique<ThreadNotingBackend>(std::move(inner), threads);
        },
        .http_limits = {}});
    ASSERT_TRUE(f.StartAndSettle());
    {
        // Startup may touch the backend from other threads; clearing after settling limits the
        // check to the two arrivals below.
        std::lock_guard lock(threads->first);
        threads->second.clear();
    }
    // Clearing the view drops screens shown at startup, so the ShowScreen checks see only what the
    // arrivals cause.
    f.view.Clear();
    // This thread plays the window's: it hands over the watcher's events.
    const std::string config = f.mouse->SocketPath(2).string();
    const std::string pointer = f.mouse->SocketPath(0).string();
    // OnDeviceChange must only queue the arrival task, returning kTaskArrival, and leave the check
    // to the worker; WaitIdle then waits for that task.
    EXPECT_EQ(f.session->OnDeviceChange({.arrival = true, .path = pointer + "#VID_1209&PID_0001&MI_00", .open_path = pointer}),
              kTaskArrival);
    ASSERT_TRUE(f.session->WaitIdle(10s));
    EXPECT_TRUE(f.view.All<view::ShowScreen>().empty()) << "the pointer interface calls for no refresh";
    EXPECT_EQ(f.session->OnDeviceChange({.arrival = true, .path = config + "#VID_1209&PID_0001&MI_02", .open_path = config}),
              kTaskArrival);
    ASSERT_TRUE(f.session->WaitIdle(10s));
    EXPECT_FALSE(f.view.All<view::ShowScreen>().empty()) << "the configuration interface refreshes the list";

    // The lock is held to the end of the test, covering both reads of the set.
    std::lock_guard lock(threads->first);
    EXPECT_FALSE(threads->second.empty()) << "the arrivals were checked through the backend";
    // The calling thread's id being absent is what shows the backend was used only off this
    // thread.
    EXPECT_EQ(threads->second.count(std::this_thread::get_id()), 0u)
        << "the thread that reported the change used the HID backend";
}

// ---------------------------------------------------------------------------
// Idle

TEST(SessionIdle, AnIdleWorkerWithAMouseSleepsUntilTheMouseReports) {
    SessionFixture f;
    ASSERT_TRUE(f.StartAndSettle());
    const std::vector<std::string> workers = WorkerThreads();
    ASSERT_EQ(workers.size(), 1u);
    // 100 ms lets any wake-ups left from startup pass before counting begins.
    std::this_thread::sleep_for(100ms);
    const long before = ContextSwitches(workers[0]);
    std::this_thread::sleep_for(500ms);
    // At most 3 switches in 500 ms tolerates stray preemptions; a worker polling every 10 ms would
    // add about 50.
    EXPECT_LE(ContextSwitches(workers[0]) - before, 3) << "the worker woke while nothing happened";

    ASSERT_TRUE(f.mouse->DpiButton(2));
    // The press on stage 2 must come back as a DpiStage event with index 2, showing input still
    // wakes the sleeping worker.
    EXPECT_TRUE(f.view.WaitFor<view::DpiStage>([](const auto& e) { return e.index == 2; }, 5s))
        << "a report still wakes the sleeping worker";
    f.store.SetSetting(f.session->Facts().profile, "report_rate", "2");
    ASSERT_TRUE(f.RunAndSettle(task::kReportRate));
    EXPECT_EQ(JsonNumber(f.State(), "report_rate"), 2) << "and so does a task";
}

// ---------------------------------------------------------------------------
// State both threads use

TEST(SessionShared, LightRecordsMadeFromTwoThreadsAtOnceAreMadeOnce) {
    SessionFixture f;
    ASSERT_TRUE(f.StartAndSettle());
    // Each of the twelve rounds uses a fresh profile, so lights made in an earlier round cannot
    // satisfy the count.
    for (int round = 0; round < 12; ++round) {
        ProfileRecord record;
        record.name = "race " + std::to_string(round);
        const int profile = f.store.AddProfile(record);
        ASSERT_GT(profile, 0);
        // The barrier of two releases this thread and the other together, so the two calls to
        // EnsureLightRecords overlap as closely as possible.
        std::barrier start(2);
        auto ensure = [&] {
            start.arrive_and_wait();
            f.session->EnsureLightRecords(profile);
        };
        std::thread other(ensure);
        // This thread is the barrier's second party; without this call the other thread would wait
        // forever.
        ensure();
        other.join();
        // Six records per profile: two overlapping calls must together make them once, not twelve.
        ASSERT_EQ(f.store.CountLights(profile), 6) << "round " << round;
    }
}

TEST(SessionShared, RestoreDefaultsReloadsThePagesOnlyOnceTheFactoryValuesAreStored) {
    SessionFixture f;
    ASSERT_TRUE(f.StartAndSettle());
    const int profile = f.session->Facts().profile;
    ASSERT_TRUE(f.store.SetSetting(profile, "dpi_group0_value", "4150"));
    ASSERT_TRUE(f.store.SetSetting(profile, "report_rate", "5"));
    // The hook may be called off this thread, so seen is filled under the mutex.
    std::mutex mutex;
    std::vector<std::pair<std::string, std::string>> seen;  // what each reload would show
    f.view.SetHook([&](const SessionEvent& event) {
        // For each reload, the values in the store at that instant are what the reloaded pages
        // would show.
        if (!std::holds_alternative<view::ReloadPages>(event)) return;
        std::string dpi, rate;
        f.store.GetSetting(profile, "dpi_group0_value", dpi);
        f.store.GetSetting(profile, "report_rate", rate);
        std::lock_guard lock(mutex);
        seen.emplace_back(dpi, rate);
    });
    f.session->RequestRestoreDefaults();
    ASSERT_TRUE(f.session->WaitIdle(10s));
    // Removing the hook before the checks stops later events from touching mutex and seen.
    f.view.SetHook({});
    // 4150 having been replaced shows the restore wrote factory values, which makes the comparison
    // below meaningful.
    ASSERT_NE(f.Setting("dpi_group0_value"), "4150") << "the factory value is stored";
    std::lock_guard lock(mutex);
    ASSERT_FALSE(seen.empty());
    // The last reload must show the final stored values; a reload run before the write would still
    // hold 4150 and 5.
    EXPECT_EQ(seen.back().first, f.Setting("dpi_group0_value")) << "the pages reloaded before the factory DPI";
    EXPECT_EQ(seen.back().second, f.Setting("report_rate"));
}

}  // namespace
}  // namespace vantrel
