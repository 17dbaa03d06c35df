/*
 * Checks how hotplug events of emulated mice become queued tasks. The fixture loads the
 * catalogue's device modes and starts emulated mice in a temporary folder. It also makes a HID
 * backend on that same folder, so it can open their interface sockets. Some tests take real events
 * from StartHotplugWatcher; others build events by hand, with ids after '#' in the path.
 * DeviceChangeTask judges an event by its direction, its ids, the catalogue modes and whether a
 * device is present. As the tests show, an arrival with known ids gives kTaskArrival whatever its
 * interface, and IsConfigurationInterface then tells interface 2 apart by opening it.
 */
#include "devices/device_change.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "devices/hotplug_watcher.h"
#include "emu/emu_server.h"
#include "emu/presets.h"
#include "support/test_support.h"

namespace vantrel {
namespace {

// The preset StartMouse uses for every emulated mouse.
constexpr int kModel = 101;
constexpr auto kEventLimit = std::chrono::seconds(5);  // only reached when an event never comes

// Every event a watcher delivers, for the test thread to wait on.
class EventLog {
public:
    // notify_all wakes WaitFor, which scans the whole log again.
    void Add(const HotplugEvent& event) {
        std::lock_guard lock(mutex_);
        events_.push_back(event);
        changed_.notify_all();
    }

    // The first event of that direction whose path ends in `suffix`, waiting for it.
    std::optional<HotplugEvent> WaitFor(bool arrival, const std::string& suffix) {
        std::unique_lock lock(mutex_);
        std::optional<HotplugEvent> found;
        // The predicate is checked before any sleep, so an event already logged returns at once.
        // The scan runs from the oldest entry, so the earliest match wins. On timeout `found`
        // stays empty, and the caller asserts.
        changed_.wait_for(lock, kEventLimit, [&] {
            for (const HotplugEvent& event : events_) {
                if (event.arrival == arrival && event.path.ends_with(suffix)) {
                    found = event;
                    return true;
                }
            }
            return false;
        });
        return found;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<HotplugEvent> events_;
};

class DeviceChangeTest : public ::testing::Test {
protected:
    // DeviceChangeTask matches ids against these modes, so an empty list would make every arrival
    // test meaningless.
    void SetUp() override {
        ASSERT_TRUE(catalogue_.Load(test::SourceDataDir() / "config.xml",
                                    test::SourceDataDir() / "skins" / "default"));
        ASSERT_FALSE(catalogue_.Modes().empty());
    }

    // The server is kept in servers_ even when Start fails, so it is destroyed with the fixture;
    // on failure this returns nullptr, which the callers assert against.
    emu::EmuServer* StartMouse(const std::string& name, emu::LinkMode mode) {
        emu::EmuServerOptions options;
        options.dir = dir_.path();
        options.name = name;
        options.mouse = *emu::ConfigFor(*emu::FindPreset(kModel), mode);
        servers_.push_back(std::make_unique<emu::EmuServer>(std::move(options)));
        return servers_.back()->Start() ? servers_.back().get() : nullptr;
    }

    int Task(bool arrival, const std::string& path, const std::string& open_path, bool present) {
        return DeviceChangeTask(HotplugEvent{.arrival = arrival, .path = path, .open_path = open_path},
                                catalogue_.Modes(), present);
    }

    // Interface numbers 0, 2 and 3 are the ones these tests open.
    static std::string Socket(const emu::EmuServer& server, int interface_number) {
        return server.SocketPath(interface_number).string();
    }

    test::TempDir dir_;
    Catalogue catalogue_;
    // Declared after dir_, so the folder exists first. servers_ is destroyed before the backend
    // and before the folder is removed.
    std::unique_ptr<HidBackend> backend_ = MakeHidBackend(dir_.path());
    std::vector<std::unique_ptr<emu::EmuServer>> servers_;
};

TEST(IdsPatternTest, FormsUpperCaseFourDigitHex) {
    // The ids are written as four upper-case hex digits with zero padding, so 0x00ef becomes
    // "00EF".
    EXPECT_EQ(IdsPattern(0x1209, 0x0001), "VID_1209&PID_0001");
    EXPECT_EQ(IdsPattern(0xabcd, 0x00ef), "VID_ABCD&PID_00EF");
}

TEST_F(DeviceChangeTest, WatcherEventsOfAStartingMouseQueueAnArrivalWhoseInterfaceIsCheckedAfterwards) {
    EventLog log;
    // The watcher starts before the mouse, so it can see the mouse's arrivals.
    auto watcher = StartHotplugWatcher(dir_.path(), [&log](const HotplugEvent& event) { log.Add(event); });
    ASSERT_NE(watcher, nullptr);
    ASSERT_NE(StartMouse("mouse", emu::LinkMode::kWired), nullptr);

    // Waiting per suffix works in any order, because the log keeps every event.
    const auto config = log.WaitFor(true, "VID_1209&PID_0001&MI_02");
    const auto pointer = log.WaitFor(true, "VID_1209&PID_0001&MI_00");
    const auto update = log.WaitFor(true, "VID_1209&PID_0001&MI_03");
    ASSERT_TRUE(config && pointer && update);

    const auto& modes = catalogue_.Modes();
    for (const auto& event : {*config, *pointer, *update}) {
        // All three interfaces give kTaskArrival; the ids alone do not single out the
        // configuration interface.
        EXPECT_EQ(DeviceChangeTask(event, modes, false), kTaskArrival) << event.path;
    }
    EXPECT_TRUE(IsConfigurationInterface(*backend_, config->open_path));
    EXPECT_FALSE(IsConfigurationInterface(*backend_, pointer->open_path));
    EXPECT_FALSE(IsConfigurationInterface(*backend_, update->open_path));
}

TEST_F(DeviceChangeTest, WatcherEventsOfAnUnpluggedMouseQueueARemovalOnlyForInterface2WhilePresent) {
    emu::EmuServer* mouse = StartMouse("mouse", emu::LinkMode::kWired);
    ASSERT_NE(mouse, nullptr);
    EventLog log;
    // The mouse is already running, so only the removals caused by Unplug are looked for.
    auto watcher = StartHotplugWatcher(dir_.path(), [&log](const HotplugEvent& event) { log.Add(event); });
    ASSERT_NE(watcher, nullptr);
    ASSERT_TRUE(mouse->Unplug());

    const auto config = log.WaitFor(false, "VID_1209&PID_0001&MI_02");
    const auto pointer = log.WaitFor(false, "VID_1209&PID_0001&MI_00");
    ASSERT_TRUE(config && pointer);

    const auto& modes = catalogue_.Modes();
    // Removal of interface 2 counts only while a device is present, and interface 0 never counts.
    EXPECT_EQ(DeviceChangeTask(*config, modes, true), kTaskRemoval);
    EXPECT_EQ(DeviceChangeTask(*config, modes, false), kTaskNone);
    EXPECT_EQ(DeviceChangeTask(*pointer, modes, true), kTaskNone);
}

TEST_F(DeviceChangeTest, ArrivalOfTheConfigurationInterfaceQueuesTask2) {
    emu::EmuServer* mouse = StartMouse("mouse", emu::LinkMode::kWired);
    ASSERT_NE(mouse, nullptr);
    const std::string open_path = Socket(*mouse, 2);

    EXPECT_EQ(Task(true, open_path + "#VID_1209&PID_0001&MI_02", open_path, false), kTaskArrival);
    // For an arrival, the present flag makes no difference.
    EXPECT_EQ(Task(true, open_path + "#VID_1209&PID_0001&MI_02", open_path, true), kTaskArrival);
}

TEST_F(DeviceChangeTest, ReceiverConfigurationInterfaceQueuesTask2) {
    emu::EmuServer* receiver = StartMouse("receiver", emu::LinkMode::kReceiver);
    ASSERT_NE(receiver, nullptr);
    const std::string open_path = Socket(*receiver, 2);

    // The receiver's own ids, PID_0002, are also in the catalogue.
    EXPECT_EQ(Task(true, open_path + "#VID_1209&PID_0002&MI_02", open_path, false), kTaskArrival);
}

TEST_F(DeviceChangeTest, LowerCaseIdsInThePathStillMatch) {
    emu::EmuServer* mouse = StartMouse("mouse", emu::LinkMode::kWired);
    ASSERT_NE(mouse, nullptr);
    const std::string open_path = Socket(*mouse, 2);

    // Ids are matched without regard to case, in both directions.
    EXPECT_EQ(Task(true, open_path + "#vid_1209&pid_0001&mi_02", open_path, false), kTaskArrival);
    EXPECT_EQ(Task(false, open_path + "#vid_1209&pid_0001&mi_02", open_path, true), kTaskRemoval);
}

TEST_F(DeviceChangeTest, OnlyTheConfigurationInterfaceOfAnArrivingMouseCounts) {
    emu::EmuServer* mouse = StartMouse("mouse", emu::LinkMode::kWired);
    ASSERT_NE(mouse, nullptr);

    // The answer comes from opening the live interface; the socket name's interface number alone
    // is not what is asked.
    EXPECT_FALSE(IsConfigurationInterface(*backend_, Socket(*mouse, 0)));
    EXPECT_TRUE(IsConfigurationInterface(*backend_, Socket(*mouse, 2)));
    EXPECT_FALSE(IsConfigurationInterface(*backend_, Socket(*mouse, 3)));
}

TEST_F(DeviceChangeTest, ArrivalWithUnknownIdsQueuesNothing) {
    emu::EmuServer* mouse = StartMouse("mouse", emu::LinkMode::kWired);
    ASSERT_NE(mouse, nullptr);
    const std::string open_path = Socket(*mouse, 2);

    EXPECT_EQ(Task(true, open_path + "#VID_1234&PID_5678&MI_02", open_path, false), kTaskNone);
    // A path with no '#' part has no ids to match.
    EXPECT_EQ(Task(true, open_path, open_path, false), kTaskNone);  // no ids at all
}

TEST_F(DeviceChangeTest, AnInterfaceThatIsAlreadyGoneIsNoConfigurationInterface) {
    emu::EmuServer* mouse = StartMouse("mouse", emu::LinkMode::kWired);
    ASSERT_NE(mouse, nullptr);
    const std::string open_path = Socket(*mouse, 2);
    // After Unplug the socket cannot be opened, so interface 2 is no longer recognised.
    ASSERT_TRUE(mouse->Unplug());

    EXPECT_FALSE(IsConfigurationInterface(*backend_, open_path));
}

TEST_F(DeviceChangeTest, RemovalOfInterface2QueuesTask3OnlyWhileADeviceIsPresent) {
    // No server is started: a removal is decided from the path text and the present flag alone.
    const std::string path = "/gone/mouse-2.sock#VID_1209&PID_0001&MI_02";

    EXPECT_EQ(Task(false, path, "/gone/mouse-2.sock", true), kTaskRemoval);
    EXPECT_EQ(Task(false, path, "/gone/mouse-2.sock", false), kTaskNone);
}

TEST_F(DeviceChangeTest, RemovalOfOtherInterfacesOrUnknownIdsQueuesNothing) {
    EXPECT_EQ(Task(false, "/gone/mouse-0.sock#VID_1209&PID_0001&MI_00", "/gone/mouse-0.sock", true), kTaskNone);
    EXPECT_EQ(Task(false, "/gone/mouse-3.sock#VID_1209&PID_0001&MI_03", "/gone/mouse-3.sock", true), kTaskNone);
    // The interface is right but the ids are unknown, so nothing is queued.
    EXPECT_EQ(Task(false, "/gone/x-2.sock#VID_1234&PID_5678&MI_02", "/gone/x-2.sock", true), kTaskNone);
}

TEST_F(DeviceChangeTest, WithoutCatalogueModesNothingIsQueued) {
    emu::EmuServer* mouse = StartMouse("mouse", emu::LinkMode::kWired);
    ASSERT_NE(mouse, nullptr);
    const std::string open_path = Socket(*mouse, 2);
    // With no modes nothing matches, even for a live interface 2, in either direction.
    const std::vector<DeviceModelEntry> none;

    EXPECT_EQ(DeviceChangeTask({.arrival = true, .path = open_path + "#VID_1209&PID_0001&MI_02", .open_path = open_path},
                               none, false),
              kTaskNone);
    EXPECT_EQ(DeviceChangeTask({.arrival = false, .path = open_path + "#VID_1209&PID_0001&MI_02", .open_path = open_path},
                               none, true),
              kTaskNone);
}

}  // namespace
}  // namespace vantrel
