// The button-assignment, macro and lighting rows of the settings store.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "store/datastore.h"
#include "store/store_fixture.h"

namespace vantrel {
namespace {

using test::CommitCounter;
using test::QueryRows;
using test::ReaderHoldingTheFile;
using test::QueryValue;
using test::Rows;

// The table name is pasted into the SQL text, so only fixed table names are passed. The single
// count value is parsed with stoi.
int CountRows(DataStore& store, const std::string& table) {
    return std::stoi(QueryValue(store, "SELECT count(*) FROM " + table));
}

// A button is identified by profile, fn_layer and key_code. The layout and macro fields are fixed,
// except for the two values whose zero or non-zero state decides whether a row is kept.
KeyAssignment Assignment(int profile, int fn_layer, int key_code, int macro_value, int macro_value2) {
    KeyAssignment record;
    record.profile = profile;
    record.fn_layer = fn_layer;
    record.key_code = key_code;
    record.layout_value = 0x10;
    record.layout_desc = "Left";
    record.macro_type = 3;
    record.macro_value = macro_value;
    record.macro_value2 = macro_value2;
    record.macro_value3 = 9;
    record.macro_desc = "Ctrl + C";
    return record;
}

// value and delay_time are derived from the index, so a test can check any row by its position.
// Index 299 gives value 399 and delay 1299.
MacroRecord Record(int macro_id, int record_index, const std::string& desc) {
    MacroRecord record;
    record.macro_id = macro_id;
    record.type = 1;
    record.record_index = record_index;
    record.value = 100 + record_index;
    record.delay_time = 1000 + record_index;
    record.desc = desc;
    return record;
}

// color_value[at] is 0x110000 times (at + 1) plus the mode, so every slot and every mode differs.
// Mode 3 gives 0x110003 in the first slot and 0x770003 in the seventh. status starts at 0, meaning
// not active.
LightRecord Light(int profile, int mode, const std::string& name) {
    LightRecord record;
    record.profile = profile;
    record.name = name;
    record.mode = mode;
    record.brightness = 3;
    record.speed = 2;
    record.direction = 1;
    record.colorful = 1;
    record.colorindex = 4;
    for (int at = 0; at < 7; ++at) {
        record.color_value[at] = 0x110000 * (at + 1) + mode;
    }
    record.config_func = 5;
    record.reserved = 6;
    record.status = 0;
    return record;
}

class DataStoreTablesTest : public test::StoreTest {
protected:
    // The base fixture runs first, then OpenModel opens the store each test uses.
    void SetUp() override {
        test::StoreTest::SetUp();
        OpenModel();
    }
};

// ---- button assignments ----

TEST_F(DataStoreTablesTest, AnAssignmentIsStoredAndReadBackWithEveryField) {
    // SetKeyAssignment returns the new key_id, which must be positive.
    const int id = store_.SetKeyAssignment(Assignment(1, 0, 0xF1, 0x51, 0x02));
    ASSERT_GT(id, 0);
    KeyAssignment read;
    ASSERT_TRUE(store_.GetKeyAssignment(1, 0, 0xF1, read));
    EXPECT_EQ(read.key_id, id);
    EXPECT_EQ(read.profile, 1);
    EXPECT_EQ(read.fn_layer, 0);
    EXPECT_EQ(read.key_code, 0xF1);
    EXPECT_EQ(read.layout_value, 0x10);
    EXPECT_EQ(read.layout_desc, "Left");
    EXPECT_EQ(read.macro_type, 3);
    EXPECT_EQ(read.macro_value, 0x51);
    EXPECT_EQ(read.macro_value2, 0x02);
    EXPECT_EQ(read.macro_value3, 9);
    EXPECT_EQ(read.macro_desc, "Ctrl + C");
}

TEST_F(DataStoreTablesTest, AnAssignmentWithBothValuesZeroDeletesTheRowAndInsertsNothing) {
    // Both macro_value and macro_value2 are zero in the second call. That removes the existing row
    // and returns 0, even though macro_value3 is still 9.
    ASSERT_GT(store_.SetKeyAssignment(Assignment(1, 0, 0xF1, 0x51, 0)), 0);
    EXPECT_EQ(store_.SetKeyAssignment(Assignment(1, 0, 0xF1, 0, 0)), 0);
    KeyAssignment read;
    EXPECT_FALSE(store_.GetKeyAssignment(1, 0, 0xF1, read));
    EXPECT_EQ(CountRows(store_, "t_key_macro_data"), 0);
}

TEST_F(DataStoreTablesTest, AnAssignmentWithOnlyTheSecondValueIsStored) {
    // A non-zero macro_value2 alone is enough for the row to be stored.
    EXPECT_GT(store_.SetKeyAssignment(Assignment(1, 0, 0xF2, 0, 0x04)), 0);
    EXPECT_EQ(CountRows(store_, "t_key_macro_data"), 1);
}

TEST_F(DataStoreTablesTest, AssigningAButtonTwiceLeavesOneRowWithANewId) {
    // A second assignment to the same button replaces the row rather than updating it, so the
    // surviving key_id is larger than the first.
    const int first = store_.SetKeyAssignment(Assignment(1, 0, 0xF1, 0x51, 0));
    const int second = store_.SetKeyAssignment(Assignment(1, 0, 0xF1, 0x52, 0));
    EXPECT_GT(second, first);
    EXPECT_EQ(QueryRows(store_, "SELECT key_id, macro_value FROM t_key_macro_data"),
              (Rows{{std::to_string(second), std::to_string(0x52)}}));
}

TEST_F(DataStoreTablesTest, ReplacingOneButtonLeavesTheOthersAlone) {
    store_.SetKeyAssignment(Assignment(1, 0, 0xF1, 1, 0));
    store_.SetKeyAssignment(Assignment(1, 1, 0xF1, 2, 0));
    store_.SetKeyAssignment(Assignment(2, 0, 0xF1, 3, 0));
    store_.SetKeyAssignment(Assignment(1, 0, 0xF2, 4, 0));
    // This clears only profile 1, layer 0, key 0xF1. The rows that differ in layer, profile or key
    // code keep their values 2, 3 and 4.
    store_.SetKeyAssignment(Assignment(1, 0, 0xF1, 0, 0));
    EXPECT_EQ(QueryRows(store_, "SELECT macro_value FROM t_key_macro_data ORDER BY macro_value"),
              (Rows{{"2"}, {"3"}, {"4"}}));
}

TEST_F(DataStoreTablesTest, SetKeyDescriptionChangesOnlyThatButtonsText) {
    store_.SetKeyAssignment(Assignment(1, 0, 0xF1, 1, 0));
    store_.SetKeyAssignment(Assignment(1, 0, 0xF2, 2, 0));
    // Only the description of 0xF2 changes, and non-ASCII text is stored as given. 0xF1 keeps
    // "Ctrl + C" and both rows keep their macro values.
    EXPECT_TRUE(store_.SetKeyDescription(1, 0, 0xF2, "Macro «copy»"));
    EXPECT_EQ(QueryRows(store_, "SELECT macro_desc, macro_value FROM t_key_macro_data ORDER BY key_code"),
              (Rows{{"Ctrl + C", "1"}, {"Macro «copy»", "2"}}));
}

TEST_F(DataStoreTablesTest, ListKeyAssignmentsGivesTheRowsOfOneProfileAndLayer) {
    store_.SetKeyAssignment(Assignment(1, 0, 0xF1, 1, 0));
    store_.SetKeyAssignment(Assignment(1, 0, 0xF3, 2, 0));
    store_.SetKeyAssignment(Assignment(1, 1, 0xF1, 3, 0));
    store_.SetKeyAssignment(Assignment(2, 0, 0xF1, 4, 0));
    // The vector starts with five entries. Listing must clear it, so a profile with no rows, such
    // as 3 below, leaves it empty.
    std::vector<KeyAssignment> list(5);
    EXPECT_EQ(store_.ListKeyAssignments(1, 0, list), 2);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].key_code, 0xF1);
    EXPECT_EQ(list[0].macro_value, 1);
    EXPECT_EQ(list[1].key_code, 0xF3);
    EXPECT_EQ(list[1].macro_desc, "Ctrl + C");
    EXPECT_EQ(store_.ListKeyAssignments(3, 0, list), 0);
    EXPECT_TRUE(list.empty());
}

TEST_F(DataStoreTablesTest, DeleteKeyAssignmentsResetsEveryButtonOfOneProfile) {
    store_.SetKeyAssignment(Assignment(1, 0, 0xF1, 1, 0));
    store_.SetKeyAssignment(Assignment(1, 1, 0xF2, 2, 0));
    store_.SetKeyAssignment(Assignment(2, 0, 0xF1, 3, 0));
    // Every layer of profile 1 is removed, while profile 2 stays.
    EXPECT_TRUE(store_.DeleteKeyAssignments(1));
    EXPECT_EQ(QueryRows(store_, "SELECT profile FROM t_key_macro_data"), (Rows{{"2"}}));
}

// ---- macros ----

TEST_F(DataStoreTablesTest, AMacroIsStoredWithItsPlaySettings) {
    // The arguments after the name are play type, play times, delay type and delay time, in the
    // order GetMacro reads them back.
    const int id = store_.AddMacro("Burst", 2, 5, 0, 30);
    ASSERT_GT(id, 0);
    MacroInfo read;
    ASSERT_TRUE(store_.GetMacro(id, read));
    EXPECT_EQ(read.macro_id, id);
    EXPECT_EQ(read.name, "Burst");
    EXPECT_EQ(read.play_type, 2);
    EXPECT_EQ(read.play_times, 5);
    EXPECT_EQ(read.delay_type, 0);
    EXPECT_EQ(read.delay_time, 30);
    EXPECT_FALSE(store_.GetMacro(id + 1, read));
}

TEST_F(DataStoreTablesTest, AnEditorMacroPlaysOnceWithRecordedDelays) {
    // Without settings, a macro is stored with play type 0, played once, delay type 1 and delay
    // time 0.
    const int id = store_.AddMacro("Recorded");
    EXPECT_EQ(QueryRows(store_, "SELECT name, play_type, play_times, delay_type, delay_time "
                                "FROM t_macro_data WHERE macro_id = " + std::to_string(id)),
              (Rows{{"Recorded", "0", "1", "1", "0"}}));
}

TEST_F(DataStoreTablesTest, UpdateAndRenameChangeOnlyTheirMacro) {
    const int first = store_.AddMacro("one");
    const int second = store_.AddMacro("two");
    // UpdateMacro rewrites all settings of the first macro. RenameMacro changes only the name of
    // the second, which keeps its default play count of 1.
    EXPECT_TRUE(store_.UpdateMacro(first, "uno", 1, 3, 2, 50));
    EXPECT_TRUE(store_.RenameMacro(second, "dos"));
    std::vector<MacroInfo> list;
    ASSERT_EQ(store_.ListMacros(list), 2);
    EXPECT_EQ(list[0].name, "uno");
    EXPECT_EQ(list[0].play_type, 1);
    EXPECT_EQ(list[0].play_times, 3);
    EXPECT_EQ(list[0].delay_type, 2);
    EXPECT_EQ(list[0].delay_time, 50);
    EXPECT_EQ(list[1].name, "dos");
    EXPECT_EQ(list[1].play_times, 1);
}

TEST_F(DataStoreTablesTest, ListMacrosEmptiesTheListFirst) {
    store_.AddMacro("only");
    std::vector<MacroInfo> list(4);
    // Called twice to show that the second listing replaces the first rather than adding to it.
    EXPECT_EQ(store_.ListMacros(list), 1);
    EXPECT_EQ(store_.ListMacros(list), 1);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "only");
}

TEST_F(DataStoreTablesTest, AMacroRecordKeepsEveryField) {
    // The arguments are macro id, type, record index, description, value and delay time, as the
    // reads below confirm.
    const int id = store_.AddMacroRecord(7, 2, 3, "A down", 0x41, 125);
    ASSERT_GT(id, 0);
    std::vector<MacroRecord> list;
    ASSERT_EQ(store_.ListMacroRecords(7, list), 1);
    EXPECT_EQ(list[0].record_id, id);
    EXPECT_EQ(list[0].macro_id, 7);
    EXPECT_EQ(list[0].type, 2);
    EXPECT_EQ(list[0].record_index, 3);
    EXPECT_EQ(list[0].desc, "A down");
    EXPECT_EQ(list[0].value, 0x41);
    EXPECT_EQ(list[0].delay_time, 125);
}

TEST_F(DataStoreTablesTest, MacroRecordsComeSortedByIndexWhateverTheInsertOrder) {
    for (int index : {3, 0, 2, 1}) {
        store_.AddMacroRecord(1, 1, index, "r" + std::to_string(index), index, 0);
    }
    // Another macro's record, with index -1, would come first in any sort by index, so its absence
    // shows the list is filtered by macro.
    store_.AddMacroRecord(2, 1, -1, "other macro", 0, 0);
    std::vector<MacroRecord> list(2);
    ASSERT_EQ(store_.ListMacroRecords(1, list), 4);
    for (int at = 0; at < 4; ++at) {
        EXPECT_EQ(list[at].record_index, at);
        EXPECT_EQ(list[at].desc, "r" + std::to_string(at));
    }
}

TEST_F(DataStoreTablesTest, AddMacroRecordsWritesTheWholeListInOneCommit) {
    std::vector<MacroRecord> list;
    for (int index = 0; index < 300; ++index) {
        list.push_back(Record(4, index, "key " + std::to_string(index)));
    }
    // CommitCounter counts the commits made while it exists, so 300 inserts must land in a single
    // commit.
    CommitCounter counter(store_);
    store_.AddMacroRecords(list);
    EXPECT_EQ(counter.commits(), 1);

    std::vector<MacroRecord> read;
    ASSERT_EQ(store_.ListMacroRecords(4, read), 300);
    EXPECT_EQ(read[299].desc, "key 299");
    EXPECT_EQ(read[299].value, 100 + 299);
    EXPECT_EQ(read[299].delay_time, 1000 + 299);
    EXPECT_EQ(read[0].desc, "key 0");
}

TEST_F(DataStoreTablesTest, AFailedRecordDoesNotStopTheOthers) {
    // The trigger aborts any insert whose record_index is 1, so only the middle record fails.
    ASSERT_EQ(store_.Exec("CREATE TRIGGER refuse BEFORE INSERT ON t_macrorecord "
                          "WHEN NEW.record_index = 1 BEGIN SELECT RAISE(ABORT, 'refused'); END;"),
              SQLITE_OK);
    // The return value is not checked here. What matters is that "a" and "c" are kept around the
    // refused "b".
    store_.AddMacroRecords({Record(1, 0, "a"), Record(1, 1, "b"), Record(1, 2, "c")});
    EXPECT_EQ(QueryRows(store_, "SELECT desc FROM t_macrorecord ORDER BY record_index"),
              (Rows{{"a"}, {"c"}}));
}

// A non-zero result from sqlite3_get_autocommit means no transaction is open on the handle.
bool InAutocommit(DataStore& store) { return sqlite3_get_autocommit(store.GetHandle()) != 0; }

TEST_F(DataStoreTablesTest, RecordsThatCannotBeCommittedAreTakenBackAndLeaveNoTransactionOpen) {
    const int id = store_.AddMacro("macro");
    // A 20 ms busy timeout makes the blocked commit give up quickly instead of waiting.
    store_.SetBusyTimeout(20);
    // A second connection keeps a read of t_macrorecord open, so this store cannot get the lock it
    // needs to commit.
    ReaderHoldingTheFile reader(DatabaseFile(), "t_macrorecord");
    ASSERT_TRUE(reader.Holding());
    EXPECT_FALSE(store_.AddMacroRecords({Record(id, 0, "a"), Record(id, 1, "b")}));
    EXPECT_TRUE(InAutocommit(store_)) << "later saves would stay uncommitted behind an open transaction";
    reader.Release();

    // After the reader lets go, no record is left, which shows the failed inserts were rolled
    // back.
    EXPECT_EQ(CountRows(store_, "t_macrorecord"), 0);
    EXPECT_TRUE(store_.RenameMacro(id, "renamed"));
    // A separate connection sees the rename, which proves the store's next save was committed
    // rather than caught in a leftover transaction.
    SQLiteDB other;
    ASSERT_TRUE(other.Open(DatabaseFile().c_str(), "", SQLITE_OPEN_READWRITE));
    EXPECT_EQ(QueryValue(other, "SELECT name FROM t_macro_data"), "renamed") << "the next save reaches the file";
}

TEST_F(DataStoreTablesTest, ReplaceMacroRecordsSwapsTheWholeListInOneCommit) {
    const int id = store_.AddMacro("macro");
    const int other = store_.AddMacro("other");
    ASSERT_TRUE(store_.AddMacroRecords({Record(id, 0, "old"), Record(other, 0, "kept")}));
    CommitCounter counter(store_);
    // The macro's old records go and the new ones come in under one commit. The other macro's
    // "kept" record is untouched, and ordering by macro_id then record_index gives x, y, kept.
    EXPECT_TRUE(store_.ReplaceMacroRecords(id, {Record(id, 0, "x"), Record(id, 1, "y")}));
    EXPECT_EQ(counter.commits(), 1);
    EXPECT_EQ(QueryRows(store_, "SELECT desc FROM t_macrorecord ORDER BY macro_id, record_index"),
              (Rows{{"x"}, {"y"}, {"kept"}}));
}

// Turns every commit that would keep a newly inserted macro record into a
// rollback, as a failed END of the insertion would: a commit of the
// deletion alone still goes through.
class RecordInsertsCannotBeCommitted {
public:
    // The update hook notes any insert into t_macrorecord. The commit hook then returns non-zero
    // for the next commit, which SQLite turns into a rollback. std::exchange clears the flag, so a
    // later commit with no such insert proceeds.
    explicit RecordInsertsCannotBeCommitted(DataStore& store) : store_(store) {
        sqlite3_update_hook(store_.GetHandle(), &RecordInsertsCannotBeCommitted::Changed, this);
        sqlite3_commit_hook(store_.GetHandle(), &RecordInsertsCannotBeCommitted::Committing, this);
    }
    // Removes both hooks from the store's handle, so statements after the scope ends commit
    // normally. Copying is deleted because the hooks are registered with this object's address.
    ~RecordInsertsCannotBeCommitted() {
        sqlite3_update_hook(store_.GetHandle(), nullptr, nullptr);
        sqlite3_commit_hook(store_.GetHandle(), nullptr, nullptr);
    }
    RecordInsertsCannotBeCommitted(const RecordInsertsCannotBeCommitted&) = delete;
    RecordInsertsCannotBeCommitted& operator=(const RecordInsertsCannotBeCommitted&) = delete;

private:
    static void Changed(void* self, int operation, const char*, const char* table, sqlite3_int64) {
        // Only inserts into t_macrorecord set the flag. Deletions and other tables leave it alone.
        if (operation == SQLITE_INSERT && std::string(table) == "t_macrorecord") {
            static_cast<RecordInsertsCannotBeCommitted*>(self)->inserted_ = true;
        }
    }
    static int Committing(void* self) { return std::exchange(static_cast<RecordInsertsCannotBeCommitted*>(self)->inserted_, false) ? 1 : 0; }

    // The store must outlive this object, since the destructor uses its handle.
    DataStore& store_;
    bool inserted_ = false;
};

TEST_F(DataStoreTablesTest, AReplacementWhoseNewRecordsCannotBeCommittedLeavesTheMacroAsItWas) {
    const int id = store_.AddMacro("macro");
    ASSERT_TRUE(store_.AddMacroRecords({Record(id, 0, "old 0"), Record(id, 1, "old 1")}));
    {
        RecordInsertsCannotBeCommitted refuse(store_);
        EXPECT_FALSE(store_.ReplaceMacroRecords(id, {Record(id, 0, "new")}));
    }
    EXPECT_TRUE(InAutocommit(store_));
    EXPECT_EQ(QueryRows(store_, "SELECT desc FROM t_macrorecord ORDER BY record_index"),
              (Rows{{"old 0"}, {"old 1"}}))
        << "the deletion must not be kept without the records that replace it";
}

TEST_F(DataStoreTablesTest, AReplacementBlockedByAnotherReaderLeavesTheMacroAsItWas) {
    const int id = store_.AddMacro("macro");
    ASSERT_TRUE(store_.AddMacroRecords({Record(id, 0, "old 0"), Record(id, 1, "old 1")}));
    store_.SetBusyTimeout(20);
    {
        ReaderHoldingTheFile reader(DatabaseFile(), "t_macrorecord");
        ASSERT_TRUE(reader.Holding());
        EXPECT_FALSE(store_.ReplaceMacroRecords(id, {Record(id, 0, "new")}));
        EXPECT_TRUE(InAutocommit(store_));
    }
    EXPECT_EQ(QueryRows(store_, "SELECT desc FROM t_macrorecord ORDER BY record_index"),
              (Rows{{"old 0"}, {"old 1"}}));
}

TEST_F(DataStoreTablesTest, DeleteMacroRemovesTheMacroAndOnlyItsRecords) {
    const int doomed = store_.AddMacro("doomed");
    const int kept = store_.AddMacro("kept");
    store_.AddMacroRecords({Record(doomed, 0, "x"), Record(doomed, 1, "y"), Record(kept, 0, "z")});
    // Deleting a macro removes its row and its records. The other macro and its record "z" stay.
    EXPECT_TRUE(store_.DeleteMacro(doomed));
    MacroInfo read;
    EXPECT_FALSE(store_.GetMacro(doomed, read));
    EXPECT_TRUE(store_.GetMacro(kept, read));
    EXPECT_EQ(QueryRows(store_, "SELECT desc FROM t_macrorecord"), (Rows{{"z"}}));
}

TEST_F(DataStoreTablesTest, DeletingAMacroWithoutRecordsSucceeds) {
    const int id = store_.AddMacro("empty");
    // A macro with no records still deletes successfully.
    EXPECT_TRUE(store_.DeleteMacro(id));
    EXPECT_EQ(CountRows(store_, "t_macro_data"), 0);
}

TEST_F(DataStoreTablesTest, DeleteMacroRecordsKeepsTheMacro) {
    const int id = store_.AddMacro("keep me");
    // A record under id + 1, which has no macro, is kept: deletion is by macro id only. The macro
    // row itself remains.
    store_.AddMacroRecords({Record(id, 0, "x"), Record(id + 1, 0, "y")});
    EXPECT_TRUE(store_.DeleteMacroRecords(id));
    EXPECT_EQ(QueryRows(store_, "SELECT desc FROM t_macrorecord"), (Rows{{"y"}}));
    MacroInfo read;
    EXPECT_TRUE(store_.GetMacro(id, read));
}

TEST_F(DataStoreTablesTest, ACopiedMacroGetsItsOwnRecords) {
    // The copy is made through the public calls: read the source settings, add a new macro with
    // them, point each record at the new id, and add the records.
    const int source = store_.AddMacro("source", 1, 2, 1, 0);
    store_.AddMacroRecords({Record(source, 0, "a"), Record(source, 1, "b")});
    MacroInfo info;
    ASSERT_TRUE(store_.GetMacro(source, info));
    const int copy = store_.AddMacro(info.name, info.play_type, info.play_times, info.delay_type,
                                     info.delay_time);
    std::vector<MacroRecord> records;
    ASSERT_EQ(store_.ListMacroRecords(source, records), 2);
    for (MacroRecord& record : records) {
        record.macro_id = copy;
    }
    store_.AddMacroRecords(records);
    std::vector<MacroRecord> copied;
    EXPECT_EQ(store_.ListMacroRecords(copy, copied), 2);
    EXPECT_EQ(copied[1].desc, "b");
    // The source still has its two records, so the copy added rows rather than moving them.
    EXPECT_EQ(store_.ListMacroRecords(source, records), 2);
}

// ---- lighting ----

TEST_F(DataStoreTablesTest, ALightIsStoredWithEveryField) {
    LightRecord added = Light(2, 4, "Breathing");
    // status 1 is passed through AddLight unchanged, unlike the 0 that Light() sets.
    added.status = 1;
    const int id = store_.AddLight(added);
    ASSERT_GT(id, 0);
    LightRecord read;
    // A light is found by profile and mode. Another mode in the same profile, or the same mode in
    // another profile, is not a match.
    ASSERT_TRUE(store_.GetLight(2, 4, read));
    EXPECT_EQ(read.light_id, id);
    EXPECT_EQ(read.profile, 2);
    EXPECT_EQ(read.name, "Breathing");
    EXPECT_EQ(read.mode, 4);
    EXPECT_EQ(read.brightness, 3);
    EXPECT_EQ(read.speed, 2);
    EXPECT_EQ(read.direction, 1);
    EXPECT_EQ(read.colorful, 1);
    EXPECT_EQ(read.colorindex, 4);
    for (int at = 0; at < 7; ++at) {
        EXPECT_EQ(read.color_value[at], 0x110000 * (at + 1) + 4) << "color " << at + 1;
    }
    EXPECT_EQ(read.config_func, 5);
    EXPECT_EQ(read.reserved, 6);
    EXPECT_EQ(read.status, 1);
    EXPECT_FALSE(store_.GetLight(2, 5, read));
    EXPECT_FALSE(store_.GetLight(1, 4, read));
}

TEST_F(DataStoreTablesTest, ListAndCountLightsOfOneProfile) {
    for (int mode = 1; mode <= 6; ++mode) {
        store_.AddLight(Light(1, mode, "m" + std::to_string(mode)));
    }
    store_.AddLight(Light(2, 1, "other"));
    EXPECT_EQ(store_.CountLights(1), 6);
    EXPECT_EQ(store_.CountLights(2), 1);
    EXPECT_EQ(store_.CountLights(3), 0);
    // The vector starts with nine entries and must come back with exactly the six rows of profile
    // 1.
    std::vector<LightRecord> list(9);
    ASSERT_EQ(store_.ListLights(1, list), 6);
    EXPECT_EQ(list[0].mode, 1);
    EXPECT_EQ(list[5].name, "m6");
}

TEST_F(DataStoreTablesTest, TheActiveLightModeIsTheOnlyOneWithStatusOne) {
    // Every profile gets modes 1 to 3, so the status change below must stay within one profile.
    for (int mode = 1; mode <= 3; ++mode) {
        store_.AddLight(Light(1, mode, "m"));
        store_.AddLight(Light(2, mode, "m"));
    }
    // No row has status 1 yet, and 0 means no active mode.
    EXPECT_EQ(store_.GetActiveLightMode(1), 0);
    EXPECT_TRUE(store_.SetActiveLightMode(1, 2));
    // Activating mode 3 clears mode 2 of the same profile. Profile 2's own activation below does
    // not touch profile 1.
    EXPECT_TRUE(store_.SetActiveLightMode(1, 3));
    EXPECT_TRUE(store_.SetActiveLightMode(2, 1));
    EXPECT_EQ(store_.GetActiveLightMode(1), 3);
    EXPECT_EQ(store_.GetActiveLightMode(2), 1);
    EXPECT_EQ(QueryRows(store_, "SELECT profile, mode FROM t_light_data WHERE status = 1 ORDER BY profile"),
              (Rows{{"1", "3"}, {"2", "1"}}));
}

TEST_F(DataStoreTablesTest, ActivatingAMissingLightModeLeavesNoneActiveAndSucceeds) {
    store_.AddLight(Light(1, 1, "m"));
    store_.AddLight(Light(1, 2, "m"));
    ASSERT_TRUE(store_.SetActiveLightMode(1, 2));
    // Mode 9 has no row. The call still succeeds and clears the status of every mode of profile 1,
    // so none is active afterwards.
    EXPECT_TRUE(store_.SetActiveLightMode(1, 9));
    EXPECT_EQ(store_.GetActiveLightMode(1), 0);
    EXPECT_EQ(QueryValue(store_, "SELECT sum(status) FROM t_light_data"), "0");
}

TEST_F(DataStoreTablesTest, AProfileWithoutLightRowsHasNoActiveMode) {
    store_.AddLight(Light(1, 1, "m"));
    store_.SetActiveLightMode(1, 1);
    // Profile 2 has no light rows at all, so it reports 0, whatever profile 1 has set.
    EXPECT_EQ(store_.GetActiveLightMode(2), 0);
}

TEST_F(DataStoreTablesTest, UpdateLightChangesOnlyTheFourteenEffectValues) {
    const int id = store_.AddLight(Light(1, 2, "Wave"));
    store_.AddLight(Light(1, 3, "Static"));
    store_.AddLight(Light(2, 2, "Wave"));
    ASSERT_TRUE(store_.SetActiveLightMode(1, 2));

    LightRecord changed;
    ASSERT_TRUE(store_.GetLight(1, 2, changed));
    // The id, name, mode and status changed here must all be ignored. The row to update comes only
    // from the profile and mode arguments.
    changed.light_id = 999;
    changed.name = "renamed";
    changed.mode = 7;
    changed.status = 0;
    changed.brightness = 10;
    changed.speed = 11;
    changed.direction = 12;
    changed.colorful = 13;
    changed.colorindex = 14;
    for (int at = 0; at < 7; ++at) {
        changed.color_value[at] = 15 + at;
    }
    changed.config_func = 22;
    changed.reserved = 23;
    EXPECT_TRUE(store_.UpdateLight(1, 2, changed));

    // SELECT * gives light_id, profile, name, mode, then brightness through colorindex, the seven
    // colours, config_func, reserved and status. Only the fourteen values from brightness to
    // reserved change. Status stays 1 from the earlier activation, and the two other rows keep the
    // values Light() gave them.
    EXPECT_EQ(QueryRows(store_, "SELECT * FROM t_light_data ORDER BY light_id"),
              (Rows{{std::to_string(id), "1", "Wave", "2", "10", "11", "12", "13", "14", "15", "16",
                     "17", "18", "19", "20", "21", "22", "23", "1"},
                    {std::to_string(id + 1), "1", "Static", "3", "3", "2", "1", "1", "4",
                     std::to_string(0x110000 + 3), std::to_string(0x220000 + 3),
                     std::to_string(0x330000 + 3), std::to_string(0x440000 + 3),
                     std::to_string(0x550000 + 3), std::to_string(0x660000 + 3),
                     std::to_string(0x770000 + 3), "5", "6", "0"},
                    {std::to_string(id + 2), "2", "Wave", "2", "3", "2", "1", "1", "4",
                     std::to_string(0x110000 + 2), std::to_string(0x220000 + 2),
                     std::to_string(0x330000 + 2), std::to_string(0x440000 + 2),
                     std::to_string(0x550000 + 2), std::to_string(0x660000 + 2),
                     std::to_string(0x770000 + 2), "5", "6", "0"}}));
}

// ---- without a database ----

TEST(DataStoreTablesWithoutDatabase, ReadsGiveNothingAndWritesFail) {
    // The store is never opened. Writes return 0 or false, and every list passed in is emptied.
    DataStore store;
    KeyAssignment key;
    // A non-zero macro_value keeps this from being the both-zero case that deletes instead of
    // storing.
    key.macro_value = 1;
    EXPECT_EQ(store.SetKeyAssignment(key), 0);
    EXPECT_FALSE(store.SetKeyDescription(1, 0, 1, "x"));
    std::vector<KeyAssignment> keys(1);
    EXPECT_EQ(store.ListKeyAssignments(1, 0, keys), 0);
    EXPECT_TRUE(keys.empty());
    EXPECT_FALSE(store.GetKeyAssignment(1, 0, 1, key));
    EXPECT_FALSE(store.DeleteKeyAssignments(1));

    EXPECT_EQ(store.AddMacro("x", 0, 1, 1, 0), 0);
    EXPECT_EQ(store.AddMacro("x"), 0);
    EXPECT_FALSE(store.UpdateMacro(1, "x", 0, 1, 1, 0));
    EXPECT_FALSE(store.RenameMacro(1, "x"));
    std::vector<MacroInfo> macros(1);
    EXPECT_EQ(store.ListMacros(macros), 0);
    EXPECT_TRUE(macros.empty());
    MacroInfo macro;
    EXPECT_FALSE(store.GetMacro(1, macro));
    EXPECT_FALSE(store.DeleteMacro(1));
    EXPECT_EQ(store.AddMacroRecord(1, 1, 0, "x", 0, 0), 0);
    EXPECT_FALSE(store.AddMacroRecords({Record(1, 0, "x")}));
    EXPECT_FALSE(store.ReplaceMacroRecords(1, {Record(1, 0, "x")}));
    EXPECT_FALSE(store.DeleteMacroRecords(1));
    std::vector<MacroRecord> records(1);
    EXPECT_EQ(store.ListMacroRecords(1, records), 0);
    EXPECT_TRUE(records.empty());

    std::vector<LightRecord> lights(1);
    EXPECT_EQ(store.ListLights(1, lights), 0);
    EXPECT_TRUE(lights.empty());
    EXPECT_EQ(store.CountLights(1), 0);
    LightRecord light;
    EXPECT_FALSE(store.GetLight(1, 1, light));
    EXPECT_EQ(store.GetActiveLightMode(1), 0);
    EXPECT_EQ(store.AddLight(Light(1, 1, "x")), 0);
    EXPECT_FALSE(store.UpdateLight(1, 1, light));
    EXPECT_FALSE(store.SetActiveLightMode(1, 1));
}

}  // namespace
}  // namespace vantrel
