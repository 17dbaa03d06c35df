#pragma once

#include <functional>
#include <string>

#include "store/datastore.h"

namespace vantrel {

// The profile that is in force for the model, as the GUI and the command-line
// tool show it. id 0 when the store could give none.
struct ActiveProfile {
    int id = 0;
    std::string name;
};

// Makes sure the open database holds the model's profile set and names the
// active profile.
//
// When the database has no profile yet, four are added, named
// "<namePrefix> 1" to "<namePrefix> 4"; after each one `writeDefaults` is
// called with the new profile's id (1 to 4 in a new file) so the caller can
// write the model's own defaults with SetSetting; then the first of them is
// made active. All of that is one transaction: a failed profile insert rolls
// the whole set back, and a crash part-way leaves no profile behind, so the
// next start builds the set again. `writeDefaults` therefore must not start
// a transaction of its own.
//
// In every case, when no profile is active afterwards, profile 1 is made
// active. The store's lock is held throughout, so no other thread's writes
// fall into the transaction.
ActiveProfile EnsureProfileSet(DataStore& store, const std::string& namePrefix,
                               const std::function<void(int profile)>& writeDefaults);

}  // namespace vantrel
