#pragma once

#include <string>

#include "rules/app_rule.h"
#include "store/datastore.h"

namespace vantrel {

// What an edit of the rules did; everything but kAdded, kChanged and
// kRemoved left the store as it was.
enum class AppRuleEdit {
    kAdded,
    kChanged,        // the application had a rule; it now has this trigger and profile
    kRemoved,
    kNoSuchRule,     // removal of an application without a rule
    kNoSuchProfile,  // the model has no profile of that id
    kBadName,        // empty, too long, or with control characters
    kStoreFailed,    // no database, or a write that did not go through
};

// The longest application name taken, in bytes: WM_CLASS and process names
// are far shorter.
inline constexpr std::size_t kMaxApplicationBytes = 255;

// The one place where rules are added, changed and removed: the window, the
// command-line tool and the bus all call these, so they agree on what is a
// valid rule. An application has at most one rule; adding one it already
// has (compared without regard to case) changes that rule and keeps its
// spelling. Surrounding white space of the name is dropped.
AppRuleEdit PutAppRule(DataStore& store, const std::string& application, AppTrigger trigger, int profile);
AppRuleEdit RemoveAppRule(DataStore& store, const std::string& application);

// What a refused edit tells the user; `profile` as the user named it.
std::string AppRuleEditSentence(AppRuleEdit result, const std::string& application, const std::string& profile);

// The name as PutAppRule stores it, or empty when it would refuse it.
std::string CleanApplicationName(const std::string& typed);

}  // namespace vantrel
