/*
 * Validates and applies edits to the per-application rules in the DataStore, and turns refused
 * results into sentences for the user. PutAppRule and RemoveAppRule both run the typed name
 * through CleanApplicationName first, so a name that cleans to empty is refused before the store's
 * lock is taken. Each then holds the lock from the case-insensitive FindAppRule lookup through the
 * write that follows, so no other thread can add or remove the same application in between. A hit
 * is updated in place, which keeps the spelling the rule was first stored with.
 */
#include "rules/app_rule_edit.h"

#include <algorithm>

namespace vantrel {

namespace {

// Bytes 0x00 to 0x1F and DEL count as control characters; bytes 0x80 and above pass, so names in
// UTF-8 are kept.
bool HasControlCharacter(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

// Zero and negative ids are refused without a query; GetActiveProfile and InsertedId use 0 to mean
// no profile. Any other id must have a row in t_profile_data.
bool ProfileExists(DataStore& store, int profile) {
    std::string name;
    return profile > 0 && store.GetProfileName(profile, name);
}

}  // namespace

std::string CleanApplicationName(const std::string& typed) {
    const auto first = typed.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    // Only spaces and tabs are trimmed. For "  Steam\t", first is 2 and the last non-blank index
    // is 6, so substr(2, 5) gives "Steam". The length limit is checked on the trimmed name.
    const std::string name = typed.substr(first, typed.find_last_not_of(" \t") - first + 1);
    if (name.size() > kMaxApplicationBytes || HasControlCharacter(name)) return {};
    return name;
}

AppRuleEdit PutAppRule(DataStore& store, const std::string& application, AppTrigger trigger, int profile) {
    const std::string name = CleanApplicationName(application);
    if (name.empty()) return AppRuleEdit::kBadName;
    // Find and write as one: another thread must not add the same
    // application in between.
    const auto hold = store.Lock();
    // Checked under the lock, because CloseDatabase takes the same lock to clear the flag.
    if (!store.IsOpened()) return AppRuleEdit::kStoreFailed;
    if (!ProfileExists(store, profile)) return AppRuleEdit::kNoSuchProfile;
    AppRuleRecord record;
    // On a hit, record keeps its stored application spelling and rule_id; only trigger and profile
    // are replaced below.
    if (store.FindAppRule(name, record)) {
        record.trigger = std::string(TriggerText(trigger));
        record.profile = profile;
        return store.UpdateAppRule(record) ? AppRuleEdit::kChanged : AppRuleEdit::kStoreFailed;
    }
    record.application = name;
    record.trigger = std::string(TriggerText(trigger));
    record.profile = profile;
    // AddAppRule returns the new row id, or 0 when the insert failed.
    return store.AddAppRule(record) > 0 ? AppRuleEdit::kAdded : AppRuleEdit::kStoreFailed;
}

AppRuleEdit RemoveAppRule(DataStore& store, const std::string& application) {
    const std::string name = CleanApplicationName(application);
    // A name that PutAppRule would refuse can have no rule, so this reports kNoSuchRule rather
    // than kBadName.
    if (name.empty()) return AppRuleEdit::kNoSuchRule;
    const auto hold = store.Lock();
    if (!store.IsOpened()) return AppRuleEdit::kStoreFailed;
    AppRuleRecord record;
    if (!store.FindAppRule(name, record)) return AppRuleEdit::kNoSuchRule;
    return store.DeleteAppRule(record.rule_id) ? AppRuleEdit::kRemoved : AppRuleEdit::kStoreFailed;
}

// kAdded, kChanged and kRemoved have no case of their own and get the default sentence, as
// kStoreFailed does.
std::string AppRuleEditSentence(AppRuleEdit result, const std::string& application, const std::string& profile) {
    switch (result) {
        case AppRuleEdit::kNoSuchRule: return "There is no rule for " + application + ".";
        case AppRuleEdit::kNoSuchProfile: return "There is no profile " + profile + ".";
        case AppRuleEdit::kBadName:
            return "A program name needs 1 to " + std::to_string(kMaxApplicationBytes) +
                   " characters and no control characters.";
        default: return "The rule could not be stored.";
    }
}

}  // namespace vantrel
