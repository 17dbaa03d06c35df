/*
 * Tests PutAppRule and RemoveAppRule against a real store. Each test opens a model and creates its
 * profile set, and Stored reads the rule table back in rule_id order, with triggers stored as the
 * words focused and running. Names are trimmed and checked, and compared without regard to case,
 * so a second rule for one application edits the first.
 */
#include "rules/app_rule_edit.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "store/profile_set.h"
#include "store/store_fixture.h"

namespace vantrel {
namespace {

using test::QueryRows;
using test::Rows;

class AppRuleEditTest : public test::StoreTest {
protected:
    void SetUp() override {
        test::StoreTest::SetUp();
        OpenModel();
        // Profiles must exist before any rule is put, because a rule naming a profile the model
        // lacks is refused.
        EnsureProfileSet(store_, "Profile", nullptr);
    }
    // Rows come back as text, so profile 2 reads "2".
    Rows Stored() { return QueryRows(store_, "SELECT application, trigger, profile FROM t_app_rule ORDER BY rule_id"); }
};

TEST_F(AppRuleEditTest, PuttingARuleForANewApplicationAddsIt) {
    EXPECT_EQ(PutAppRule(store_, "steam", AppTrigger::kRunning, 2), AppRuleEdit::kAdded);
    EXPECT_EQ(Stored(), (Rows{{"steam", "running", "2"}}));
}

TEST_F(AppRuleEditTest, PuttingARuleForAnApplicationThatHasOneChangesItAndKeepsItsSpelling) {
    PutAppRule(store_, "Blender", AppTrigger::kFocused, 2);
    // The match ignores case. The stored name keeps its first spelling, while the trigger and
    // profile take the new values.
    EXPECT_EQ(PutAppRule(store_, "blender", AppTrigger::kRunning, 3), AppRuleEdit::kChanged);
    EXPECT_EQ(Stored(), (Rows{{"Blender", "running", "3"}}));
}

TEST_F(AppRuleEditTest, SurroundingSpaceOfTheNameIsDropped) {
    EXPECT_EQ(PutAppRule(store_, "  steam\t", AppTrigger::kFocused, 1), AppRuleEdit::kAdded);
    EXPECT_EQ(Stored(), (Rows{{"steam", "focused", "1"}}));
}

TEST_F(AppRuleEditTest, ANameThatIsEmptyTooLongOrHoldsControlCharactersIsRefused) {
    EXPECT_EQ(PutAppRule(store_, "   ", AppTrigger::kFocused, 1), AppRuleEdit::kBadName);
    // The limit counts bytes: one over is refused and exactly the limit passes. Refused names
    // store nothing, so one row remains.
    EXPECT_EQ(PutAppRule(store_, std::string(kMaxApplicationBytes + 1, 'a'), AppTrigger::kFocused, 1),
              AppRuleEdit::kBadName);
    EXPECT_EQ(PutAppRule(store_, "ste\nam", AppTrigger::kFocused, 1), AppRuleEdit::kBadName);
    EXPECT_EQ(PutAppRule(store_, std::string(kMaxApplicationBytes, 'a'), AppTrigger::kFocused, 1),
              AppRuleEdit::kAdded);
    EXPECT_EQ(Stored().size(), 1u);
}

TEST_F(AppRuleEditTest, AProfileTheModelDoesNotHaveIsRefused) {
    // Profiles 9 and 0 are both refused, and neither call stores a row.
    EXPECT_EQ(PutAppRule(store_, "steam", AppTrigger::kFocused, 9), AppRuleEdit::kNoSuchProfile);
    EXPECT_EQ(PutAppRule(store_, "steam", AppTrigger::kFocused, 0), AppRuleEdit::kNoSuchProfile);
    EXPECT_TRUE(Stored().empty());
}

TEST_F(AppRuleEditTest, RemovingFindsTheApplicationWithoutRegardToCase) {
    PutAppRule(store_, "Steam", AppTrigger::kRunning, 2);
    PutAppRule(store_, "gimp", AppTrigger::kFocused, 3);
    EXPECT_EQ(RemoveAppRule(store_, "STEAM"), AppRuleEdit::kRemoved);
    EXPECT_EQ(RemoveAppRule(store_, "steam"), AppRuleEdit::kNoSuchRule);
    EXPECT_EQ(Stored(), (Rows{{"gimp", "focused", "3"}}));
}

TEST(AppRuleEditWithoutDatabase, FailsAsAStoreFailure) {
    DataStore store;
    // With no database open, both edits report kStoreFailed rather than a result about the name or
    // the rule.
    EXPECT_EQ(PutAppRule(store, "steam", AppTrigger::kRunning, 1), AppRuleEdit::kStoreFailed);
    EXPECT_EQ(RemoveAppRule(store, "steam"), AppRuleEdit::kStoreFailed);
}

}  // namespace
}  // namespace vantrel
