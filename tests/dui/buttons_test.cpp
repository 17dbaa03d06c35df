/*
 * Checks how DUI controls report clicks to their dialog. Each notification lands in the recording
 * dialog's heard list with the control id and a code. A click counts only when a left press and
 * its release both land inside an enabled control. Check buttons toggle before they notify, and
 * radio buttons turn off the others of the same group under the same parent. Setting state from
 * code sends nothing. The dialog is shown in SetUp, under a scoped skin, before any control is
 * created.
 */
#include <gtest/gtest.h>

#include "dui/dui_test_support.h"

namespace vantrel::test {
namespace {

using DUI::notify::kClick;

class Buttons : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ShowDialog(dialog)); }
    ScopedSkin skin;
    RecordingDialog dialog;
};

TEST_F(Buttons, ClickingEachButtonKindSendsClickWithItsId) {
    // Every button kind is made through the same CreateControl by class name. Ids start at 101
    // because id is incremented before it is used.
    const QStringList kinds{"MButton", "MButton2", "MButton3", "CImageButton", "CTextButton",
                            "CIconButton", "CHelpButton", "CColorButton"};
    int id = 100;
    for (const QString& kind : kinds) {
        DUI::MControl* button = dialog.CreateControl(kind, ++id, QRect(10, 10, 120, 32), "Go");
        ASSERT_NE(button, nullptr) << kind.toStdString();
        dialog.heard.clear();
        // The press lands at the middle of the 120 by 32 button.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(60, 16));
        ASSERT_EQ(dialog.heard.size(), 1u) << kind.toStdString() << " should send exactly one notification";
        EXPECT_EQ(dialog.heard[0].control_id, id) << kind.toStdString();
        EXPECT_EQ(dialog.heard[0].code, kClick) << kind.toStdString();
        // heard is cleared for each kind so exactly one notification is counted. The button is
        // deleted before the next kind is made in the same rectangle.
        delete button;
    }
}

TEST_F(Buttons, ReleasingOutsideTheButtonIsNoClick) {
    DUI::MControl* button = dialog.CreateControl("MButton", 1, QRect(10, 10, 120, 32), "Go");
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(60, 16));
    // The release at x 200 is outside the 120-wide button, so the press does not become a click.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(200, 16));
    EXPECT_TRUE(dialog.heard.empty());
}

TEST_F(Buttons, ADisabledButtonSendsNothing) {
    DUI::MControl* button = dialog.CreateControl("MButton", 1, QRect(10, 10, 120, 32), "Go");
    button->SetEnabled(false);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(60, 16));
    EXPECT_TRUE(dialog.heard.empty());
}

TEST_F(Buttons, RightClickIsNoClick) {
    DUI::MControl* button = dialog.CreateControl("MButton2", 1, QRect(10, 10, 120, 32), "Go");
    QTest::mouseClick(button, Qt::RightButton, {}, QPoint(60, 16));
    EXPECT_TRUE(dialog.heard.empty());
}

TEST_F(Buttons, CheckButtonTogglesOnEachClickAndNotifiesAfterwards) {
    auto* check = dynamic_cast<DUI::CCheckButton*>(dialog.CreateControl("CCheckButton", 5, QRect(10, 10, 160, 24), "Wake"));
    ASSERT_NE(check, nullptr);
    EXPECT_FALSE(check->GetCheck());
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, 12));
    EXPECT_TRUE(check->GetCheck());
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(80, 12));
    // Both the box at x 8 and the label at x 80 toggle the check, and each user click notifies,
    // giving two.
    EXPECT_FALSE(check->GetCheck());
    ASSERT_EQ(dialog.With(kClick).size(), 2u);
    check->SetCheck(true);
    EXPECT_EQ(dialog.heard.size(), 2u) << "SetCheck must not notify";
}

TEST_F(Buttons, RadioButtonsOfOneGroupUnderOneParentExcludeEachOther) {
    auto make = [&](int id, int group, QWidget* parent) {
        auto* radio = dynamic_cast<DUI::CRadioButton*>(
            dialog.CreateControl("CRadioButton", id, QRect(10, 10 + 30 * (id % 10), 160, 24), "R", false, false, parent));
        radio->SetGroup(group);
        return radio;
    };
    DUI::CArea* other_parent = dialog.CreateArea(50, QRect(300, 0, 300, 300));
    auto* a = make(1, 0, nullptr);
    auto* b = make(2, 0, nullptr);
    auto* c = make(3, 1, nullptr);       // another group
    auto* d = make(4, 0, other_parent);  // same group number, other parent
    a->SetCheck(true);
    c->SetCheck(true);
    d->SetCheck(true);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, 12));
    EXPECT_TRUE(b->GetCheck());
    EXPECT_FALSE(a->GetCheck()) << "turning b on turns a off";
    EXPECT_TRUE(c->GetCheck()) << "another group keeps its choice";
    EXPECT_TRUE(d->GetCheck()) << "another parent keeps its choice";
    // Only b's click notifies; the radio it switches off sends nothing.
    ASSERT_EQ(dialog.heard.size(), 1u);
    EXPECT_EQ(dialog.heard[0].control_id, 2);
    EXPECT_EQ(dialog.heard[0].code, kClick);
}

TEST_F(Buttons, ClickingARadioButtonThatIsOnAlreadySendsNothing) {
    auto* radio = dynamic_cast<DUI::CRadioButton*>(dialog.CreateControl("CRadioButton", 1, QRect(10, 10, 160, 24), "R", true));
    ASSERT_TRUE(radio->GetCheck());
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, 12));
    EXPECT_TRUE(radio->GetCheck());
    EXPECT_TRUE(dialog.heard.empty());
}

TEST_F(Buttons, ARadioSetOnThroughItsCheckButtonBaseStillExcludes) {
    auto* a = dynamic_cast<DUI::CCheckButton*>(dialog.CreateControl("CRadioButton", 1, QRect(10, 10, 160, 24), "A", true));
    auto* b = dynamic_cast<DUI::CCheckButton*>(dialog.CreateControl("CRadioButton", 2, QRect(10, 40, 160, 24), "B"));
    // SetCheck called through the CCheckButton pointer still reaches the radio's exclusion. Radios
    // left without SetGroup share the default group.
    b->SetCheck(true);
    EXPECT_FALSE(a->GetCheck());
}

TEST_F(Buttons, LinkTextClicksAndPlainTextDoesNot) {
    auto* link = dynamic_cast<DUI::MText*>(dialog.CreateControl("MText", 1, QRect(10, 10, 160, 24), "Website"));
    auto* plain = dynamic_cast<DUI::MText*>(dialog.CreateControl("MText", 2, QRect(10, 40, 160, 24), "Label"));
    // Only the text marked as a link notifies. The plain label is clicked first and sends nothing.
    link->SetLink(true);
    QTest::mouseClick(plain, Qt::LeftButton, {}, QPoint(20, 12));
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(20, 12));
    ASSERT_EQ(dialog.heard.size(), 1u);
    EXPECT_EQ(dialog.heard[0].control_id, 1);
}

TEST_F(Buttons, ColourButtonKeepsItsColourInTheLowByteOrder) {
    auto* swatch = dynamic_cast<DUI::CColorButton*>(dialog.CreateControl("CColorButton", 1, QRect(10, 10, 30, 30)));
    swatch->SetColor(0x1234FF);
    EXPECT_EQ(swatch->GetColor(), 0x1234FF);
    const QImage shot = swatch->grab().toImage();
    const QColor centre = shot.pixelColor(shot.width() / 2, shot.height() / 2);
    // 0x1234FF puts red FF in the low byte, green 34 in the middle and blue 12 in the high byte,
    // so the drawn centre pixel is QColor(0xFF, 0x34, 0x12).
    EXPECT_EQ(centre, QColor(0xFF, 0x34, 0x12)) << "red sits in the low byte";
}

}  // namespace
}  // namespace vantrel::test
