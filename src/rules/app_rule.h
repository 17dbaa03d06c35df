#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/datastore.h"

namespace vantrel {

// When a rule takes hold of the mouse.
enum class AppTrigger {
    kFocused,  // a window of the application has the keyboard focus
    kRunning,  // a process of the application runs for this user
};

// The texts the store and vantrelctl use for the triggers.
inline constexpr std::string_view kTriggerFocused = "focused";
inline constexpr std::string_view kTriggerRunning = "running";

std::string_view TriggerText(AppTrigger trigger);
// Exactly "focused" or "running"; nothing else.
std::optional<AppTrigger> TriggerFromText(std::string_view text);

// A rule as the switching engine uses it: checked, and with its profile one
// the model has.
struct AppRule {
    std::string application;
    AppTrigger trigger = AppTrigger::kFocused;
    int profile = 0;
};

// Application names are compared without regard to ASCII case, as the store
// finds them: WM_CLASS "Steam", the process "steam" and the rule "STEAM" are
// one application.
bool SameApplication(std::string_view a, std::string_view b);

// The store's rules that can take effect: a row with an empty application,
// an unknown trigger or a profile the model does not have is passed over
// (a damaged or hand-edited file must not switch to nowhere).
std::vector<AppRule> LoadAppRules(DataStore& store);

}  // namespace vantrel
