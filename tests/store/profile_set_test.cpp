/*
 * Exercises EnsureProfileSet against a DataStore opened for a model in a temporary folder. On an
 * empty store the tests expect four profiles named from the prefix, the first made active, the
 * defaults callback run once per new profile in order, and the whole set committed at once. On a
 * store that already has profiles, they expect those profiles kept and the active one reported.
 * Each TEST_F starts from ProfileSetTest::SetUp, so tests can query store_ directly through
 * QueryRows and QueryValue. Failure cases cover a trigger that refuses an insert, a child process
 * that exits mid-set, a second thread writing during the set and a store never opened.
 */
#include "store/profile_set.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "store/store_fixture.h"

namespace vantrel {
namespace {

using test::CommitCounter;
using test::QueryRows;
using test::QueryValue;
using test::Rows;
using namespace std::chrono_literals;

// Name prefix passed to EnsureProfileSet; expected names are this prefix, a space and the profile
// number, e.g. "Profile 3".
constexpr char kPrefix[] = "Profile";

// Builds a record with only its name set, for seeding existing profiles through AddProfile; the
// other fields keep their defaults.
ProfileRecord NamedProfile(const std::string& name) {
    ProfileRecord record;
    record.name = name;
    return record;
}

class ProfileSetTest : public test::StoreTest {
protected:
    // The base SetUp must run first because it creates the "db" folder that OpenModel opens the
    // database in.
    void SetUp() override {
        test::StoreTest::SetUp();
        OpenModel();
    }
};

TEST_F(ProfileSetTest, AFirstStartBuildsFourProfilesAndMakesTheFirstActive) {
    // No defaults callback is given, so the 40 settings per profile checked below are written
    // without any model defaults.
    const ActiveProfile active = EnsureProfileSet(store_, kPrefix, nullptr);
    EXPECT_EQ(active.id, 1);
    EXPECT_EQ(active.name, "Profile 1");
    EXPECT_EQ(QueryRows(store_, "SELECT profile, name, status, app, type FROM t_profile_data"),
              (Rows{{"1", "Profile 1", "1", "", "0"},
                    {"2", "Profile 2", "0", "", "0"},
                    {"3", "Profile 3", "0", "", "0"},
                    {"4", "Profile 4", "0", "", "0"}}));
    // Every profile gets the same 40 settings rows, 160 in all, the total the crash test below
    // expects after a rebuild.
    EXPECT_EQ(QueryRows(store_, "SELECT profile, count(*) FROM t_configdata GROUP BY profile"),
              (Rows{{"1", "40"}, {"2", "40"}, {"3", "40"}, {"4", "40"}}));
}

TEST_F(ProfileSetTest, TheModelsDefaultsAreWrittenIntoEachNewProfileInTurn) {
    std::vector<int> calls;
    // Inside the callback for profile N, N must already exist and N+1 must not, so profiles are
    // added and filled one at a time rather than all inserted first.
    const auto writeDefaults = [&](int profile) {
        calls.push_back(profile);
        std::string name;
        EXPECT_TRUE(store_.GetProfileName(profile, name)) << "profile " << profile << " should exist";
        EXPECT_FALSE(store_.GetProfileName(profile + 1, name)) << "the next profile comes later";
        // A per-profile value, 1000 for profile 1 up to 4000 for profile 4, lets the query below
        // tell which call wrote which profile.
        const std::string value = std::to_string(1000 * profile);
        store_.SetSetting(profile, "dpi_group0_value", value);
    };
    EnsureProfileSet(store_, kPrefix, writeDefaults);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(QueryRows(store_, "SELECT value FROM t_configdata WHERE key = 'dpi_group0_value' "
                                "ORDER BY profile"),
              (Rows{{"1000"}, {"2000"}, {"3000"}, {"4000"}}));
}

TEST_F(ProfileSetTest, TheWholeSetIsWrittenInOneCommit) {
    // The commit hook counts real commits; 8 settings in each of 4 profiles plus the profile rows
    // must still yield exactly one commit.
    CommitCounter counter(store_);
    const auto writeDefaults = [&](int profile) {
        for (int stage = 0; stage < 8; ++stage) {
            const std::string key = "dpi_group" + std::to_string(stage) + "_value";
            store_.SetSetting(profile, key, "400");
        }
    };
    EnsureProfileSet(store_, kPrefix, writeDefaults);
    EXPECT_EQ(counter.commits(), 1);
}

TEST_F(ProfileSetTest, ExistingProfilesAreKeptWithTheirActiveOne) {
    store_.AddProfile(NamedProfile("mine"));
    store_.AddProfile(NamedProfile("work"));
    // Profiles 1 and 2 already exist with 2 active, so the active choice is kept, no defaults are
    // written and no profile is added.
    store_.SetActiveProfile(2);
    int calls = 0;
    const ActiveProfile active = EnsureProfileSet(store_, kPrefix, [&](int) { ++calls; });
    EXPECT_EQ(active.id, 2);
    EXPECT_EQ(active.name, "work");
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(QueryValue(store_, "SELECT count(*) FROM t_profile_data"), "2");
}

TEST_F(ProfileSetTest, WithoutAnActiveProfileTheFirstBecomesActive) {
    store_.AddProfile(NamedProfile("mine"));
    store_.AddProfile(NamedProfile("work"));
    // With profiles but no active one, profile 1 is chosen and the choice is stored, as
    // GetActiveProfile shows.
    const ActiveProfile active = EnsureProfileSet(store_, kPrefix, nullptr);
    EXPECT_EQ(active.id, 1);
    EXPECT_EQ(active.name, "mine");
    EXPECT_EQ(store_.GetActiveProfile(), 1);
}

TEST_F(ProfileSetTest, WithoutProfileOneAndNoneActiveNoProfileIsNamed) {
    store_.AddProfile(NamedProfile("gone"));
    store_.AddProfile(NamedProfile("left"));
    // Only profile 2 remains and none is active; the expected result is id 0 with an empty name,
    // and the count staying 1 shows no profile is created.
    ASSERT_EQ(store_.Exec("DELETE FROM t_profile_data WHERE profile = 1"), SQLITE_OK);
    const ActiveProfile active = EnsureProfileSet(store_, kPrefix, nullptr);
    EXPECT_EQ(active.id, 0);
    EXPECT_EQ(active.name, "");
    EXPECT_EQ(QueryValue(store_, "SELECT count(*) FROM t_profile_data"), "1");
}

TEST_F(ProfileSetTest, AFailedProfileInsertRollsTheWholeSetBack) {
    // The trigger aborts the insert of the third profile, so defaults run for profiles 1 and 2
    // only; their rows and settings must vanish with the failed set.
    ASSERT_EQ(store_.Exec("CREATE TRIGGER refuse BEFORE INSERT ON t_profile_data "
                          "WHEN NEW.name = 'Profile 3' BEGIN SELECT RAISE(ABORT, 'refused'); END;"),
              SQLITE_OK);
    std::vector<int> calls;
    const auto writeDefaults = [&](int profile) {
        calls.push_back(profile);
        store_.SetSetting(profile, "dpi_index", "4");
    };
    const ActiveProfile active = EnsureProfileSet(store_, kPrefix, writeDefaults);
    EXPECT_EQ(active.id, 0);
    EXPECT_EQ(active.name, "");
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_EQ(QueryValue(store_, "SELECT count(*) FROM t_profile_data"), "0");
    EXPECT_EQ(QueryValue(store_, "SELECT count(*) FROM t_configdata"), "0");

    ASSERT_EQ(store_.Exec("DROP TRIGGER refuse"), SQLITE_OK);
    // After the trigger is dropped, a second call starts from an empty store and builds all four
    // profiles, so the failure leaves nothing that blocks a retry.
    const ActiveProfile retried = EnsureProfileSet(store_, kPrefix, nullptr);
    EXPECT_EQ(retried.id, 1);
    EXPECT_EQ(QueryRows(store_, "SELECT profile FROM t_profile_data"),
              (Rows{{"1"}, {"2"}, {"3"}, {"4"}}));
}

TEST_F(ProfileSetTest, AProcessThatDiesPartWayLeavesNoProfileBehind) {
    // The parent's connection is closed before fork so the child opens its own connection to the
    // same file instead of sharing a handle across processes.
    store_.CloseDatabase();
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        DataStore store;
        if (!store.OpenForDevice(dir_.path(), "model")) {
            _exit(2);
        }
        // _exit in the callback for profile 3 ends the process with the set uncommitted; exit code
        // 2 means the open failed and 3 means profile 3 was never reached, so the parent requires
        // 0.
        EnsureProfileSet(store, kPrefix, [](int profile) {
            if (profile == 3) {
                _exit(0);
            }
        });
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the child should die inside the third profile";

    DataStore reopened;
    ASSERT_TRUE(reopened.OpenForDevice(dir_.path(), "model"));
    EXPECT_EQ(QueryValue(reopened, "SELECT count(*) FROM t_profile_data"), "0");
    EXPECT_EQ(QueryValue(reopened, "SELECT count(*) FROM t_configdata"), "0");
    // The fresh connection sees no rows; a normal call then builds all 4 profiles with 40 settings
    // each, 160 rows.
    const ActiveProfile active = EnsureProfileSet(reopened, kPrefix, nullptr);
    EXPECT_EQ(active.id, 1);
    EXPECT_EQ(QueryValue(reopened, "SELECT count(*) FROM t_configdata"), "160");
}

TEST_F(ProfileSetTest, AnotherThreadsWritesWaitUntilTheSetIsCommitted) {
    std::atomic<bool> written{false};
    std::thread other;
    const auto writeDefaults = [&](int profile) {
        if (profile != 1) {
            return;
        }
        // During profile 1's defaults a second thread writes to profile 1; because the set holds
        // the store's lock, that thread must still be waiting 100 ms later.
        other = std::thread([&] {
            store_.SetSetting(1, "dpi_index", "7");
            written = true;
        });
        std::this_thread::sleep_for(100ms);
        EXPECT_FALSE(written.load()) << "the other thread should wait for the store's lock";
    };
    // The thread is joined only after EnsureProfileSet returns, so its write lands after the
    // commit and profile 1's dpi_index reads "7".
    EnsureProfileSet(store_, kPrefix, writeDefaults);
    other.join();
    std::string value;
    EXPECT_TRUE(store_.GetSetting(1, "dpi_index", value));
    EXPECT_EQ(value, "7");
}

TEST(ProfileSetWithoutDatabase, NamesNoProfileAndWritesNoDefaults) {
    // A DataStore that was never opened yields id 0, an empty name and no callback calls.
    DataStore store;
    int calls = 0;
    const ActiveProfile active = EnsureProfileSet(store, kPrefix, [&](int) { ++calls; });
    EXPECT_EQ(active.id, 0);
    EXPECT_EQ(active.name, "");
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace vantrel
