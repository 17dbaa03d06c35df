#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "rules/app_rule.h"

namespace vantrel {

// A program that runs: its executable name and when it started, in any
// count that grows with time (the scanner gives clock ticks since boot).
struct RunningProgram {
    std::string name;
    unsigned long long started = 0;
};

// Decides which profile is in force from the model's rules, the focused
// application and the running programs:
//   1. the rule of the focused application, when it has a "focused" rule;
//   2. else the "running" rule of the program started most recently
//      (a program started when its first process did);
//   3. else the base: the profile the user chose by hand.
// It asks for a switch only when that decision changes and the profile it
// names is not already in force, so a decision that stays puts nothing on
// the mouse. A focus change takes effect once it has held for
// kFocusSettleTime: a window that flickers through the focus (an Alt+Tab
// walk, a pop-up) causes no write.
//
// Pure and single-threaded: the owner feeds it events, calls Settle at
// Deadline(), and does the switch in the callback. The clock is a parameter
// so its tests need not wait.
class AppProfileEngine {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // Makes `profile` the one in force, as the profile chooser does. False
    // when that cannot be done now (no mouse): the engine asks again at its
    // next decision.
    using SwitchTo = std::function<bool(int profile)>;
    static constexpr std::chrono::milliseconds kFocusSettleTime{300};

    explicit AppProfileEngine(SwitchTo switch_to, Clock clock = &std::chrono::steady_clock::now);

    // A model was loaded: its rules, and the profile in force as its store
    // has it, which becomes the base. Decides at once.
    void Reset(std::vector<AppRule> rules, int profile_in_force);
    // The same model's rules after an edit. Decides at once.
    void SetRules(std::vector<AppRule> rules);
    // The user chose `profile` by hand and it is in force now: it becomes
    // the base. No rule takes over again until the focus or the running
    // programs change.
    void ManualSwitch(int profile);

    // Decides again with what it knows: a switch the mouse could not take
    // before is asked for once more.
    void Reconsider() { Evaluate(); }

    // The names of the window that has the focus now (WM_CLASS instance and
    // class, or a Wayland app id); empty when none has it.
    void FocusChanged(std::vector<std::string> names);
    // Takes a focus change that has held for kFocusSettleTime and decides.
    void Settle();
    // When Settle has work to do; nullopt when no focus change waits.
    std::optional<std::chrono::steady_clock::time_point> Deadline() const;

    // The programs that run now (each scan of them).
    void RunningChanged(std::vector<RunningProgram> programs);
    // Whether any rule looks at running programs (the owner scans only then).
    bool WantsRunningPrograms() const;

    int BaseProfile() const { return base_; }
    int ProfileInForce() const { return in_force_; }
    // The rule whose profile is in force; null while the base is.
    std::optional<AppRule> RuleInForce() const;
    const std::vector<AppRule>& Rules() const { return rules_; }

private:
    struct Decision {
        int profile = 0;
        int rule = -1;  // index into rules_, -1 for the base
        bool operator==(const Decision&) const = default;
    };

    Decision Decide() const;
    int FocusedRule() const;
    int NewestRunningRule() const;
    std::optional<unsigned long long> StartOf(const std::string& application) const;
    void Evaluate();

    SwitchTo switch_to_;
    Clock clock_;
    std::vector<AppRule> rules_;
    std::vector<std::string> focused_;
    std::optional<std::vector<std::string>> pending_focus_;
    std::chrono::steady_clock::time_point pending_since_{};
    std::vector<RunningProgram> running_;
    int base_ = 0;
    int in_force_ = 0;
    std::optional<Decision> decided_;
};

}  // namespace vantrel
