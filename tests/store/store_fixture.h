#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "store/datastore.h"
#include "support/test_support.h"

namespace vantrel::test {

using Rows = std::vector<std::vector<std::string>>;

// Every cell of a query's result as text ("NULL" for null), row by row.
inline Rows QueryRows(SQLiteDB& db, const std::string& sql) {
    SQLiteResultTable table;
    Rows rows;
    if (db.GetTable(sql.c_str(), table) != SQLITE_OK) {
        rows.push_back({"<query failed>"});
        return rows;
    }
    for (int row = 0; row < table.Rows(); ++row) {
        std::vector<std::string> cells;
        for (int column = 0; column < table.Columns(); ++column) {
            const char* cell = table.GetValue(row, column);
            cells.emplace_back(cell ? cell : "NULL");
        }
        rows.push_back(cells);
    }
    return rows;
}

// The single value of a one-cell query, "<none>" without a row.
inline std::string QueryValue(SQLiteDB& db, const std::string& sql) {
    const Rows rows = QueryRows(db, sql);
    return rows.empty() || rows[0].empty() ? "<none>" : rows[0][0];
}

// Counts the commits on a connection while it lives.
class CommitCounter {
public:
    explicit CommitCounter(SQLiteDB& db) : db_(db) {
        sqlite3_commit_hook(db_.GetHandle(), &CommitCounter::Count, this);
    }
    ~CommitCounter() { sqlite3_commit_hook(db_.GetHandle(), nullptr, nullptr); }
    CommitCounter(const CommitCounter&) = delete;
    CommitCounter& operator=(const CommitCounter&) = delete;
    int commits() const { return commits_; }

private:
    static int Count(void* context) {
        ++static_cast<CommitCounter*>(context)->commits_;
        return 0;
    }
    SQLiteDB& db_;
    int commits_ = 0;
};

// Another connection in a read transaction on a database file, as another
// process reading it: a writer cannot commit past it while it holds on.
class ReaderHoldingTheFile {
public:
    ReaderHoldingTheFile(const std::filesystem::path& file, const std::string& table) {
        holding_ = reader_.Open(file.c_str(), "", SQLITE_OPEN_READWRITE) && reader_.Exec("BEGIN") == SQLITE_OK &&
                   reader_.Exec(("SELECT count(*) FROM " + table).c_str()) == SQLITE_OK;
    }
    ~ReaderHoldingTheFile() { Release(); }
    ReaderHoldingTheFile(const ReaderHoldingTheFile&) = delete;
    ReaderHoldingTheFile& operator=(const ReaderHoldingTheFile&) = delete;

    bool Holding() const { return holding_; }
    // Ends the read transaction with the connection.
    void Release() { reader_.Close(); }

private:
    SQLiteDB reader_;
    bool holding_ = false;
};

// A data folder with its "db" folder, as start-up prepares it, and a store
// of the test's own.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directory(dir_.path() / "db"); }

    std::filesystem::path DatabaseFile(const std::string& model = "model") const {
        return dir_.path() / "db" / (model + "_data.db");
    }
    void OpenModel(const std::string& model = "model") {
        ASSERT_TRUE(store_.OpenForDevice(dir_.path(), model));
    }

    TempDir dir_;
    DataStore store_;
};

}  // namespace vantrel::test
