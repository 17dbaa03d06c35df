// Feeds arbitrary bytes to the profile importer, as a file, into a real
// store, and checks that it only ever changes the profile it imports into:
// no assignment the store would refuse, no new rows, no other profile touched.

#include <cstddef>
#include <cstdint>

#include "fuzz/store_workspace.h"
#include "keys/profile_file.h"

namespace {

using vantrel::fuzz::Check;
using vantrel::fuzz::Count;
using vantrel::fuzz::kImported;

void CheckImport(vantrel::fuzz::StoreWorkspace& workspace) {
    vantrel::DataStore& store = workspace.store();
    Check(Count(store, "SELECT count(*) FROM t_profile_data") == 2);
    Check(Count(store, "SELECT count(*) FROM t_key_macro_data WHERE profile != 1 OR "
                       "fn_layer != 0 OR (macro_value = 0 AND macro_value2 = 0)") == 0);
    Check(Count(store, "SELECT count(*) FROM t_light_data") == 12);
    Check(Count(store, "SELECT count(*) FROM t_configdata") == 80);
    Check(Count(store, "SELECT count(*) FROM t_light_data WHERE profile = 2 AND "
                       "(brightness != 0 OR status != 0)") == 0);
    Check(workspace.Snapshot("SELECT group_concat(key || '=' || value, ';') FROM t_configdata "
                             "WHERE profile = 2") == workspace.watched_settings());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static vantrel::fuzz::StoreWorkspace workspace("vantrel-profile-fuzz");
    workspace.WriteInput(data, size);
    vantrel::ImportProfile(workspace.store(), kImported, true, workspace.file());
    CheckImport(workspace);
    vantrel::ImportProfile(workspace.store(), kImported, false, workspace.file());
    CheckImport(workspace);
    return 0;
}
