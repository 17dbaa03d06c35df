/*
 * Keeps named marks against one steady_clock start and turns them into milliseconds on request,
 * the start being the launcher's reported time or the moment of construction.
 */
#include "ui/shell/startup_timeline.h"

#include <cstdlib>

namespace vantrel {

namespace {

constexpr const char* kProbeVariable = "VANTREL_STARTUP_PROBE";

}  // namespace

StartupTimeline::StartupTimeline(std::optional<long long> launched_ns)
    : start_(launched_ns ? Clock::time_point(std::chrono::nanoseconds(*launched_ns)) : Clock::now()) {}

std::optional<long long> StartupTimeline::LaunchFromEnvironment() {
    const char* value = std::getenv(kProbeVariable);
    if (value == nullptr) return std::nullopt;
    char* end = nullptr;
    const long long nanoseconds = std::strtoll(value, &end, 10);
    // "1" and the like only ask for the probe.
    if (end == value || *end != '\0' || nanoseconds <= 1) return std::nullopt;
    return nanoseconds;
}

void StartupTimeline::Mark(std::string step) { marks_.emplace_back(std::move(step), Clock::now()); }

std::vector<std::pair<std::string, double>> StartupTimeline::Steps() const {
    std::vector<std::pair<std::string, double>> steps;
    for (const auto& [step, when] : marks_) {
        // A mark taken 1.5 ms after start_ yields 1.5.
        steps.emplace_back(step, std::chrono::duration<double, std::milli>(when - start_).count());
    }
    return steps;
}

}  // namespace vantrel
