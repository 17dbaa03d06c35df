/*
 * Wraps the SQLite C API in move-only owners: SQLiteDB owns one connection, SQLiteStatement one
 * prepared statement, SQLiteResultTable one sqlite3_get_table result, and SQLiteAutoTransaction a
 * BEGIN-to-END span on a borrowed SQLiteDB. Statements are filled by SQLiteDB::Prepare, which
 * writes straight into the statement's handle, and tables by GetTable. Each owner frees its handle
 * in its destructor and hands it over on a move, leaving the source empty. Calls on an empty owner
 * return SQLITE_MISUSE, 0, -1 or null without reaching SQLite. Text and blobs are bound with
 * SQLITE_STATIC, so the caller's buffer must outlive the statement's use of it.
 */
#include "store/sqlite3/sqlite3db.h"

#include <cstring>
#include <utility>

namespace vantrel {

namespace {

// sqlite_master lists tables and indexes with their kind in `type`; both values are bound, so
// names need no quoting.
constexpr char kExistenceQuery[] = "SELECT name FROM sqlite_master WHERE type=? AND name=?";

}  // namespace

// ---- SQLiteDB ----------------------------------------------------------

SQLiteDB::~SQLiteDB() { Release(); }

// The source keeps a null handle, so its destructor releases nothing.
SQLiteDB::SQLiteDB(SQLiteDB&& other) noexcept : sqlite3_(std::exchange(other.sqlite3_, nullptr)) {}

SQLiteDB& SQLiteDB::operator=(SQLiteDB&& other) noexcept {
    if (this != &other) {
        // The connection this object held is given up before the other's is taken, so none is
        // leaked.
        Release();
        sqlite3_ = std::exchange(other.sqlite3_, nullptr);
    }
    return *this;
}

// Gives up the connection for good: a handle that sqlite3_close refuses
// (statements still alive) is handed to sqlite3_close_v2, which frees it once
// the last statement is finalized, so no connection is ever leaked.
void SQLiteDB::Release() {
    if (sqlite3_ == nullptr) {
        return;
    }
    // Stops any statement still running on the connection before the close is tried.
    sqlite3_interrupt(sqlite3_);
    if (sqlite3_close(sqlite3_) != SQLITE_OK) {
        sqlite3_close_v2(sqlite3_);
    }
    sqlite3_ = nullptr;
}

bool SQLiteDB::Open(const char* filename, const std::string& key, int flags) {
    // Any current connection is dropped first, so a failed Open leaves the object closed, not on
    // its old file.
    Release();
    if (filename == nullptr) {
        return false;
    }
    // Without an encryption extension a key cannot be applied; refusing before
    // the open leaves no stray file behind.
    if (!key.empty()) {
        return false;
    }
    if (sqlite3_open_v2(filename, &sqlite3_, flags, nullptr) != SQLITE_OK) {
        // SQLite may hand out a handle even when the open failed.
        Release();
        return false;
    }
    return true;
}

// ":memory:" is SQLite's name for a private database held in memory; the empty key passes Open's
// key check.
bool SQLiteDB::OpenInMemory(int flags) { return Open(":memory:", std::string(), flags); }

// Unlike Release, a refused close keeps the handle and reports false, so the caller can finalize
// its statements and try again.
bool SQLiteDB::Close() {
    if (sqlite3_ == nullptr) {
        return true;
    }
    if (sqlite3_close(sqlite3_) != SQLITE_OK) {
        return false;
    }
    sqlite3_ = nullptr;
    return true;
}

void SQLiteDB::Interrupt() {
    if (sqlite3_ != nullptr) {
        sqlite3_interrupt(sqlite3_);
    }
}

bool SQLiteDB::IsOpen() const { return sqlite3_ != nullptr; }

// sqlite3_exec runs every semicolon-separated statement in `sql`; no error message is collected,
// so only the returned code tells the failure.
int SQLiteDB::Exec(const char* sql, ExecCallback callback, void* argument) {
    if (sqlite3_ == nullptr || sql == nullptr) {
        return SQLITE_MISUSE;
    }
    return sqlite3_exec(sqlite3_, sql, callback, argument, nullptr);
}

int SQLiteDB::Prepare(SQLiteStatement& statement, const char* sql, int length) {
    // Finalized before the checks, so the statement never keeps its previous handle, and on
    // SQLITE_MISUSE it ends up empty.
    statement.Finalize();
    if (sqlite3_ == nullptr || sql == nullptr) {
        return SQLITE_MISUSE;
    }
    if (length < 0) {
        // The length counts the terminator: "SELECT 1" gives 9.
        length = static_cast<int>(std::strlen(sql)) + 1;
    }
    // No tail pointer is taken, so only the first statement in `sql` is compiled and any text
    // after it is ignored.
    return sqlite3_prepare_v2(sqlite3_, sql, length, &statement.stmt_, nullptr);
}

int SQLiteDB::GetTable(const char* sql, SQLiteResultTable& table) {
    if (sqlite3_ == nullptr || sql == nullptr) {
        return SQLITE_MISUSE;
    }
    // Freed only after the checks, so a misuse leaves the old result in place.
    table.Free();
    const int code =
        sqlite3_get_table(sqlite3_, sql, &table.table_, &table.rows_, &table.columns_, nullptr);
    if (code == SQLITE_OK) {
        // sqlite3_get_table's array starts with one row of column names; with 2 columns and 3 rows
        // it holds 8 pointers and data_ starts at table_ + 2.
        table.data_ = table.table_ + table.columns_;
    }
    return code;
}

bool SQLiteDB::NameExists(const char* type, const char* name) {
    if (sqlite3_ == nullptr || name == nullptr) {
        return false;
    }
    SQLiteStatement statement;
    if (Prepare(statement, kExistenceQuery) != SQLITE_OK) {
        return false;
    }
    // A null `type` binds SQL NULL, and `type=NULL` is never true, so the lookup then finds
    // nothing.
    statement.BindText(1, type);
    statement.BindText(2, name);
    // One row is enough; the statement is finalized when it goes out of scope.
    return statement.Step() == SQLITE_ROW;
}

bool SQLiteDB::TableExists(const char* name) { return NameExists("table", name); }

bool SQLiteDB::IndexExists(const char* name) { return NameExists("index", name); }

bool SQLiteDB::ColumnExists(const char* table, const char* column) {
    if (sqlite3_ == nullptr || table == nullptr || column == nullptr) {
        return false;
    }
    const std::string sql = std::string("PRAGMA TABLE_INFO(") + table + ")";
    SQLiteStatement statement;
    if (Prepare(statement, sql.c_str()) != SQLITE_OK) {
        return false;
    }
    // Stops at the first row whose name matches, so the statement is finalized part-way through.
    while (statement.Step() == SQLITE_ROW) {
        const char* name = statement.GetText(1);
        if (name != nullptr && std::strcmp(name, column) == 0) {
            return true;
        }
    }
    return false;
}

bool SQLiteDB::Vacuum() { return Exec("VACUUM") == SQLITE_OK; }

// -1 tells "no connection" apart from a count of zero changed rows.
int SQLiteDB::Changes() const { return sqlite3_ ? sqlite3_changes(sqlite3_) : -1; }

int SQLiteDB::TotalChanges() const { return sqlite3_ ? sqlite3_total_changes(sqlite3_) : -1; }

std::int64_t SQLiteDB::LastInsertRowId() const {
    return sqlite3_ ? sqlite3_last_insert_rowid(sqlite3_) : -1;
}

// Without a connection both error codes read 0, which is SQLITE_OK.
int SQLiteDB::ErrorCode() const { return sqlite3_ ? sqlite3_errcode(sqlite3_) : 0; }

int SQLiteDB::ExtendedErrorCode() const { return sqlite3_ ? sqlite3_extended_errcode(sqlite3_) : 0; }

// The time, in milliseconds, that SQLite keeps retrying a locked file before it reports
// SQLITE_BUSY.
int SQLiteDB::SetBusyTimeout(int milliseconds) {
    return sqlite3_ ? sqlite3_busy_timeout(sqlite3_, milliseconds) : SQLITE_MISUSE;
}

// Asks the library, not a connection, so it works while nothing is open.
int SQLiteDB::LibVersionNumber() { return sqlite3_libversion_number(); }

sqlite3* SQLiteDB::GetHandle() const { return sqlite3_; }

// ---- SQLiteStatement ---------------------------------------------------

SQLiteStatement::~SQLiteStatement() { Finalize(); }

// The source is left with done_ true and no handle, the same state Finalize leaves.
SQLiteStatement::SQLiteStatement(SQLiteStatement&& other) noexcept
    : done_(std::exchange(other.done_, true)), stmt_(std::exchange(other.stmt_, nullptr)) {}

SQLiteStatement& SQLiteStatement::operator=(SQLiteStatement&& other) noexcept {
    if (this != &other) {
        Finalize();
        done_ = std::exchange(other.done_, true);
        stmt_ = std::exchange(other.stmt_, nullptr);
    }
    return *this;
}

// done_ is set only on SQLITE_DONE; a row or an error leaves it as it was.
int SQLiteStatement::Step() {
    if (stmt_ == nullptr) {
        return SQLITE_MISUSE;
    }
    const int code = sqlite3_step(stmt_);
    if (code == SQLITE_DONE) {
        done_ = true;
    }
    return code;
}

// Rewinds the statement so it can run again; sqlite3_reset keeps the bound values, and done_ is
// cleared only when the reset succeeded.
int SQLiteStatement::Reset() {
    if (stmt_ == nullptr) {
        return SQLITE_MISUSE;
    }
    const int code = sqlite3_reset(stmt_);
    if (code == SQLITE_OK) {
        done_ = false;
    }
    return code;
}

int SQLiteStatement::Finalize() {
    if (stmt_ == nullptr) {
        return SQLITE_OK;
    }
    // The statement is destroyed whatever the code says; keeping the handle
    // would finalize freed memory later.
    const int code = sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    done_ = true;
    return code;
}

bool SQLiteStatement::IsValid() const { return stmt_ != nullptr; }

bool SQLiteStatement::IsDone() const { return done_; }

sqlite3_stmt* SQLiteStatement::GetHandle() const { return stmt_; }

int SQLiteStatement::BindInt(int index, int value) {
    return stmt_ ? sqlite3_bind_int(stmt_, index, value) : SQLITE_MISUSE;
}

int SQLiteStatement::BindInt64(int index, std::int64_t value) {
    return stmt_ ? sqlite3_bind_int64(stmt_, index, value) : SQLITE_MISUSE;
}

int SQLiteStatement::BindDouble(int index, double value) {
    return stmt_ ? sqlite3_bind_double(stmt_, index, value) : SQLITE_MISUSE;
}

int SQLiteStatement::BindNull(int index) {
    return stmt_ ? sqlite3_bind_null(stmt_, index) : SQLITE_MISUSE;
}

int SQLiteStatement::BindZeroBlob(int index, int size) {
    return stmt_ ? sqlite3_bind_zeroblob(stmt_, index, size) : SQLITE_MISUSE;
}

int SQLiteStatement::BindValue(int index, const sqlite3_value* value) {
    if (stmt_ == nullptr || value == nullptr) {
        return SQLITE_MISUSE;
    }
    return sqlite3_bind_value(stmt_, index, value);
}

// With SQLITE_STATIC, SQLite keeps the pointer without copying, so `text` must stay valid until
// the statement is stepped, reset or rebound.
int SQLiteStatement::BindText(int index, const char* text, int length) {
    return stmt_ ? sqlite3_bind_text(stmt_, index, text, length, SQLITE_STATIC) : SQLITE_MISUSE;
}

int SQLiteStatement::BindText(int index, const char* text) {
    // A null pointer gets length 0 and binds SQL NULL.
    const int length = text ? static_cast<int>(std::strlen(text)) : 0;
    return BindText(index, text, length);
}

int SQLiteStatement::BindText(int index, const std::string& text) {
    // The explicit size keeps any embedded nul bytes in the bound text.
    return BindText(index, text.c_str(), static_cast<int>(text.size()));
}

int SQLiteStatement::BindBlob(int index, const void* data, int length) {
    return stmt_ ? sqlite3_bind_blob(stmt_, index, data, length, SQLITE_STATIC) : SQLITE_MISUSE;
}

// Columns are counted from 0 here while bind indexes start at 1: the first `?` is BindInt(1, ...)
// but its result column is GetInt(0).
int SQLiteStatement::GetInt(int column) const { return stmt_ ? sqlite3_column_int(stmt_, column) : 0; }

std::int64_t SQLiteStatement::GetInt64(int column) const {
    return stmt_ ? sqlite3_column_int64(stmt_, column) : 0;
}

double SQLiteStatement::GetDouble(int column) const {
    return stmt_ ? sqlite3_column_double(stmt_, column) : 0.0;
}

// The pointer is SQLite's own buffer, valid only until the next Step, Reset or Finalize.
const char* SQLiteStatement::GetText(int column) const {
    return stmt_ ? reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column)) : nullptr;
}

const void* SQLiteStatement::GetText16(int column) const {
    return stmt_ ? sqlite3_column_text16(stmt_, column) : nullptr;
}

const void* SQLiteStatement::GetBlob(int column) const {
    return stmt_ ? sqlite3_column_blob(stmt_, column) : nullptr;
}

int SQLiteStatement::GetBytes16(int column) const {
    return stmt_ ? sqlite3_column_bytes16(stmt_, column) : 0;
}

sqlite3_value* SQLiteStatement::GetValue(int column) const {
    return stmt_ ? sqlite3_column_value(stmt_, column) : nullptr;
}

int SQLiteStatement::GetColumnType(int column) const {
    return stmt_ ? sqlite3_column_type(stmt_, column) : 0;
}

// ---- SQLiteResultTable -------------------------------------------------

SQLiteResultTable::~SQLiteResultTable() { Free(); }

SQLiteResultTable::SQLiteResultTable(SQLiteResultTable&& other) noexcept
    : rows_(std::exchange(other.rows_, 0)),
      columns_(std::exchange(other.columns_, 0)),
      table_(std::exchange(other.table_, nullptr)),
      data_(std::exchange(other.data_, nullptr)) {}

SQLiteResultTable& SQLiteResultTable::operator=(SQLiteResultTable&& other) noexcept {
    if (this != &other) {
        Free();
        rows_ = std::exchange(other.rows_, 0);
        columns_ = std::exchange(other.columns_, 0);
        table_ = std::exchange(other.table_, nullptr);
        data_ = std::exchange(other.data_, nullptr);
    }
    return *this;
}

int SQLiteResultTable::Rows() const { return rows_; }

int SQLiteResultTable::Columns() const { return columns_; }

// Both indexes are range-checked; with 3 rows and 2 columns, GetValue(2, 1) is data_[5] and
// GetValue(3, 0) is null.
const char* SQLiteResultTable::GetValue(int row, int column) const {
    if (data_ == nullptr || row < 0 || row >= rows_ || column < 0 || column >= columns_) {
        return nullptr;
    }
    return data_[row * columns_ + column];
}

const char* SQLiteResultTable::GetColumnName(int column) const {
    if (table_ == nullptr || column < 0 || column >= columns_) {
        return nullptr;
    }
    // The header row of sqlite3_get_table supplies the column names.
    return table_[column];
}

// Bounded although the cells need no test: a pointer computed past the array
// would already be undefined behaviour.
char** SQLiteResultTable::GetRow(int row) const {
    if (data_ == nullptr || row < 0 || row >= rows_) {
        return nullptr;
    }
    return data_ + row * columns_;
}

// Reports whether a result is held at all, not how many rows it has.
bool SQLiteResultTable::IsEmpty() const { return table_ == nullptr; }

void SQLiteResultTable::Free() {
    if (table_ != nullptr) {
        sqlite3_free_table(table_);
    }
    // The counts are zeroed too, so a freed table answers every lookup with null.
    rows_ = 0;
    columns_ = 0;
    table_ = nullptr;
    data_ = nullptr;
}

// ---- SQLiteAutoTransaction ---------------------------------------------

SQLiteAutoTransaction::SQLiteAutoTransaction(SQLiteDB* connection) : db_(connection) { Begin(); }

// A transaction still active when the object goes is committed, or rolled back if the commit
// fails.
SQLiteAutoTransaction::~SQLiteAutoTransaction() {
    if (active_) {
        CommitOrRollBack();
    }
}

// The source loses its connection, so its Begin and Finish fail and its destructor does nothing.
SQLiteAutoTransaction::SQLiteAutoTransaction(SQLiteAutoTransaction&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), active_(std::exchange(other.active_, false)) {}

SQLiteAutoTransaction& SQLiteAutoTransaction::operator=(SQLiteAutoTransaction&& other) noexcept {
    if (this != &other) {
        if (active_) {
            // Assigning over an active transaction finishes it before taking the other's.
            CommitOrRollBack();
        }
        db_ = std::exchange(other.db_, nullptr);
        active_ = std::exchange(other.active_, false);
    }
    return *this;
}

bool SQLiteAutoTransaction::Begin() {
    // A second Begin while active sends nothing and returns false.
    if (db_ == nullptr || active_) {
        return false;
    }
    const int code = db_->Exec("BEGIN");
    // active_ becomes true whatever BEGIN returned, so the destructor still sends END or ROLLBACK.
    active_ = true;
    return code == SQLITE_OK;
}

bool SQLiteAutoTransaction::Commit() { return Finish("END"); }

bool SQLiteAutoTransaction::Rollback() { return Finish("ROLLBACK"); }

bool SQLiteAutoTransaction::Finish(const char* sql) {
    if (db_ == nullptr) {
        return false;
    }
    const int code = db_->Exec(sql);
    // active_ is cleared whatever the code, so the destructor never repeats a failed END;
    // CommitOrRollBack handles that case.
    active_ = false;
    return code == SQLITE_OK;
}

bool SQLiteAutoTransaction::IsActive() const { return active_; }

// A failed END (another connection still reads the file) leaves SQLite's
// transaction open: every later write would join it uncommitted and the
// file would stay locked for others. Rolling back closes it.
bool SQLiteAutoTransaction::CommitOrRollBack() {
    if (Commit()) {
        return true;
    }
    // The rollback's result is not checked; the false return reports only that the commit failed.
    Rollback();
    return false;
}

}  // namespace vantrel
