/*
 * Wraps the profile engine in Qt timers. Each entry point does nothing after Stop, passes its
 * event to the engine and, for most, calls the `changed` callback. A focus change only arms the
 * single-shot settle timer for the engine's deadline; when it fires, Settle lets the engine decide
 * and rearms for any next deadline. A repeating scan timer feeds the current user's running
 * programs to the engine while its rules want them.
 */
#include "ui/main/app_profile_switcher.h"

#include <unistd.h>

#include <chrono>

#include "rules/running_programs.h"

namespace vantrel {

AppProfileSwitcher::AppProfileSwitcher(DataStore& store, AppProfileEngine::SwitchTo switch_to,
                                       std::function<void()> changed)
    : store_(store), changed_(std::move(changed)), engine_(std::move(switch_to)) {
    settle_.setSingleShot(true);
    QObject::connect(&settle_, &QTimer::timeout, this, [this] { Settle(); });
    scan_.setInterval(kScanIntervalMs);
    QObject::connect(&scan_, &QTimer::timeout, this, [this] { ScanNow(); });
}

AppProfileSwitcher::~AppProfileSwitcher() = default;

void AppProfileSwitcher::LoadModel(int profile_in_force) {
    if (stopped_) return;
    engine_.Reset(LoadAppRules(store_), profile_in_force);
    FollowRunningRules();
    changed_();
}

void AppProfileSwitcher::ReloadRules() {
    if (stopped_) return;
    engine_.SetRules(LoadAppRules(store_));
    FollowRunningRules();
    changed_();
}

void AppProfileSwitcher::ManualSwitch(int profile) {
    if (stopped_) return;
    engine_.ManualSwitch(profile);
    changed_();
}

void AppProfileSwitcher::Reconsider() {
    if (stopped_) return;
    engine_.Reconsider();
    changed_();
}

void AppProfileSwitcher::ApplicationFocused(const std::string& app_id) {
    // An empty app id means nothing is focused, so it becomes an empty name list rather than a
    // list holding one empty string.
    FocusChanged(app_id.empty() ? std::vector<std::string>{} : std::vector<std::string>{app_id});
}

void AppProfileSwitcher::FocusChanged(std::vector<std::string> names) {
    if (stopped_) return;
    engine_.FocusChanged(std::move(names));
    // No changed_ call here: a focus change takes effect only when Settle runs at the engine's
    // deadline.
    ArmSettleTimer();
}

bool AppProfileSwitcher::WatchX11Focus(const std::string& display) {
    if (stopped_) return false;
    // The source calls back into FocusChanged, which checks stopped_ on each call.
    x11_ = X11FocusSource::Start(display, [this](std::vector<std::string> names) { FocusChanged(std::move(names)); });
    return x11_ != nullptr;
}

void AppProfileSwitcher::Stop() {
    stopped_ = true;
    settle_.stop();
    scan_.stop();
    x11_.reset();
}

// No stopped_ check is needed here, because Stop stops this timer before setting nothing else in
// motion.
void AppProfileSwitcher::Settle() {
    engine_.Settle();
    ArmSettleTimer();
    changed_();
}

void AppProfileSwitcher::ArmSettleTimer() {
    const auto deadline = engine_.Deadline();
    if (!deadline) {
        settle_.stop();
        return;
    }
    // ceil rounds up so the timer never fires before the deadline: 1.2 ms left gives 2 ms. A
    // deadline already past gives a negative wait, which is clamped to 0 so Settle runs at the
    // next turn of the event loop.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
    settle_.start(static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, wait.count())));
}

void AppProfileSwitcher::ScanNow() {
    engine_.RunningChanged(ScanRunningPrograms(::getuid()));
    changed_();
}

// The scan runs only while a rule looks at running programs; without one
// the list is dropped, so a later rule starts from a fresh scan.
void AppProfileSwitcher::FollowRunningRules() {
    if (!engine_.WantsRunningPrograms()) {
        scan_.stop();
        engine_.RunningChanged({});
        return;
    }
    // A scan that is already running keeps its rhythm; starting one scans at once instead of
    // waiting the first 2000 ms.
    if (!scan_.isActive()) {
        scan_.start();
        ScanNow();
    }
}

}  // namespace vantrel
