/*
 * Exercises ISlider inside a shown RecordingDialog, checking the notifications it sends. A mouse
 * drag sends kChange for the press and for each move, then kClick on release. Positions clamp to
 * the range, SetPos stays silent, and key and wheel steps send kClick with the new position. The
 * fixture makes a 218 px wide slider with range 0 to 100, and X turns a position into a point on
 * its track. A last test checks how LightSlider builds its value text.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>

#include "dui/dui_test_support.h"

namespace vantrel::test {
namespace {

using namespace DUI::notify;

class Sliders : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ShowDialog(dialog));
        slider = dynamic_cast<DUI::ISlider*>(dialog.CreateControl("ISlider", 9, QRect(20, 20, 218, 24)));
        ASSERT_NE(slider, nullptr);
        slider->SetRange(0, 100);
    }
    // The x of a position on the 200 px track (9 px inset on each side).
    static int X(int position) { return 9 + position * 2; }

    ScopedSkin skin;
    RecordingDialog dialog;
    DUI::ISlider* slider = nullptr;
};

TEST_F(Sliders, PressMoveReleaseSendsChangeWhileMovingThenClick) {
    // The press alone already sends kChange with position 20.
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(X(20), 12));
    QTest::mouseMove(slider, QPoint(X(40), 12));
    QTest::mouseMove(slider, QPoint(X(60), 12));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(X(60), 12));
    const std::vector<int> codes = dialog.Codes();
    ASSERT_EQ(codes, (std::vector<int>{kChange, kChange, kChange, kClick}));
    EXPECT_EQ(dialog.heard[0].wparam, 20u);
    EXPECT_EQ(dialog.heard[1].wparam, 40u);
    EXPECT_EQ(dialog.heard[2].wparam, 60u);
    EXPECT_EQ(dialog.heard[3].wparam, 60u);
    EXPECT_EQ(slider->GetPos(), 60);
}

TEST_F(Sliders, DraggingPastTheEndsClampsToTheRange) {
    slider->SetRange(10, 50);
    // With the range 10 to 50, x -300 clamps to 10 and x 900 clamps to 50.
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(100, 12));
    QTest::mouseMove(slider, QPoint(-300, 12));
    EXPECT_EQ(slider->GetPos(), 10);
    QTest::mouseMove(slider, QPoint(900, 12));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(900, 12));
    EXPECT_EQ(slider->GetPos(), 50);
    ASSERT_FALSE(dialog.heard.empty());
    EXPECT_EQ(dialog.heard.back().code, kClick);
    EXPECT_EQ(dialog.heard.back().wparam, 50u);
}

TEST_F(Sliders, SetPosClampsAndDoesNotNotify) {
    // 500 clamps to 100 and -3 clamps to 0, and neither call sends a notification.
    slider->SetPos(500);
    EXPECT_EQ(slider->GetPos(), 100);
    slider->SetPos(-3);
    EXPECT_EQ(slider->GetPos(), 0);
    EXPECT_TRUE(dialog.heard.empty());
}

TEST_F(Sliders, AKeyStepSendsClickWithTheNewPosition) {
    slider->SetPos(50);
    // Right steps by one, from 50 to 51, and Home jumps to the minimum.
    QTest::keyClick(slider, Qt::Key_Right);
    ASSERT_EQ(dialog.heard.size(), 1u);
    EXPECT_EQ(dialog.heard[0].code, kClick);
    EXPECT_EQ(dialog.heard[0].wparam, 51u);
    QTest::keyClick(slider, Qt::Key_Home);
    EXPECT_EQ(slider->GetPos(), 0);
}

TEST_F(Sliders, AWheelStepSendsClick) {
    slider->SetPos(50);
    // An angle delta of +120 is one wheel notch, which raises 50 to 51.
    QWheelEvent wheel(QPointF(50, 12), slider->mapToGlobal(QPointF(50, 12)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(slider, &wheel);
    ASSERT_EQ(dialog.heard.size(), 1u);
    EXPECT_EQ(dialog.heard[0].code, kClick);
    EXPECT_EQ(dialog.heard[0].wparam, 51u);
}

TEST(LightSliderText, ShowsTheCaptionAndThePercentOfItsMaximum) {
    RecordingDialog dialog;
    auto* light = dynamic_cast<DUI::LightSlider*>(dialog.CreateControl("LightSlider", 1, QRect(0, 0, 200, 48)));
    ASSERT_NE(light, nullptr);
    light->SetRange(0, 10);
    light->SetPos(7);
    light->SetTitle("Brightness");
    // 7 of a maximum of 10 gives 70%.
    EXPECT_EQ(light->ValueText(), "Brightness: 70%");
    // %s takes the title, %d the percent and %% a literal percent sign.
    light->SetValueFormat("%s %d%% (%x)");
    EXPECT_EQ(light->ValueText(), "Brightness 70% (x)") << "an unknown directive stands for itself";
    // With an empty title, both the caption and its colon are dropped.
    light->SetTitle({});
    EXPECT_EQ(light->ValueText(), "70%");
}

}  // namespace
}  // namespace vantrel::test
