/*
 * Turns rules, window focus and running programs into a profile switch only when the decision
 * changes. Reset, SetRules, Settle, RunningChanged and Reconsider all end in Evaluate, which asks
 * Decide for a profile and calls switch_to_ when it differs from the one in force. A focus change
 * waits in pending_focus_ until Settle sees it has held long enough. decided_ keeps the last
 * decision that took effect, so an unchanged decision does nothing and a refused switch is tried
 * again.
 */
#include "rules/app_profile_engine.h"

#include <algorithm>
#include <utility>

namespace vantrel {

AppProfileEngine::AppProfileEngine(SwitchTo switch_to, Clock clock)
    : switch_to_(std::move(switch_to)), clock_(std::move(clock)) {}

void AppProfileEngine::Reset(std::vector<AppRule> rules, int profile_in_force) {
    rules_ = std::move(rules);
    base_ = profile_in_force;
    in_force_ = profile_in_force;
    decided_.reset();
    Evaluate();
}

void AppProfileEngine::SetRules(std::vector<AppRule> rules) {
    rules_ = std::move(rules);
    // Indexes into the old rules mean nothing now: decide afresh.
    decided_.reset();
    Evaluate();
}

void AppProfileEngine::ManualSwitch(int profile) {
    base_ = profile;
    in_force_ = profile;
    // Recording the current decision without switching means a later Evaluate with the same inputs
    // sees no change and leaves the hand-chosen profile alone.
    decided_ = Decide();
}

void AppProfileEngine::FocusChanged(std::vector<std::string> names) {
    // Back to the focus already decided on before it settled: a flicker.
    if (names == focused_) {
        pending_focus_.reset();
        return;
    }
    pending_focus_ = std::move(names);
    // A different change replaces any pending one and restarts the wait.
    pending_since_ = clock_();
}

void AppProfileEngine::Settle() {
    // Before the deadline this returns at once, so an early call changes nothing.
    if (!pending_focus_ || clock_() - pending_since_ < kFocusSettleTime) return;
    focused_ = std::move(*pending_focus_);
    pending_focus_.reset();
    Evaluate();
}

std::optional<std::chrono::steady_clock::time_point> AppProfileEngine::Deadline() const {
    if (!pending_focus_) return std::nullopt;
    return pending_since_ + kFocusSettleTime;
}

void AppProfileEngine::RunningChanged(std::vector<RunningProgram> programs) {
    running_ = std::move(programs);
    Evaluate();
}

bool AppProfileEngine::WantsRunningPrograms() const {
    return std::any_of(rules_.begin(), rules_.end(),
                       [](const AppRule& rule) { return rule.trigger == AppTrigger::kRunning; });
}

std::optional<AppRule> AppProfileEngine::RuleInForce() const {
    // After ManualSwitch the recorded decision can name a rule whose profile is not in force; that
    // rule is not reported then.
    if (!decided_ || decided_->rule < 0 || decided_->profile != in_force_) return std::nullopt;
    return rules_[static_cast<std::size_t>(decided_->rule)];
}

AppProfileEngine::Decision AppProfileEngine::Decide() const {
    int rule = FocusedRule();
    if (rule < 0) rule = NewestRunningRule();
    if (rule < 0) return Decision{base_, -1};
    return Decision{rules_[static_cast<std::size_t>(rule)].profile, rule};
}

int AppProfileEngine::FocusedRule() const {
    for (std::size_t i = 0; i < rules_.size(); ++i) {
        if (rules_[i].trigger != AppTrigger::kFocused) continue;
        // Rule order wins over name order: the first focused rule that matches any of the window's
        // names is taken.
        for (const std::string& name : focused_) {
            if (SameApplication(name, rules_[i].application)) return static_cast<int>(i);
        }
    }
    return -1;
}

int AppProfileEngine::NewestRunningRule() const {
    int newest = -1;
    unsigned long long newest_start = 0;
    for (std::size_t i = 0; i < rules_.size(); ++i) {
        if (rules_[i].trigger != AppTrigger::kRunning) continue;
        const std::optional<unsigned long long> start = StartOf(rules_[i].application);
        // The strict comparison keeps the earlier rule when two programs started at the same tick.
        if (start && (newest < 0 || *start > newest_start)) {
            newest = static_cast<int>(i);
            newest_start = *start;
        }
    }
    return newest;
}

// A program with several processes started with its first one.
std::optional<unsigned long long> AppProfileEngine::StartOf(const std::string& application) const {
    std::optional<unsigned long long> first;
    for (const RunningProgram& program : running_) {
        // Processes of one program started at 500 and 320 give 320.
        if (SameApplication(program.name, application) && (!first || program.started < *first)) {
            first = program.started;
        }
    }
    return first;
}

void AppProfileEngine::Evaluate() {
    const Decision decision = Decide();
    if (decided_ && *decided_ == decision) return;
    if (decision.profile != in_force_) {
        // A profile of 0 or below is never requested, and on a refused switch decided_ stays as it
        // was, so the next Evaluate tries again.
        if (decision.profile <= 0 || !switch_to_(decision.profile)) return;
        in_force_ = decision.profile;
    }
    decided_ = decision;
}

}  // namespace vantrel
