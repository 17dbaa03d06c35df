#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "store/records.h"
#include "store/sqlite3/sqlite3db.h"

namespace vantrel {

// The settings store: one SQLite database file per mouse model, holding the
// model's profiles, each profile's named settings (decimal text), button
// assignments and lighting effects, and the model's macros.
//
// Every operation below holds the store's re-entrant lock for its whole
// duration, so the UI thread and the device worker can share the store. The
// inherited SQLiteDB operations take no lock; whoever uses them directly, or
// needs several operations to run as one (a transaction), holds Lock().
//
// Failures are quiet: reads give false, 0 or empty texts, writes give false
// or id 0. A write succeeds when its last step returned 0, 100 or 101. While
// no database is open every operation fails that way.
//
// Text is bound without a copy, so every text argument must stay alive for
// the call (an argument always does).
class DataStore : public SQLiteDB {
public:
    // The store the program shares between its threads.
    static DataStore& Instance();

    // A private store; the program itself uses Instance().
    DataStore() = default;
    ~DataStore() override = default;
    DataStore(const DataStore&) = delete;
    DataStore& operator=(const DataStore&) = delete;
    DataStore(DataStore&&) = delete;
    DataStore& operator=(DataStore&&) = delete;

    // Holds the store's lock until the returned object goes.
    [[nodiscard]] std::unique_lock<std::recursive_mutex> Lock();

    // ---- database file ----

    // Opens "<dataFolder>/db/<modelName>_data.db", creating it with the whole
    // schema when it does not exist. The folder "db" must exist. A file that
    // is not a database or is damaged is renamed aside (see corrupt_file.h)
    // and a new one created; an existing database that lacks the store's
    // tables gets them. A new file whose schema could not be created is
    // removed again. Returns the opened flag. While a connection is already
    // open this reports success without switching files: CloseDatabase first.
    bool OpenForDevice(const std::filesystem::path& dataFolder, const std::string& modelName);
    // Closes the connection and clears the opened flag.
    void CloseDatabase();
    bool IsOpened() const;
    // The UTF-8 path of the last OpenForDevice.
    std::string DatabasePath() const;

    // ---- profiles ----

    // Inserts a profile with `record.name` and `record.app` (status and type
    // 0), then its default settings rows. Returns the new id, or 0 with no
    // rows inserted. Starts no transaction of its own (SQLite cannot nest
    // them): outside one it costs 41 separate commits, so callers adding
    // several profiles wrap them in an SQLiteAutoTransaction while holding
    // Lock().
    int AddProfile(const ProfileRecord& record);
    // Empties `list`, then appends every profile in id order. Returns the count.
    int ListProfiles(std::vector<ProfileRecord>& list);
    // The active profile's id, 0 when none is active.
    int GetActiveProfile();
    // Makes `profile` the only active one (none, when it has no row).
    bool SetActiveProfile(int profile);
    bool GetProfileName(int profile, std::string& name);
    bool RenameProfile(int profile, const std::string& name);

    // ---- per-profile settings ----

    // `value` is emptied first; false when the profile has no such key.
    bool GetSetting(int profile, const std::string& key, std::string& value);
    // Never creates a row: a key the profile lacks reports success and
    // stores nothing.
    bool SetSetting(int profile, const std::string& key, const std::string& value);
    // Told of every setting whose stored value changed, on the thread that
    // changed it and under the store's lock; one observer at a time, an
    // empty one for none.
    using SettingObserver = std::function<void(int profile, const std::string& key, const std::string& value)>;
    void SetSettingObserver(SettingObserver observer);
    // The forty default rows of a new profile, in their fixed order. Failed
    // rows are skipped; no transaction of its own.
    void InsertDefaultSettings(int profile);

    // ---- button assignments ----

    // Replaces the row of (profile, fn_layer, key_code). With `macro_value`
    // and `macro_value2` both 0 only the old row goes (the button is back at
    // its default) and 0 is returned; otherwise the new key_id, 0 on failure.
    int SetKeyAssignment(const KeyAssignment& record);
    bool SetKeyDescription(int profile, int fn_layer, int key_code, const std::string& desc);
    int ListKeyAssignments(int profile, int fn_layer, std::vector<KeyAssignment>& list);
    bool GetKeyAssignment(int profile, int fn_layer, int key_code, KeyAssignment& record);
    // Every button of the profile returns to its default.
    bool DeleteKeyAssignments(int profile);

    // ---- macros ----

    // The new macro_id, or 0.
    int AddMacro(const std::string& name, int play_type, int play_times, int delay_type,
                 int delay_time);
    // A macro as the editor makes it: played once, recorded delays.
    int AddMacro(const std::string& name);
    bool UpdateMacro(int macro_id, const std::string& name, int play_type, int play_times,
                     int delay_type, int delay_time);
    bool RenameMacro(int macro_id, const std::string& name);
    int ListMacros(std::vector<MacroInfo>& list);
    bool GetMacro(int macro_id, MacroInfo& record);
    // Removes the macro, then (only when that worked) its records.
    bool DeleteMacro(int macro_id);
    // The new record_id, or 0.
    int AddMacroRecord(int macro_id, int type, int record_index, const std::string& desc, int value,
                       int delay_time);
    // Inserts every record of `list` in order inside one transaction; failed
    // rows are skipped. Must not be called inside another transaction: its
    // "END" would commit that one. False when the transaction could not be
    // committed (another process held the file past the busy time-out); it
    // is rolled back then, so nothing of the list is kept.
    bool AddMacroRecords(const std::vector<MacroRecord>& list);
    // The macro's records become `list`: the old ones are deleted and the
    // new ones inserted in one transaction. False, with the macro's records
    // as they were, when the deletion or the commit failed.
    bool ReplaceMacroRecords(int macro_id, const std::vector<MacroRecord>& list);
    bool DeleteMacroRecords(int macro_id);
    // The macro's records sorted by record_index.
    int ListMacroRecords(int macro_id, std::vector<MacroRecord>& list);

    // ---- lighting ----

    int ListLights(int profile, std::vector<LightRecord>& list);
    // 0 also when the query fails.
    int CountLights(int profile);
    bool GetLight(int profile, int mode, LightRecord& record);
    // The mode in force for the profile, 0 when none.
    int GetActiveLightMode(int profile);
    // The new light_id, or 0.
    int AddLight(const LightRecord& record);
    // Writes the fourteen effect values (brightness to reserved) of the row of
    // (record.profile, mode); name, mode and status stay.
    bool UpdateLight(int profile, int mode, const LightRecord& record);
    // Makes `mode` the only effect in force; with no row for it, none is.
    bool SetActiveLightMode(int profile, int mode);

    // ---- per-application rules ----

    // Empties `list`, then appends every rule in id order. Returns the count.
    int ListAppRules(std::vector<AppRuleRecord>& list);
    // The rule of `application`, its name compared without regard to ASCII
    // case (a WM_CLASS "Steam" is the rule "steam"). False when there is none.
    bool FindAppRule(const std::string& application, AppRuleRecord& record);
    // Inserts `record` as it stands (rule_id ignored). The new rule_id, or 0.
    // Makes no check for a rule of the same application: see FindAppRule.
    int AddAppRule(const AppRuleRecord& record);
    // Writes application, trigger and profile of the row `record.rule_id`;
    // false when the statement failed or no such row exists.
    bool UpdateAppRule(const AppRuleRecord& record);
    // False when the statement failed or no such row exists.
    bool DeleteAppRule(int rule_id);

private:
    bool OpenExisting();
    bool AddLaterTables();
    bool CreateDatabase();
    bool SetDamagedFileAside();
    bool OpenConnection(int flags);
    bool CreateSchema();
    bool DropNewFile();
    int InsertedId(int code) const;
    void InsertMacroRecords(const std::vector<MacroRecord>& list);

    mutable std::recursive_mutex lock_;
    SettingObserver setting_observer_;
    std::string path_;
    std::string key_;
    bool opened_ = false;
};

}  // namespace vantrel
