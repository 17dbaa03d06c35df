// Feeds arbitrary bytes to the macro importers, as a file, into a real
// store, and checks that what they report matches what the store holds: an
// import never adds more than it says and leaves no record without its macro.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/store_workspace.h"
#include "keys/macro_file.h"

namespace {

using vantrel::fuzz::Check;
using vantrel::fuzz::Count;

void CheckImport(vantrel::DataStore& store, const std::vector<vantrel::MacroInfo>& added) {
    Check(Count(store, "SELECT count(*) FROM t_macro_data") == static_cast<int>(added.size()));
    for (const vantrel::MacroInfo& macro : added) {
        vantrel::MacroInfo stored;
        Check(store.GetMacro(macro.macro_id, stored));
        Check(stored.name == macro.name && stored.play_type == macro.play_type &&
              stored.play_times == macro.play_times && stored.delay_type == macro.delay_type &&
              stored.delay_time == macro.delay_time);
    }
    Check(Count(store, "SELECT count(*) FROM t_macrorecord WHERE macro_id NOT IN "
                       "(SELECT macro_id FROM t_macro_data)") == 0);
    store.Exec("DELETE FROM t_macro_data; DELETE FROM t_macrorecord;");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static vantrel::fuzz::StoreWorkspace workspace("vantrel-macro-fuzz");
    vantrel::DataStore& store = workspace.store();
    workspace.WriteInput(data, size);

    const std::vector<vantrel::MacroInfo> single = vantrel::ImportMacro(store, workspace.file());
    Check(single.size() <= 1);
    CheckImport(store, single);
    CheckImport(store, vantrel::ImportAllMacros(store, workspace.file()));
    return 0;
}
