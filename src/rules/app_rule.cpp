/*
 * Converts trigger text both ways, compares application names ignoring ASCII case, and loads the
 * stored rules whose trigger, application and profile are all usable.
 */
#include "rules/app_rule.h"

#include <algorithm>
#include <set>

namespace vantrel {

namespace {

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::set<int> ProfileIds(DataStore& store) {
    std::vector<ProfileRecord> profiles;
    store.ListProfiles(profiles);
    std::set<int> ids;
    for (const ProfileRecord& profile : profiles) ids.insert(profile.profile);
    return ids;
}

}  // namespace

std::string_view TriggerText(AppTrigger trigger) {
    // Any trigger other than kRunning gives the focused text.
    return trigger == AppTrigger::kRunning ? kTriggerRunning : kTriggerFocused;
}

std::optional<AppTrigger> TriggerFromText(std::string_view text) {
    if (text == kTriggerFocused) return AppTrigger::kFocused;
    if (text == kTriggerRunning) return AppTrigger::kRunning;
    return std::nullopt;
}

bool SameApplication(std::string_view a, std::string_view b) {
    // Lengths must match too; only ASCII letters are folded, so "Firefox" equals "firefox" while
    // other bytes compare as they are.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

std::vector<AppRule> LoadAppRules(DataStore& store) {
    // Both lists are read under one hold of the store's lock, so rules are checked against the
    // profiles listed at that time.
    const auto hold = store.Lock();
    const std::set<int> profiles = ProfileIds(store);
    std::vector<AppRuleRecord> records;
    store.ListAppRules(records);
    std::vector<AppRule> rules;
    for (const AppRuleRecord& record : records) {
        const std::optional<AppTrigger> trigger = TriggerFromText(record.trigger);
        // Rules with no application, an unknown trigger text or a profile the store does not list
        // are dropped without an error.
        if (record.application.empty() || !trigger || !profiles.contains(record.profile)) continue;
        rules.push_back(AppRule{record.application, *trigger, record.profile});
    }
    return rules;
}

}  // namespace vantrel
