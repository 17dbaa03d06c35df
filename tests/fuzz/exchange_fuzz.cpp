// Feeds arbitrary bytes to the macro and profile importers, as a file, into a
// real store, and checks that what they report matches what the store holds:
// an import never adds more than it says, never touches another profile and
// never stores an assignment the store would refuse.

#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "keys/macro_file.h"
#include "keys/profile_file.h"
#include "store/datastore.h"

namespace {

// The SQL below names these profiles by the literal ids 1 and 2, and the constructor checks that
// the store hands out exactly these ids, so the values cannot change on their own.
constexpr int kImported = 1;  // the profile the file goes into
constexpr int kWatched = 2;   // a profile no import may touch

// Aborting makes the fuzzer record the input as a failing case.
void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Expects the query to yield a row and returns its first column; a query that fails to prepare or
// yields no row aborts.
int Count(vantrel::DataStore& store, const char* sql) {
    vantrel::SQLiteStatement statement;
    Check(store.Prepare(statement, sql) == SQLITE_OK);
    Check(statement.Step() == SQLITE_ROW);
    return statement.GetInt(0);
}

// A data folder with a store of two profiles, made once per process and
// removed at its end.
class Workspace {
public:
    Workspace() {
        // The process id in the name keeps fuzzing processes that run side by side from sharing a
        // folder.
        folder_ = std::filesystem::temp_directory_path() /
                  ("vantrel-exchange-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_ / "db");
        Check(store_.OpenForDevice(folder_, "fuzz"));
        // The store is thrown away with the process; no need to wait for the disk.
        store_.Exec("PRAGMA synchronous = OFF");
        // All profile and light rows go in as one transaction, and a failed commit aborts.
        vantrel::SQLiteAutoTransaction transaction(&store_);
        for (const int profile : {kImported, kWatched}) {
            vantrel::ProfileRecord record;
            record.name = "p";
            // The store must be fresh, so that the two profiles get the ids 1 and 2 in that order.
            Check(store_.AddProfile(record) == profile);
            // Six light rows per profile make up the twelve that CheckProfileImport expects to
            // find after every import.
            for (int mode = 1; mode <= 6; ++mode) {
                vantrel::LightRecord light;
                light.profile = profile;
                light.mode = mode;
                Check(store_.AddLight(light) > 0);
            }
        }
        Check(transaction.Commit());
        // Taken once, after setup, as the state that every later import must leave profile 2 in.
        watched_settings_ = Snapshot("SELECT group_concat(key || '=' || value, ';') FROM "
                                     "t_configdata WHERE profile = 2");
    }
    ~Workspace() {
        store_.CloseDatabase();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    vantrel::DataStore& store() { return store_; }
    std::filesystem::path file() const { return folder_ / "input.xml"; }

    std::string Snapshot(const char* sql) {
        vantrel::SQLiteStatement statement;
        Check(store_.Prepare(statement, sql) == SQLITE_OK);
        Check(statement.Step() == SQLITE_ROW);
        const char* text = statement.GetText(0);
        // A null text, which group_concat gives over no rows, becomes an empty string.
        return text ? text : "";
    }
    const std::string& watched_settings() const { return watched_settings_; }

private:
    std::filesystem::path folder_;
    vantrel::DataStore store_;
    std::string watched_settings_;
};

Workspace& Shared() {
    // Built on the first input and destroyed at process exit. Every input therefore runs against
    // the same store, and each check must leave it as the next input expects.
    static Workspace workspace;
    return workspace;
}

// The count check holds only because the store holds no macros before each import. Every returned
// macro must be stored with the same fields, and no record may point to a missing macro. Both
// tables are emptied at the end so that the next import starts from zero again.
void CheckMacroImport(vantrel::DataStore& store, const std::vector<vantrel::MacroInfo>& added) {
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

// Key assignments are not cleared between inputs, so these checks cover everything imported so
// far. Only profile 1's base layer gets rows, each with a nonzero value, and no profile, light row
// or setting is added. Profile 2's lights and settings stay as setup left them.
void CheckProfileImport(Workspace& workspace) {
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
    Workspace& workspace = Shared();
    vantrel::DataStore& store = workspace.store();
    {
        // The stream lives in its own block so that it is closed, and the bytes written, before
        // the importers open the file.
        std::ofstream out(workspace.file(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    // ImportMacro may add at most one macro, while ImportAllMacros may add any number. Both read
    // the same file, and each import is checked and cleared on its own.
    const std::vector<vantrel::MacroInfo> single = vantrel::ImportMacro(store, workspace.file());
    Check(single.size() <= 1);
    CheckMacroImport(store, single);
    CheckMacroImport(store, vantrel::ImportAllMacros(store, workspace.file()));

    // The same file is imported with the flag set and then cleared, and each import is followed by
    // the same checks.
    vantrel::ImportProfile(store, kImported, true, workspace.file());
    CheckProfileImport(workspace);
    vantrel::ImportProfile(store, kImported, false, workspace.file());
    CheckProfileImport(workspace);
    return 0;
}
