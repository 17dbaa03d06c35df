/*
 * Tests the SQLite wrapper types: SQLiteDB owns a connection, SQLiteStatement a prepared
 * statement, SQLiteResultTable the result of GetTable, and SQLiteAutoTransaction a BEGIN/END pair
 * on a connection. Each group first checks the fixed results of an object with nothing to work on,
 * then the behaviour on an open connection. OpenDatabase gives each test a fresh in-memory
 * database holding table t with rows 'one' and 'two' (ids 1 and 2) and an index on name.
 * StatementLog and FileIsUnlocked observe effects from outside: which SQL text actually reached
 * SQLite, and whether a file's lock has been released. The move tests check that ownership passes
 * once and that a target's earlier resource is released first.
 */
#include "store/sqlite3/sqlite3db.h"

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "store/store_fixture.h"
#include "support/test_support.h"

namespace vantrel {
namespace {

// File connections add SQLITE_OPEN_FULLMUTEX, SQLite's serialized threading mode; in-memory
// connections use only read-write and create.
constexpr int kFileFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
constexpr int kMemoryFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;

// Records every statement text that reaches SQLite on a connection.
class StatementLog {
public:
    explicit StatementLog(SQLiteDB& db) {
        // The trace hook keeps a raw pointer to this log, so the log must outlive every statement
        // run on the connection while the trace is installed.
        sqlite3_trace_v2(db.GetHandle(), SQLITE_TRACE_STMT, &StatementLog::Record, this);
    }
    const std::vector<std::string>& texts() const { return texts_; }

private:
    // For SQLITE_TRACE_STMT the last argument is the statement's unexpanded SQL text, so bound
    // values appear as placeholders; the trace interface expects 0 back.
    static int Record(unsigned, void* context, void*, void* text) {
        static_cast<StatementLog*>(context)->texts_.emplace_back(static_cast<const char*>(text));
        return 0;
    }
    std::vector<std::string> texts_;
};

// Returns the first column of the first row; the markers "<no row>" and "<null>" keep a failed
// query from matching a real text value.
std::string SingleText(SQLiteDB& db, const char* sql) {
    SQLiteStatement statement;
    if (db.Prepare(statement, sql) != SQLITE_OK || statement.Step() != SQLITE_ROW) {
        return "<no row>";
    }
    const char* text = statement.GetText(0);
    return text ? text : "<null>";
}

// sqlite3_get_autocommit is nonzero when no transaction is open, so false means a BEGIN has taken
// effect and has not yet ended.
bool InAutocommit(SQLiteDB& db) { return sqlite3_get_autocommit(db.GetHandle()) != 0; }

// True when another connection can take the file's write lock at once, i.e.
// no connection holding a transaction on it is still alive.
bool FileIsUnlocked(const std::filesystem::path& file) {
    // A separate connection is used; BEGIN EXCLUSIVE needs the file's exclusive lock, so it
    // succeeds only when no other connection still holds a lock, and END releases it again.
    SQLiteDB probe;
    if (!probe.Open(file.c_str(), "", kFileFlags)) {
        return false;
    }
    return probe.Exec("BEGIN EXCLUSIVE") == SQLITE_OK && probe.Exec("END") == SQLITE_OK;
}

class OpenDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        // Every OpenDatabase test starts with ids 1 and 2 in t, so a test's own insert gets id 3,
        // which several tests query by.
        ASSERT_TRUE(db_.OpenInMemory(kMemoryFlags));
        ASSERT_EQ(db_.Exec("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT);"
                           "CREATE INDEX t_index ON t(name);"
                           "INSERT INTO t(name) VALUES ('one'), ('two');"),
                  SQLITE_OK);
    }
    SQLiteDB db_;
};

// ---- an object without a connection ----

struct MissingConnectionCase {
    const char* operation;
    // Each result is widened to long long so bools, codes and counts fit one table; bools map to 1
    // and 0.
    std::function<long long(SQLiteDB&)> call;
    long long expected;
};

TEST(SQLiteDBWithoutConnection, EveryOperationGivesItsFixedValue) {
    const std::vector<MissingConnectionCase> cases = {
        {"Close", [](SQLiteDB& db) { return db.Close() ? 1 : 0; }, 1},
        {"IsOpen", [](SQLiteDB& db) { return db.IsOpen() ? 1 : 0; }, 0},
        {"Exec", [](SQLiteDB& db) { return db.Exec("SELECT 1"); }, SQLITE_MISUSE},
        {"Prepare",
         [](SQLiteDB& db) {
             SQLiteStatement statement;
             return db.Prepare(statement, "SELECT 1");
         },
         SQLITE_MISUSE},
        {"GetTable",
         [](SQLiteDB& db) {
             SQLiteResultTable table;
             return db.GetTable("SELECT 1", table);
         },
         SQLITE_MISUSE},
        {"TableExists", [](SQLiteDB& db) { return db.TableExists("t") ? 1 : 0; }, 0},
        {"IndexExists", [](SQLiteDB& db) { return db.IndexExists("t") ? 1 : 0; }, 0},
        {"ColumnExists", [](SQLiteDB& db) { return db.ColumnExists("t", "c") ? 1 : 0; }, 0},
        {"Vacuum", [](SQLiteDB& db) { return db.Vacuum() ? 1 : 0; }, 0},
        {"Changes", [](SQLiteDB& db) { return db.Changes(); }, -1},
        {"TotalChanges", [](SQLiteDB& db) { return db.TotalChanges(); }, -1},
        {"LastInsertRowId", [](SQLiteDB& db) { return db.LastInsertRowId(); }, -1},
        {"ErrorCode", [](SQLiteDB& db) { return db.ErrorCode(); }, 0},
        {"ExtendedErrorCode", [](SQLiteDB& db) { return db.ExtendedErrorCode(); }, 0},
        {"SetBusyTimeout", [](SQLiteDB& db) { return db.SetBusyTimeout(100); }, SQLITE_MISUSE},
        {"GetHandle", [](SQLiteDB& db) { return db.GetHandle() == nullptr ? 1 : 0; }, 1},
    };
    for (const MissingConnectionCase& each : cases) {
        // A fresh SQLiteDB per case keeps one call from affecting the next; Interrupt is called
        // first to show it changes none of the results without a connection.
        SQLiteDB db;
        db.Interrupt();
        EXPECT_EQ(each.call(db), each.expected) << each.operation;
    }
}

// Prepare on an object with no connection must still finalize the statement passed in, even one
// from another connection; otherwise that statement would keep the open connection from closing,
// which the last check detects.
TEST(SQLiteDBWithoutConnection, PrepareStillFinalizesTheStatementItWasGiven) {
    SQLiteDB open;
    ASSERT_TRUE(open.OpenInMemory(kMemoryFlags));
    SQLiteStatement statement;
    ASSERT_EQ(open.Prepare(statement, "SELECT 1"), SQLITE_OK);

    SQLiteDB closed;
    EXPECT_EQ(closed.Prepare(statement, "SELECT 1"), SQLITE_MISUSE);
    EXPECT_FALSE(statement.IsValid());
    EXPECT_TRUE(open.Close()) << "the statement should have been finalized";
}

TEST(SQLiteDBWithoutConnection, ClosingNothingSucceeds) {
    // Close with no connection returns true every time, including a second call in a row.
    SQLiteDB db;
    EXPECT_TRUE(db.Close());
    EXPECT_TRUE(db.Close());
}

// ---- opening ----

TEST(SQLiteDBOpen, ANonEmptyKeyFailsWithoutConnectionOrFile) {
    test::TempDir dir;
    const std::filesystem::path file = dir / "keyed.db";
    SQLiteDB db;
    // A non-empty key is refused: the open fails, no connection is kept and the file is not
    // created.
    EXPECT_FALSE(db.Open(file.c_str(), "secret", kFileFlags));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(SQLiteDBOpen, AnEmptyKeyOpensAndCreatesTheFile) {
    test::TempDir dir;
    const std::filesystem::path file = dir / "plain.db";
    SQLiteDB db;
    ASSERT_TRUE(db.Open(file.c_str(), "", kFileFlags));
    EXPECT_TRUE(db.IsOpen());
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST(SQLiteDBOpen, ANullFileNameFails) {
    SQLiteDB db;
    // A null path leaves the object without a connection.
    EXPECT_FALSE(db.Open(nullptr, "", kFileFlags));
    EXPECT_FALSE(db.IsOpen());
}

TEST(SQLiteDBOpen, AFileThatCannotBeOpenedLeavesNoConnection) {
    test::TempDir dir;
    // The parent folder does not exist and SQLITE_OPEN_CREATE creates only the file itself, so the
    // open fails and no half-open handle may remain.
    const std::filesystem::path file = dir / "missing-folder" / "x.db";
    SQLiteDB db;
    EXPECT_FALSE(db.Open(file.c_str(), "", kFileFlags));
    EXPECT_FALSE(db.IsOpen());
}

TEST(SQLiteDBOpen, ReopeningClosesTheConnectionHeldBefore) {
    test::TempDir dir;
    const std::filesystem::path first = dir / "first.db";
    SQLiteDB db;
    ASSERT_TRUE(db.Open(first.c_str(), "", kFileFlags));
    // BEGIN EXCLUSIVE holds the file's lock until the transaction ends or the connection closes,
    // which makes the release observable through FileIsUnlocked.
    ASSERT_EQ(db.Exec("CREATE TABLE t(x); BEGIN EXCLUSIVE;"), SQLITE_OK);
    ASSERT_FALSE(FileIsUnlocked(first));

    // Opening again on the same object must first close the file connection, dropping its open
    // transaction and lock.
    ASSERT_TRUE(db.OpenInMemory(kMemoryFlags));
    EXPECT_TRUE(FileIsUnlocked(first));
}

// Each in-memory open gives a separate, empty database, and closing discards it, so table t is
// gone after the reopen.
TEST(SQLiteDBOpen, InMemoryDatabasesArePrivateAndVanishOnClose) {
    SQLiteDB one;
    SQLiteDB other;
    ASSERT_TRUE(one.OpenInMemory(kMemoryFlags));
    ASSERT_TRUE(other.OpenInMemory(kMemoryFlags));
    ASSERT_EQ(one.Exec("CREATE TABLE t(x)"), SQLITE_OK);
    EXPECT_TRUE(one.TableExists("t"));
    EXPECT_FALSE(other.TableExists("t"));

    ASSERT_TRUE(one.Close());
    ASSERT_TRUE(one.OpenInMemory(kMemoryFlags));
    EXPECT_FALSE(one.TableExists("t"));
}

TEST(SQLiteDBOpen, ReportsALibraryOfAtLeastTheNeededRelease) {
    // LibVersionNumber reports the linked library in SQLite's integer version form, compared here
    // with a minimum release number.
    EXPECT_GE(SQLiteDB::LibVersionNumber(), 3030001);
}

// ---- connection operations ----

TEST_F(OpenDatabase, NullSqlIsMisuse) {
    SQLiteStatement statement;
    SQLiteResultTable table;
    // Null SQL is rejected with SQLITE_MISUSE by all three entry points.
    EXPECT_EQ(db_.Exec(nullptr), SQLITE_MISUSE);
    EXPECT_EQ(db_.Prepare(statement, nullptr), SQLITE_MISUSE);
    EXPECT_EQ(db_.GetTable(nullptr, table), SQLITE_MISUSE);
}

TEST_F(OpenDatabase, ExecHandsEveryRowToTheCallback) {
    std::vector<std::string> names;
    // Exec passes each row's values as text to the callback, with the vector as the void*
    // argument; returning 0 lets Exec go on to the next row.
    const auto collect = [](void* argument, int, char** values, char**) {
        static_cast<std::vector<std::string>*>(argument)->emplace_back(values[0]);
        return 0;
    };
    EXPECT_EQ(db_.Exec("SELECT name FROM t ORDER BY id", collect, &names), SQLITE_OK);
    EXPECT_EQ(names, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(db_.Exec("NOT SQL"), SQLITE_ERROR);
}

TEST_F(OpenDatabase, PrepareHonoursAnExplicitLength) {
    SQLiteStatement statement;
    // A length of 8 bytes cuts the text to "SELECT 1", so the result is 1, not 12345.
    ASSERT_EQ(db_.Prepare(statement, "SELECT 12345", 8), SQLITE_OK);
    ASSERT_EQ(statement.Step(), SQLITE_ROW);
    EXPECT_EQ(statement.GetInt(0), 1);
}

// Preparing into a statement that already holds one must finalize the old one; Close succeeds only
// once no statement is left on the connection, so it detects a leaked first statement.
TEST_F(OpenDatabase, PrepareReplacesTheStatementHeldBefore) {
    SQLiteStatement statement;
    ASSERT_EQ(db_.Prepare(statement, "SELECT 1"), SQLITE_OK);
    ASSERT_EQ(db_.Prepare(statement, "SELECT 2"), SQLITE_OK);
    ASSERT_EQ(statement.Step(), SQLITE_ROW);
    EXPECT_EQ(statement.GetInt(0), 2);
    statement.Finalize();
    EXPECT_TRUE(db_.Close()) << "the first statement should have been finalized";
}

// Each check matches only its own kind of schema object: t_index is an index, not a table, and a
// null name gives false.
TEST_F(OpenDatabase, TableAndIndexExistenceTellTheTypesApart) {
    EXPECT_TRUE(db_.TableExists("t"));
    EXPECT_FALSE(db_.TableExists("t_index"));
    EXPECT_TRUE(db_.IndexExists("t_index"));
    EXPECT_FALSE(db_.IndexExists("t"));
    EXPECT_FALSE(db_.TableExists("missing"));
    EXPECT_FALSE(db_.TableExists(nullptr));
}

// Column names compare exactly: a different case or a prefix does not match, and a missing table
// or a table name with a stray parenthesis must also give false.
TEST_F(OpenDatabase, ColumnExistsComparesNamesCaseSensitively) {
    EXPECT_TRUE(db_.ColumnExists("t", "name"));
    EXPECT_FALSE(db_.ColumnExists("t", "Name"));
    EXPECT_FALSE(db_.ColumnExists("t", "nam"));
    EXPECT_FALSE(db_.ColumnExists("missing", "name"));
    EXPECT_FALSE(db_.ColumnExists("t)", "name"));
}

TEST_F(OpenDatabase, CountsChangesAndTheLastInsertedRow) {
    ASSERT_EQ(db_.Exec("INSERT INTO t(name) VALUES ('three')"), SQLITE_OK);
    EXPECT_EQ(db_.LastInsertRowId(), 3);
    EXPECT_EQ(db_.Changes(), 1);
    ASSERT_EQ(db_.Exec("UPDATE t SET name = 'x'"), SQLITE_OK);
    EXPECT_EQ(db_.Changes(), 3);
    // TotalChanges counts every row changed since the connection opened: 2 rows inserted in SetUp,
    // 1 insert here and 3 rows updated, 6 in all; Changes reports only the last statement, first 1
    // then 3.
    EXPECT_EQ(db_.TotalChanges(), 3 + 1 + 2);
}

TEST_F(OpenDatabase, ReportsTheCodeOfTheLastFailure) {
    EXPECT_EQ(db_.Exec("SELECT * FROM missing"), SQLITE_ERROR);
    EXPECT_EQ(db_.ErrorCode(), SQLITE_ERROR);
    // The low byte of an extended SQLite result code is its primary code, so masking with 0xFF
    // must give SQLITE_ERROR.
    EXPECT_EQ(db_.ExtendedErrorCode() & 0xFF, SQLITE_ERROR);
}

TEST_F(OpenDatabase, VacuumAndBusyTimeoutSucceed) {
    EXPECT_TRUE(db_.Vacuum());
    EXPECT_EQ(db_.SetBusyTimeout(250), SQLITE_OK);
}

TEST_F(OpenDatabase, CloseFailsWhileAStatementLivesAndKeepsTheHandle) {
    SQLiteStatement statement;
    ASSERT_EQ(db_.Prepare(statement, "SELECT 1"), SQLITE_OK);
    // Close fails while a prepared statement is alive and keeps the handle, so the object stays
    // usable; after Finalize the same Close succeeds.
    EXPECT_FALSE(db_.Close());
    EXPECT_TRUE(db_.IsOpen());
    EXPECT_EQ(statement.Finalize(), SQLITE_OK);
    EXPECT_TRUE(db_.Close());
    EXPECT_FALSE(db_.IsOpen());
}

TEST(SQLiteDBLifetime, ADestroyedConnectionWithALiveStatementIsStillReleased) {
    // Under the sanitizers a leaked connection shows up as a leak report.
    SQLiteStatement statement;
    {
        // The statement outlives its SQLiteDB, yet it stays valid after the scope ends and still
        // finalizes with SQLITE_OK.
        SQLiteDB db;
        ASSERT_TRUE(db.OpenInMemory(kMemoryFlags));
        ASSERT_EQ(db.Prepare(statement, "SELECT 1"), SQLITE_OK);
    }
    EXPECT_TRUE(statement.IsValid());
    EXPECT_EQ(statement.Finalize(), SQLITE_OK);
}

// ---- statements ----

TEST(SQLiteStatementEmpty, EveryOperationGivesItsFixedValue) {
    SQLiteStatement statement;
    // Step and Reset on an empty statement report misuse, while Finalize returns SQLITE_OK and
    // IsDone is true.
    EXPECT_EQ(statement.Step(), SQLITE_MISUSE);
    EXPECT_EQ(statement.Reset(), SQLITE_MISUSE);
    EXPECT_EQ(statement.Finalize(), SQLITE_OK);
    EXPECT_FALSE(statement.IsValid());
    EXPECT_TRUE(statement.IsDone());
    EXPECT_EQ(statement.GetHandle(), nullptr);

    const char text[] = "x";
    const std::string owned = "x";
    // Every bind form, including both raw-text overloads and the string overload, must give
    // SQLITE_MISUSE; each is evaluated once while the vector is built.
    const std::vector<std::pair<const char*, int>> binds = {
        {"BindInt", statement.BindInt(1, 1)},
        {"BindInt64", statement.BindInt64(1, 1)},
        {"BindDouble", statement.BindDouble(1, 1.0)},
        {"BindNull", statement.BindNull(1)},
        {"BindZeroBlob", statement.BindZeroBlob(1, 4)},
        {"BindValue", statement.BindValue(1, nullptr)},
        {"BindText with length", statement.BindText(1, text, 1)},
        {"BindText", statement.BindText(1, text)},
        {"BindText of a string", statement.BindText(1, owned)},
        {"BindBlob", statement.BindBlob(1, text, 1)},
    };
    for (const auto& [name, code] : binds) {
        EXPECT_EQ(code, SQLITE_MISUSE) << name;
    }

    // With no statement the column getters give zero or null.
    EXPECT_EQ(statement.GetInt(0), 0);
    EXPECT_EQ(statement.GetInt64(0), 0);
    EXPECT_EQ(statement.GetDouble(0), 0.0);
    EXPECT_EQ(statement.GetText(0), nullptr);
    EXPECT_EQ(statement.GetText16(0), nullptr);
    EXPECT_EQ(statement.GetBlob(0), nullptr);
    EXPECT_EQ(statement.GetBytes16(0), 0);
    EXPECT_EQ(statement.GetValue(0), nullptr);
    EXPECT_EQ(statement.GetColumnType(0), 0);
}

TEST_F(OpenDatabase, StepAfterAFailedPrepareIsMisuse) {
    SQLiteStatement statement;
    // The syntax error leaves the statement invalid, so Step gives SQLITE_MISUSE instead of
    // running anything.
    EXPECT_EQ(db_.Prepare(statement, "SELEKT 1"), SQLITE_ERROR);
    EXPECT_FALSE(statement.IsValid());
    EXPECT_EQ(statement.Step(), SQLITE_MISUSE);
}

// IsDone starts true after Prepare and only Reset clears it; a row keeps it false, SQLITE_DONE
// sets it, Reset clears it again and Finalize sets it.
TEST_F(OpenDatabase, TheDoneFlagFollowsStepResetAndFinalize) {
    SQLiteStatement statement;
    ASSERT_EQ(db_.Prepare(statement, "SELECT name FROM t"), SQLITE_OK);
    EXPECT_TRUE(statement.IsDone()) << "preparing leaves the flag of a new statement set";
    EXPECT_EQ(statement.Reset(), SQLITE_OK);
    EXPECT_FALSE(statement.IsDone());
    EXPECT_EQ(statement.Step(), SQLITE_ROW);
    EXPECT_FALSE(statement.IsDone());
    EXPECT_EQ(statement.Step(), SQLITE_ROW);
    EXPECT_EQ(statement.Step(), SQLITE_DONE);
    EXPECT_TRUE(statement.IsDone());
    EXPECT_EQ(statement.Reset(), SQLITE_OK);
    EXPECT_FALSE(statement.IsDone());
    EXPECT_EQ(statement.Finalize(), SQLITE_OK);
    EXPECT_TRUE(statement.IsDone());
}

TEST_F(OpenDatabase, FinalizeAfterAFailedStepReportsTheErrorAndReleasesTheStatement) {
    // The second insert of 1 breaks the UNIQUE constraint; Finalize returns that code rather than
    // SQLITE_OK but still releases the statement, as the successful Close shows.
    ASSERT_EQ(db_.Exec("CREATE TABLE u(x UNIQUE); INSERT INTO u VALUES (1);"), SQLITE_OK);
    SQLiteStatement statement;
    ASSERT_EQ(db_.Prepare(statement, "INSERT INTO u VALUES (1)"), SQLITE_OK);
    EXPECT_EQ(statement.Step(), SQLITE_CONSTRAINT);
    EXPECT_EQ(statement.Finalize(), SQLITE_CONSTRAINT);
    EXPECT_FALSE(statement.IsValid());
    EXPECT_TRUE(db_.Close());
}

TEST_F(OpenDatabase, BoundTextIsReadAtStepTimeNotCopied) {
    SQLiteStatement statement;
    ASSERT_EQ(db_.Prepare(statement, "INSERT INTO t(name) VALUES (?)"), SQLITE_OK);
    char buffer[] = "before";
    // BindText does not copy: the buffer becomes "after!" (the same 7 bytes with the terminator)
    // after binding, and row 3 holds the new text, so bound text must stay alive and unchanged
    // until Step.
    ASSERT_EQ(statement.BindText(1, buffer), SQLITE_OK);
    std::memcpy(buffer, "after!", sizeof buffer);
    ASSERT_EQ(statement.Step(), SQLITE_DONE);
    EXPECT_EQ(SingleText(db_, "SELECT name FROM t WHERE id = 3"), "after!");
}

TEST_F(OpenDatabase, BindsEveryKindOfValue) {
    ASSERT_EQ(db_.Exec("CREATE TABLE v(a, b, c, d, e, f, g, h, i)"), SQLITE_OK);
    SQLiteStatement copy;
    // copy is stepped to a row so that GetValue(0) yields a value BindValue can bind into another
    // statement.
    ASSERT_EQ(db_.Prepare(copy, "SELECT 'copied'"), SQLITE_OK);
    ASSERT_EQ(copy.Step(), SQLITE_ROW);

    SQLiteStatement statement;
    ASSERT_EQ(db_.Prepare(statement, "INSERT INTO v VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"), SQLITE_OK);
    const std::string owned = "owned";
    const char blob[] = {1, 2, 3};
    EXPECT_EQ(statement.BindInt(1, -7), SQLITE_OK);
    EXPECT_EQ(statement.BindInt64(2, 1LL << 40), SQLITE_OK);
    EXPECT_EQ(statement.BindDouble(3, 2.5), SQLITE_OK);
    EXPECT_EQ(statement.BindNull(4), SQLITE_OK);
    // A zero blob of 4 bytes is stored as a blob, read back below as SQLITE_BLOB.
    EXPECT_EQ(statement.BindZeroBlob(5, 4), SQLITE_OK);
    EXPECT_EQ(statement.BindValue(6, copy.GetValue(0)), SQLITE_OK);
    // The explicit length keeps only the first 3 bytes, so "abc" is stored.
    EXPECT_EQ(statement.BindText(7, "abcdef", 3), SQLITE_OK);
    EXPECT_EQ(statement.BindText(8, owned), SQLITE_OK);
    EXPECT_EQ(statement.BindBlob(9, blob, sizeof blob), SQLITE_OK);
    // The statement has only 9 placeholders, so index 10 gives SQLITE_RANGE.
    EXPECT_EQ(statement.BindInt(10, 0), SQLITE_RANGE);
    ASSERT_EQ(statement.Step(), SQLITE_DONE);

    SQLiteStatement row;
    ASSERT_EQ(db_.Prepare(row, "SELECT * FROM v"), SQLITE_OK);
    ASSERT_EQ(row.Step(), SQLITE_ROW);
    EXPECT_EQ(row.GetInt(0), -7);
    EXPECT_EQ(row.GetInt64(1), 1LL << 40);
    EXPECT_EQ(row.GetDouble(2), 2.5);
    EXPECT_EQ(row.GetColumnType(3), SQLITE_NULL);
    EXPECT_EQ(row.GetColumnType(4), SQLITE_BLOB);
    EXPECT_STREQ(row.GetText(5), "copied");
    EXPECT_STREQ(row.GetText(6), "abc");
    EXPECT_STREQ(row.GetText(7), "owned");
    ASSERT_NE(row.GetBlob(8), nullptr);
    EXPECT_EQ(std::memcmp(row.GetBlob(8), blob, sizeof blob), 0);
    // "abc" in UTF-16 is 3 code units of 2 bytes each, so GetBytes16 gives 6 and the first unit is
    // 'a'.
    EXPECT_EQ(row.GetBytes16(6), 6);
    ASSERT_NE(row.GetText16(6), nullptr);
    EXPECT_EQ(static_cast<const char16_t*>(row.GetText16(6))[0], u'a');
}

TEST_F(OpenDatabase, ANullTextBindsNull) {
    SQLiteStatement statement;
    ASSERT_EQ(db_.Prepare(statement, "SELECT ? IS NULL"), SQLITE_OK);
    // A null const char* binds SQL NULL, so "? IS NULL" gives 1; the cast selects the raw-pointer
    // overload.
    ASSERT_EQ(statement.BindText(1, static_cast<const char*>(nullptr)), SQLITE_OK);
    ASSERT_EQ(statement.Step(), SQLITE_ROW);
    EXPECT_EQ(statement.GetInt(0), 1);
}

// ---- result tables ----

TEST(SQLiteResultTableEmpty, HoldsZerosAndNulls) {
    // A default table holds nothing: counts are 0 and every accessor gives nullptr, and Free on it
    // leaves it empty.
    SQLiteResultTable table;
    EXPECT_TRUE(table.IsEmpty());
    EXPECT_EQ(table.Rows(), 0);
    EXPECT_EQ(table.Columns(), 0);
    EXPECT_EQ(table.GetValue(0, 0), nullptr);
    EXPECT_EQ(table.GetColumnName(0), nullptr);
    EXPECT_EQ(table.GetRow(0), nullptr);
    table.Free();
    EXPECT_TRUE(table.IsEmpty());
}

TEST_F(OpenDatabase, GetTableGivesHeaderAndCellsWithinBoundsOnly) {
    SQLiteResultTable table;
    // Rows excludes the header row: 2 rows and 2 columns. Any index outside 0..Rows-1 or
    // 0..Columns-1, including -1, gives nullptr, and GetRow(1) is the second data row, so its
    // element 1 is "two".
    ASSERT_EQ(db_.GetTable("SELECT id, name FROM t ORDER BY id", table), SQLITE_OK);
    ASSERT_FALSE(table.IsEmpty());
    EXPECT_EQ(table.Rows(), 2);
    EXPECT_EQ(table.Columns(), 2);
    EXPECT_STREQ(table.GetColumnName(0), "id");
    EXPECT_STREQ(table.GetColumnName(1), "name");
    EXPECT_EQ(table.GetColumnName(2), nullptr);
    EXPECT_EQ(table.GetColumnName(-1), nullptr);
    EXPECT_STREQ(table.GetValue(0, 0), "1");
    EXPECT_STREQ(table.GetValue(1, 1), "two");
    EXPECT_EQ(table.GetValue(2, 0), nullptr);
    EXPECT_EQ(table.GetValue(0, -1), nullptr);
    EXPECT_EQ(table.GetValue(0, 2), nullptr);
    EXPECT_EQ(table.GetValue(-1, 0), nullptr);
    ASSERT_NE(table.GetRow(1), nullptr);
    EXPECT_STREQ(table.GetRow(1)[1], "two");
    table.Free();
    EXPECT_TRUE(table.IsEmpty());
    EXPECT_EQ(table.Rows(), 0);
}

TEST_F(OpenDatabase, GetTableReplacesWhatTheTableHeldAndFailsCleanly) {
    SQLiteResultTable table;
    // GetTable into a filled table replaces its contents with the single row "42"; a failing query
    // leaves it empty rather than keeping the old rows.
    ASSERT_EQ(db_.GetTable("SELECT name FROM t", table), SQLITE_OK);
    ASSERT_EQ(db_.GetTable("SELECT 42", table), SQLITE_OK);
    EXPECT_EQ(table.Rows(), 1);
    EXPECT_STREQ(table.GetValue(0, 0), "42");
    EXPECT_EQ(db_.GetTable("SELECT * FROM missing", table), SQLITE_ERROR);
    EXPECT_TRUE(table.IsEmpty());
    EXPECT_EQ(table.GetValue(0, 0), nullptr);
}

// ---- transactions ----

TEST(SQLiteAutoTransactionWithoutConnection, SendsNothingAndFails) {
    // With a null connection nothing is sent: the transaction is never active, and Begin, Commit
    // and Rollback all return false.
    SQLiteAutoTransaction transaction(nullptr);
    EXPECT_FALSE(transaction.IsActive());
    EXPECT_FALSE(transaction.Begin());
    EXPECT_FALSE(transaction.Commit());
    EXPECT_FALSE(transaction.Rollback());
}

TEST_F(OpenDatabase, ASecondBeginWhileActiveFailsAndSendsNothing) {
    StatementLog log(db_);
    // The constructor sends BEGIN and becomes active; a second Begin returns false and sends
    // nothing, so the log holds a single BEGIN.
    SQLiteAutoTransaction transaction(&db_);
    EXPECT_TRUE(transaction.IsActive());
    EXPECT_FALSE(transaction.Begin());
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"BEGIN"}));
    EXPECT_TRUE(transaction.Commit());
}

// Leaving scope while active sends END, which commits: autocommit is back on and the 'kept' row,
// id 3, remains.
TEST_F(OpenDatabase, ATransactionDestroyedWhileActiveCommits) {
    StatementLog log(db_);
    {
        SQLiteAutoTransaction transaction(&db_);
        ASSERT_EQ(db_.Exec("INSERT INTO t(name) VALUES ('kept')"), SQLITE_OK);
        EXPECT_FALSE(InAutocommit(db_));
    }
    EXPECT_TRUE(InAutocommit(db_));
    ASSERT_FALSE(log.texts().empty());
    EXPECT_EQ(log.texts().back(), "END");
    EXPECT_EQ(SingleText(db_, "SELECT name FROM t WHERE id = 3"), "kept");
}

TEST_F(OpenDatabase, RollbackUndoesAndTheDestructorSendsNothingMore) {
    StatementLog log(db_);
    {
        // After an explicit Rollback the object is inactive, so the destructor sends no END; the
        // last logged text stays ROLLBACK and the count stays 2.
        SQLiteAutoTransaction transaction(&db_);
        ASSERT_EQ(db_.Exec("INSERT INTO t(name) VALUES ('gone')"), SQLITE_OK);
        EXPECT_TRUE(transaction.Rollback());
        EXPECT_FALSE(transaction.IsActive());
    }
    EXPECT_EQ(log.texts().back(), "ROLLBACK");
    EXPECT_EQ(SingleText(db_, "SELECT count(*) FROM t"), "2");
}

TEST_F(OpenDatabase, AFailedBeginStillCountsAsActive) {
    // A transaction is already open, so the constructor's BEGIN fails, yet the object counts as
    // active; its Commit ends the outer transaction, and a second Commit has nothing to end.
    ASSERT_EQ(db_.Exec("BEGIN"), SQLITE_OK);
    SQLiteAutoTransaction transaction(&db_);
    EXPECT_TRUE(transaction.IsActive());
    EXPECT_FALSE(transaction.Begin());
    EXPECT_TRUE(transaction.Commit());
    EXPECT_FALSE(transaction.Commit()) << "END outside a transaction is an error";
}

// END fails at once while another connection reads the file: no busy
// time-out is set on the writer.
TEST(SQLiteAutoTransactionOnAFile, ACommitThatFailsInTheDestructorIsRolledBack) {
    test::TempDir dir;
    const std::filesystem::path file = dir / "busy.db";
    SQLiteDB db;
    ASSERT_TRUE(db.Open(file.c_str(), "", kFileFlags));
    ASSERT_EQ(db.Exec("CREATE TABLE t(name TEXT); INSERT INTO t VALUES ('old');"), SQLITE_OK);
    const StatementLog log(db);
    {
        test::ReaderHoldingTheFile reader(file, "t");
        ASSERT_TRUE(reader.Holding());
        {
            // The destructor's END cannot commit while the reader holds its read lock, so it
            // follows with ROLLBACK, leaving autocommit on and only 'old' in the table.
            SQLiteAutoTransaction transaction(&db);
            ASSERT_EQ(db.Exec("INSERT INTO t VALUES ('new')"), SQLITE_OK);
        }
        EXPECT_TRUE(InAutocommit(db)) << "a failed END must not leave the transaction open";
        EXPECT_EQ(log.texts(), (std::vector<std::string>{"BEGIN", "INSERT INTO t VALUES ('new')", "END", "ROLLBACK"}));
    }
    // This check runs after the reader's scope closes, so the probe can take the file only if the
    // writer holds no lock of its own.
    EXPECT_EQ(SingleText(db, "SELECT group_concat(name) FROM t"), "old");
    EXPECT_TRUE(FileIsUnlocked(file)) << "the writer keeps no lock once the reader is gone";
}

// ---- moves ----

TEST(SQLiteDBMove, TransfersTheConnectionAndEmptiesTheSource) {
    SQLiteDB source;
    ASSERT_TRUE(source.OpenInMemory(kMemoryFlags));
    ASSERT_EQ(source.Exec("CREATE TABLE moved(x)"), SQLITE_OK);
    sqlite3* handle = source.GetHandle();

    // The move hands over the same sqlite3 handle rather than a new connection, and the source
    // then reports no connection.
    SQLiteDB target(std::move(source));
    EXPECT_FALSE(source.IsOpen());
    EXPECT_EQ(target.GetHandle(), handle);
    EXPECT_TRUE(target.TableExists("moved"));
}

TEST(SQLiteDBMove, AssignmentClosesTheTargetsOwnConnectionFirst) {
    test::TempDir dir;
    const std::filesystem::path file = dir / "target.db";
    SQLiteDB target;
    ASSERT_TRUE(target.Open(file.c_str(), "", kFileFlags));
    // The target holds an exclusive transaction on a file; move assignment must close that
    // connection before taking the source's, which FileIsUnlocked confirms.
    ASSERT_EQ(target.Exec("CREATE TABLE t(x); BEGIN EXCLUSIVE;"), SQLITE_OK);
    SQLiteDB source;
    ASSERT_TRUE(source.OpenInMemory(kMemoryFlags));
    sqlite3* handle = source.GetHandle();

    target = std::move(source);
    EXPECT_EQ(target.GetHandle(), handle);
    EXPECT_FALSE(source.IsOpen());
    EXPECT_TRUE(FileIsUnlocked(file));
}

TEST_F(OpenDatabase, MovingAStatementLeavesTheSourceEmptyAndDone) {
    SQLiteStatement source;
    ASSERT_EQ(db_.Prepare(source, "SELECT name FROM t ORDER BY id"), SQLITE_OK);
    // Reset clears the done flag so the move can be seen to carry it: the target is not done and
    // steps to the first row, while the source is empty and reports done.
    ASSERT_EQ(source.Reset(), SQLITE_OK);
    SQLiteStatement target(std::move(source));
    EXPECT_FALSE(source.IsValid());
    EXPECT_TRUE(source.IsDone());
    EXPECT_FALSE(target.IsDone());
    ASSERT_EQ(target.Step(), SQLITE_ROW);
    EXPECT_STREQ(target.GetText(0), "one");
}

// The two statements belong to different connections; db_ closing after the assignment shows the
// target's old statement was finalized, and the target now runs the statement from other.
TEST_F(OpenDatabase, StatementAssignmentFinalizesTheTargetsOwnFirst) {
    SQLiteDB other;
    ASSERT_TRUE(other.OpenInMemory(kMemoryFlags));
    SQLiteStatement target;
    ASSERT_EQ(db_.Prepare(target, "SELECT 1"), SQLITE_OK);
    SQLiteStatement source;
    ASSERT_EQ(other.Prepare(source, "SELECT 2"), SQLITE_OK);

    target = std::move(source);
    EXPECT_TRUE(db_.Close()) << "the target's own statement should be finalized";
    ASSERT_EQ(target.Step(), SQLITE_ROW);
    EXPECT_EQ(target.GetInt(0), 2);
}

TEST_F(OpenDatabase, MovingAResultTableTransfersItsCells) {
    SQLiteResultTable source;
    ASSERT_EQ(db_.GetTable("SELECT name FROM t ORDER BY id", source), SQLITE_OK);
    // Move construction and move assignment both take the cells and leave the source empty; the
    // assignment also drops the target's earlier single-row result.
    SQLiteResultTable target(std::move(source));
    EXPECT_TRUE(source.IsEmpty());
    EXPECT_EQ(source.Rows(), 0);
    EXPECT_EQ(source.GetValue(0, 0), nullptr);
    EXPECT_STREQ(target.GetValue(1, 0), "two");

    SQLiteResultTable assigned;
    ASSERT_EQ(db_.GetTable("SELECT 7", assigned), SQLITE_OK);
    assigned = std::move(target);
    EXPECT_TRUE(target.IsEmpty());
    EXPECT_EQ(assigned.Rows(), 2);
    EXPECT_STREQ(assigned.GetValue(0, 0), "one");
}

TEST_F(OpenDatabase, AMovedTransactionCommitsOnceFromItsNewOwner) {
    StatementLog log(db_);
    {
        SQLiteAutoTransaction source(&db_);
        // The moved-from transaction is inactive, so only the new owner ends it, giving exactly
        // one BEGIN and one END in the log.
        SQLiteAutoTransaction target(std::move(source));
        EXPECT_FALSE(source.IsActive());
        EXPECT_TRUE(target.IsActive());
    }
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"BEGIN", "END"}));
    EXPECT_TRUE(InAutocommit(db_));
}

}  // namespace
}  // namespace vantrel
