/*
 * Checks the about box. VersionText joins the shipped version word with 'v' and the version,
 * filling missing parts with zero. Show runs the box modally and returns 1 when its close button
 * is clicked and 2 when Escape ends it. WhenShown runs each check while the box, found by its
 * window title, is open.
 */
#include "ui/dialogs/about_dlg.h"

#include <QTest>

#include "dialogs/dialog_test_support.h"

namespace vantrel::test {
namespace {

const QString kTitle = QStringLiteral("About Window");

class AboutBoxTest : public ::testing::Test {
protected:
    void SetUp() override { UseBuiltSkin(); }
    RecordingOwner owner;
};

TEST(AboutVersionText, VersionTextIsVersionWordAndTheVersion) {
    EXPECT_EQ(AboutDlg(ShippedTexts(kEnglish), QStringLiteral("1.0.0")).VersionText(),
              QStringLiteral("Version: v1.0.0"));
    EXPECT_EQ(AboutDlg(ShippedTexts(kChinese), QStringLiteral("2.13")).VersionText(), QStringLiteral("版本: v2.13"));
}

TEST(AboutVersionText, MissingVersionPartsReadZero) {
    // '3' gains a zero minor part, and an empty version becomes 0.0.
    EXPECT_EQ(AboutDlg(ShippedTexts(kEnglish), QStringLiteral("3")).VersionText(), QStringLiteral("Version: v3.0"));
    EXPECT_EQ(AboutDlg(ShippedTexts(kEnglish), QString()).VersionText(), QStringLiteral("Version: v0.0"));
}

TEST_F(AboutBoxTest, CloseButtonEndsTheModalBox) {
    AboutDlg about(ShippedTexts(kEnglish), QStringLiteral("1.0.0"));
    WhenShown when(kTitle, [](DUI::MDialog& box) {
        EXPECT_EQ(TitleOf(box, AboutDlg::kCaption), QStringLiteral("About"));
        EXPECT_EQ(TitleOf(box, AboutDlg::kVersionText), QStringLiteral("Version: v1.0.0"));
        EXPECT_NE(box.Get<DUI::CImageButton>(AboutDlg::kCloseButton), nullptr);
        EXPECT_NE(box.Get<DUI::MPicture>(AboutDlg::kLogo), nullptr);
        ExpectTextsFit(box);
        QTest::mouseClick(box.GetControl(AboutDlg::kCloseButton), Qt::LeftButton);
    });
    // The close button ends Show with 1, after the box's texts and controls were checked while it
    // was open.
    EXPECT_EQ(about.Show(&owner), 1);
    EXPECT_TRUE(when.Ran());
    EXPECT_FALSE(when.TimedOut());
}

TEST_F(AboutBoxTest, EscapeClosesTheBox) {
    AboutDlg about(ShippedTexts(kChinese), QStringLiteral("1.0.0"));
    WhenShown when(kTitle, [](DUI::MDialog& box) {
        ExpectTextsFit(box);
        QTest::keyClick(&box, Qt::Key_Escape);
    });
    // Escape gives 2, unlike the close button.
    EXPECT_EQ(about.Show(&owner), 2);
    EXPECT_TRUE(when.Ran());
}

}  // namespace
}  // namespace vantrel::test
