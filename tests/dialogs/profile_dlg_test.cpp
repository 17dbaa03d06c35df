/*
 * These tests open the profile chooser below a button rectangle with four profiles, profile 1
 * current and profile 2 named. They check what it posts to its owner: each choice becomes a
 * kProfileChosenMessage with the profile id in lparam. wparam is 0 for switching, 1 for import and
 * 2 for export. Choose runs an action in the shown chooser, pumps events so the posted messages
 * arrive, and returns only the messages of that kind from the RecordingOwner.
 */
#include "ui/dialogs/profile_dlg.h"

#include <QTest>

#include "dialogs/dialog_test_support.h"

namespace vantrel::test {
namespace {

const QString kTitle = QStringLiteral("ProfileDlg");
const QRect kButtonRect(120, 100, 160, 36);  // where the main window's profile button would be

// Only profile 2 has a name; the empty names are expected to fall back to the language's default
// naming.
std::vector<ProfileChoice> FourProfiles() { return {{1, {}}, {2, QStringLiteral("Work")}, {3, {}}, {4, {}}}; }

class ProfileChooserTest : public ::testing::Test {
protected:
    void SetUp() override { UseBuiltSkin(); }
    // Opens a chooser with current profile 1, runs `action` in it, and
    // returns the 1705 messages the owner got.
    std::vector<PostedMessage> Choose(std::function<void(DUI::MDialog&)> action, int language = kEnglish) {
        ProfileDlg chooser(ShippedTexts(language), FourProfiles(), 1);
        WhenShown when(kTitle, std::move(action));
        chooser.ShowAt(&owner, kButtonRect);
        EXPECT_TRUE(when.Ran()) << "the chooser was never shown";
        EXPECT_FALSE(when.TimedOut()) << "the chooser did not end from its action";
        // Messages are posted, not sent, so they reach the owner only once the event loop runs
        // after ShowAt returns.
        QCoreApplication::processEvents();  // delivers the posted messages
        std::vector<PostedMessage> chosen;
        for (const PostedMessage& message : owner.messages) {
            if (message.message == ProfileDlg::kProfileChosenMessage)
                chosen.push_back(message);
        }
        return chosen;
    }
    RecordingOwner owner;
};

DUI::DListBox& List(DUI::MDialog& chooser) {
    auto* list = chooser.Get<DUI::DListBox>(ProfileDlg::kList);
    EXPECT_NE(list, nullptr) << "no profile list 31";
    return *list;
}

// Assumes 32 px rows: row 2's centre is at y = 2 * 32 + 16 = 80.
QPoint RowCentre(DUI::DListBox& list, int row) { return QPoint(list.width() / 2, row * 32 + 16); }

void ClickButton(DUI::MDialog& chooser, int id) {
    DUI::MControl* button = chooser.GetControl(id);
    ASSERT_NE(button, nullptr) << "no button " << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

TEST_F(ProfileChooserTest, RowsNameEachProfileAndTheCurrentOneIsSelected) {
    Choose([](DUI::MDialog& chooser) {
        DUI::DListBox& list = List(chooser);
        ASSERT_EQ(list.GetCount(), 4);
        EXPECT_EQ(list.GetItemText(0), QStringLiteral("Profile 1"));
        EXPECT_EQ(list.GetItemText(1), QStringLiteral("Work"));
        EXPECT_EQ(list.GetItemText(3), QStringLiteral("Profile 4"));
        // Item data holds the profile id, so row 2 carries 3.
        EXPECT_EQ(list.GetItemData(2), 3);
        // The current profile passed to the chooser is 1, which is row 0.
        EXPECT_EQ(list.GetCurSel(), 0);
        chooser.close();
    });
}

TEST_F(ProfileChooserTest, DefaultNamesUseTheLanguagesWordForProfile) {
    Choose(
        [](DUI::MDialog& chooser) {
            EXPECT_EQ(List(chooser).GetItemText(2), QStringLiteral("配置 3"));
            EXPECT_EQ(TitleOf(chooser, ProfileDlg::kImportButton), QStringLiteral("导入配置"));
            ExpectTextsFit(chooser);
            chooser.close();
        },
        kChinese);
}

TEST_F(ProfileChooserTest, DoubleClickChoosesTheProfileWithWparamZero) {
    const auto chosen = Choose([](DUI::MDialog& chooser) {
        DUI::DListBox& list = List(chooser);
        // Row 2 holds profile 3, so the chosen message carries lparam 3.
        QTest::mouseDClick(&list, Qt::LeftButton, {}, RowCentre(list, 2));
    });
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].wparam, 0u);
    EXPECT_EQ(chosen[0].lparam, 3);
}

TEST_F(ProfileChooserTest, ImportPostsWparamOneForTheSelectedProfile) {
    const auto chosen = Choose([](DUI::MDialog& chooser) { ClickButton(chooser, ProfileDlg::kImportButton); });
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].wparam, 1u);
    // With no other row picked, import applies to the current profile 1.
    EXPECT_EQ(chosen[0].lparam, 1);
}

TEST_F(ProfileChooserTest, ExportPostsWparamTwoForTheSelectedProfile) {
    const auto chosen = Choose([](DUI::MDialog& chooser) { ClickButton(chooser, ProfileDlg::kExportButton); });
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].wparam, 2u);
    EXPECT_EQ(chosen[0].lparam, 1);
}

TEST_F(ProfileChooserTest, ExportAfterPickingAnotherProfileSwitchesToItFirst) {
    const auto chosen = Choose([](DUI::MDialog& chooser) {
        DUI::DListBox& list = List(chooser);
        QTest::mouseClick(&list, Qt::LeftButton, {}, RowCentre(list, 1));
        EXPECT_EQ(list.GetCurSel(), 1);
        ClickButton(chooser, ProfileDlg::kExportButton);
    });
    // Picking a different row before Export first posts a switch to profile 2 with wparam 0, then
    // the export with wparam 2, in that order.
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0].wparam, 0u);
    EXPECT_EQ(chosen[0].lparam, 2);
    EXPECT_EQ(chosen[1].wparam, 2u);
    EXPECT_EQ(chosen[1].lparam, 2);
}

TEST_F(ProfileChooserTest, EscapeClosesWithoutAMessage) {
    const auto chosen = Choose([](DUI::MDialog& chooser) { QTest::keyClick(&chooser, Qt::Key_Escape); });
    EXPECT_TRUE(chosen.empty());
}

TEST_F(ProfileChooserTest, OpensJustBelowTheButtonAtLeastAsWide) {
    Choose([](DUI::MDialog& chooser) {
        // QRect bottom() is inclusive, 100 + 36 - 1 = 135, so the chooser's top at 136 touches the
        // button with no gap or overlap.
        EXPECT_EQ(chooser.geometry().topLeft(), QPoint(kButtonRect.left(), kButtonRect.bottom() + 1));
        EXPECT_GE(chooser.width(), kButtonRect.width());
        chooser.close();
    });
}

TEST_F(ProfileChooserTest, AnEmptyListClosesWithoutAMessage) {
    // No profiles and current profile 0: Import has nothing to act on.
    ProfileDlg chooser(ShippedTexts(kEnglish), {}, 0);
    WhenShown when(kTitle, [](DUI::MDialog& shown) { ClickButton(shown, ProfileDlg::kImportButton); });
    chooser.ShowAt(&owner, kButtonRect);
    QCoreApplication::processEvents();
    EXPECT_TRUE(when.Ran());
    // All of the owner's messages are checked here, not only kProfileChosenMessage.
    EXPECT_TRUE(owner.messages.empty());
}

}  // namespace
}  // namespace vantrel::test
