/*
 * Checks how the buttons carrying a macro are found, released and renamed across profiles. The
 * fixture gives two profiles macro assignments, plus a keyboard assignment whose value equals the
 * first macro's id. FindMacroUses produces the list that ReleaseMacroUses and RenameMacroUses then
 * act on, so each test calls it first.
 */
#include "keys/macro_uses.h"

#include <gtest/gtest.h>

#include "keys/key_function.h"
#include "store/datastore.h"
#include "store/store_fixture.h"

namespace vantrel {
namespace {

// Two profiles; macro 1 sits on button 3 of both and on button 6 of the
// second, macro 2 on button 4 of the first.
class MacroUsesTest : public test::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        OpenModel();
        ProfileRecord record;
        record.name = "Profile 1";
        // AddProfile has to return ids 1 and 2 here, because Assign and HasRow use those numbers
        // directly.
        ASSERT_EQ(store_.AddProfile(record), 1);
        record.name = "Arena";
        ASSERT_EQ(store_.AddProfile(record), 2);
        first_ = store_.AddMacro("Custom 1");
        second_ = store_.AddMacro("Custom 2");
        Assign(1, 3, first_);
        Assign(2, 3, first_);
        Assign(2, 6, first_);
        Assign(1, 4, second_);
        KeyAssignment keyboard;
        keyboard.profile = 1;
        keyboard.key_code = 5;
        keyboard.macro_type = static_cast<int>(KeyFunctionKind::Keyboard);
        keyboard.macro_value = first_;  // a key whose usage happens to equal the id
        ASSERT_GT(store_.SetKeyAssignment(keyboard), 0);
    }

    void Assign(int profile, int key_code, int macro_id) {
        KeyAssignment row;
        row.profile = profile;
        row.key_code = key_code;
        row.macro_type = static_cast<int>(KeyFunctionKind::Macro);
        row.macro_value = macro_id;
        row.macro_desc = "Custom";
        ASSERT_GT(store_.SetKeyAssignment(row), 0);
    }

    bool HasRow(int profile, int key_code) {
        KeyAssignment row;
        // Only layer 0 is assigned in this fixture, so it is the only layer checked.
        return store_.GetKeyAssignment(profile, 0, key_code, row);
    }

    int first_ = 0;
    int second_ = 0;
};

TEST_F(MacroUsesTest, EveryButtonOfEveryProfileThatCarriesTheMacroIsFound) {
    const std::vector<MacroUse> uses = FindMacroUses(store_, first_);
    // The uses come ordered by profile and then by key code, as the indexes below expect.
    ASSERT_EQ(uses.size(), 3u) << "a keyboard row with the same number is no use of the macro";
    EXPECT_EQ(uses[0].profile, 1);
    EXPECT_EQ(uses[0].profile_name, "Profile 1");
    EXPECT_EQ(uses[0].key_code, 3);
    EXPECT_EQ(uses[1].profile, 2);
    EXPECT_EQ(uses[1].profile_name, "Arena");
    EXPECT_EQ(uses[2].key_code, 6);
    // An id that no button carries gives an empty list.
    EXPECT_TRUE(FindMacroUses(store_, 99).empty());
}

TEST_F(MacroUsesTest, ReleasedButtonsLoseTheirRowsAndNothingElseDoes) {
    // Returns the number of rows deleted: the three buttons of the first macro.
    EXPECT_EQ(ReleaseMacroUses(store_, FindMacroUses(store_, first_)), 3);
    EXPECT_FALSE(HasRow(1, 3));
    EXPECT_FALSE(HasRow(2, 3));
    EXPECT_FALSE(HasRow(2, 6));
    EXPECT_TRUE(HasRow(1, 4)) << "the other macro's button keeps it";
    EXPECT_TRUE(HasRow(1, 5)) << "the keyboard key stays";
    EXPECT_TRUE(FindMacroUses(store_, first_).empty());
}

TEST_F(MacroUsesTest, ARenameReachesTheTextOfEveryButtonThatCarriesIt) {
    RenameMacroUses(store_, FindMacroUses(store_, first_), "Burst");
    KeyAssignment row;
    ASSERT_TRUE(store_.GetKeyAssignment(2, 0, 6, row));
    EXPECT_EQ(row.macro_desc, "Burst");
    // A rename rewrites macro_desc only, and macro_value still holds the macro's id.
    EXPECT_EQ(row.macro_value, first_) << "the function itself is kept";
    ASSERT_TRUE(store_.GetKeyAssignment(1, 0, 4, row));
    EXPECT_EQ(row.macro_desc, "Custom") << "the other macro's button keeps its text";
}

}  // namespace
}  // namespace vantrel
