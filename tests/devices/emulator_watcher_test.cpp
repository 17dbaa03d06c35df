/*
 * Drives EmulatorWatcher against a temporary folder and checks the hotplug events it reports. Each
 * test starts the watcher with an EventLog callback, then changes the folder, either through a
 * running emulator or by writing .hid facts files directly. It then takes the expected events from
 * the log with a timeout. Each event carries open_path, the .sock beside the facts file, and path,
 * which is that socket path followed by #VID_…&PID_…&MI_… built from the facts. Removals must
 * repeat the paths of their arrival, and tests that expect silence wait 100 ms for any stray
 * event.
 */
#include "devices/emulator_watcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "devices/emu_fixture.h"
#include "devices/event_log.h"
#include "emu/mouse_core.h"
#include "support/test_support.h"

namespace vantrel {
namespace {

// Facts for a pad on interface 2 with pid 0003, so their events carry the suffix
// #VID_1209&PID_0003&MI_02.
constexpr const char* kFacts = "vid=1209\npid=0003\nusage_page=1\nusage=0\ninterface=2\nproduct=Hand made\n";

// Events by open path, so the checks do not depend on the emulator's order.
std::map<std::string, HotplugEvent> ByOpenPath(const std::vector<HotplugEvent>& events) {
    std::map<std::string, HotplugEvent> by_path;
    // A later event with the same open path replaces an earlier one. ExpectEvents checks the count
    // first, so a duplicate then shows up as a missing path.
    for (const HotplugEvent& event : events) by_path[event.open_path] = event;
    return by_path;
}

// The matching path each of the emulated mouse's interfaces must carry.
std::map<std::string, std::string> ExpectedPaths(const emu::EmuServer& server) {
    std::map<std::string, std::string> paths;
    // Pairs each interface number with the MI_ suffix its path must end in. The vid and pid are
    // fixed to those of the emulated wired mouse.
    for (const auto& [number, suffix] : {std::pair{emu::kPointerInterface, "MI_00"},
                                         std::pair{emu::kConfigurationInterface, "MI_02"},
                                         std::pair{emu::kUpdateInterface, "MI_03"}}) {
        const std::string open_path = server.SocketPath(number).string();
        // For a socket at S this gives S#VID_1209&PID_0001&MI_02 for the configuration interface.
        paths[open_path] = open_path + "#VID_1209&PID_0001&" + suffix;
    }
    return paths;
}

void ExpectEvents(const std::vector<HotplugEvent>& events, bool arrival, const emu::EmuServer& server) {
    ASSERT_EQ(events.size(), 3u);
    // All three events must be of one kind: all arrivals or all removals.
    EXPECT_TRUE(std::all_of(events.begin(), events.end(), [&](const HotplugEvent& e) { return e.arrival == arrival; }));
    const auto by_path = ByOpenPath(events);
    for (const auto& [open_path, path] : ExpectedPaths(server)) {
        ASSERT_TRUE(by_path.contains(open_path)) << open_path;
        EXPECT_EQ(by_path.at(open_path).path, path);
    }
}

void WriteFactsByRename(const std::filesystem::path& file, const std::string& facts) {
    // The hidden .name.tmp sibling sits in the same folder, so the rename is a single step and the
    // watcher sees the file appear whole rather than half written. The watcher must also ignore
    // the .tmp file itself.
    const std::filesystem::path temporary = file.parent_path() / ("." + file.filename().string() + ".tmp");
    test::WriteFileBytes(temporary, facts);
    std::filesystem::rename(temporary, file);
}

TEST(EmulatorWatcher, StartingAnEmulatorAnnouncesTheArrivalOfItsInterfaces) {
    test::TempDir dir;
    test::EventLog events;
    auto watcher = EmulatorWatcher::Start(dir.path(), events.Callback());
    ASSERT_NE(watcher, nullptr);
    auto server = test::StartEmulator(test::WiredMouseOptions(dir.path()));
    ASSERT_NE(server, nullptr);
    ExpectEvents(events.Take(3), true, *server);
}

TEST(EmulatorWatcher, UnplugAnnouncesRemovalsWithTheFactsOfTheArrivalAndPlugAnnouncesArrivals) {
    test::TempDir dir;
    test::EventLog events;
    auto watcher = EmulatorWatcher::Start(dir.path(), events.Callback());
    ASSERT_NE(watcher, nullptr);
    auto server = test::StartEmulator(test::WiredMouseOptions(dir.path()));
    ASSERT_NE(server, nullptr);
    // The arrivals must be taken before unplugging; otherwise Take would return them again in
    // place of the removals.
    ExpectEvents(events.Take(3), true, *server);

    ASSERT_TRUE(server->Unplug());
    ExpectEvents(events.Take(3), false, *server);
    ASSERT_TRUE(server->Plug());
    ExpectEvents(events.Take(3), true, *server);
}

TEST(EmulatorWatcher, InterfacesPresentAtTheStartAreRememberedNotAnnounced) {
    test::TempDir dir;
    auto server = test::StartEmulator(test::WiredMouseOptions(dir.path()));
    ASSERT_NE(server, nullptr);
    test::EventLog events;
    auto watcher = EmulatorWatcher::Start(dir.path(), events.Callback());
    ASSERT_NE(watcher, nullptr);
    // Only the unplug produces events here, so the watcher must have remembered the interfaces it
    // found at start in order to report them as removed.
    ASSERT_TRUE(server->Unplug());
    // Had the present interfaces been announced, arrivals would come first.
    ExpectEvents(events.Take(3), false, *server);
}

TEST(EmulatorWatcher, AFactsFileRenamedIntoPlaceIsAnArrivalAndItsDeletionARemoval) {
    test::TempDir dir;
    test::EventLog events;
    auto watcher = EmulatorWatcher::Start(dir.path(), events.Callback());
    ASSERT_NE(watcher, nullptr);
    WriteFactsByRename(dir / "pad-2.hid", kFacts);
    const std::vector<HotplugEvent> arrival = events.Take(1);
    ASSERT_EQ(arrival.size(), 1u);
    EXPECT_TRUE(arrival[0].arrival);
    EXPECT_EQ(arrival[0].open_path, (dir / "pad-2.sock").string());
    EXPECT_EQ(arrival[0].path, (dir / "pad-2.sock").string() + "#VID_1209&PID_0003&MI_02");

    std::filesystem::remove(dir / "pad-2.hid");
    const std::vector<HotplugEvent> removal = events.Take(1);
    ASSERT_EQ(removal.size(), 1u);
    EXPECT_FALSE(removal[0].arrival);
    // The removal is reported with the facts remembered from the arrival, since the deleted file
    // can no longer be read.
    EXPECT_EQ(removal[0].path, arrival[0].path);
    EXPECT_EQ(removal[0].open_path, arrival[0].open_path);
}

TEST(EmulatorWatcher, TemporaryAndUnreadableFilesAnnounceNothing) {
    test::TempDir dir;
    test::EventLog events;
    auto watcher = EmulatorWatcher::Start(dir.path(), events.Callback());
    ASSERT_NE(watcher, nullptr);
    // A temporary name, facts lacking pid and interface, and a socket without facts must each be
    // passed over.
    test::WriteFileBytes(dir / ".pad-0.hid.tmp", kFacts);
    test::WriteFileBytes(dir / "broken-2.hid", "vid=1209\n");
    test::WriteFileBytes(dir / "pad-0.sock", "");
    // A good file last: the first event must be about it.
    WriteFactsByRename(dir / "pad-2.hid", kFacts);
    const std::vector<HotplugEvent> first = events.Take(1);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].open_path, (dir / "pad-2.sock").string());
    // After the one good arrival, 100 ms without any further event shows that the other three
    // files produced none.
    EXPECT_EQ(events.Take(1, std::chrono::milliseconds(100)).size(), 0u);
}

TEST(EmulatorWatcher, ChangedFactsAreARemovalOfTheOldAndAnArrivalOfTheNew) {
    test::TempDir dir;
    test::EventLog events;
    auto watcher = EmulatorWatcher::Start(dir.path(), events.Callback());
    ASSERT_NE(watcher, nullptr);
    WriteFactsByRename(dir / "pad-2.hid", kFacts);
    ASSERT_EQ(events.Take(1).size(), 1u);
    // The rename replaces the facts in place with pid 0004. The removal of the old interface has
    // to come before the arrival of the new one.
    WriteFactsByRename(dir / "pad-2.hid", "vid=1209\npid=0004\ninterface=2\n");
    const std::vector<HotplugEvent> change = events.Take(2);
    ASSERT_EQ(change.size(), 2u);
    EXPECT_FALSE(change[0].arrival);
    EXPECT_NE(change[0].path.find("PID_0003"), std::string::npos);
    EXPECT_TRUE(change[1].arrival);
    EXPECT_NE(change[1].path.find("PID_0004"), std::string::npos);
}

TEST(EmulatorWatcher, AMissingFolderIsMadeAndWatched) {
    test::TempDir dir;
    // Two folder levels that do not exist yet; Start must create both.
    const std::filesystem::path folder = dir / "later" / "emu";
    test::EventLog events;
    auto watcher = EmulatorWatcher::Start(folder, events.Callback());
    ASSERT_NE(watcher, nullptr);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    WriteFactsByRename(folder / "pad-2.hid", kFacts);
    EXPECT_EQ(events.Take(1).size(), 1u);
}

TEST(EmulatorWatcher, AFolderThatCannotBeMadeFailsToStart) {
    test::TempDir dir;
    // A plain file where a folder is needed makes creating file/emu fail.
    test::WriteFileBytes(dir / "file", "");
    test::EventLog events;
    EXPECT_EQ(EmulatorWatcher::Start(dir / "file" / "emu", events.Callback()), nullptr);
}

TEST(EmulatorWatcher, NothingIsAnnouncedOnceTheWatcherIsGone) {
    test::TempDir dir;
    test::EventLog events;
    auto watcher = EmulatorWatcher::Start(dir.path(), events.Callback());
    ASSERT_NE(watcher, nullptr);
    // Destroying the watcher must stop its callbacks before the file is written.
    watcher.reset();
    WriteFactsByRename(dir / "pad-2.hid", kFacts);
    EXPECT_EQ(events.Take(1, std::chrono::milliseconds(100)).size(), 0u);
}

}  // namespace
}  // namespace vantrel
