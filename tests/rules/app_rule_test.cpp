/*
 * Tests SameApplication's comparison of names, and LoadAppRules, which turns the store's rule rows
 * into AppRule values in the order they were made. Rows whose name, trigger or profile cannot be
 * used are dropped, and the same rules are read back after the database is reopened.
 */
#include "rules/app_rule.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "store/profile_set.h"
#include "store/store_fixture.h"

namespace vantrel {
namespace {

TEST(SameApplication, IgnoresAsciiCaseOnly) {
    // Only ASCII letter case is folded: a trailing space or a missing letter makes a different
    // name, and two empty names are equal.
    EXPECT_TRUE(SameApplication("Steam", "sTEAM"));
    EXPECT_FALSE(SameApplication("steam", "steam "));
    EXPECT_FALSE(SameApplication("steam", "stea"));
    EXPECT_TRUE(SameApplication("", ""));
}

class LoadAppRulesTest : public test::StoreTest {
protected:
    void SetUp() override {
        test::StoreTest::SetUp();
        OpenModel();
        EnsureProfileSet(store_, "Profile", nullptr);
    }
    // Writes straight to the store, bypassing PutAppRule's checks, so unusable rows can be set up;
    // a failed ASSERT_GT leaves only this helper.
    void Add(const std::string& application, const std::string& trigger, int profile) {
        AppRuleRecord record;
        record.application = application;
        record.trigger = trigger;
        record.profile = profile;
        ASSERT_GT(store_.AddAppRule(record), 0);
    }
};

TEST_F(LoadAppRulesTest, GivesTheRulesInTheOrderTheyWereMade) {
    Add("steam", "running", 2);
    Add("blender", "focused", 3);
    const std::vector<AppRule> rules = LoadAppRules(store_);
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].application, "steam");
    EXPECT_EQ(rules[0].trigger, AppTrigger::kRunning);
    EXPECT_EQ(rules[0].profile, 2);
    EXPECT_EQ(rules[1].application, "blender");
    EXPECT_EQ(rules[1].trigger, AppTrigger::kFocused);
}

TEST_F(LoadAppRulesTest, PassesOverRowsThatCouldSwitchToNowhere) {
    Add("", "focused", 2);
    Add("steam", "whenever", 2);
    Add("gimp", "focused", 9);
    Add("obs", "running", 0);
    Add("blender", "focused", 4);
    ASSERT_EQ(store_.Exec("INSERT INTO t_app_rule(application, trigger, profile) VALUES (NULL, NULL, 'x');"),
              SQLITE_OK);
    // Skipped: the empty name, the unknown trigger word, profiles 9 and 0, which the model lacks,
    // and the raw row with NULL name and trigger and a text profile. Only blender survives.
    const std::vector<AppRule> rules = LoadAppRules(store_);
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0].application, "blender");
}

TEST_F(LoadAppRulesTest, RulesSurviveReopeningTheDatabase) {
    Add("steam", "running", 2);
    // The database is closed before a second store opens the same directory as "model".
    store_.CloseDatabase();
    DataStore reopened;
    ASSERT_TRUE(reopened.OpenForDevice(dir_.path(), "model"));
    const std::vector<AppRule> rules = LoadAppRules(reopened);
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0].application, "steam");
    EXPECT_EQ(rules[0].profile, 2);
}

}  // namespace
}  // namespace vantrel
