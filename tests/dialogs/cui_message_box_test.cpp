/*
 * Checks the modal message box's buttons, results and layout. ShowBox opens a box with a fixed
 * body and caption, has WhenShown act on it while it is open, and returns Show's result. The tests
 * expect 1 from OK or Enter, and 2 from Cancel, Escape, closing, hiding or a posted close message.
 * The last tests check the 430 by 230 size, centring on the owner or on the primary screen, and
 * that a long Chinese body fits.
 */
#include "ui/dialogs/cui_message_box.h"

#include <QTest>

#include "dialogs/dialog_test_support.h"

namespace vantrel::test {
namespace {

const QString kTitle = QStringLiteral("MessageBox");

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override { UseBuiltSkin(); }
    // Also fails the test when TimedOut reports the action did not end the box, so every action
    // here must close it in some way.
    int ShowBox(int type, std::function<void(DUI::MDialog&)> action) {
        WhenShown when(kTitle, std::move(action));
        const int result = CUIMessageBox::Show(&owner, QStringLiteral("The selected mouse is not connected."),
                                               QStringLiteral("Notice"), type, ShippedTexts(kEnglish));
        EXPECT_TRUE(when.Ran()) << "the message box was never shown";
        EXPECT_FALSE(when.TimedOut()) << "the message box did not end from its action";
        return result;
    }
    RecordingOwner owner;
};

void Click(DUI::MDialog& dialog, int id) {
    DUI::MControl* button = dialog.GetControl(id);
    ASSERT_NE(button, nullptr) << "no control " << id;
    // Clicks through Qt's event handling, so the button's own click handling is what ends the box.
    QTest::mouseClick(button, Qt::LeftButton);
}

TEST_F(MessageBoxTest, OneButtonBoxCarriesTheOkTextAndReturnsOneFromIt) {
    const int result = ShowBox(CUIMessageBox::kTypeOneButton, [](DUI::MDialog& box) {
        EXPECT_EQ(TitleOf(box, CUIMessageBox::kOkButton), QStringLiteral("OK"));
        EXPECT_EQ(box.GetControl(CUIMessageBox::kCancelButton), nullptr) << "a one-button box has no button 34";
        Click(box, CUIMessageBox::kOkButton);
    });
    EXPECT_EQ(result, 1);
}

TEST_F(MessageBoxTest, TwoButtonBoxReturnsOneFromItsOkButton) {
    const int result = ShowBox(CUIMessageBox::kTypeTwoButtons, [](DUI::MDialog& box) {
        EXPECT_EQ(TitleOf(box, CUIMessageBox::kOkButton), QStringLiteral("OK"));
        EXPECT_EQ(TitleOf(box, CUIMessageBox::kCancelButton), QStringLiteral("Cancel"));
        Click(box, CUIMessageBox::kOkButton);
    });
    EXPECT_EQ(result, 1);
}

TEST_F(MessageBoxTest, TwoButtonBoxReturnsTwoFromItsCancelButton) {
    const int result = ShowBox(CUIMessageBox::kTypeTwoButtons,
                               [](DUI::MDialog& box) { Click(box, CUIMessageBox::kCancelButton); });
    EXPECT_EQ(result, 2);
}

TEST_F(MessageBoxTest, ClosingTheBoxGivesTwo) {
    const int result = ShowBox(CUIMessageBox::kTypeOneButton, [](DUI::MDialog& box) { box.close(); });
    EXPECT_EQ(result, 2);
}

TEST_F(MessageBoxTest, TheCloseMessageOfThePopUpSweepGivesTwo) {
    const int result = ShowBox(CUIMessageBox::kTypeTwoButtons,
                               [](DUI::MDialog& box) { box.PostWindowMessage(DUI::kMessageClose, 2, 0); });
    EXPECT_EQ(result, 2);
}

TEST_F(MessageBoxTest, HidingTheBoxFromOutsideEndsItWithTwo) {
    const int result = ShowBox(CUIMessageBox::kTypeTwoButtons, [](DUI::MDialog& box) { box.hide(); });
    EXPECT_EQ(result, 2);
}

TEST_F(MessageBoxTest, EnterConfirmsAndEscapeRefuses) {
    EXPECT_EQ(ShowBox(CUIMessageBox::kTypeTwoButtons,
                      [](DUI::MDialog& box) { QTest::keyClick(&box, Qt::Key_Return); }),
              1);
    EXPECT_EQ(ShowBox(CUIMessageBox::kTypeTwoButtons,
                      [](DUI::MDialog& box) { QTest::keyClick(&box, Qt::Key_Escape); }),
              2);
}

TEST_F(MessageBoxTest, BoxIs430By230CentredOnItsOwnerWithCaptionAndBody) {
    ShowBox(CUIMessageBox::kTypeTwoButtons, [this](DUI::MDialog& box) {
        EXPECT_EQ(box.size(), QSize(430, 230));
        // Frame centres can differ by rounding, so a Manhattan distance of up to 2 pixels is
        // allowed.
        EXPECT_LE((box.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(), 2)
            << "box centre " << box.frameGeometry().center().x() << "," << box.frameGeometry().center().y();
        std::vector<QString> texts;
        // Caption and body are looked for among all text controls, not by id.
        for (const DUI::MText* text : box.findChildren<DUI::MText*>())
            texts.push_back(text->GetTitle());
        EXPECT_NE(std::find(texts.begin(), texts.end(), QStringLiteral("Notice")), texts.end());
        EXPECT_NE(std::find(texts.begin(), texts.end(), QStringLiteral("The selected mouse is not connected.")),
                  texts.end());
        box.close();
    });
}

TEST_F(MessageBoxTest, LongChineseBodyWrapsInsideTheBox) {
    WhenShown when(kTitle, [](DUI::MDialog& box) {
        ExpectTextsFit(box);
        box.close();
    });
    const DialogTexts texts = ShippedTexts(kChinese);
    // Texts 570 and 571 from the Chinese table supply the body and the caption; the test checks
    // only that they fit inside the box.
    CUIMessageBox::Show(&owner, texts(570), texts(571), CUIMessageBox::kTypeTwoButtons, texts);
    EXPECT_TRUE(when.Ran());
}

TEST_F(MessageBoxTest, BoxWithoutOwnerIsCentredOnTheScreen) {
    WhenShown when(kTitle, [](DUI::MDialog& box) {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_LE((box.frameGeometry().center() - area.center()).manhattanLength(), 2);
        box.close();
    });
    // No owner and type 0 are passed; closing the box still gives 2.
    EXPECT_EQ(CUIMessageBox::Show(nullptr, QStringLiteral("body"), QStringLiteral("caption"), 0,
                                  ShippedTexts(kEnglish)),
              2);
    EXPECT_TRUE(when.Ran());
}

}  // namespace
}  // namespace vantrel::test
