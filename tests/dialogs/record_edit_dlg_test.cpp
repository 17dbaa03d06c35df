// The key edit dialog of the macro insert menu: the key pressed while it is
// open is captured with its name; cancelling or closing gives no key.

#include "ui/dialogs/record_edit_dlg.h"

#include <QLineEdit>
#include <QTest>

#include "dialogs/dialog_test_support.h"

namespace vantrel::test {
namespace {

// WhenShown finds the shown dialog by this title, which is taken from the dialog's own constant,
// so every Run and the language test wait for the same name.
const QString kTitle = QString::fromLatin1(RecordEditDlg::kTitle);

class RecordEditTest : public ::testing::Test {
protected:
    void SetUp() override { UseBuiltSkin(); }
    // Runs action inside the modal dialog and returns what Show returned. The watcher is built
    // first because Show only returns once the dialog has ended. The two checks catch an action
    // that never ran and one that left the dialog open until the watcher gave up.
    int Run(std::function<void(DUI::MDialog&)> action) {
        WhenShown when(kTitle, std::move(action));
        const int result = dialog.Show(&owner);
        EXPECT_TRUE(when.Ran()) << "the key edit dialog was never shown";
        EXPECT_FALSE(when.TimedOut()) << "the key edit dialog did not end from its action";
        return result;
    }
    RecordingOwner owner;
    // One dialog serves every Run of a test, which is what lets OpeningAgainStartsWithoutTheOldKey
    // check that a second Show starts clean.
    RecordEditDlg dialog{ShippedTexts(kEnglish)};
};

// ASSERT inside a void helper only returns from the helper, so a missing control fails the test
// while the caller's action carries on.
void Click(DUI::MDialog& dialog, int id) {
    DUI::MControl* control = dialog.GetControl(id);
    ASSERT_NE(control, nullptr) << "no control " << id;
    QTest::mouseClick(control, Qt::LeftButton);
}

QString FieldText(DUI::MDialog& dialog) {
    auto* field = dialog.Get<DUI::MEdit>(RecordEditDlg::kField);
    // A missing field gives an empty string, so the caller's EXPECT fails on the text instead of
    // dereferencing null.
    return field ? field->GetText() : QString();
}

TEST_F(RecordEditTest, APressedKeyShowsItsNameAndOkReturnsIt) {
    const int result = Run([](DUI::MDialog& shown) {
        QTest::keyClick(&shown, Qt::Key_PageDown);
        EXPECT_EQ(FieldText(shown), QStringLiteral("Page Down"));
        Click(shown, RecordEditDlg::kOkButton);
    });
    // Show returns 1 after OK, and Key and Name still hold the captured key after the dialog has
    // closed.
    EXPECT_EQ(result, 1);
    // The field shows the readable name, while Key gives the numeric virtual key the dialog
    // assigns to Page Down, 34.
    EXPECT_EQ(dialog.Key(), 34);
    EXPECT_EQ(dialog.Name(), "Page Down");
}

TEST_F(RecordEditTest, ModifiersAreKeysTooAndTheLastKeyCounts) {
    Run([](DUI::MDialog& shown) {
        QTest::keyClick(&shown, Qt::Key_A);
        QTest::keyPress(&shown, Qt::Key_Alt);
        QTest::keyRelease(&shown, Qt::Key_Alt);
        EXPECT_EQ(FieldText(shown), QStringLiteral("Alt"));
        Click(shown, RecordEditDlg::kOkButton);
    });
    // Alt pressed after A replaces A, because only the most recent key is kept. Alt is reported
    // with the left Alt's code 164 and the plain name Alt.
    EXPECT_EQ(dialog.Key(), 164) << "the left Alt";
    EXPECT_EQ(dialog.Name(), "Alt");
}

TEST_F(RecordEditTest, TheKeysGoToTheDialogNotToItsButtons) {
    Run([](DUI::MDialog& shown) {
        DUI::MControl* ok = shown.GetControl(RecordEditDlg::kOkButton);
        ok->setFocus();
        // Focus is put on OK first. The dialog still takes Enter as a key, so the button is not
        // pressed and the dialog stays open.
        QTest::keyClick(&shown, Qt::Key_Return);
        EXPECT_TRUE(shown.isVisible()) << "Enter is captured as a key, it does not confirm";
        EXPECT_EQ(FieldText(shown), QStringLiteral("Enter"));
        Click(shown, RecordEditDlg::kOkButton);
    });
    EXPECT_EQ(dialog.Key(), 13);
}

TEST_F(RecordEditTest, ClosingWithoutAKeyGivesKeyZero) {
    const int result = Run([](DUI::MDialog& shown) { shown.close(); });
    // Closing the window counts as a cancel: Show returns 2, and Key and Name are left empty.
    EXPECT_EQ(result, 2);
    EXPECT_EQ(dialog.Key(), 0);
    EXPECT_TRUE(dialog.Name().empty());
}

TEST_F(RecordEditTest, CancelDropsTheCapturedKey) {
    const int result = Run([](DUI::MDialog& shown) {
        QTest::keyClick(&shown, Qt::Key_F1);
        Click(shown, RecordEditDlg::kCancelButton);
    });
    EXPECT_EQ(result, 2);
    // A key captured before Cancel is dropped, so a cancelled dialog never hands back a key.
    EXPECT_EQ(dialog.Key(), 0);
}

TEST_F(RecordEditTest, OkWithoutAKeyGivesKeyZero) {
    // OK with nothing captured confirms key 0 rather than any earlier value.
    Run([](DUI::MDialog& shown) { Click(shown, RecordEditDlg::kOkButton); });
    EXPECT_EQ(dialog.Key(), 0);
}

TEST_F(RecordEditTest, AMouseButtonPressedInTheFieldIsTheCapturedEvent) {
    Run([](DUI::MDialog& shown) {
        auto* field = shown.Get<DUI::MEdit>(RecordEditDlg::kField);
        ASSERT_NE(field, nullptr);
        // The click goes to the edit's inner Field widget. A mouse press there is recorded like a
        // key: the right button is named RB and gets code 2.
        QTest::mouseClick(field->Field(), Qt::RightButton);
        EXPECT_EQ(FieldText(shown), QStringLiteral("RB"));
        Click(shown, RecordEditDlg::kOkButton);
    });
    EXPECT_EQ(dialog.Key(), 2) << "the right button's virtual key";
    EXPECT_EQ(dialog.Name(), "RB");
}

TEST_F(RecordEditTest, EveryMouseButtonHasItsVirtualKeyAndTheLastEventCounts) {
    const struct {
        Qt::MouseButton button;
        int vk;
        const char* name;
    } kButtons[] = {{Qt::LeftButton, 1, "LB"},     {Qt::MiddleButton, 4, "MB"},
                    {Qt::BackButton, 5, "Backward"}, {Qt::ForwardButton, 6, "Forward"}};
    // Each pass reuses the fixture's dialog. Key A is pressed first, so the mouse event has to
    // replace it, which shows that the last event wins for keys and buttons alike.
    for (const auto& expected : kButtons) {
        Run([&](DUI::MDialog& shown) {
            QTest::keyClick(&shown, Qt::Key_A);
            QTest::mouseClick(shown.Get<DUI::MEdit>(RecordEditDlg::kField)->Field(), expected.button);
            Click(shown, RecordEditDlg::kOkButton);
        });
        EXPECT_EQ(dialog.Key(), expected.vk) << expected.name;
        EXPECT_EQ(dialog.Name(), expected.name);
    }
}

TEST_F(RecordEditTest, AMousePressOutsideTheFieldRecordsNothing) {
    Run([](DUI::MDialog& shown) {
        DUI::MControl* prompt = shown.GetControl(RecordEditDlg::kPrompt);
        ASSERT_NE(prompt, nullptr);
        QTest::mouseClick(prompt, Qt::LeftButton);
        // A right click near the bottom left corner of the dialog itself, away from the field,
        // must also leave the field empty.
        QTest::mouseClick(&shown, Qt::RightButton, {}, QPoint(4, shown.height() - 4));
        EXPECT_TRUE(FieldText(shown).isEmpty());
        Click(shown, RecordEditDlg::kOkButton);
    });
    EXPECT_EQ(dialog.Key(), 0) << "only a press inside the field is taken";
}

TEST_F(RecordEditTest, EveryTextFitsInBothLanguages) {
    // Each language gets its own dialog, since the texts are passed in at construction. Print is
    // captured first, so the field holds a key name when the fit is checked.
    for (int language : {kEnglish, kChinese}) {
        RecordEditDlg shown_dialog(ShippedTexts(language));
        WhenShown when(kTitle, [](DUI::MDialog& shown) {
            QTest::keyClick(&shown, Qt::Key_Print);
            ExpectTextsFit(shown);
            shown.close();
        });
        shown_dialog.Show(&owner);
        EXPECT_TRUE(when.Ran()) << "language " << language;
    }
}

TEST_F(RecordEditTest, OpeningAgainStartsWithoutTheOldKey) {
    Run([](DUI::MDialog& shown) {
        QTest::keyClick(&shown, Qt::Key_B);
        Click(shown, RecordEditDlg::kOkButton);
    });
    ASSERT_EQ(dialog.Key(), 66);
    Run([](DUI::MDialog& shown) {
        EXPECT_TRUE(FieldText(shown).isEmpty()) << "the field starts empty";
        Click(shown, RecordEditDlg::kOkButton);
    });
    // The second Show starts with an empty field. Confirmed untouched, it reports 0, not the 66
    // kept from the first run.
    EXPECT_EQ(dialog.Key(), 0);
}

}  // namespace
}  // namespace vantrel::test
