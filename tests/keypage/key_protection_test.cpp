// The left button keeps its function, and the restore of a button to its
// factory function asks first.

#include <gtest/gtest.h>

#include "keypage/key_page_fixture.h"

namespace vantrel::test {
namespace {

constexpr int kOk = 33;      // the message box's first button
constexpr int kCancel = 34;  // its second

// Expected message texts are read from the English language file of the build folder, so they
// follow whatever that file holds instead of fixed words.
QString LanguageText(int id) { return QString::fromStdString(Language(BuildBinDir(), Language::kEnglish).Text(id)); }

class LockedButton : public ::testing::Test {
protected:
    // Button 1 is chosen before 0, so the click on row 0 moves the selection away from another
    // button. The write count is taken after both clicks, so each test compares only what its own
    // actions send.
    void SetUp() override {
        ASSERT_TRUE(f.OpenOnButtonsPage());
        f.ChooseButton(1);
        f.ChooseButton(0);
        writes = KeyTableWrites(f.State());
    }

    // `action` on the left button shows the lock message once and changes
    // nothing.
    void ExpectRefused(const char* what, const std::function<void()>& action) {
        // The PopupAnswer answers message boxes with the first button and counts them. Waiting for
        // exactly one shows the refusal comes once. Settle lets the worker's writes finish before
        // the row and the key table are read, so a late write is still caught.
        SCOPED_TRACE(what);
        PopupAnswer answer(QStringLiteral("MessageBox"), kOk);
        action();
        ASSERT_TRUE(WaitUntil([&] { return answer.Seen() == 1; })) << "the lock message appears";
        ASSERT_TRUE(f.Settle());
        EXPECT_TRUE(answer.SawText(LanguageText(175))) << "body 175";
        EXPECT_TRUE(answer.SawText(LanguageText(177))) << "caption 177";
        EXPECT_EQ(f.Row(0).key_id, 0) << "nothing is stored for the left button";
        EXPECT_EQ(KeyTableWrites(f.State()), writes) << "no key table is sent";
        EXPECT_EQ(f.Page().FunctionText(0), QStringLiteral("Left click"));
        // SlotCode reads six hex characters at key_code*6, here the first six of the table; they
        // must still hold the factory code.
        EXPECT_EQ(SlotCode(f.State(), 0), "100100");
    }

    KeyPageFixture f;
    long writes = 0;
};

TEST_F(LockedButton, AListApplyIsRefused) {
    f.ChooseItem(key_id::kMouseList, 3);
    ExpectRefused("mouse list", [&] { f.Click(key_id::kListApply); });
}

// Four refusals run in one fixture, each against the write count taken in SetUp, so a write by an
// earlier action would also fail the later ones.
TEST_F(LockedButton, EveryOtherAssignActionIsRefused) {
    ExpectRefused("media list", [&] {
        f.ChooseKind(KeyFunctionKind::Media);
        f.Click(key_id::kListApply);
    });
    ExpectRefused("disable", [&] { f.Click(key_id::kDisable); });
    ExpectRefused("keyboard apply", [&] { f.Click(key_id::kKeyboardApply); });
    ExpectRefused("parametric apply", [&] { f.Click(key_id::kParametricApply); });
}

// The refusal must also undo the kind choice: the segment and the shown panel stay on Mouse, and
// the capture box and the parameter boxes stay hidden.
TEST_F(LockedButton, TheKeyboardAndParametricPanelsDoNotOpen) {
    f.ChooseKind(KeyFunctionKind::Mouse);
    ExpectRefused("keyboard panel", [&] { f.ChooseKind(KeyFunctionKind::Keyboard); });
    EXPECT_EQ(f.Editor().ShownKind(), KeyFunctionKind::Mouse) << "the mouse kind stays shown";
    EXPECT_EQ(f.Editor().Kinds()->GetSelKey(), static_cast<int>(KeyFunctionKind::Mouse));
    EXPECT_FALSE(f.Editor().Capture().Box()->isVisible());
    ExpectRefused("parametric panel", [&] { f.ChooseKind(KeyFunctionKind::Parametric); });
    EXPECT_EQ(f.Editor().ShownKind(), KeyFunctionKind::Mouse);
    EXPECT_FALSE(f.Editor().Parameters().First()->isVisible());
}

TEST_F(LockedButton, OtherKindsOpenWithoutAMessage) {
    PopupAnswer answer(QStringLiteral("MessageBox"), kOk);
    f.ChooseKind(KeyFunctionKind::Shortcut);
    // No event is awaited here, so a short wait gives a message box time to appear before the
    // count is read.
    QTest::qWait(50);
    EXPECT_EQ(answer.Seen(), 0);
    EXPECT_EQ(f.Editor().ShownKind(), KeyFunctionKind::Shortcut);
}

class RestoreDefault : public ::testing::Test {
protected:
    // Button 1 first gets a stored media row, so the restore has something to remove. The slot
    // check proves the assignment reached the mouse before any test starts.
    void SetUp() override {
        ASSERT_TRUE(f.OpenOnButtonsPage());
        f.ChooseButton(kButton);
        f.ChooseKind(KeyFunctionKind::Media);
        f.ChooseItem(key_id::kMediaList, 8);
        f.Press(key_id::kListApply);
        ASSERT_GT(f.Row(kButton).key_id, 0);
        ASSERT_EQ(SlotCode(f.State(), kButton), "80e200");
    }

    static constexpr int kButton = 1;
    KeyPageFixture f;
};

TEST_F(RestoreDefault, ConfirmingRemovesTheRowAndSendsTheBuiltInCode) {
    PopupAnswer answer(QStringLiteral("MessageBox"), kOk);
    f.Press(key_id::kRestore);
    ASSERT_EQ(answer.Seen(), 1);
    EXPECT_TRUE(answer.SawText(LanguageText(170))) << "body 170";
    EXPECT_TRUE(answer.SawText(LanguageText(171))) << "caption 171";
    EXPECT_EQ(f.Row(kButton).key_id, 0) << "the row is gone";
    EXPECT_EQ(f.Page().FunctionText(kButton), QStringLiteral("Right click")) << "the descriptor's factory text";
    EXPECT_EQ(SlotCode(f.State(), kButton), "100200") << "the built-in code of button 1";
    EXPECT_EQ(f.Editor().ShownKind(), KeyFunctionKind::Mouse) << "the page is shown again";
}

TEST_F(RestoreDefault, RefusingKeepsTheRow) {
    // Cancel must leave the row, its text and the key table write count as they were.
    const long writes = KeyTableWrites(f.State());
    PopupAnswer answer(QStringLiteral("MessageBox"), kCancel);
    f.Press(key_id::kRestore);
    ASSERT_EQ(answer.Seen(), 1);
    EXPECT_GT(f.Row(kButton).key_id, 0);
    EXPECT_EQ(f.Page().FunctionText(kButton), QStringLiteral("Mute"));
    EXPECT_EQ(KeyTableWrites(f.State()), writes);
}

// Without an attached mouse the current profile is 0. Each assign control is clicked, and none may
// ask or store: no message box appears and profile 0 lists no rows.
TEST(KeyPageWithoutProfile, NothingIsAssignedAndNothingAsked) {
    MouseSetup no_mouse;
    no_mouse.attached = false;
    KeyPageFixture f(no_mouse);
    ASSERT_TRUE(f.OpenAndSettle());
    ASSERT_EQ(f.window->CurrentProfile(), 0) << "no profile without a mouse";
    PopupAnswer answer(QStringLiteral("MessageBox"), kOk);
    for (int control : {key_id::kListApply, key_id::kDisable, key_id::kKeyboardApply, key_id::kRestore}) {
        f.Click(control);
    }
    QTest::qWait(50);
    EXPECT_EQ(answer.Seen(), 0) << "the page refuses without asking";
    std::vector<KeyAssignment> rows;
    EXPECT_EQ(f.store.ListKeyAssignments(0, 0, rows), 0);
}

}  // namespace
}  // namespace vantrel::test
