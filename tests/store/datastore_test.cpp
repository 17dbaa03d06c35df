/*
 * Tests a DataStore that keeps one SQLite file per device model, holding profiles and their
 * key/value settings. Most tests use the StoreTest fixture to open a model under a temporary
 * folder. They then check the results with raw SQL through QueryRows and QueryValue, comparing
 * against kExpectedSchema and kExpectedDefaults. Some tests first build or damage a file with a
 * separate SQLiteDB connection, so that opening meets a prepared state. The groups cover the first
 * open, a failed first start, damaged files moved aside, profiles, settings, calls with no
 * database, and the store's lock across threads.
 */
#include "store/datastore.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "store/store_fixture.h"

namespace vantrel {
namespace {

using test::QueryRows;
using test::QueryValue;
using test::Rows;
using namespace std::chrono_literals;

// sqlite_master as a new database must hold it: type, name, table, SQL.
const Rows kExpectedSchema = {
    {"table", "t_configdata", "t_configdata",
     "CREATE TABLE t_configdata(config_id INTEGER PRIMARY KEY AUTOINCREMENT, profile INTEGER, "
     "key TEXT, value TEXT)"},
    {"table", "sqlite_sequence", "sqlite_sequence", "CREATE TABLE sqlite_sequence(name,seq)"},
    {"table", "t_profile_data", "t_profile_data",
     "CREATE TABLE t_profile_data(profile INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, "
     "status INTEGER, app TEXT, type INTEGER)"},
    {"index", "profileindex", "t_profile_data", "CREATE INDEX profileindex ON t_profile_data(profile)"},
    {"table", "t_key_macro_data", "t_key_macro_data",
     "CREATE TABLE t_key_macro_data(key_id INTEGER PRIMARY KEY AUTOINCREMENT, profile INTEGER, "
     "fn_layer INTEGER, key_code INTEGER, layout_value INTEGER, layout_desc TEXT, "
     "macro_type INTEGER, macro_value INTEGER, macro_value2 INTEGER, macro_value3 INTEGER, "
     "macro_desc TEXT)"},
    {"index", "keyindex", "t_key_macro_data", "CREATE INDEX keyindex ON t_key_macro_data(key_id)"},
    {"table", "t_key_otherdata", "t_key_otherdata",
     "CREATE TABLE t_key_otherdata(macro_value INTEGER PRIMARY KEY AUTOINCREMENT, "
     "macro_desc TEXT, param TEXT, type INTEGER)"},
    {"index", "otheridindex", "t_key_otherdata",
     "CREATE INDEX otheridindex ON t_key_otherdata(macro_value)"},
    {"table", "t_macro_data", "t_macro_data",
     "CREATE TABLE t_macro_data(macro_id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, "
     "play_type INTEGER, play_times INTEGER, delay_type INTEGER, delay_time INTEGER)"},
    {"index", "macroidindex", "t_macro_data", "CREATE INDEX macroidindex ON t_macro_data(macro_id)"},
    {"table", "t_macrorecord", "t_macrorecord",
     "CREATE TABLE t_macrorecord(record_id INTEGER PRIMARY KEY AUTOINCREMENT, macro_id INTEGER, "
     "type INTEGER, record_index INTEGER, desc TEXT, value INTEGER, delay_time INTEGER)"},
    {"index", "macrorecordindex", "t_macrorecord",
     "CREATE INDEX macrorecordindex ON t_macrorecord(record_id)"},
    {"table", "t_light_data", "t_light_data",
     "CREATE TABLE t_light_data(light_id INTEGER PRIMARY KEY AUTOINCREMENT, profile INTEGER, "
     "name TEXT, mode INTEGER, brightness INTEGER, speed INTEGER, direction INTEGER, "
     "colorful INTEGER, colorindex INTEGER, color_value1 INTEGER, color_value2 INTEGER, "
     "color_value3 INTEGER, color_value4 INTEGER, color_value5 INTEGER, color_value6 INTEGER, "
     "color_value7 INTEGER, config_func INTEGER, reserved INTEGER, status INTEGER)"},
    {"index", "lightindex", "t_light_data", "CREATE INDEX lightindex ON t_light_data(light_id)"},
    {"table", "t_key_light_data", "t_key_light_data",
     "CREATE TABLE t_key_light_data(keylight_id INTEGER PRIMARY KEY AUTOINCREMENT, "
     "profile INTEGER, light_id INTEGER, key_code INTEGER, key_rgb INTEGER)"},
    {"index", "keylightindex", "t_key_light_data",
     "CREATE INDEX keylightindex ON t_key_light_data(keylight_id)"},
    {"table", "t_app_rule", "t_app_rule",
     "CREATE TABLE t_app_rule(rule_id INTEGER PRIMARY KEY AUTOINCREMENT, application TEXT, trigger TEXT, "
     "profile INTEGER)"},
};

// The settings rows of a new profile, in insertion order.
const Rows kExpectedDefaults = {
    {"version", "1.0.1"},           {"lightmode", "3"},
    {"sleep_light", "1"},           {"move_wakeup", "1"},
    {"move_closelight", "1"},       {"report_rate", "2"},
    {"report_rate_wireless", "1"},  {"report_count", "4"},
    {"report_flag", "127"},         {"button_respondtime", "8"},
    {"sensor_flag", "53"},          {"liftoff_height", "1"},
    {"scroll_flag", "1"},           {"e-sports_flag", "0"},
    {"leftbtn_lock", "1"},          {"dpi_flag", "6"},
    {"dpi_index", "1"},             {"dpi_count", "6"},
    {"dpi_group0_value", "800"},    {"dpi_group1_value", "1600"},
    {"dpi_group2_value", "2400"},   {"dpi_group3_value", "3200"},
    {"dpi_group4_value", "6400"},   {"dpi_group5_value", "26000"},
    {"dpi_group6_value", "26000"},  {"dpi_group7_value", "0"},
    {"dpi_group0_rgb", "255"},      {"dpi_group1_rgb", "16711680"},
    {"dpi_group2_rgb", "65280"},    {"dpi_group3_rgb", "65535"},
    {"dpi_group4_rgb", "16711935"}, {"dpi_group5_rgb", "16776960"},
    {"dpi_group6_rgb", "16712191"}, {"dpi_group7_rgb", "16777215"},
    {"dpi_group8_rgb", "2139135"},  {"mouse_speed", "10"},
    {"mouse_sensitivity", "1"},     {"wheel_scrollflag", "0"},
    {"wheel_scrolllines", "3"},     {"doubleclick_time", "550"},
};

// Flags for opening a file with a plain SQLiteDB connection, outside DataStore. It creates the
// file if absent, so tests can shape a database before the store opens it.
constexpr int kExistingFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;

// Ordering by config_id gives insertion order, because the column is an AUTOINCREMENT key.
// Comparing with kExpectedDefaults therefore checks the order of the rows as well as their
// contents.
Rows SettingsOf(DataStore& store, int profile) {
    return QueryRows(store, "SELECT key, value FROM t_configdata WHERE profile = " +
                                std::to_string(profile) + " ORDER BY config_id");
}

// Only the name is set. Every other field keeps the ProfileRecord default, which the profile tests
// rely on.
ProfileRecord NamedProfile(std::string name) {
    ProfileRecord record;
    record.name = std::move(name);
    return record;
}

// Formats a time in UTC in the same fixed-width, zero-padded form as the corrupt-file suffix.
// Because of that form, plain string comparison follows time order, which lets the damaged-file
// test bound the stamp with EXPECT_LE and EXPECT_GE.
std::string UtcStamp(std::time_t when) {
    std::tm parts{};
    gmtime_r(&when, &parts);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

// Files in `folder` whose names start with `prefix`.
std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& folder,
                                                     const std::string& prefix) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // rfind with start position 0 can only match at index 0, so this is a starts-with test.
        // The scan looks at the folder's direct entries only.
        if (entry.path().filename().string().rfind(prefix, 0) == 0) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// The fixture provides store_, the temporary dir_, OpenModel and DatabaseFile(model). The tests
// here add nothing to it.
class DataStoreTest : public test::StoreTest {};

// ---- opening and the schema ----

TEST_F(DataStoreTest, ANewModelGetsItsFileWithTheWholeSchemaInOrder) {
    EXPECT_TRUE(store_.OpenForDevice(dir_.path(), "model"));
    EXPECT_TRUE(store_.IsOpened());
    EXPECT_TRUE(std::filesystem::is_regular_file(DatabaseFile()));
    EXPECT_EQ(store_.DatabasePath(), DatabaseFile().string());
    // Ordering by rowid checks the order in which tables and indexes were created. sqlite_sequence
    // is second because SQLite makes it along with the first AUTOINCREMENT table.
    EXPECT_EQ(QueryRows(store_, "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY rowid"),
              kExpectedSchema);
}

TEST_F(DataStoreTest, ANewFileHoldsNoProfilesOrSettings) {
    OpenModel();
    EXPECT_EQ(QueryValue(store_, "SELECT count(*) FROM t_profile_data"), "0");
    EXPECT_EQ(QueryValue(store_, "SELECT count(*) FROM t_configdata"), "0");
}

TEST_F(DataStoreTest, TheFileKeepsTheDefaultRollbackJournal) {
    OpenModel();
    // "delete" is SQLite's default journal mode, so the store never switches the file to WAL.
    EXPECT_EQ(QueryValue(store_, "PRAGMA journal_mode"), "delete");
}

TEST_F(DataStoreTest, AnExistingDatabaseIsOpenedWithoutRunningTheSchemaAgain) {
    OpenModel();
    ASSERT_EQ(store_.AddProfile(NamedProfile("kept")), 1);
    // The index is dropped behind the store's back. If reopening ran the schema again, the index
    // would reappear and the check below would fail.
    ASSERT_EQ(store_.Exec("DROP INDEX keylightindex"), SQLITE_OK);
    store_.CloseDatabase();

    DataStore reopened;
    ASSERT_TRUE(reopened.OpenForDevice(dir_.path(), "model"));
    EXPECT_FALSE(reopened.IndexExists("keylightindex"));
    EXPECT_EQ(QueryRows(reopened, "SELECT profile, name FROM t_profile_data"), (Rows{{"1", "kept"}}));
    // The default rows written by AddProfile are still there after closing and reopening.
    EXPECT_EQ(SettingsOf(reopened, 1), kExpectedDefaults);
}

TEST_F(DataStoreTest, AnEmptyExistingFileGetsTheSchema) {
    // SQLite treats a zero-length file as an empty database, so the store applies the full schema
    // to it.
    test::WriteFileBytes(DatabaseFile(), "");
    ASSERT_TRUE(store_.OpenForDevice(dir_.path(), "model"));
    EXPECT_EQ(QueryRows(store_, "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY rowid"),
              kExpectedSchema);
}

TEST_F(DataStoreTest, ADatabaseLackingSomeTablesGetsThemAndKeepsItsOwn) {
    {
        SQLiteDB other;
        ASSERT_TRUE(other.Open(DatabaseFile().c_str(), "", kExistingFlags));
        ASSERT_EQ(other.Exec("CREATE TABLE t_profile_data(profile INTEGER PRIMARY KEY AUTOINCREMENT, "
                             "name TEXT, status INTEGER, app TEXT, type INTEGER);"
                             "INSERT INTO t_profile_data(name, status, app, type) VALUES ('old', 1, '', 0);"
                             "CREATE TABLE notes(text TEXT);"),
                  SQLITE_OK);
    }
    ASSERT_TRUE(store_.OpenForDevice(dir_.path(), "model"));
    EXPECT_TRUE(store_.TableExists("t_configdata"));
    EXPECT_TRUE(store_.TableExists("t_key_light_data"));
    EXPECT_TRUE(store_.TableExists("notes"));
    // The pre-existing 'old' row was inserted with status 1, so it becomes active profile 1. This
    // shows that existing rows survive while the missing tables are added and the foreign table
    // notes is left in place.
    EXPECT_EQ(store_.GetActiveProfile(), 1);
}

TEST_F(DataStoreTest, AMissingDbFolderFailsAndCreatesNothing) {
    // With no db folder the open must fail, and the store must not create the folder.
    std::filesystem::remove(dir_.path() / "db");
    EXPECT_FALSE(store_.OpenForDevice(dir_.path(), "model"));
    EXPECT_FALSE(store_.IsOpened());
    EXPECT_FALSE(store_.IsOpen());
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "db"));
}

TEST_F(DataStoreTest, AFolderAtTheDatabasePathFailsAndIsLeftAlone) {
    // A directory standing where the database file belongs makes the open fail. The store must not
    // remove the directory or its contents.
    std::filesystem::create_directory(DatabaseFile());
    test::WriteFileBytes(DatabaseFile() / "inside", "x");
    EXPECT_FALSE(store_.OpenForDevice(dir_.path(), "model"));
    EXPECT_FALSE(store_.IsOpened());
    EXPECT_FALSE(store_.IsOpen());
    EXPECT_EQ(test::ReadFileBytes(DatabaseFile() / "inside"), "x");
}

TEST_F(DataStoreTest, AWriterWaitsForAnotherProcesssLockInsteadOfFailing) {
    OpenModel();
    ASSERT_EQ(store_.AddProfile(NamedProfile("p")), 1);
    SQLiteDB other;
    // FULLMUTEX is used because this connection's END runs on a second thread.
    ASSERT_TRUE(other.Open(DatabaseFile().c_str(), "", SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX));
    // BEGIN IMMEDIATE takes the write lock on the file for this other connection, and it is
    // released 300ms later. SetSetting must wait out the lock instead of returning busy, and then
    // its write must be visible.
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    std::thread release([&other] {
        std::this_thread::sleep_for(300ms);
        other.Exec("END");
    });
    EXPECT_TRUE(store_.SetSetting(1, "dpi_index", "3"));
    release.join();
    std::string value;
    EXPECT_TRUE(store_.GetSetting(1, "dpi_index", value));
    EXPECT_EQ(value, "3");
}

TEST_F(DataStoreTest, OpeningAgainWhileOpenKeepsTheCurrentFile) {
    OpenModel("first");
    // A second open while one is active returns true and leaves the current file in use. A
    // different model is only taken after CloseDatabase.
    EXPECT_TRUE(store_.OpenForDevice(dir_.path(), "first"));
    store_.CloseDatabase();
    OpenModel("second");
    EXPECT_EQ(store_.DatabasePath(), DatabaseFile("second").string());
    EXPECT_TRUE(std::filesystem::exists(DatabaseFile("second")));
}

// ---- a first start that fails ----

TEST_F(DataStoreTest, ASchemaFailureRemovesTheNewFileAndLeavesTheStoreClosed) {
    // SQLite cannot create its rollback journal where a folder of that name stands.
    const std::filesystem::path journal = DatabaseFile().string() + "-journal";
    // The folder stops the journal, so the first schema write fails during the open.
    std::filesystem::create_directory(journal);

    EXPECT_FALSE(store_.OpenForDevice(dir_.path(), "model"));
    EXPECT_FALSE(store_.IsOpened());
    EXPECT_FALSE(store_.IsOpen());
    // The file created by the failed attempt is deleted, not left half-built.
    EXPECT_FALSE(std::filesystem::exists(DatabaseFile()));

    std::filesystem::remove(journal);
    // Once the obstruction is gone, the same store opens the model normally, so the failure left
    // no state that blocks a retry.
    EXPECT_TRUE(store_.OpenForDevice(dir_.path(), "model"));
    EXPECT_TRUE(store_.TableExists("t_key_light_data"));
}

TEST_F(DataStoreTest, AfterASchemaFailureAnotherModelOpensItsOwnFile) {
    std::filesystem::create_directory(DatabaseFile("broken").string() + "-journal");
    ASSERT_FALSE(store_.OpenForDevice(dir_.path(), "broken"));
    store_.CloseDatabase();

    EXPECT_TRUE(store_.OpenForDevice(dir_.path(), "fine"));
    EXPECT_TRUE(std::filesystem::exists(DatabaseFile("fine")));
    EXPECT_TRUE(store_.TableExists("t_configdata"));
    // The main database of the connection must be the fine model's file, not anything left over
    // from the broken attempt.
    EXPECT_EQ(QueryRows(store_, "SELECT file FROM pragma_database_list WHERE name = 'main'"),
              (Rows{{DatabaseFile("fine").string()}}));
}

TEST_F(DataStoreTest, CloseDatabaseClosesAnyConnectionEvenWithoutTheOpenedFlag) {
    // OpenInMemory gives a connection without setting the opened flag, which shows that IsOpen and
    // IsOpened report separate things. CloseDatabase must still close that connection.
    ASSERT_TRUE(store_.OpenInMemory(kExistingFlags));
    ASSERT_FALSE(store_.IsOpened());
    store_.CloseDatabase();
    EXPECT_FALSE(store_.IsOpen());
    EXPECT_FALSE(store_.IsOpened());
}

// ---- damaged files ----

TEST_F(DataStoreTest, AFileThatIsNotADatabaseIsMovedAsideAndReplaced) {
    // 6000 bytes of text cannot carry a valid SQLite header, so SQLite rejects the file as not a
    // database.
    const std::string garbage(6000, 'g');
    test::WriteFileBytes(DatabaseFile(), garbage);
    // The times read before and after the open bracket the moment the file was moved aside. The
    // stamp in its name must fall between them, to the second.
    const std::time_t before = std::time(nullptr);

    ASSERT_TRUE(store_.OpenForDevice(dir_.path(), "model"));
    const std::time_t after = std::time(nullptr);

    const auto aside = FilesStartingWith(dir_.path() / "db", "model_data.db.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    const std::string name = aside[0].filename().string();
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(model_data\.db\.corrupt-\d{8}T\d{6}Z)"))) << name;
    const std::string stamp = name.substr(std::string("model_data.db.corrupt-").size());
    EXPECT_LE(UtcStamp(before), stamp);
    EXPECT_GE(UtcStamp(after), stamp);
    // The moved file keeps the original bytes unchanged.
    EXPECT_EQ(test::ReadFileBytes(aside[0]), garbage);

    EXPECT_TRUE(store_.IsOpened());
    EXPECT_EQ(QueryRows(store_, "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY rowid"),
              kExpectedSchema);
    // The replacement is a fresh database, so the first new profile again gets id 1.
    EXPECT_EQ(store_.AddProfile(NamedProfile("fresh")), 1);
}

TEST_F(DataStoreTest, ADatabaseWithADamagedSchemaPageIsMovedAsideAndReplaced) {
    OpenModel();
    ASSERT_EQ(store_.AddProfile(NamedProfile("old")), 1);
    store_.CloseDatabase();
    std::string bytes = test::ReadFileBytes(DatabaseFile());
    // The file must extend past the first 4096-byte page, so that overwriting that page still
    // leaves the rest of the file intact.
    ASSERT_GT(bytes.size(), 4096u);
    // Only the bytes after the 100-byte file header, up to the end of the first page, are
    // overwritten. The header still looks valid, but the schema stored on that page can no longer
    // be read.
    for (std::size_t at = 100; at < 4096; ++at) {
        bytes[at] = static_cast<char>(0xA5);
    }
    test::WriteFileBytes(DatabaseFile(), bytes);

    DataStore reopened;
    ASSERT_TRUE(reopened.OpenForDevice(dir_.path(), "model"));
    const auto aside = FilesStartingWith(dir_.path() / "db", "model_data.db.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(test::ReadFileBytes(aside[0]), bytes);
    // The 'old' profile stays in the moved-aside copy, so the new file has no profiles.
    EXPECT_EQ(QueryValue(reopened, "SELECT count(*) FROM t_profile_data"), "0");
}

TEST_F(DataStoreTest, TheWriteAheadLogOfADamagedFileMovesWithIt) {
    test::WriteFileBytes(DatabaseFile(), std::string(5000, 'x'));
    // A write-ahead log lying beside the damaged file must not be applied to the replacement.
    test::WriteFileBytes(DatabaseFile().string() + "-wal", "log bytes");

    ASSERT_TRUE(store_.OpenForDevice(dir_.path(), "model"));
    const auto aside = FilesStartingWith(dir_.path() / "db", "model_data.db.corrupt-");
    std::vector<std::filesystem::path> logs;
    for (const auto& file : aside) {
        if (std::regex_match(file.filename().string(),
                             std::regex(R"(model_data\.db\.corrupt-\d{8}T\d{6}Z-wal)"))) {
            logs.push_back(file);
        }
    }
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(test::ReadFileBytes(logs[0]), "log bytes");
    // No log is left at the original path, where SQLite would look for one.
    EXPECT_FALSE(std::filesystem::exists(DatabaseFile().string() + "-wal"));
}

// ---- profiles ----

TEST_F(DataStoreTest, AddProfileStoresNameAndAppWithStatusAndTypeZero) {
    OpenModel();
    ProfileRecord record;
    // A non-ASCII name must be stored and read back byte for byte.
    record.name = "Profil é 1";
    record.app = "game.exe";
    record.status = 1;
    record.type = 7;
    EXPECT_EQ(store_.AddProfile(record), 1);
    EXPECT_EQ(store_.AddProfile(NamedProfile("second")), 2);
    // The record asked for status 1 and type 7, but the row holds 0 for both, so AddProfile writes
    // only the name and the app. The columns of SELECT * are profile, name, status, app, type.
    EXPECT_EQ(QueryRows(store_, "SELECT * FROM t_profile_data"),
              (Rows{{"1", "Profil é 1", "0", "game.exe", "0"}, {"2", "second", "0", "", "0"}}));
}

TEST_F(DataStoreTest, AddProfileInsertsTheFortyDefaultRowsInOrder) {
    OpenModel();
    ASSERT_EQ(store_.AddProfile(NamedProfile("a")), 1);
    ASSERT_EQ(store_.AddProfile(NamedProfile("b")), 2);
    EXPECT_EQ(SettingsOf(store_, 1), kExpectedDefaults);
    EXPECT_EQ(SettingsOf(store_, 2), kExpectedDefaults);
    // Each profile gets its own 40 rows, so two profiles give 80.
    EXPECT_EQ(QueryValue(store_, "SELECT count(*) FROM t_configdata"), "80");
}

TEST_F(DataStoreTest, InsertDefaultSettingsAddsTheRowsForAnyProfile) {
    OpenModel();
    // Profile 9 does not exist. The defaults are written anyway, because InsertDefaultSettings
    // does not look up the profile.
    store_.InsertDefaultSettings(9);
    EXPECT_EQ(SettingsOf(store_, 9), kExpectedDefaults);
}

TEST_F(DataStoreTest, AFailedProfileInsertAddsNoSettingsRows) {
    OpenModel();
    // The trigger aborts every insert into t_profile_data.
    ASSERT_EQ(store_.Exec("CREATE TRIGGER refuse BEFORE INSERT ON t_profile_data "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END;"),
              SQLITE_OK);
    // AddProfile returns 0 for the refused insert, and no settings rows follow it.
    EXPECT_EQ(store_.AddProfile(NamedProfile("refused")), 0);
    EXPECT_EQ(QueryValue(store_, "SELECT count(*) FROM t_configdata"), "0");
}

TEST_F(DataStoreTest, ListProfilesReplacesTheListsRecordsAndNeverDuplicates) {
    OpenModel();
    ProfileRecord gaming = NamedProfile("gaming");
    gaming.app = "x.exe";
    ASSERT_EQ(store_.AddProfile(gaming), 1);
    ASSERT_EQ(store_.AddProfile(NamedProfile("office")), 2);
    ASSERT_TRUE(store_.SetActiveProfile(2));

    // The list starts with three stale entries. ListProfiles must replace them rather than append,
    // so calling it twice still leaves two.
    std::vector<ProfileRecord> list(3, NamedProfile("stale"));
    EXPECT_EQ(store_.ListProfiles(list), 2);
    EXPECT_EQ(store_.ListProfiles(list), 2);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].profile, 1);
    EXPECT_EQ(list[0].name, "gaming");
    EXPECT_EQ(list[0].app, "x.exe");
    EXPECT_EQ(list[0].status, 0);
    EXPECT_EQ(list[1].profile, 2);
    EXPECT_EQ(list[1].name, "office");
    // Profile 2 reads status 1 because it was made active. Profile 1 reads 0.
    EXPECT_EQ(list[1].status, 1);
    EXPECT_EQ(list[1].type, 0);
}

TEST_F(DataStoreTest, NoProfileIsActiveInAnEmptyDatabase) {
    OpenModel();
    EXPECT_EQ(store_.GetActiveProfile(), 0);
}

TEST_F(DataStoreTest, SetActiveProfileLeavesExactlyThatProfileActive) {
    OpenModel();
    for (const char* name : {"a", "b", "c"}) {
        store_.AddProfile(NamedProfile(name));
    }
    EXPECT_TRUE(store_.SetActiveProfile(2));
    EXPECT_TRUE(store_.SetActiveProfile(3));
    EXPECT_EQ(store_.GetActiveProfile(), 3);
    // Making profile 3 active also clears profile 2, so only one row has status 1.
    EXPECT_EQ(QueryRows(store_, "SELECT profile FROM t_profile_data WHERE status = 1"), (Rows{{"3"}}));
}

TEST_F(DataStoreTest, MakingAMissingProfileActiveLeavesNoneActive) {
    OpenModel();
    store_.AddProfile(NamedProfile("a"));
    ASSERT_TRUE(store_.SetActiveProfile(1));
    // An id with no row still returns true, and the previous active profile is cleared. As a
    // result, GetActiveProfile finds none and returns 0.
    EXPECT_TRUE(store_.SetActiveProfile(42));
    EXPECT_EQ(store_.GetActiveProfile(), 0);
}

TEST_F(DataStoreTest, ProfileNamesAreReadAndRenamed) {
    OpenModel();
    store_.AddProfile(NamedProfile("before"));
    std::string name = "stale";
    EXPECT_TRUE(store_.GetProfileName(1, name));
    EXPECT_EQ(name, "before");
    EXPECT_TRUE(store_.RenameProfile(1, "after"));
    EXPECT_TRUE(store_.GetProfileName(1, name));
    EXPECT_EQ(name, "after");
    EXPECT_FALSE(store_.GetProfileName(2, name));
    // A failed lookup clears the output string rather than leaving the old value.
    EXPECT_EQ(name, "");
}

// ---- settings ----

TEST_F(DataStoreTest, SetSettingChangesOnlyThatProfilesValue) {
    OpenModel();
    store_.AddProfile(NamedProfile("a"));
    store_.AddProfile(NamedProfile("b"));
    EXPECT_TRUE(store_.SetSetting(2, "dpi_group0_value", "1200"));
    std::string value;
    EXPECT_TRUE(store_.GetSetting(2, "dpi_group0_value", value));
    EXPECT_EQ(value, "1200");
    EXPECT_TRUE(store_.GetSetting(1, "dpi_group0_value", value));
    EXPECT_EQ(value, "800");
}

TEST_F(DataStoreTest, SetSettingForAMissingKeyReportsSuccessAndStoresNothing) {
    OpenModel();
    store_.AddProfile(NamedProfile("a"));
    // A key that is not there, or a profile that is not there, is reported as success even though
    // no row matched.
    EXPECT_TRUE(store_.SetSetting(1, "no_such_key", "5"));
    EXPECT_TRUE(store_.SetSetting(7, "dpi_index", "5"));
    std::string value = "stale";
    EXPECT_FALSE(store_.GetSetting(1, "no_such_key", value));
    EXPECT_EQ(value, "");
    // No row is created for those calls, so profile 1 still has exactly its 40 defaults.
    EXPECT_EQ(QueryValue(store_, "SELECT count(*) FROM t_configdata"), "40");
}

TEST_F(DataStoreTest, KeysAreMatchedExactly) {
    OpenModel();
    store_.AddProfile(NamedProfile("a"));
    std::string value;
    // Keys match exactly: a change of case or a trailing space finds nothing, while a key with a
    // hyphen is found.
    EXPECT_FALSE(store_.GetSetting(1, "DPI_INDEX", value));
    EXPECT_FALSE(store_.GetSetting(1, "dpi_index ", value));
    EXPECT_TRUE(store_.GetSetting(1, "e-sports_flag", value));
    EXPECT_EQ(value, "0");
}

// ---- without a database ----

TEST(DataStoreWithoutDatabase, ReadsGiveEmptyResultsAndWritesFail) {
    // The store is never opened. Reads return 0, false or an empty list and clear their outputs,
    // writes return failure, and InsertDefaultSettings and CloseDatabase are only called to see
    // that they return.
    DataStore store;
    EXPECT_FALSE(store.IsOpened());
    EXPECT_EQ(store.GetActiveProfile(), 0);
    std::vector<ProfileRecord> list(2);
    EXPECT_EQ(store.ListProfiles(list), 0);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(store.AddProfile(NamedProfile("x")), 0);
    EXPECT_FALSE(store.SetActiveProfile(1));
    std::string text = "stale";
    EXPECT_FALSE(store.GetProfileName(1, text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(store.RenameProfile(1, "x"));
    text = "stale";
    EXPECT_FALSE(store.GetSetting(1, "dpi_index", text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(store.SetSetting(1, "dpi_index", "1"));
    store.InsertDefaultSettings(1);
    store.CloseDatabase();
    EXPECT_FALSE(store.IsOpen());
}

TEST(DataStoreInstance, IsOneObjectForTheProcess) {
    // Every call to Instance returns the same object.
    EXPECT_EQ(&DataStore::Instance(), &DataStore::Instance());
}

// ---- the lock ----

TEST_F(DataStoreTest, TwoThreadsCanWriteAndReadSettingsAtOnce) {
    OpenModel();
    ASSERT_EQ(store_.AddProfile(NamedProfile("shared")), 1);
    std::atomic<int> mismatches{0};
    // Each thread writes and reads back its own key 100 times. A mismatch counts a failed call or
    // a read that returned some other value.
    const auto work = [&](const std::string key) {
        for (int round = 0; round < 100; ++round) {
            const std::string written = std::to_string(round);
            std::string read;
            if (!store_.SetSetting(1, key, written) || !store_.GetSetting(1, key, read) ||
                read != written) {
                ++mismatches;
            }
        }
    };
    std::thread first(work, "dpi_group0_value");
    std::thread second(work, "dpi_group1_value");
    first.join();
    second.join();
    EXPECT_EQ(mismatches.load(), 0);
    // The last round writes 99, so both keys end at that value.
    EXPECT_EQ(QueryRows(store_, "SELECT value FROM t_configdata WHERE profile = 1 AND key IN "
                                "('dpi_group0_value', 'dpi_group1_value')"),
              (Rows{{"99"}, {"99"}}));
}

TEST_F(DataStoreTest, HoldingTheLockKeepsAnotherThreadsWritesOutOfATransaction) {
    OpenModel();
    ASSERT_EQ(store_.AddProfile(NamedProfile("shared")), 1);
    std::atomic<bool> written{false};
    std::thread other;
    {
        // The lock is held on this thread together with an open transaction.
        const auto hold = store_.Lock();
        SQLiteAutoTransaction transaction(&store_);
        ASSERT_TRUE(store_.SetSetting(1, "dpi_index", "5"));
        other = std::thread([&] {
            // This write blocks on the store's lock, so it cannot land inside the transaction held
            // above.
            store_.SetSetting(1, "dpi_count", "2");
            written = true;
        });
        std::this_thread::sleep_for(100ms);
        EXPECT_FALSE(written.load()) << "the other thread should wait for the lock";
        // AddProfile succeeds on the thread that already holds the lock, so taking the lock again
        // from the same thread does not block.
        EXPECT_EQ(store_.AddProfile(NamedProfile("re-entered")), 2);
        // The rollback undoes both dpi_index 5 and the re-entered profile. The transaction is
        // destroyed before the lock guard, and only then can the other thread write.
        transaction.Rollback();
    }
    other.join();
    std::string value;
    EXPECT_TRUE(store_.GetSetting(1, "dpi_index", value));
    // dpi_index is back to its default of 1, while dpi_count holds the value written after the
    // lock was released.
    EXPECT_EQ(value, "1");
    EXPECT_TRUE(store_.GetSetting(1, "dpi_count", value));
    EXPECT_EQ(value, "2");
    EXPECT_EQ(QueryValue(store_, "SELECT count(*) FROM t_profile_data"), "1");
}

}  // namespace
}  // namespace vantrel
