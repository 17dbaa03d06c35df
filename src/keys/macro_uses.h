#pragma once

// The buttons that carry a macro, across every profile of the store. A
// macro that goes away takes its buttons back to their factory function,
// and one that is renamed gives them its new name, so that no button shows
// or plays a macro that is not there.

#include <string>
#include <vector>

namespace vantrel {

class DataStore;

struct MacroUse {
    int profile = 0;
    std::string profile_name;
    int key_code = 0;
};

// Every button (layer 0) of every profile whose function is macro
// `macro_id`, in profile and key_code order.
std::vector<MacroUse> FindMacroUses(DataStore& store, int macro_id);

// The buttons return to their factory function: their rows go. Returns how
// many went.
int ReleaseMacroUses(DataStore& store, const std::vector<MacroUse>& uses);

// The buttons' function text becomes the macro's new `name`.
void RenameMacroUses(DataStore& store, const std::vector<MacroUse>& uses, const std::string& name);

}  // namespace vantrel
