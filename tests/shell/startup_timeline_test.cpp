/*
 * Tests StartupTimeline. LaunchFromEnvironment reads a launch time from VANTREL_STARTUP_PROBE.
 * Mark records named steps, which Steps returns in order, with milliseconds counted from the
 * launch.
 */
#include "ui/shell/startup_timeline.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;

TEST(StartupTimeline, TheProbeVariableCarriesTheLaunchTimeOnlyAsAWholeNumberAboveOne) {
    {
        test::ScopedEnv probe("VANTREL_STARTUP_PROBE", "1");
        // The value 1 only asks for the probe and carries no time.
        EXPECT_FALSE(StartupTimeline::LaunchFromEnvironment().has_value()) << "1 only asks for the probe";
    }
    {
        test::ScopedEnv probe("VANTREL_STARTUP_PROBE", "123456789012");
        EXPECT_EQ(StartupTimeline::LaunchFromEnvironment(), 123456789012LL);
    }
    // Empty text, trailing letters and a negative number are all rejected.
    for (const char* value : {"", "12ab", "-5"}) {
        test::ScopedEnv probe("VANTREL_STARTUP_PROBE", value);
        EXPECT_FALSE(StartupTimeline::LaunchFromEnvironment().has_value()) << value;
    }
    test::ScopedEnv probe("VANTREL_STARTUP_PROBE", nullptr);
    EXPECT_FALSE(StartupTimeline::LaunchFromEnvironment().has_value());
}

TEST(StartupTimeline, StepsCountFromTheLaunchInTheOrderTheyEnded) {
    const auto launched = std::chrono::steady_clock::now() - 40ms;
    // The launch time is given as steady_clock nanoseconds, here 40 ms in the past.
    StartupTimeline timeline(std::chrono::duration_cast<std::chrono::nanoseconds>(launched.time_since_epoch()).count());
    timeline.Mark("main");
    std::this_thread::sleep_for(5ms);
    timeline.Mark("painted");
    const auto steps = timeline.Steps();
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].first, "main");
    EXPECT_EQ(steps[1].first, "painted");
    // The first step already includes the 40 ms before construction, so times count from the
    // launch, not from when the timeline was made.
    EXPECT_GE(steps[0].second, 40.0) << "the time before main counts";
    EXPECT_GE(steps[1].second - steps[0].second, 5.0);
}

}  // namespace
}  // namespace vantrel
