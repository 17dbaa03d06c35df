#include "devices/udev_watcher.h"

#include <gtest/gtest.h>

#include "devices/event_log.h"

namespace vantrel {
namespace {

// No hidraw node can be made on the build machines, so only the watcher's
// life is checked here; what it makes of udev's facts is InterfacePathFromUdev's.
TEST(UdevWatcher, StartsAndStopsCleanly) {
    test::EventLog events;
    auto watcher = UdevWatcher::Start(events.Callback());
    ASSERT_NE(watcher, nullptr);
    watcher.reset();
    EXPECT_EQ(events.Count(), 0u) << "nodes present at the start are remembered, not announced";
}

TEST(UdevWatcher, TwoWatchersCanRunSideBySide) {
    test::EventLog first_events;
    test::EventLog second_events;
    auto first = UdevWatcher::Start(first_events.Callback());
    auto second = UdevWatcher::Start(second_events.Callback());
    EXPECT_NE(first, nullptr);
    EXPECT_NE(second, nullptr);
}

}  // namespace
}  // namespace vantrel
