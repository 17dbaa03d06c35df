// Deleting a macro that buttons carry: the question names the buttons and
// profiles, and a yes gives those buttons back their factory function in
// the store, on the buttons page and on the mouse.

#include "keypage/key_page_fixture.h"
#include "macropage/macro_page_fixture.h"

namespace vantrel::test {
namespace {

constexpr int kBackButton = 3;
constexpr int kForwardButton = 4;
constexpr int kConfirm = 33;
constexpr int kRefuse = 34;

class MacroDelete : public MacroPageTest {
protected:
    // `macro_id` on `key_code` of `profile`; the mouse gets the key table
    // when the profile is the current one.
    void Assign(int profile, int key_code, int macro_id) {
        KeyAssignment row;
        row.profile = profile;
        row.key_code = key_code;
        // Type 4 makes the button play a macro, and the macro's id is the value.
        row.macro_type = 4;
        row.macro_value = macro_id;
        row.macro_desc = Macro(macro_id).name;
        ASSERT_GT(Store().SetKeyAssignment(row), 0);
        // Only the current profile's assignment is sent to the mouse. Another profile's row exists
        // in the store alone.
        if (profile != f.window->CurrentProfile()) return;
        // The pending macro is set before the key table task, and the buttons page reloads
        // afterwards so it shows the assignment.
        f.window->Session().SetPendingMacro(key_code);
        f.window->Session().AddTask(task::kKeyTable);
        ASSERT_TRUE(f.Settle());
        f.window->Buttons().Reload();
    }

    // Returns the first listed profile that is not the current one, or 0 when there is none; the
    // test asserts it is above 0.
    int OtherProfile() {
        std::vector<ProfileRecord> profiles;
        Store().ListProfiles(profiles);
        for (const ProfileRecord& profile : profiles) {
            if (profile.profile != f.window->CurrentProfile()) return profile.profile;
        }
        return 0;
    }

    bool HasRow(int profile, int key_code) {
        KeyAssignment row;
        // True when the store still has a row for this button in this profile.
        return Store().GetKeyAssignment(profile, 0, key_code, row);
    }
};

TEST_F(MacroDelete, AnAssignedMacroIsDeletedOnlyAfterAQuestionThatNamesItsButtons) {
    const int macro_id = NewMacro();
    const int current = f.window->CurrentProfile();
    const int other = OtherProfile();
    ASSERT_GT(other, 0);
    Assign(current, kBackButton, macro_id);
    Assign(other, kForwardButton, macro_id);
    // The "90" prefix on the Back button's slot is what the test takes as the macro being played.
    ASSERT_EQ(SlotCode(f.State(), kBackButton).substr(0, 2), "90") << "the mouse plays the macro on the Back button";

    PopupAnswer confirm(QStringLiteral("MessageBox"), kConfirm);
    // Deleting a macro that buttons use asks a question. It is answered yes here, and exactly one
    // popup is expected.
    ClickControl(macro_id::kDelete);
    ASSERT_TRUE(f.Settle());
    ASSERT_EQ(confirm.Seen(), 1) << "deleting an assigned macro asks first";
    EXPECT_TRUE(confirm.SawText(QStringLiteral("Back button"))) << "the question names the button";
    EXPECT_TRUE(confirm.SawText(QStringLiteral("Forward button")));
    EXPECT_TRUE(confirm.SawText(QStringLiteral("Profile 1")) && confirm.SawText(QStringLiteral("Profile 2")))
        << "and the profiles";

    MacroInfo gone;
    EXPECT_FALSE(Store().GetMacro(macro_id, gone));
    EXPECT_FALSE(HasRow(current, kBackButton)) << "the button is back at its factory function";
    // The row in the other profile goes too, although that profile was never sent to the mouse.
    EXPECT_FALSE(HasRow(other, kForwardButton)) << "in every profile";
    EXPECT_EQ(f.window->Buttons().FunctionText(kBackButton), QStringLiteral("Back"));
    // "100800" is what the test expects on the Back slot once it has its factory function again.
    EXPECT_EQ(SlotCode(f.State(), kBackButton), "100800") << "the mouse no longer plays the macro";
}

TEST_F(MacroDelete, RefusingKeepsTheMacroAndItsButtons) {
    const int macro_id = NewMacro();
    Assign(f.window->CurrentProfile(), kBackButton, macro_id);
    PopupAnswer refuse(QStringLiteral("MessageBox"), kRefuse);
    ClickControl(macro_id::kDelete);
    ASSERT_TRUE(f.Settle());
    ASSERT_EQ(refuse.Seen(), 1);
    EXPECT_EQ(Macro(macro_id).macro_id, macro_id) << "the macro stays";
    EXPECT_TRUE(HasRow(f.window->CurrentProfile(), kBackButton));
    // Refusing leaves the single macro in the page's list.
    EXPECT_EQ(Page().List()->GetCount(), 1);
}

TEST_F(MacroDelete, AMacroNoButtonCarriesGoesWithoutAQuestion) {
    const int macro_id = NewMacro();
    PopupAnswer answer(QStringLiteral("MessageBox"), kConfirm);
    ClickControl(macro_id::kDelete);
    ASSERT_TRUE(f.Settle());
    // A macro no button uses is deleted without any popup, so the answer object is never used.
    EXPECT_EQ(answer.Seen(), 0);
    MacroInfo gone;
    EXPECT_FALSE(Store().GetMacro(macro_id, gone));
}

}  // namespace
}  // namespace vantrel::test
