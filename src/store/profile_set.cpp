#include "store/profile_set.h"

#include <vector>

namespace vantrel {

namespace {

constexpr int kProfileCount = 4;
// The profile made active when none is; a new file hands out ids from 1.
constexpr int kFallbackProfile = 1;

void CreateProfileSet(DataStore& store, const std::string& namePrefix,
                      const std::function<void(int profile)>& writeDefaults) {
    // One transaction for the whole set: a first start that fails part-way
    // leaves no partial set, and its 160 settings rows cost one commit.
    SQLiteAutoTransaction transaction(&store);
    int first = 0;
    for (int number = 1; number <= kProfileCount; ++number) {
        ProfileRecord record;
        record.name = namePrefix + " " + std::to_string(number);
        const int id = store.AddProfile(record);
        if (id == 0) {
            transaction.Rollback();
            return;
        }
        first = first == 0 ? id : first;
        if (writeDefaults) {
            writeDefaults(id);
        }
    }
    store.SetActiveProfile(first);
    transaction.CommitOrRollBack();
}

}  // namespace

ActiveProfile EnsureProfileSet(DataStore& store, const std::string& namePrefix,
                               const std::function<void(int profile)>& writeDefaults) {
    const auto hold = store.Lock();
    std::vector<ProfileRecord> profiles;
    if (store.ListProfiles(profiles) == 0) {
        CreateProfileSet(store, namePrefix, writeDefaults);
    }
    ActiveProfile active;
    active.id = store.GetActiveProfile();
    if (active.id < 1) {
        store.SetActiveProfile(kFallbackProfile);
        active.id = store.GetActiveProfile();
    }
    store.GetProfileName(active.id, active.name);
    return active;
}

}  // namespace vantrel
