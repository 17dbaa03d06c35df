/*
 * Keeps one device model's settings, profiles, button assignments, macros, lighting and
 * per-application rules in a single SQLite file, through one DataStore per process. OpenForDevice
 * picks the file from the data folder and the model name. It probes an existing file, or creates a
 * new one with the whole schema in one transaction; a file the probe finds damaged is moved aside
 * and replaced by a fresh database. Every public method takes the recursive lock_ and runs one or
 * two prepared statements, and Lock lets a caller hold that lock across several calls. Row readers
 * take columns by position, so they rely on SELECT * returning columns in the order the schema
 * creates them.
 */
#include "store/datastore.h"

#include <ctime>
#include <system_error>

#include "store/corrupt_file.h"

namespace vantrel {

namespace {

// ---- the database file -------------------------------------------------

constexpr int kExistingFileFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX;
// Both flag sets ask for SQLite's serialized mode (FULLMUTEX), so the one connection can be shared
// by threads. Only this set may create the file, so OpenExisting fails rather than make an empty
// file if the file vanished after the exists() check.
constexpr int kNewFileFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
// The GUI and the command-line tool may use the same file at once; a writer
// waits this long for the other's lock instead of failing at once. The file
// keeps SQLite's default rollback journal: it stays one self-contained file,
// and the few transactions of a first start are cheap enough with it.
constexpr int kBusyTimeoutMs = 5000;

// Tables that came after the first release: a database made before them
// gets them when it is opened, and nothing else of its schema is touched.
constexpr char kAppRuleTable[] =
    "CREATE TABLE IF NOT EXISTS t_app_rule(rule_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "application TEXT, trigger TEXT, profile INTEGER);";

// CreateSchema runs these in order inside one transaction. Every statement is IF NOT EXISTS, so
// over a database that has only some of the tables, the same list adds just the missing ones.
constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS t_configdata(config_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "profile INTEGER, key TEXT, value TEXT);",
    "CREATE TABLE IF NOT EXISTS t_profile_data(profile INTEGER PRIMARY KEY AUTOINCREMENT, "
    "name TEXT, status INTEGER, app TEXT, type INTEGER);",
    "CREATE INDEX IF NOT EXISTS profileindex ON t_profile_data(profile);",
    "CREATE TABLE IF NOT EXISTS t_key_macro_data(key_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "profile INTEGER, fn_layer INTEGER, key_code INTEGER, layout_value INTEGER, layout_desc TEXT, "
    "macro_type INTEGER, macro_value INTEGER, macro_value2 INTEGER, macro_value3 INTEGER, "
    "macro_desc TEXT);",
    "CREATE INDEX IF NOT EXISTS keyindex ON t_key_macro_data(key_id);",
    "CREATE TABLE IF NOT EXISTS t_key_otherdata(macro_value INTEGER PRIMARY KEY AUTOINCREMENT, "
    "macro_desc TEXT, param TEXT, type INTEGER);",
    "CREATE INDEX IF NOT EXISTS otheridindex ON t_key_otherdata(macro_value);",
    "CREATE TABLE IF NOT EXISTS t_macro_data(macro_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "name TEXT, play_type INTEGER, play_times INTEGER, delay_type INTEGER, delay_time INTEGER);",
    "CREATE INDEX IF NOT EXISTS macroidindex ON t_macro_data(macro_id);",
    "CREATE TABLE IF NOT EXISTS t_macrorecord(record_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "macro_id INTEGER, type INTEGER, record_index INTEGER, desc TEXT, value INTEGER, "
    "delay_time INTEGER);",
    "CREATE INDEX IF NOT EXISTS macrorecordindex ON t_macrorecord(record_id);",
    "CREATE TABLE IF NOT EXISTS t_light_data(light_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "profile INTEGER, name TEXT, mode INTEGER, brightness INTEGER, speed INTEGER, "
    "direction INTEGER, colorful INTEGER, colorindex INTEGER, color_value1 INTEGER, "
    "color_value2 INTEGER, color_value3 INTEGER, color_value4 INTEGER, color_value5 INTEGER, "
    "color_value6 INTEGER, color_value7 INTEGER, config_func INTEGER, reserved INTEGER, "
    "status INTEGER);",
    "CREATE INDEX IF NOT EXISTS lightindex ON t_light_data(light_id);",
    "CREATE TABLE IF NOT EXISTS t_key_light_data(keylight_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "profile INTEGER, light_id INTEGER, key_code INTEGER, key_rgb INTEGER);",
    "CREATE INDEX IF NOT EXISTS keylightindex ON t_key_light_data(keylight_id);",
    kAppRuleTable,
};

// Reading the schema is what exposes a file that is not a database or whose
// schema pages are damaged, so the table count doubles as the health probe.
constexpr char kProbeSql[] =
    "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('t_configdata', "
    "'t_profile_data', 't_key_macro_data', 't_key_otherdata', 't_macro_data', 't_macrorecord', "
    "'t_light_data', 't_key_light_data')";
// The number of names in kProbeSql's list. t_app_rule is not among them, so a file made before
// that table still probes as complete.
constexpr int kStoreTableCount = 8;

// ---- profiles and settings ---------------------------------------------

struct DefaultSetting {
    const char* key;
    const char* value;
};

// InsertDefaultSettings writes each pair as one text row in t_configdata for every new profile;
// GetSetting and SetSetting later read and change these rows by key.
constexpr DefaultSetting kDefaultSettings[] = {
    {"version", "1.0.1"},
    {"lightmode", "3"},
    {"sleep_light", "1"},
    {"move_wakeup", "1"},
    {"move_closelight", "1"},
    {"report_rate", "2"},
    {"report_rate_wireless", "1"},
    {"report_count", "4"},
    {"report_flag", "127"},
    {"button_respondtime", "8"},
    {"sensor_flag", "53"},
    {"liftoff_height", "1"},
    {"scroll_flag", "1"},
    {"e-sports_flag", "0"},
    {"leftbtn_lock", "1"},
    {"dpi_flag", "6"},
    {"dpi_index", "1"},
    {"dpi_count", "6"},
    {"dpi_group0_value", "800"},
    {"dpi_group1_value", "1600"},
    {"dpi_group2_value", "2400"},
    {"dpi_group3_value", "3200"},
    {"dpi_group4_value", "6400"},
    {"dpi_group5_value", "26000"},
    {"dpi_group6_value", "26000"},
    {"dpi_group7_value", "0"},
    {"dpi_group0_rgb", "255"},       // 0000FF
    {"dpi_group1_rgb", "16711680"},  // FF0000
    {"dpi_group2_rgb", "65280"},     // 00FF00
    {"dpi_group3_rgb", "65535"},     // 00FFFF
    {"dpi_group4_rgb", "16711935"},  // FF00FF
    {"dpi_group5_rgb", "16776960"},  // FFFF00
    {"dpi_group6_rgb", "16712191"},  // FF01FF
    {"dpi_group7_rgb", "16777215"},  // FFFFFF
    {"dpi_group8_rgb", "2139135"},   // 20A3FF
    {"mouse_speed", "10"},
    {"mouse_sensitivity", "1"},
    {"wheel_scrollflag", "0"},
    {"wheel_scrolllines", "3"},
    {"doubleclick_time", "550"},
};

constexpr char kAddProfileSql[] = "INSERT INTO t_profile_data(name, status, app, type) VALUES (?, ?, ?, ?);";
constexpr char kListProfilesSql[] = "SELECT * FROM t_profile_data";
// GetActiveProfile uses only the first row this returns.
constexpr char kActiveProfileSql[] = "SELECT profile FROM t_profile_data WHERE status = ?";
// This statement has no WHERE clause, so it clears the mark on every profile before
// SetActiveProfile marks one.
constexpr char kClearActiveProfileSql[] = "UPDATE t_profile_data SET status = ?";
constexpr char kMarkActiveProfileSql[] = "UPDATE t_profile_data SET status = ? WHERE profile = ?";
constexpr char kProfileNameSql[] = "SELECT name FROM t_profile_data WHERE profile = ?";
constexpr char kRenameProfileSql[] = "UPDATE t_profile_data SET name = ? WHERE profile = ?";
constexpr char kGetSettingSql[] = "SELECT value FROM t_configdata WHERE profile = ? and key = ?";
// A value that is already stored is no change: the row is left alone.
constexpr char kSetSettingSql[] =
    "UPDATE t_configdata SET value = ?1 WHERE profile = ?2 and key = ?3 and value IS NOT ?1";
constexpr char kInsertSettingSql[] = "INSERT INTO t_configdata(profile, key, value) VALUES (?, ?, ?);";

// ---- button assignments, macros, lighting ------------------------------

constexpr char kDeleteKeySql[] =
    "DELETE FROM t_key_macro_data WHERE profile = ? and fn_layer = ? and key_code = ?";
constexpr char kInsertKeySql[] =
    "INSERT INTO t_key_macro_data(profile, fn_layer, key_code, layout_value, layout_desc, "
    "macro_type, macro_value, macro_value2, macro_value3, macro_desc) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?);";
constexpr char kKeyDescriptionSql[] =
    "UPDATE t_key_macro_data SET macro_desc = ? WHERE profile = ? and fn_layer = ? and key_code = ?";
constexpr char kListKeysSql[] = "SELECT * FROM t_key_macro_data WHERE profile = ? and fn_layer = ?";
constexpr char kGetKeySql[] =
    "SELECT * FROM t_key_macro_data WHERE profile = ? and fn_layer = ? and key_code = ?";
// Removes the profile's assignments on every fn layer at once.
constexpr char kDeleteKeysSql[] = "DELETE FROM t_key_macro_data WHERE profile = ?";

constexpr char kAddMacroSql[] =
    "INSERT INTO t_macro_data(name, play_type, play_times, delay_type, delay_time) "
    "VALUES (?, ?, ?, ?, ?);";
constexpr char kUpdateMacroSql[] =
    "UPDATE t_macro_data SET name = ?, play_type = ?, play_times = ?, delay_type = ?,delay_time = ? "
    "WHERE macro_id = ?";
constexpr char kRenameMacroSql[] = "UPDATE t_macro_data SET name = ? WHERE macro_id = ?";
constexpr char kListMacrosSql[] = "SELECT * FROM t_macro_data";
constexpr char kGetMacroSql[] = "SELECT * FROM t_macro_data WHERE macro_id = ?";
constexpr char kDeleteMacroSql[] = "DELETE FROM t_macro_data WHERE macro_id = ?";
constexpr char kAddMacroRecordSql[] =
    "INSERT INTO t_macrorecord(macro_id, type, record_index, desc, value, delay_time) "
    "VALUES (?, ?, ?, ?, ?, ?);";
constexpr char kDeleteMacroRecordsSql[] = "DELETE FROM t_macrorecord WHERE macro_id = ?";
// Rows come back sorted by record_index, whatever order they were inserted in.
constexpr char kListMacroRecordsSql[] =
    "SELECT * FROM t_macrorecord WHERE macro_id = ? ORDER BY record_index ASC";

// The settings of a macro made in the editor: played once, recorded delays.
constexpr int kEditorPlayType = 0;
constexpr int kEditorPlayTimes = 1;
constexpr int kEditorDelayType = 1;
constexpr int kEditorDelayTime = 0;

constexpr char kListLightsSql[] = "SELECT * FROM t_light_data WHERE profile = ?";
constexpr char kCountLightsSql[] = "select count(*) FROM t_light_data WHERE profile = ?";
// GetLight and UpdateLight use profile and mode together to pick a row; GetLight takes the first
// match.
constexpr char kGetLightSql[] = "SELECT * FROM t_light_data WHERE profile = ? AND mode = ?";
constexpr char kActiveLightModeSql[] = "SELECT mode FROM t_light_data WHERE profile = ? and status = ?";
constexpr char kAddLightSql[] =
    "INSERT INTO t_light_data(profile, name, mode, brightness, speed, direction, colorful, "
    "colorindex, color_value1, color_value2, color_value3, color_value4, color_value5, "
    "color_value6, color_value7, config_func, reserved, status) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);";
// profile, name, mode and status are not changed here. Only the fourteen effect values are
// written, and the row is found by profile and mode.
constexpr char kUpdateLightSql[] =
    "UPDATE t_light_data SET brightness = ?, speed = ?, direction = ?, colorful = ?, "
    "colorindex = ?, color_value1 = ?, color_value2 = ?, color_value3 = ?, color_value4 = ?, "
    "color_value5 = ?, color_value6 = ?, color_value7 = ?, config_func = ?, reserved = ? "
    "WHERE profile = ? and mode = ?";
// Only this profile's lights are cleared, so each profile keeps its own active mode.
constexpr char kClearActiveLightSql[] = "UPDATE t_light_data SET status = ? WHERE profile = ?";
constexpr char kMarkActiveLightSql[] =
    "UPDATE t_light_data SET status = ? WHERE profile = ? and mode = ?";

// ---- per-application rules -----------------------------------------------

constexpr char kListAppRulesSql[] = "SELECT rule_id, application, trigger, profile FROM t_app_rule ORDER BY rule_id";
// NOCASE folds ASCII only; program and window-class names are ASCII in practice.
constexpr char kFindAppRuleSql[] =
    "SELECT rule_id, application, trigger, profile FROM t_app_rule WHERE application = ? COLLATE NOCASE "
    "ORDER BY rule_id LIMIT 1";
constexpr char kAddAppRuleSql[] = "INSERT INTO t_app_rule(application, trigger, profile) VALUES (?, ?, ?);";
constexpr char kUpdateAppRuleSql[] =
    "UPDATE t_app_rule SET application = ?, trigger = ?, profile = ? WHERE rule_id = ?";
constexpr char kDeleteAppRuleSql[] = "DELETE FROM t_app_rule WHERE rule_id = ?";

// The values written to the status columns of profiles and lights.
constexpr int kActive = 1;
constexpr int kInactive = 0;

// ---- helpers -----------------------------------------------------------

using Guard = std::lock_guard<std::recursive_mutex>;

// kMissingTables means the file is readable but lacks some of the eight store tables. kDamaged
// means SQLite reported that the file is not a database or is corrupt. kUnreadable covers any
// other failure, such as a lock still held after the busy timeout.
enum class FileState { kComplete, kMissingTables, kDamaged, kUnreadable };

FileState ProbeFile(SQLiteDB& db) {
    SQLiteStatement statement;
    int code = db.Prepare(statement, kProbeSql);
    if (code == SQLITE_OK) {
        code = statement.Step();
    }
    // Masking keeps the primary result code, so an extended code still matches its case. For
    // example, SQLITE_CORRUPT_VTAB is 267, and 267 & 0xFF is 11, which is SQLITE_CORRUPT.
    switch (code & 0xFF) {
        case SQLITE_ROW:
            // A count below eight (0 for an empty file) sends the file to CreateSchema. Table
            // names in sqlite_master are unique, so the count cannot go above eight.
            return statement.GetInt(0) == kStoreTableCount ? FileState::kComplete
                                                           : FileState::kMissingTables;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return FileState::kDamaged;
        default:
            return FileState::kUnreadable;
    }
}

// A finished INSERT, UPDATE or DELETE step gives SQLITE_DONE; OK and ROW are accepted as well.
bool WriteSucceeded(int code) { return code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE; }

// A nullptr from GetText, as for a NULL column, becomes the empty string, so records never hold
// null text.
std::string TextAt(const SQLiteStatement& statement, int column) {
    const char* text = statement.GetText(column);
    return text ? text : "";
}

// Row readers take the columns in table order.

ProfileRecord ReadProfile(const SQLiteStatement& row) {
    ProfileRecord record;
    int column = 0;
    record.profile = row.GetInt(column++);
    record.name = TextAt(row, column++);
    record.status = row.GetInt(column++);
    record.app = TextAt(row, column++);
    record.type = row.GetInt(column++);
    return record;
}

KeyAssignment ReadKeyAssignment(const SQLiteStatement& row) {
    KeyAssignment record;
    int column = 0;
    record.key_id = row.GetInt(column++);
    record.profile = row.GetInt(column++);
    record.fn_layer = row.GetInt(column++);
    record.key_code = row.GetInt(column++);
    record.layout_value = row.GetInt(column++);
    record.layout_desc = TextAt(row, column++);
    record.macro_type = row.GetInt(column++);
    record.macro_value = row.GetInt(column++);
    record.macro_value2 = row.GetInt(column++);
    record.macro_value3 = row.GetInt(column++);
    record.macro_desc = TextAt(row, column++);
    return record;
}

MacroInfo ReadMacro(const SQLiteStatement& row) {
    MacroInfo record;
    int column = 0;
    record.macro_id = row.GetInt(column++);
    record.name = TextAt(row, column++);
    record.play_type = row.GetInt(column++);
    record.play_times = row.GetInt(column++);
    record.delay_type = row.GetInt(column++);
    record.delay_time = row.GetInt(column++);
    return record;
}

MacroRecord ReadMacroRecord(const SQLiteStatement& row) {
    MacroRecord record;
    int column = 0;
    record.record_id = row.GetInt(column++);
    record.macro_id = row.GetInt(column++);
    record.type = row.GetInt(column++);
    record.record_index = row.GetInt(column++);
    record.desc = TextAt(row, column++);
    record.value = row.GetInt(column++);
    record.delay_time = row.GetInt(column++);
    return record;
}

LightRecord ReadLight(const SQLiteStatement& row) {
    LightRecord record;
    int column = 0;
    record.light_id = row.GetInt(column++);
    record.profile = row.GetInt(column++);
    record.name = TextAt(row, column++);
    record.mode = row.GetInt(column++);
    record.brightness = row.GetInt(column++);
    record.speed = row.GetInt(column++);
    record.direction = row.GetInt(column++);
    record.colorful = row.GetInt(column++);
    record.colorindex = row.GetInt(column++);
    // The seven slots match color_value1 to color_value7 in order, as BindLightEffect's count of
    // fourteen values requires.
    for (int& color : record.color_value) {
        color = row.GetInt(column++);
    }
    record.config_func = row.GetInt(column++);
    record.reserved = row.GetInt(column++);
    record.status = row.GetInt(column++);
    return record;
}

AppRuleRecord ReadAppRule(const SQLiteStatement& row) {
    AppRuleRecord record;
    int column = 0;
    record.rule_id = row.GetInt(column++);
    record.application = TextAt(row, column++);
    record.trigger = TextAt(row, column++);
    record.profile = row.GetInt(column++);
    return record;
}

// Appends rows until the first step that is not SQLITE_ROW, so an error simply ends the list. The
// count returned is the list's full size, which is why every caller clears the list first.
template <typename Record>
int ReadAll(SQLiteStatement& statement, std::vector<Record>& list,
            Record (*read)(const SQLiteStatement&)) {
    while (statement.Step() == SQLITE_ROW) {
        list.push_back(read(statement));
    }
    return static_cast<int>(list.size());
}

// Binds parameters 1 to 6 in the column order of kAddMacroRecordSql.
void BindMacroRecord(SQLiteStatement& statement, int macro_id, int type, int record_index,
                     const std::string& desc, int value, int delay_time) {
    int index = 1;
    statement.BindInt(index++, macro_id);
    statement.BindInt(index++, type);
    statement.BindInt(index++, record_index);
    statement.BindText(index++, desc);
    statement.BindInt(index++, value);
    statement.BindInt(index++, delay_time);
}

// Binds the fourteen effect values, brightness to reserved; returns the next index.
int BindLightEffect(SQLiteStatement& statement, int index, const LightRecord& record) {
    statement.BindInt(index++, record.brightness);
    statement.BindInt(index++, record.speed);
    statement.BindInt(index++, record.direction);
    statement.BindInt(index++, record.colorful);
    statement.BindInt(index++, record.colorindex);
    for (int color : record.color_value) {
        statement.BindInt(index++, color);
    }
    statement.BindInt(index++, record.config_func);
    statement.BindInt(index++, record.reserved);
    return index;
}

}  // namespace

// ---- the store and its file --------------------------------------------

DataStore& DataStore::Instance() {
    // A function-local static, so the store is built once, on the first call, and the whole
    // process shares it.
    static DataStore store;
    return store;
}

std::unique_lock<std::recursive_mutex> DataStore::Lock() {
    // This is the same recursive mutex every method takes. The holder can go on calling store
    // methods on its own thread while other threads wait.
    return std::unique_lock<std::recursive_mutex>(lock_);
}

bool DataStore::OpenForDevice(const std::filesystem::path& dataFolder, const std::string& modelName) {
    Guard hold(lock_);
    // For data folder /data and model M1, the file is /data/db/M1_data.db. path_ is set even when
    // the open below fails.
    const std::filesystem::path file = dataFolder / "db" / (modelName + "_data.db");
    path_ = file.string();
    std::error_code error;
    // If exists() fails, error is set and false is returned, so the file is treated as missing and
    // goes to CreateDatabase.
    opened_ = std::filesystem::exists(file, error) ? OpenExisting() : CreateDatabase();
    return opened_;
}

void DataStore::CloseDatabase() {
    Guard hold(lock_);
    // Any connection goes, so none left from a failed open is reused later.
    Close();
    opened_ = false;
}

bool DataStore::IsOpened() const {
    Guard hold(lock_);
    return opened_;
}

std::string DataStore::DatabasePath() const {
    Guard hold(lock_);
    return path_;
}

bool DataStore::OpenConnection(int flags) {
    // key_ is passed to Open together with the path. The busy timeout is set only on a connection
    // that did open.
    if (!Open(path_.c_str(), key_, flags)) {
        return false;
    }
    SetBusyTimeout(kBusyTimeoutMs);
    return true;
}

bool DataStore::OpenExisting() {
    // A connection that is already open is kept, and no second probe is run.
    if (IsOpen()) {
        return true;
    }
    if (!OpenConnection(kExistingFileFlags)) {
        return false;
    }
    switch (ProbeFile(*this)) {
        case FileState::kComplete:
            // A file that cannot take the new table (read-only, say) still
            // serves everything else; only its rules fail, quietly.
            AddLaterTables();
            return true;
        case FileState::kMissingTables:
            // A database without the store's tables (an empty file, say) is usable once they exist.
            if (CreateSchema()) {
                return true;
            }
            break;
        case FileState::kDamaged:
            // The damaged file goes aside and a new database takes its path; the result is whether
            // that new database was made.
            return SetDamagedFileAside();
        case FileState::kUnreadable:
            break;
    }
    // An unreadable file is left untouched on disk and only the connection is closed, so a locked
    // or busy file is never taken for damage.
    Close();
    return false;
}

bool DataStore::AddLaterTables() {
    // Checking first avoids sending a CREATE to a file that already has the table. OpenExisting
    // ignores the result.
    if (TableExists("t_app_rule")) {
        return true;
    }
    return Exec(kAppRuleTable) == SQLITE_OK;
}

// The user's settings are kept beside for recovery and the model starts
// afresh. The files are renamed while the connection still holds them:
// closing first would delete a write-ahead log that SQLite found beside the
// file (an unreadable rollback journal SQLite has already discarded itself).
bool DataStore::SetDamagedFileAside() {
    // std::time gives the stamp for the aside name. An empty returned path means the main file is
    // still at path_.
    const bool movedAside = !MoveCorruptFileAside(path_, std::time(nullptr)).empty();
    Close();
    // With the damaged file still at path_, CreateDatabase would only reopen it, so no new
    // database is attempted unless the move worked.
    return movedAside && CreateDatabase();
}

bool DataStore::CreateDatabase() {
    if (IsOpen()) {
        return true;
    }
    // Reached with no open connection: the check above returned early otherwise, and the callers
    // close any earlier one first.
    if (!OpenConnection(kNewFileFlags)) {
        return false;
    }
    if (CreateSchema()) {
        return true;
    }
    // No half-made file may stay, or the next start would take it as a finished database.
    Close();
    DropNewFile();
    return false;
}

bool DataStore::CreateSchema() {
    // One transaction: a crash during the first start leaves no partial schema.
    if (Exec("BEGIN") != SQLITE_OK) {
        return false;
    }
    for (const char* sql : kSchema) {
        // The rest of a transaction that will be rolled back is not worth running.
        if (Exec(sql) != SQLITE_OK) {
            Exec("ROLLBACK");
            return false;
        }
    }
    // END commits. If the commit fails, the transaction is still open, so it is rolled back.
    if (Exec("END") == SQLITE_OK) {
        return true;
    }
    Exec("ROLLBACK");
    return false;
}

// Only a file that is still empty is ours to remove: a non-empty one was
// filled by another process that created the same database meanwhile.
bool DataStore::DropNewFile() {
    std::error_code error;
    const auto size = std::filesystem::file_size(path_, error);
    // A file_size error (the file is already gone) or a non-zero size leaves the file alone. The
    // result says whether the file was removed.
    return !error && size == 0 && std::filesystem::remove(path_, error);
}

int DataStore::InsertedId(int code) const {
    // LastInsertRowId is narrowed to int. 0 stands for a failed insert, since the AUTOINCREMENT
    // keys here start at 1.
    return WriteSucceeded(code) ? static_cast<int>(LastInsertRowId()) : 0;
}

// ---- profiles ----------------------------------------------------------

int DataStore::AddProfile(const ProfileRecord& record) {
    Guard hold(lock_);
    SQLiteStatement statement;
    Prepare(statement, kAddProfileSql);
    statement.BindText(1, record.name);
    // Whatever the record holds, a new profile is stored inactive and with type 0; only name and
    // app come from it.
    statement.BindInt(2, kInactive);
    statement.BindText(3, record.app);
    statement.BindInt(4, 0);
    const int id = InsertedId(statement.Step());
    // Settings rows of profile 0 would belong to no profile.
    if (id != 0) {
        InsertDefaultSettings(id);
    }
    return id;
}

int DataStore::ListProfiles(std::vector<ProfileRecord>& list) {
    Guard hold(lock_);
    list.clear();
    SQLiteStatement statement;
    Prepare(statement, kListProfilesSql);
    return ReadAll(statement, list, ReadProfile);
}

int DataStore::GetActiveProfile() {
    Guard hold(lock_);
    SQLiteStatement statement;
    Prepare(statement, kActiveProfileSql);
    statement.BindInt(1, kActive);
    // Returns 0 when no profile is marked active, or when the query fails.
    return statement.Step() == SQLITE_ROW ? statement.GetInt(0) : 0;
}

bool DataStore::SetActiveProfile(int profile) {
    Guard hold(lock_);
    SQLiteStatement statement;
    // Every profile is cleared first, then the given one is marked. The profile column is the
    // primary key, so at most one row ends up active.
    Prepare(statement, kClearActiveProfileSql);
    statement.BindInt(1, kInactive);
    statement.Step();
    Prepare(statement, kMarkActiveProfileSql);
    statement.BindInt(1, kActive);
    statement.BindInt(2, profile);
    return WriteSucceeded(statement.Step());
}

bool DataStore::GetProfileName(int profile, std::string& name) {
    Guard hold(lock_);
    // Cleared first, so name is empty whenever false is returned.
    name.clear();
    SQLiteStatement statement;
    Prepare(statement, kProfileNameSql);
    statement.BindInt(1, profile);
    if (statement.Step() != SQLITE_ROW) {
        return false;
    }
    name = TextAt(statement, 0);
    return true;
}

bool DataStore::RenameProfile(int profile, const std::string& name) {
    Guard hold(lock_);
    SQLiteStatement statement;
    Prepare(statement, kRenameProfileSql);
    statement.BindText(1, name);
    statement.BindInt(2, profile);
    return WriteSucceeded(statement.Step());
}

// ---- per-profile settings ----------------------------------------------

bool DataStore::GetSetting(int profile, const std::string& key, std::string& value) {
    Guard hold(lock_);
    // value is cleared first, so it is empty when the key has no row for that profile.
    value.clear();
    SQLiteStatement statement;
    Prepare(statement, kGetSettingSql);
    statement.BindInt(1, profile);
    statement.BindText(2, key);
    if (statement.Step() != SQLITE_ROW) {
        return false;
    }
    value = TextAt(statement, 0);
    return true;
}

bool DataStore::SetSetting(int profile, const std::string& key, const std::string& value) {
    Guard hold(lock_);
    SQLiteStatement statement;
    Prepare(statement, kSetSettingSql);
    statement.BindText(1, value);
    statement.BindInt(2, profile);
    statement.BindText(3, key);
    // This is an UPDATE only. A key with no row gets none, and the call still returns true.
    if (!WriteSucceeded(statement.Step())) return false;
    // Changes() counts the rows the UPDATE touched. It is 0 both when the stored value already
    // matches (the IS NOT condition) and when there is no row, so the observer hears only of real
    // changes.
    if (Changes() > 0 && setting_observer_) setting_observer_(profile, key, value);
    return true;
}

void DataStore::SetSettingObserver(SettingObserver observer) {
    Guard hold(lock_);
    // The observer runs while lock_ is held, on whichever thread called SetSetting.
    setting_observer_ = std::move(observer);
}

void DataStore::InsertDefaultSettings(int profile) {
    // AddProfile calls this while it already holds lock_; the recursive mutex lets the same thread
    // lock it again.
    Guard hold(lock_);
    SQLiteStatement statement;
    if (Prepare(statement, kInsertSettingSql) != SQLITE_OK) {
        return;
    }
    for (const DefaultSetting& row : kDefaultSettings) {
        // The one prepared statement is reused: Reset clears its last step before the next row is
        // bound. A row that fails is skipped and the rest still go in.
        statement.Reset();
        statement.BindInt(1, profile);
        statement.BindText(2, row.key);
        statement.BindText(3, row.value);
        statement.Step();
    }
}

// ---- button assignments ------------------------------------------------

int DataStore::SetKeyAssignment(const KeyAssignment& record) {
    Guard hold(lock_);
    SQLiteStatement statement;
    Prepare(statement, kDeleteKeySql);
    statement.BindInt(1, record.profile);
    statement.BindInt(2, record.fn_layer);
    statement.BindInt(3, record.key_code);
    // The old row for this profile, layer and key is removed first in every case, so a button
    // never has more than one row.
    statement.Step();
    // A button at its default has no row.
    if (record.macro_value == 0 && record.macro_value2 == 0) {
        // 0 here means the button is back at its default; a failed insert below also returns 0.
        return 0;
    }
    Prepare(statement, kInsertKeySql);
    int index = 1;
    statement.BindInt(index++, record.profile);
    statement.BindInt(index++, record.fn_layer);
    statement.BindInt(index++, record.key_code);
    statement.BindInt(index++, record.layout_value);
    statement.BindText(index++, record.layout_desc);
    statement.BindInt(index++, record.macro_type);
    statement.BindInt(index++, record.macro_value);
    statement.BindInt(index++, record.macro_value2);
    statement.BindInt(index++, record.macro_value3);
    statement.BindText(index++, record.macro_desc);
    return InsertedId(statement.Step());
}

bool DataStore::SetKeyDescription(int profile, int fn_layer, int key_code, const std::string& desc) {
    Guard hold(lock_);
    SQLiteStatement statement;
    Prepare(statement, kKeyDescriptionSql);
    statement.BindText(1, desc);
    statement.BindInt(2, profile);
    statement.BindInt(3, fn_layer);
    statement.BindInt(4, key_code);
    // Only an existing row changes. A button with no row stays without one, and the call still
    // succeeds.
    return WriteSucceeded(statement.Step());
}

int DataStore::ListKeyAssignments(int profile, int fn_layer, std::vector<KeyAssignment>& list) {
    Guard hold(lock_);
    list.clear();
    SQLiteStatement statement;
    Prepare(statement, kListKeysSql);
    statement.BindInt(1, profile);
    statement.BindInt(2, fn_layer);
    return ReadAll(statement, list, ReadKeyAssignment);
}

bool DataStore::GetKeyAssignment(int profile, int fn_layer, int key_code, KeyAssignment& record) {
    Guard hold(lock_);
    SQLiteStatement statement;
    Prepare(statement, kGetKeySql);
    statement.BindInt(1, profile);
    statement.BindInt(2, fn_layer);
    statement.BindInt(3, key_code);
    if (statement.Step() != SQLITE_ROW) {
        return false;
    }
    // On a miss, record is left as the caller passed it, unlike GetProfileName, which clears its
    // output.
    record = ReadKeyAssignment(statement);
    return true;
}

bool DataStore::DeleteKeyAssignments(int profile) {
    Guard hold(lock_);
    SQLiteStatement statement;
    Prepare(statement, kDeleteKeysSql);
    statement.BindInt(1, profile);
    return WriteSucceeded(statement.Step());
}

// ---- macros ------------------------------------------------------------

int DataStore::AddMacro(const std::string& name, int play_type, int play_times, int delay_type,
                        int delay_time) {
    Guard hold(lock_);
    SQLiteStatement statement;
    Prepare(statement, kAddMacroSql);
    statement.BindText(1, name);
    statement.BindInt(2, play_type);
    statement.BindInt(3, play_times);
    statement.BindInt(4, delay_type);
    statement.BindInt(5, delay_time);
    // Returns the new macro_id, or 0 if the insert failed.
    return InsertedId(statement.Step());
}

int DataStore::AddMacro(const std::string& name) {
    return AddMacro(name, kEditorPlayType, kEditorPlayTimes, kEditorDelayType, kEditorDelayTime);
}

bool DataStore::UpdateMacro(int macro_id, const std::string& name, int play_type, int play_times,
                            int delay_type, int delay_time) {
    Guard hold(lock_);
    SQLiteStatement statement;
    Prepare(statement, kUpdateMacroSql);
    statement.BindText(1, name);
    statement.BindInt(2, play_type);
    statement.BindInt(3, play_times);
    statement.BindInt(4, delay_type);
    statement.BindInt(5, delay_time);
    statement.BindInt(6, macro_id);
    return WriteSucceeded(statement.Step());
}

bool DataStore::RenameMacro(int macro_id, const std::string& name) {
    Guard hold(lock_);
    SQLiteStatement statement;
    Prepare(statement, kRenameMacroSql);
    statement.BindText(1, name);
    statement.BindInt(2, macro_id);
    return WriteSucceeded(statement.Step());
}

int DataStore::ListMacros(std::vector<MacroInfo>& list) {
    Guard hold(lock_);
    list.clear();
    SQLiteStatement statement;
    Prepare(statement, kListMacrosSql);
    // There is no ORDER BY, so the order is whatever SQLite returns.
    return ReadAll(statement, list, ReadMacro);
}

bool DataStore::GetMacro(int macro_id, MacroInfo& record) {
    Guard hold(lock_);
    SQLiteStatement statement;
    Prepare(statement, kGetMacroSql);
    statement.BindInt(1, macro_id);
    if (statement.Step() != SQLITE_ROW) {
        return false;
    }
    record = ReadMacro(statement);
    return true;
}

bool DataStore::DeleteMacro(int macro_id) {
    Guard hold(lock_);
    SQLiteStatement statement;
    Prepare(statement, kDeleteMacroSql);
    statement.BindInt(1, macro_id);
    // An id with no macro row still succeeds here, and any records of that id are then deleted
    // anyway.
    if (!WriteSucceeded(statement.Step())) {
        return false;
    }
    Prepare(statement, kDeleteMacroRecordsSql);
    statement.BindInt(1, macro_id);
    return WriteSucceeded(statement.Step());
}

int DataStore::AddMacroRecord(int macro_id, int type, int record_index, const std::string& desc,
                              int value, int delay_time) {
    Guard hold(lock_);
    SQLiteStatement statement;
    Prepare(statement, kAddMacroRecordSql);
    BindMacroRecord(statement, macro_id, type, record_index, desc, value, delay_time);
    return InsertedId(statement.Step());
}

bool DataStore::AddMacroRecords(const std::vector<MacroRecord>& list) {
    Guard hold(lock_);
    SQLiteAutoTransaction transaction(this);
    InsertMacroRecords(list);
    // InsertMacroRecords ignores failed rows, so the result comes from CommitOrRollBack alone.
    return transaction.CommitOrRollBack();
}

bool DataStore::ReplaceMacroRecords(int macro_id, const std::vector<MacroRecord>& list) {
    Guard hold(lock_);
    SQLiteAutoTransaction transaction(this);
    // If the old records cannot be deleted, nothing is inserted and the transaction is rolled
    // back.
    if (!DeleteMacroRecords(macro_id)) {
        transaction.Rollback();
        return false;
    }
    InsertMacroRecords(list);
    return transaction.CommitOrRollBack();
}

// Failed rows are skipped; the caller holds the lock and a transaction.
void DataStore::InsertMacroRecords(const std::vector<MacroRecord>& list) {
    SQLiteStatement statement;
    Prepare(statement, kAddMacroRecordSql);
    for (const MacroRecord& record : list) {
        statement.Reset();
        // Each row is bound with the record's own macro_id, not with an argument. After
        // ReplaceMacroRecords, the rows belong to whatever macro the list's records name.
        BindMacroRecord(statement, record.macro_id, record.type, record.record_index, record.desc,
                        record.value, record.delay_time);
        statement.Step();
    }
}

bool DataStore::DeleteMacroRecords(int macro_id) {
    // Also called from ReplaceMacroRecords while it holds the lock and its transaction; the
    // recursive mutex allows the second lock.
    Guard hold(lock_);
    SQLiteStatement statement;
    Prepare(statement, kDeleteMacroRecordsSql);
    statement.BindInt(1, macro_id);
    return WriteSucceeded(statement.Step());
}

int DataStore::ListMacroRecords(int macro_id, std::vector<MacroRecord>& list) {
    Guard hold(lock_);
    list.clear();
    SQLiteStatement statement;
    Prepare(statement, kListMacroRecordsSql);
    statement.BindInt(1, macro_id);
    return ReadAll(statement, list, ReadMacroRecord);
}

// ---- lighting ----------------------------------------------------------

int DataStore::ListLights(int profile, std::vector<LightRecord>& list) {
    Guard hold(lock_);
    list.clear();
    SQLiteStatement statement;
    Prepare(statement, kListLightsSql);
    statement.BindInt(1, profile);
    return ReadAll(statement, list, ReadLight);
}

int DataStore::CountLights(int profile) {
    Guard hold(lock_);
    SQLiteStatement statement;
    Prepare(statement, kCountLightsSql);
    statement.BindInt(1, profile);
    // Returns 0 when the query fails, the same as for a profile with no lights.
    return statement.Step() == SQLITE_ROW ? statement.GetInt(0) : 0;
}

bool DataStore::GetLight(int profile, int mode, LightRecord& record) {
    Guard hold(lock_);
    SQLiteStatement statement;
    Prepare(statement, kGetLightSql);
    statement.BindInt(1, profile);
    statement.BindInt(2, mode);
    if (statement.Step() != SQLITE_ROW) {
        return false;
    }
    record = ReadLight(statement);
    return true;
}

int DataStore::GetActiveLightMode(int profile) {
    Guard hold(lock_);
    SQLiteStatement statement;
    Prepare(statement, kActiveLightModeSql);
    statement.BindInt(1, profile);
    statement.BindInt(2, kActive);
    // Returns 0 when no light of the profile is marked active.
    return statement.Step() == SQLITE_ROW ? statement.GetInt(0) : 0;
}

int DataStore::AddLight(const LightRecord& record) {
    Guard hold(lock_);
    SQLiteStatement statement;
    Prepare(statement, kAddLightSql);
    int index = 1;
    statement.BindInt(index++, record.profile);
    statement.BindText(index++, record.name);
    statement.BindInt(index++, record.mode);
    // The effect values take parameters 4 to 17, so the call returns 18, and status becomes the
    // 18th parameter.
    index = BindLightEffect(statement, index, record);
    statement.BindInt(index++, record.status);
    return InsertedId(statement.Step());
}

// The row is found by the record's own profile; callers pass a record read
// for the same profile, so the argument adds nothing.
bool DataStore::UpdateLight(int /*profile*/, int mode, const LightRecord& record) {
    Guard hold(lock_);
    SQLiteStatement statement;
    Prepare(statement, kUpdateLightSql);
    // Starting at 1, the effect values fill parameters 1 to 14 and the call returns 15; profile
    // and mode then take 15 and 16.
    int index = BindLightEffect(statement, 1, record);
    statement.BindInt(index++, record.profile);
    statement.BindInt(index++, mode);
    return WriteSucceeded(statement.Step());
}

bool DataStore::SetActiveLightMode(int profile, int mode) {
    Guard hold(lock_);
    SQLiteStatement statement;
    Prepare(statement, kClearActiveLightSql);
    statement.BindInt(1, kInactive);
    statement.BindInt(2, profile);
    // Only this profile's lights are cleared before the given mode is marked.
    statement.Step();
    Prepare(statement, kMarkActiveLightSql);
    statement.BindInt(1, kActive);
    statement.BindInt(2, profile);
    statement.BindInt(3, mode);
    return WriteSucceeded(statement.Step());
}

// ---- per-application rules -------------------------------------------

int DataStore::ListAppRules(std::vector<AppRuleRecord>& list) {
    Guard hold(lock_);
    list.clear();
    SQLiteStatement statement;
    Prepare(statement, kListAppRulesSql);
    // Rows come back in rule_id order, which is the order they were added.
    return ReadAll(statement, list, ReadAppRule);
}

bool DataStore::FindAppRule(const std::string& application, AppRuleRecord& record) {
    Guard hold(lock_);
    SQLiteStatement statement;
    Prepare(statement, kFindAppRuleSql);
    // Matches without regard to ASCII case. If two spellings of one name exist, the lowest rule_id
    // wins.
    statement.BindText(1, application);
    if (statement.Step() != SQLITE_ROW) {
        return false;
    }
    record = ReadAppRule(statement);
    return true;
}

int DataStore::AddAppRule(const AppRuleRecord& record) {
    Guard hold(lock_);
    SQLiteStatement statement;
    Prepare(statement, kAddAppRuleSql);
    statement.BindText(1, record.application);
    statement.BindText(2, record.trigger);
    statement.BindInt(3, record.profile);
    return InsertedId(statement.Step());
}

bool DataStore::UpdateAppRule(const AppRuleRecord& record) {
    Guard hold(lock_);
    SQLiteStatement statement;
    Prepare(statement, kUpdateAppRuleSql);
    statement.BindText(1, record.application);
    statement.BindText(2, record.trigger);
    statement.BindInt(3, record.profile);
    statement.BindInt(4, record.rule_id);
    // Changes() > 0 turns a rule_id with no row into a failure, whereas most writes in this store
    // succeed even when they change nothing.
    return WriteSucceeded(statement.Step()) && Changes() > 0;
}

bool DataStore::DeleteAppRule(int rule_id) {
    Guard hold(lock_);
    SQLiteStatement statement;
    Prepare(statement, kDeleteAppRuleSql);
    statement.BindInt(1, rule_id);
    // As with UpdateAppRule, deleting a rule_id that has no row counts as a failure.
    return WriteSucceeded(statement.Step()) && Changes() > 0;
}

}  // namespace vantrel
