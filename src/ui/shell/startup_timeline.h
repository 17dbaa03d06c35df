#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantrel {

// When each step of start-up ended, for the start-up probe. Times count from
// the moment the launcher started the program when it says so
// (VANTREL_STARTUP_PROBE holding its CLOCK_MONOTONIC time in nanoseconds),
// so the loading before main counts too; else from the timeline's making.
class StartupTimeline {
public:
    using Clock = std::chrono::steady_clock;

    // `launched_ns` as the launcher read CLOCK_MONOTONIC (the clock behind
    // steady_clock on Linux); nothing: from now.
    explicit StartupTimeline(std::optional<long long> launched_ns);
    // The launch time the probe's variable carries, when it carries one.
    static std::optional<long long> LaunchFromEnvironment();

    void Mark(std::string step);
    // Milliseconds since the start, per step, in the order they were marked.
    std::vector<std::pair<std::string, double>> Steps() const;

private:
    Clock::time_point start_;
    std::vector<std::pair<std::string, Clock::time_point>> marks_;
};

}  // namespace vantrel
