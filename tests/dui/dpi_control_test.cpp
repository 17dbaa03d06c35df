/*
 * Drives a DPIControl through real mouse and key events on a shown dialog and checks the
 * notifications its owner records. The fixture makes the control under id 115 with four stages and
 * clears the record. Clicking a chip reports kClick with the stage index. The swatch asks a
 * replaceable colour chooser and reports kColour. The value editor commits through a single
 * kFocusLost. SetCurSel, a cancelled chooser and Escape send nothing.
 */
#include <gtest/gtest.h>

#include <QLineEdit>

#include "dui/dui_test_support.h"

namespace vantrel::test {
namespace {

using namespace DUI::notify;

class DpiChips : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ShowDialog(dialog));
        dpi = dynamic_cast<DUI::DPIControl*>(dialog.CreateControl("DPIControl", 115, QRect(10, 10, 700, 80)));
        ASSERT_NE(dpi, nullptr);
        dpi->SetStages({{400, 0x0000FF}, {800, 0x00FF00}, {1600, 0xFF0000}, {3200, 0xFFFFFF}});
        // Clearing here means the counts below include only what each test itself causes.
        dialog.heard.clear();
    }
    // Declared before the dialog, so the skin folder is set before the dialog is built and reset
    // only after the dialog is destroyed.
    ScopedSkin skin;
    RecordingDialog dialog;
    DUI::DPIControl* dpi = nullptr;
};

TEST_F(DpiChips, ClickingAChipSelectsItAndSendsClickWithTheStage) {
    // A point 10 pixels below the centre of chip 2 must still count as that chip. It gives one
    // kClick with 2 in wparam.
    QTest::mouseClick(dpi, Qt::LeftButton, {}, dpi->ChipRect(2).center() + QPoint(0, 10));
    ASSERT_EQ(dialog.heard.size(), 1u);
    EXPECT_EQ(dialog.heard[0].code, kClick);
    EXPECT_EQ(dialog.heard[0].wparam, 2u);
    EXPECT_EQ(dpi->GetCurSel(), 2);
}

TEST_F(DpiChips, SetCurSelIsQuiet) {
    dpi->SetCurSel(3);
    EXPECT_EQ(dpi->GetCurSel(), 3);
    EXPECT_TRUE(dialog.heard.empty());
}

TEST_F(DpiChips, TheSwatchAsksTheChooserAndSendsColourWithTheChosenOne) {
    int asked_with = -1;
    // The chooser receives the stage's current colour, 0x00FF00 for stage 1. The colour it returns
    // is both sent as lparam and stored.
    dpi->SetColorChooser([&](int current) -> std::optional<int> {
        asked_with = current;
        return 0x123456;
    });
    QTest::mouseClick(dpi, Qt::LeftButton, {}, dpi->SwatchRect(1).center());
    EXPECT_EQ(asked_with, 0x00FF00);
    ASSERT_EQ(dialog.heard.size(), 1u);
    EXPECT_EQ(dialog.heard[0].code, kColour);
    EXPECT_EQ(dialog.heard[0].wparam, 1u);
    EXPECT_EQ(dialog.heard[0].lparam, 0x123456);
    EXPECT_EQ(dpi->GetStageColor(1), 0x123456);
}

TEST_F(DpiChips, ACancelledChooserChangesNothing) {
    // Returning nullopt means no choice was made: no notification is sent, and stage 0 keeps
    // 0x0000FF.
    dpi->SetColorChooser([](int) -> std::optional<int> { return std::nullopt; });
    QTest::mouseClick(dpi, Qt::LeftButton, {}, dpi->SwatchRect(0).center());
    EXPECT_TRUE(dialog.heard.empty());
    EXPECT_EQ(dpi->GetStageColor(0), 0x0000FF);
}

TEST_F(DpiChips, DoubleClickOnTheValueEditsAndEnterCommitsFocusLostWithTheValue) {
    QTest::mouseDClick(dpi, Qt::LeftButton, {}, dpi->ValueRect(1).center());
    ASSERT_NE(dpi->Editor(), nullptr);
    ASSERT_TRUE(dpi->Editor()->isVisible()) << "a double click on the value opens the editor";
    EXPECT_EQ(dpi->Editor()->text(), "800");
    ASSERT_TRUE(QTest::qWaitFor([&] { return dpi->Editor()->hasFocus(); }, 2000));
    dialog.heard.clear();
    // Ctrl+A selects the old "800" so the typed keys replace it. The x in "12x50" is refused,
    // which leaves 1250.
    QTest::keyClick(dpi->Editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dpi->Editor(), "12x50");
    EXPECT_EQ(dpi->Editor()->text(), "1250") << "only digits are taken";
    // Return hides the editor, which also takes its focus, yet only one commit may come out, with
    // the stage in wparam and the value in lparam.
    QTest::keyClick(dpi->Editor(), Qt::Key_Return);
    const auto commits = dialog.With(kFocusLost);
    ASSERT_EQ(commits.size(), 1u) << "one commit, even though the editor also loses its focus";
    EXPECT_EQ(commits[0].control_id, 115);
    EXPECT_EQ(commits[0].wparam, 1u);
    EXPECT_EQ(commits[0].lparam, 1250);
    EXPECT_FALSE(dpi->Editor()->isVisible());
    EXPECT_EQ(dpi->GetStageValue(1), 1250);
}

TEST_F(DpiChips, LeavingTheEditorCommitsToo) {
    auto* other = dynamic_cast<DUI::MEdit*>(dialog.CreateControl("MEdit", 2, QRect(10, 200, 100, 30)));
    dpi->EditStage(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dpi->Editor()->hasFocus(); }, 2000));
    dpi->Editor()->setText("6400");
    // Moving the focus to another control commits the same way Return does: stage 3, value 6400.
    other->SetFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.With(kFocusLost).empty(); }, 2000));
    const auto commits = dialog.With(kFocusLost);
    EXPECT_EQ(commits[0].control_id, 115);
    EXPECT_EQ(commits[0].wparam, 3u);
    EXPECT_EQ(commits[0].lparam, 6400);
}

TEST_F(DpiChips, EscapeCancelsTheEditWithoutACommit) {
    dpi->EditStage(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dpi->Editor()->hasFocus(); }, 2000));
    dpi->Editor()->setText("999");
    // Escape hides the editor without a commit, and stage 0 keeps 400 even though 999 was typed.
    QTest::keyClick(dpi->Editor(), Qt::Key_Escape);
    EXPECT_FALSE(dpi->Editor()->isVisible());
    EXPECT_TRUE(dialog.With(kFocusLost).empty());
    EXPECT_EQ(dpi->GetStageValue(0), 400);
}

// Indexes 9, -1 and 7 lie outside the four stages. Setters change nothing, getters give 0, and the
// editor is either never made or stays hidden.
TEST_F(DpiChips, OutOfRangeStagesAreIgnored) {
    dpi->SetStageValue(9, 100);
    dpi->SetStageColor(-1, 5);
    dpi->EditStage(7);
    EXPECT_EQ(dpi->GetStageValue(9), 0);
    EXPECT_EQ(dpi->GetStageColor(-1), 0);
    EXPECT_EQ(dpi->GetCount(), 4);
    EXPECT_TRUE(dpi->Editor() == nullptr || !dpi->Editor()->isVisible());
}

}  // namespace
}  // namespace vantrel::test
