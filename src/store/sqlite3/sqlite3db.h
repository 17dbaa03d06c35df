#pragma once

#include <cstdint>
#include <string>

#include <sqlite3.h>

// A thin object layer over the SQLite C interface. Nothing here logs, retries
// or throws: every operation returns an SQLite result code, a value or a
// boolean, and an object that holds no live handle answers with a fixed value
// (SQLITE_MISUSE 21 for codes, false, 0, -1 or null otherwise) without calling
// SQLite. The classes have no locking of their own; whoever shares a
// connection between threads serialises its use.

namespace vantrel {

class SQLiteStatement;
class SQLiteResultTable;

// One database connection, owned by the object and closed with it.
class SQLiteDB {
public:
    using ExecCallback = int (*)(void* argument, int columns, char** values, char** names);

    SQLiteDB() = default;
    virtual ~SQLiteDB();
    SQLiteDB(const SQLiteDB&) = delete;
    SQLiteDB& operator=(const SQLiteDB&) = delete;
    // Moving leaves the source without a connection; assignment first
    // interrupts and closes the connection that the target holds.
    SQLiteDB(SQLiteDB&& other) noexcept;
    SQLiteDB& operator=(SQLiteDB&& other) noexcept;

    // Closes whatever connection is held, then opens `filename` (UTF-8) with
    // SQLite open `flags`. False for a null filename or when SQLite refuses;
    // no connection is held afterwards in either case.
    // The SQLite build this program links has no encryption extension, so a
    // non-empty `key` cannot be honoured: Open then returns false before
    // touching the file and holds no connection. An empty key opens normally.
    bool Open(const char* filename, const std::string& key, int flags);
    // A private database in memory that vanishes when the connection closes.
    bool OpenInMemory(int flags);
    // True when nothing is held or sqlite3_close succeeded. On failure (for
    // example a statement still alive) the handle stays so a later Close can
    // retry.
    bool Close();
    void Interrupt();
    bool IsOpen() const;

    // sqlite3_exec without an error-message output. 21 for null `sql`.
    int Exec(const char* sql, ExecCallback callback = nullptr, void* argument = nullptr);
    // Finalizes what `statement` holds, then prepares `sql` into it. A
    // negative `length` reads `sql` up to its terminator. 21 for null `sql`.
    int Prepare(SQLiteStatement& statement, const char* sql, int length = -1);
    // Frees what `table` holds, then fills it with the whole result of `sql`.
    int GetTable(const char* sql, SQLiteResultTable& table);

    bool TableExists(const char* name);
    bool IndexExists(const char* name);
    // Case-sensitive byte comparison of the column names. `table` is placed
    // into the PRAGMA text as is, without quoting, so pass trusted names only.
    bool ColumnExists(const char* table, const char* column);
    bool Vacuum();

    int Changes() const;
    int TotalChanges() const;
    std::int64_t LastInsertRowId() const;
    int ErrorCode() const;
    int ExtendedErrorCode() const;
    int SetBusyTimeout(int milliseconds);
    static int LibVersionNumber();
    sqlite3* GetHandle() const;

private:
    bool NameExists(const char* type, const char* name);
    void Release();

    sqlite3* sqlite3_ = nullptr;
};

// One prepared statement, owned by the object and finalized with it. The done
// flag is set while nothing is prepared, after a step returned SQLITE_DONE and
// after finalizing; a successful reset clears it.
class SQLiteStatement {
public:
    SQLiteStatement() = default;
    virtual ~SQLiteStatement();
    SQLiteStatement(const SQLiteStatement&) = delete;
    SQLiteStatement& operator=(const SQLiteStatement&) = delete;
    // Moving leaves the source empty with its done flag set; assignment first
    // finalizes the statement that the target holds.
    SQLiteStatement(SQLiteStatement&& other) noexcept;
    SQLiteStatement& operator=(SQLiteStatement&& other) noexcept;

    int Step();
    int Reset();
    // SQLite destroys the statement whatever code it returns (a non-zero code
    // only repeats the error of the last step), so the handle is always gone
    // afterwards. 0 when nothing was held.
    int Finalize();
    bool IsValid() const;
    bool IsDone() const;
    sqlite3_stmt* GetHandle() const;

    // Parameter indexes start at 1. Each returns 21 without a statement.
    int BindInt(int index, int value);
    int BindInt64(int index, std::int64_t value);
    int BindDouble(int index, double value);
    int BindNull(int index);
    int BindZeroBlob(int index, int size);
    int BindValue(int index, const sqlite3_value* value);
    // Text and blobs are bound without a copy (SQLITE_STATIC): the caller keeps
    // the bytes alive and unchanged until the statement has been stepped for
    // the last time with this binding. A null `text` binds NULL.
    int BindText(int index, const char* text, int length);
    int BindText(int index, const char* text);
    int BindText(int index, const std::string& text);
    // A temporary string would be gone before the step reads it.
    int BindText(int index, std::string&& text) = delete;
    int BindBlob(int index, const void* data, int length);

    // Column indexes start at 0. Zero, 0.0 or null without a statement. Texts
    // and blobs belong to the statement until its next step, reset or finalize.
    int GetInt(int column) const;
    std::int64_t GetInt64(int column) const;
    double GetDouble(int column) const;
    const char* GetText(int column) const;
    const void* GetText16(int column) const;
    const void* GetBlob(int column) const;
    int GetBytes16(int column) const;
    sqlite3_value* GetValue(int column) const;
    int GetColumnType(int column) const;

private:
    friend class SQLiteDB;

    bool done_ = true;
    sqlite3_stmt* stmt_ = nullptr;
};

// The whole result of a query as sqlite3_get_table returns it: a header row
// of column names, then the data rows; every cell UTF-8 text or null.
class SQLiteResultTable {
public:
    SQLiteResultTable() = default;
    virtual ~SQLiteResultTable();
    SQLiteResultTable(const SQLiteResultTable&) = delete;
    SQLiteResultTable& operator=(const SQLiteResultTable&) = delete;
    // Moving empties the source; assignment first frees the target's table.
    SQLiteResultTable(SQLiteResultTable&& other) noexcept;
    SQLiteResultTable& operator=(SQLiteResultTable&& other) noexcept;

    int Rows() const;
    int Columns() const;
    // Null outside 0 <= row < Rows() and 0 <= column < Columns().
    const char* GetValue(int row, int column) const;
    // Null outside 0 <= column < Columns().
    const char* GetColumnName(int column) const;
    // The first cell of a data row; null outside 0 <= row < Rows().
    char** GetRow(int row) const;
    bool IsEmpty() const;
    void Free();

private:
    friend class SQLiteDB;

    int rows_ = 0;
    int columns_ = 0;
    char** table_ = nullptr;
    char** data_ = nullptr;
};

// A transaction that lasts for the scope: begun on construction and, unless
// rolled back explicitly, committed ("END") on destruction; a commit that
// fails there is rolled back, so no transaction outlives its object. SQLite
// does not nest transactions, so only one may be active per connection.
class SQLiteAutoTransaction {
public:
    explicit SQLiteAutoTransaction(SQLiteDB* connection);
    virtual ~SQLiteAutoTransaction();
    SQLiteAutoTransaction(const SQLiteAutoTransaction&) = delete;
    SQLiteAutoTransaction& operator=(const SQLiteAutoTransaction&) = delete;
    // Moving hands the open transaction over; assignment first ends the
    // transaction that the target still has active, as the destructor does.
    SQLiteAutoTransaction(SQLiteAutoTransaction&& other) noexcept;
    SQLiteAutoTransaction& operator=(SQLiteAutoTransaction&& other) noexcept;

    // Sends "BEGIN" only with a connection and while not active; the object
    // counts as active afterwards even when BEGIN failed. True when BEGIN
    // returned 0.
    bool Begin();
    // "END" and "ROLLBACK" with a connection (false without one); both clear
    // the active flag and are true when SQLite returned 0.
    bool Commit();
    bool Rollback();
    // Commit(); when that fails, Rollback(), so that SQLite keeps no
    // transaction open. True when committed.
    bool CommitOrRollBack();
    bool IsActive() const;

private:
    bool Finish(const char* sql);

    SQLiteDB* db_ = nullptr;
    bool active_ = false;
};

}  // namespace vantrel
