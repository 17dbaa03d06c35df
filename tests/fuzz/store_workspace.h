#pragma once

// A data folder with a store of two profiles for the exchange-file
// harnesses, made once per process and removed at its end: the importers
// read their input as a file, into a real store.

#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "store/datastore.h"

namespace vantrel::fuzz {

constexpr int kImported = 1;  // the profile a profile file goes into
constexpr int kWatched = 2;   // a profile no import may touch

inline void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

inline int Count(DataStore& store, const char* sql) {
    SQLiteStatement statement;
    Check(store.Prepare(statement, sql) == SQLITE_OK);
    Check(statement.Step() == SQLITE_ROW);
    return statement.GetInt(0);
}

class StoreWorkspace {
public:
    explicit StoreWorkspace(const char* harness) {
        folder_ = std::filesystem::temp_directory_path() / (std::string(harness) + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_ / "db");
        Check(store_.OpenForDevice(folder_, "fuzz"));
        // The store is thrown away with the process; no need to wait for the disk.
        store_.Exec("PRAGMA synchronous = OFF");
        SQLiteAutoTransaction transaction(&store_);
        for (const int profile : {kImported, kWatched}) {
            ProfileRecord record;
            record.name = "p";
            Check(store_.AddProfile(record) == profile);
            for (int mode = 1; mode <= 6; ++mode) {
                LightRecord light;
                light.profile = profile;
                light.mode = mode;
                Check(store_.AddLight(light) > 0);
            }
        }
        Check(transaction.Commit());
        watched_settings_ = Snapshot("SELECT group_concat(key || '=' || value, ';') FROM t_configdata WHERE profile = 2");
    }
    ~StoreWorkspace() {
        store_.CloseDatabase();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    StoreWorkspace(const StoreWorkspace&) = delete;
    StoreWorkspace& operator=(const StoreWorkspace&) = delete;

    DataStore& store() { return store_; }
    std::filesystem::path file() const { return folder_ / "input.xml"; }

    // The harness's input as the file the importer reads.
    void WriteInput(const std::uint8_t* data, std::size_t size) {
        std::ofstream out(file(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    std::string Snapshot(const char* sql) {
        SQLiteStatement statement;
        Check(store_.Prepare(statement, sql) == SQLITE_OK);
        Check(statement.Step() == SQLITE_ROW);
        const char* text = statement.GetText(0);
        return text ? text : "";
    }
    const std::string& watched_settings() const { return watched_settings_; }

private:
    std::filesystem::path folder_;
    DataStore store_;
    std::string watched_settings_;
};

}  // namespace vantrel::fuzz
