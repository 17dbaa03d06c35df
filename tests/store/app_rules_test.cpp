// The per-application rules of the settings store (t_app_rule).

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "store/datastore.h"
#include "store/store_fixture.h"

namespace vantrel {
namespace {

using test::QueryRows;
using test::Rows;

// rule_id is left at its default; AddAppRule assigns the real id.
AppRuleRecord Rule(const std::string& application, const std::string& trigger, int profile) {
    AppRuleRecord record;
    record.application = application;
    record.trigger = trigger;
    record.profile = profile;
    return record;
}

// Flattens each listed rule to id, application, trigger and profile as strings, in the order
// ListAppRules returns them, so whole tables compare against Rows literals.
Rows Listed(DataStore& store) {
    std::vector<AppRuleRecord> rules;
    store.ListAppRules(rules);
    Rows rows;
    for (const AppRuleRecord& rule : rules) {
        rows.push_back({std::to_string(rule.rule_id), rule.application, rule.trigger, std::to_string(rule.profile)});
    }
    return rows;
}

class AppRulesTest : public test::StoreTest {
protected:
    // The base fixture runs first, then OpenModel opens the store the tests use.
    void SetUp() override {
        test::StoreTest::SetUp();
        OpenModel();
    }
};

TEST_F(AppRulesTest, ARuleIsStoredAndListedWithEveryField) {
    // Ids are positive and grow with each insert. The listing below also shows rows in insertion
    // order.
    const int first = store_.AddAppRule(Rule("steam", "running", 2));
    const int second = store_.AddAppRule(Rule("Blender", "focused", 3));
    ASSERT_GT(first, 0);
    EXPECT_GT(second, first);
    EXPECT_EQ(Listed(store_), (Rows{{std::to_string(first), "steam", "running", "2"},
                                    {std::to_string(second), "Blender", "focused", "3"}}));
}

TEST_F(AppRulesTest, ListingEmptiesTheListFirst) {
    store_.AddAppRule(Rule("steam", "running", 2));
    // The vector starts with three default records. ListAppRules must replace them, not append,
    // and return the count of rules it read.
    std::vector<AppRuleRecord> rules(3);
    EXPECT_EQ(store_.ListAppRules(rules), 1);
    EXPECT_EQ(rules.size(), 1u);
}

TEST_F(AppRulesTest, FindingARuleIgnoresTheCaseOfTheApplication) {
    const int id = store_.AddAppRule(Rule("Blender", "focused", 3));
    AppRuleRecord found;
    // Matching ignores case but needs the whole name. "bLENDER" finds the rule, with its stored
    // spelling, while the prefix "blend" does not.
    ASSERT_TRUE(store_.FindAppRule("bLENDER", found));
    EXPECT_EQ(found.rule_id, id);
    EXPECT_EQ(found.application, "Blender");
    EXPECT_FALSE(store_.FindAppRule("blend", found));
}

TEST_F(AppRulesTest, UpdatingARuleChangesItsFieldsAndNoOther) {
    const int id = store_.AddAppRule(Rule("steam", "running", 2));
    const int other = store_.AddAppRule(Rule("gimp", "focused", 1));
    AppRuleRecord changed = Rule("steam", "focused", 4);
    // The update is keyed by rule_id. The other fields of changed replace the stored ones, and the
    // second rule must stay as it was.
    changed.rule_id = id;
    EXPECT_TRUE(store_.UpdateAppRule(changed));
    EXPECT_EQ(Listed(store_), (Rows{{std::to_string(id), "steam", "focused", "4"},
                                    {std::to_string(other), "gimp", "focused", "1"}}));
}

TEST_F(AppRulesTest, UpdatingOrDeletingARuleThatIsNotThereFails) {
    AppRuleRecord missing = Rule("steam", "running", 2);
    // No rule has id 42 in an empty table, so both calls must report failure and insert nothing.
    missing.rule_id = 42;
    EXPECT_FALSE(store_.UpdateAppRule(missing));
    EXPECT_FALSE(store_.DeleteAppRule(42));
    EXPECT_TRUE(Listed(store_).empty());
}

TEST_F(AppRulesTest, DeletingARuleLeavesTheOthers) {
    const int id = store_.AddAppRule(Rule("steam", "running", 2));
    const int other = store_.AddAppRule(Rule("gimp", "focused", 1));
    EXPECT_TRUE(store_.DeleteAppRule(id));
    EXPECT_EQ(Listed(store_), (Rows{{std::to_string(other), "gimp", "focused", "1"}}));
}

TEST_F(AppRulesTest, RulesSurviveReopeningTheDatabase) {
    store_.AddAppRule(Rule("steam", "running", 2));
    // The store is closed before a second DataStore opens the same folder and model name, so the
    // rule must come from the file. It is the first row, so its id is 1.
    store_.CloseDatabase();
    DataStore reopened;
    ASSERT_TRUE(reopened.OpenForDevice(dir_.path(), "model"));
    EXPECT_EQ(Listed(reopened), (Rows{{"1", "steam", "running", "2"}}));
}

// A database of an earlier release: every table but t_app_rule, and an index
// the user's file happens to lack, which must stay lacking.
TEST_F(AppRulesTest, AnOlderDatabaseGetsTheTableAndNothingElseOfItsSchemaChanges) {
    // Dropping the table and an index imitates an older file. The profile row added next checks
    // that existing data survives the upgrade.
    ASSERT_EQ(store_.Exec("DROP TABLE t_app_rule; DROP INDEX keylightindex;"), SQLITE_OK);
    ProfileRecord kept;
    kept.name = "kept";
    ASSERT_EQ(store_.AddProfile(kept), 1);
    // The schema is captured in rowid order before reopening. Comparing it afterwards, with
    // t_app_rule excluded, proves the upgrade added only that table and did not recreate the
    // dropped index.
    const Rows before = QueryRows(store_, "SELECT type, name, sql FROM sqlite_master ORDER BY rowid");
    store_.CloseDatabase();

    DataStore reopened;
    ASSERT_TRUE(reopened.OpenForDevice(dir_.path(), "model"));
    EXPECT_TRUE(reopened.TableExists("t_app_rule"));
    EXPECT_FALSE(reopened.IndexExists("keylightindex"));
    EXPECT_EQ(QueryRows(reopened, "SELECT type, name, sql FROM sqlite_master WHERE name != 't_app_rule' "
                                  "ORDER BY rowid"),
              before);
    EXPECT_EQ(QueryRows(reopened, "SELECT name FROM t_profile_data"), (Rows{{"kept"}}));
    EXPECT_GT(reopened.AddAppRule(Rule("steam", "running", 1)), 0);
}

TEST_F(AppRulesTest, OddRowsAreReadWithoutHarm) {
    // The three rows hold a NULL in every column, text in the integer profile column, and a blob
    // with a number where text is expected.
    ASSERT_EQ(store_.Exec("INSERT INTO t_app_rule(application, trigger, profile) VALUES (NULL, NULL, NULL);"
                          "INSERT INTO t_app_rule(application, trigger, profile) VALUES ('x', 'sometimes', 'two');"
                          "INSERT INTO t_app_rule(application, trigger, profile) VALUES (X'00ff', 7, -3);"),
              SQLITE_OK);
    const Rows rows = Listed(store_);
    ASSERT_EQ(rows.size(), 3u);
    // NULL text reads as an empty string and a NULL profile as 0. In the next row the non-numeric
    // 'two' also reads as 0.
    EXPECT_EQ(rows[0], (std::vector<std::string>{"1", "", "", "0"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"2", "x", "sometimes", "0"}));
    // Only the profile of the blob row is checked: -3 is kept as a negative number.
    EXPECT_EQ(rows[2][3], "-3");
}

TEST(AppRulesWithoutDatabase, EveryOperationFailsQuietly) {
    // The store is never opened, so every call must return 0 or false without touching a database.
    DataStore store;
    std::vector<AppRuleRecord> rules;
    AppRuleRecord record = Rule("steam", "running", 1);
    EXPECT_EQ(store.ListAppRules(rules), 0);
    EXPECT_FALSE(store.FindAppRule("steam", record));
    EXPECT_EQ(store.AddAppRule(record), 0);
    record.rule_id = 1;
    EXPECT_FALSE(store.UpdateAppRule(record));
    EXPECT_FALSE(store.DeleteAppRule(1));
}

}  // namespace
}  // namespace vantrel
