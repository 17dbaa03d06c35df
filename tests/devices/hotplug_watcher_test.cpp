/*
 * Checks that StartHotplugWatcher picks its watcher the same way the backends are picked. A given
 * folder, or failing that a non-empty VANTREL_EMU_DIR, selects an EmulatorWatcher on that folder;
 * otherwise a UdevWatcher is used. The emulator cases prove the folder is really watched by
 * plugging in a facts file and taking its arrival.
 */
#include "devices/hotplug_watcher.h"

#include <gtest/gtest.h>

#include "devices/emulator_watcher.h"
#include "devices/event_log.h"
#include "devices/udev_watcher.h"
#include "support/test_support.h"

namespace vantrel {
namespace {

constexpr const char* kVariable = "VANTREL_EMU_DIR";

void PlugFacts(const std::filesystem::path& dir) {
    // The facts are written under a hidden .tmp name and then renamed, so the watcher sees only
    // the complete pad-2.hid.
    test::WriteFileBytes(dir / ".pad-2.hid.tmp", "vid=1209\npid=0001\ninterface=2\n");
    std::filesystem::rename(dir / ".pad-2.hid.tmp", dir / "pad-2.hid");
}

TEST(StartHotplugWatcher, AGivenFolderIsWatched) {
    test::TempDir dir;
    test::ScopedEnv unset(kVariable, nullptr);
    test::EventLog events;
    auto watcher = StartHotplugWatcher(dir.path(), events.Callback());
    ASSERT_NE(dynamic_cast<EmulatorWatcher*>(watcher.get()), nullptr);
    PlugFacts(dir.path());
    const auto arrival = events.Take(1);
    ASSERT_EQ(arrival.size(), 1u);
    EXPECT_EQ(arrival[0].open_path, (dir / "pad-2.sock").string());
}

TEST(StartHotplugWatcher, TheEnvironmentsFolderIsWatchedWhenNoneIsGiven) {
    test::TempDir dir;
    test::ScopedEnv set(kVariable, dir.path().c_str());
    test::EventLog events;
    // An empty path means no folder was given, which leaves the choice to the environment.
    auto watcher = StartHotplugWatcher({}, events.Callback());
    ASSERT_NE(dynamic_cast<EmulatorWatcher*>(watcher.get()), nullptr);
    PlugFacts(dir.path());
    EXPECT_EQ(events.Take(1).size(), 1u);
}

TEST(StartHotplugWatcher, WithoutAnEmulatorFolderUdevIsWatched) {
    test::ScopedEnv empty(kVariable, "");
    test::EventLog events;
    auto watcher = StartHotplugWatcher({}, events.Callback());
    EXPECT_NE(dynamic_cast<UdevWatcher*>(watcher.get()), nullptr);
}

}  // namespace
}  // namespace vantrel
