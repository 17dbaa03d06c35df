/*
 * Scans each profile's layer-0 assignment rows for those that point at a macro; the list it
 * returns is what ReleaseMacroUses and RenameMacroUses act on, so a caller finds the uses first
 * and then releases or renames them.
 */
#include "keys/macro_uses.h"

#include "keys/key_function.h"
#include "store/datastore.h"

namespace vantrel {

namespace {
constexpr int kLayer = 0;
}  // namespace

std::vector<MacroUse> FindMacroUses(DataStore& store, int macro_id) {
    std::vector<MacroUse> uses;
    // An id of 0 or below returns an empty list without reading the store.
    if (macro_id <= 0) return uses;
    std::vector<ProfileRecord> profiles;
    store.ListProfiles(profiles);
    for (const ProfileRecord& profile : profiles) {
        std::vector<KeyAssignment> rows;
        store.ListKeyAssignments(profile.profile, kLayer, rows);
        for (const KeyAssignment& row : rows) {
            if (row.macro_type == static_cast<int>(KeyFunctionKind::Macro) && row.macro_value == macro_id) {
                uses.push_back({profile.profile, profile.name, row.key_code});
            }
        }
    }
    return uses;
}

int ReleaseMacroUses(DataStore& store, const std::vector<MacroUse>& uses) {
    int released = 0;
    for (const MacroUse& use : uses) {
        KeyAssignment factory;
        factory.profile = use.profile;
        factory.fn_layer = kLayer;
        factory.key_code = use.key_code;
        factory.macro_type = static_cast<int>(KeyFunctionKind::Mouse);
        store.SetKeyAssignment(factory);  // both values 0: the row goes
        KeyAssignment left;
        // A use counts as released only when reading it back finds no row, so a store that keeps
        // the row does not count it.
        if (!store.GetKeyAssignment(use.profile, kLayer, use.key_code, left)) ++released;
    }
    return released;
}

void RenameMacroUses(DataStore& store, const std::vector<MacroUse>& uses, const std::string& name) {
    for (const MacroUse& use : uses) store.SetKeyDescription(use.profile, kLayer, use.key_code, name);
}

}  // namespace vantrel
