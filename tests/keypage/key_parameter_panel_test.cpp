// The parametric panel's two number boxes keep to their ranges while the
// user types and when the focus leaves them.

#include <gtest/gtest.h>

#include "keypage/key_page_fixture.h"

namespace vantrel::test {
namespace {

// Each test starts with button 3 chosen and the parametric kind shown, so both number boxes exist
// and hold the values the editor put there. SetUp's ASSERTs stop the test before a null box is
// used.
class ParameterBoxes : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(f.OpenOnButtonsPage());
        f.ChooseButton(3);
        f.ChooseKind(KeyFunctionKind::Parametric);
        first = f.Editor().Parameters().First();
        second = f.Editor().Parameters().Second();
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
    }

    // Types `text` into an emptied box, key by key.
    static QString Typed(DUI::NumberEdit* box, const QString& text) {
        // Clearing first makes the result depend only on `text`. The keys go in one at a time, so
        // any limit the box keeps per keystroke acts as it would for a user.
        box->Field()->clear();
        QTest::keyClicks(box->Field(), text);
        return box->GetText();
    }

    // Sends the focus-lost notice straight through the window instead of moving focus, so the
    // box's rule for leaving runs at once.
    void LeaveBox(DUI::NumberEdit* box) { f.window->Notify(*box, DUI::notify::kFocusLost, 0, 0); }

    KeyPageFixture f;
    DUI::NumberEdit* first = nullptr;
    DUI::NumberEdit* second = nullptr;
};

TEST_F(ParameterBoxes, TheBoxesStartAtTheTripleFireValues) {
    EXPECT_EQ(first->GetText(), QStringLiteral("50"));
    EXPECT_EQ(second->GetText(), QStringLiteral("3"));
}

TEST_F(ParameterBoxes, TypingKeepsTheFirstBoxAtMost255AndLetsEveryValueBeTyped) {
    EXPECT_EQ(Typed(first, QStringLiteral("120")), QStringLiteral("120")) << "a first digit below 5 stays";
    EXPECT_EQ(Typed(first, QStringLiteral("80")), QStringLiteral("80"));
    EXPECT_EQ(Typed(first, QStringLiteral("255")), QStringLiteral("255"));
    // 300 is typed as 3, 30, 300. The box must end at 255 rather than refuse the last key.
    EXPECT_EQ(Typed(first, QStringLiteral("300")), QStringLiteral("255"));
}

TEST_F(ParameterBoxes, LeavingTheFirstBoxRaisesAValueBelowFiveToFive) {
    EXPECT_EQ(Typed(first, QStringLiteral("2")), QStringLiteral("2"));
    LeaveBox(first);
    EXPECT_EQ(first->GetText(), QStringLiteral("5"));
}

TEST_F(ParameterBoxes, TypingKeepsTheSecondBoxAtMost255) {
    EXPECT_EQ(Typed(second, QStringLiteral("0")), QStringLiteral("0"));
    EXPECT_EQ(Typed(second, QStringLiteral("999")), QStringLiteral("255"));
}

TEST_F(ParameterBoxes, AnEmptyBoxReadsZeroWhenTheFocusLeaves) {
    second->Field()->clear();
    LeaveBox(second);
    EXPECT_EQ(second->GetText(), QStringLiteral("0")) << "the number is written back";
}

// Empty, then leave (5), then apply: the stored row, the box and the mouse's slot must all agree
// on the raised value.
TEST_F(ParameterBoxes, TheAppliedFirstValueNeverFallsBelowFive) {
    first->Field()->clear();
    LeaveBox(first);
    f.Press(key_id::kParametricApply);
    EXPECT_EQ(f.Row(3).macro_value, 5);
    EXPECT_EQ(first->GetText(), QStringLiteral("5")) << "the box shows what was stored";
    EXPECT_EQ(SlotCode(f.State(), 3), "300503");
}

}  // namespace
}  // namespace vantrel::test
