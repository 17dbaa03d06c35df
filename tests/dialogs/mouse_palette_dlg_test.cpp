/*
 * These tests drive the modal colour picker through WhenShown: the fixture's Pick registers an
 * action, calls Show, which blocks until the action ends the dialog, and returns Show's result.
 * They check that the red, green and blue number fields, the palette and the preset buttons stay
 * in step. Typed values are clamped to 255 and limited to three digits, letters are dropped, and
 * an empty field counts as 0. OK returns 1 and leaves the colour in GetColor. Closing or hiding
 * returns 2 and leaves colour 0. One MousePaletteDlg is reused across the Show calls in a test.
 */
#include "ui/dialogs/mouse_palette_dlg.h"

#include <QLineEdit>
#include <QTest>

#include "dialogs/dialog_test_support.h"

namespace vantrel::test {
namespace {

const QString kTitle = QStringLiteral("PaletteDlg");

// Red sits in the low byte and blue in the third: Rgb(64, 128, 255) is 64 + 128 * 256 + 255 *
// 65536 = 16744512.
int Rgb(int red, int green, int blue) { return red | (green << 8) | (blue << 16); }

class PaletteTest : public ::testing::Test {
protected:
    void SetUp() override { UseBuiltSkin(); }
    // Opens the picker on `colour`, runs `action` in it and returns its result.
    int Pick(int colour, std::function<void(DUI::MDialog&)> action) {
        // Registered before Show because Show does not return until the dialog ends.
        WhenShown when(kTitle, std::move(action));
        const int result = dialog.Show(&owner, colour);
        EXPECT_TRUE(when.Ran()) << "the colour picker was never shown";
        // A timed-out watcher means the action left the dialog open and something else ended it.
        EXPECT_FALSE(when.TimedOut()) << "the colour picker did not end from its action";
        return result;
    }
    RecordingOwner owner;
    MousePaletteDlg dialog{ShippedTexts(kEnglish)};
};

DUI::NumberEdit& Field(DUI::MDialog& dialog, int id) {
    auto* field = dialog.Get<DUI::NumberEdit>(id);
    EXPECT_NE(field, nullptr) << "no number field " << id;
    return *field;
}

// Replaces the field's text by typing, as the user would.
void Type(DUI::MDialog& dialog, int id, const QString& keys) {
    QLineEdit* line = Field(dialog, id).Field();
    line->setFocus();
    // Select-all followed by Backspace empties the field first, so the typed keys replace its old
    // text instead of being added to it.
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Backspace);
    QTest::keyClicks(line, keys);
}

QString FieldText(DUI::MDialog& dialog, int id) { return Field(dialog, id).GetText(); }

void Click(DUI::MDialog& dialog, int id) {
    DUI::MControl* control = dialog.GetControl(id);
    ASSERT_NE(control, nullptr) << "no control " << id;
    QTest::mouseClick(control, Qt::LeftButton);
}

TEST_F(PaletteTest, FieldsShowTheStartingColour) {
    Pick(Rgb(64, 128, 255), [](DUI::MDialog& picker) {
        EXPECT_EQ(FieldText(picker, MousePaletteDlg::kRedField), QStringLiteral("64"));
        EXPECT_EQ(FieldText(picker, MousePaletteDlg::kGreenField), QStringLiteral("128"));
        EXPECT_EQ(FieldText(picker, MousePaletteDlg::kBlueField), QStringLiteral("255"));
        EXPECT_EQ(picker.Get<DUI::MPalette>(MousePaletteDlg::kPalette)->GetColor(), Rgb(64, 128, 255));
        picker.close();
    });
}

TEST_F(PaletteTest, OkReturnsOneWithTheColour) {
    EXPECT_EQ(Pick(Rgb(64, 128, 255), [](DUI::MDialog& picker) { Click(picker, MousePaletteDlg::kOkButton); }), 1);
    EXPECT_EQ(dialog.GetColor(), Rgb(64, 128, 255));
}

TEST_F(PaletteTest, TypingThreeHundredBecomes255AndTheFieldIsRewritten) {
    const int result = Pick(Rgb(10, 20, 30), [](DUI::MDialog& picker) {
        // The field is expected to rewrite 300 as its upper limit 255 at once, and the final
        // colour keeps green 20 and blue 30.
        Type(picker, MousePaletteDlg::kRedField, QStringLiteral("300"));
        EXPECT_EQ(FieldText(picker, MousePaletteDlg::kRedField), QStringLiteral("255"));
        Click(picker, MousePaletteDlg::kOkButton);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(dialog.GetColor(), Rgb(255, 20, 30));
}

TEST_F(PaletteTest, AnEmptyFieldCountsAsZero) {
    Pick(Rgb(10, 20, 30), [](DUI::MDialog& picker) {
        QLineEdit* line = Field(picker, MousePaletteDlg::kGreenField).Field();
        line->setFocus();
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Backspace);
        // The palette is checked before OK, so this shows it follows the field as it is edited,
        // not only when the dialog ends.
        EXPECT_EQ(picker.Get<DUI::MPalette>(MousePaletteDlg::kPalette)->GetColor(), Rgb(10, 0, 30))
            << "the palette follows the fields while typing";
        Click(picker, MousePaletteDlg::kOkButton);
    });
    EXPECT_EQ(dialog.GetColor(), Rgb(10, 0, 30));
}

TEST_F(PaletteTest, LettersAreRefusedByTheFields) {
    Pick(Rgb(10, 20, 30), [](DUI::MDialog& picker) {
        Type(picker, MousePaletteDlg::kBlueField, QStringLiteral("a7b"));
        // Of "a7b" only the digit is kept, so blue becomes 7.
        EXPECT_EQ(FieldText(picker, MousePaletteDlg::kBlueField), QStringLiteral("7"));
        Click(picker, MousePaletteDlg::kOkButton);
    });
    EXPECT_EQ(dialog.GetColor(), Rgb(10, 20, 7));
}

TEST_F(PaletteTest, FieldsTakeAtMostThreeDigits) {
    Pick(0, [](DUI::MDialog& picker) {
        Type(picker, MousePaletteDlg::kRedField, QStringLiteral("1234"));
        // The fourth digit is refused, so "1234" stays "123" and is not clamped to 255.
        EXPECT_EQ(FieldText(picker, MousePaletteDlg::kRedField), QStringLiteral("123"));
        picker.close();
    });
}

TEST_F(PaletteTest, PresetButtonsCarryTheEightColoursInControlOrder) {
    const int expected[] = {Rgb(255, 0, 0),   Rgb(0, 0, 255),   Rgb(0, 255, 0),   Rgb(255, 255, 0),
                            Rgb(255, 0, 255), Rgb(0, 255, 255), Rgb(255, 0, 255), Rgb(255, 255, 255)};
    Pick(0, [&expected](DUI::MDialog& picker) {
        // Preset ids run consecutively from kFirstPreset, and index i of `expected` belongs to id
        // kFirstPreset + i.
        for (int i = 0; i < MousePaletteDlg::kPresetCount; ++i) {
            auto* button = picker.Get<DUI::CColorButton>(MousePaletteDlg::kFirstPreset + i);
            ASSERT_NE(button, nullptr) << "no preset button " << MousePaletteDlg::kFirstPreset + i;
            EXPECT_EQ(button->GetColor(), expected[i]) << "preset " << i;
        }
        picker.close();
    });
}

TEST_F(PaletteTest, PresetClickSetsTheFieldsThePaletteAndTheColour) {
    const int result = Pick(Rgb(1, 2, 3), [](DUI::MDialog& picker) {
        // Offset 5 is the sixth entry in the preset list of the previous test.
        Click(picker, MousePaletteDlg::kFirstPreset + 5);  // (0, 255, 255)
        EXPECT_EQ(FieldText(picker, MousePaletteDlg::kRedField), QStringLiteral("0"));
        EXPECT_EQ(FieldText(picker, MousePaletteDlg::kGreenField), QStringLiteral("255"));
        EXPECT_EQ(FieldText(picker, MousePaletteDlg::kBlueField), QStringLiteral("255"));
        EXPECT_EQ(picker.Get<DUI::MPalette>(MousePaletteDlg::kPalette)->GetColor(), Rgb(0, 255, 255));
        Click(picker, MousePaletteDlg::kOkButton);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(dialog.GetColor(), Rgb(0, 255, 255));
}

TEST_F(PaletteTest, PalettePickSetsTheFields) {
    int picked = -1;
    Pick(Rgb(255, 255, 255), [&picked](DUI::MDialog& picker) {
        auto* palette = picker.Get<DUI::MPalette>(MousePaletteDlg::kPalette);
        ASSERT_NE(palette, nullptr);
        // A point a third of the way into the palette; the test only needs the picked colour to
        // differ from the white the dialog started with.
        QTest::mouseClick(palette, Qt::LeftButton, {}, QPoint(palette->width() / 3, palette->height() / 3));
        picked = palette->GetColor();
        EXPECT_NE(picked, Rgb(255, 255, 255)) << "a click inside the field picks another colour";
        // Each field must show one byte of the picked colour, unpacked the same way Rgb packs it.
        EXPECT_EQ(FieldText(picker, MousePaletteDlg::kRedField), QString::number(picked & 0xFF));
        EXPECT_EQ(FieldText(picker, MousePaletteDlg::kGreenField), QString::number((picked >> 8) & 0xFF));
        EXPECT_EQ(FieldText(picker, MousePaletteDlg::kBlueField), QString::number((picked >> 16) & 0xFF));
        Click(picker, MousePaletteDlg::kOkButton);
    });
    EXPECT_EQ(dialog.GetColor(), picked);
}

TEST_F(PaletteTest, CloseButtonReturnsTwoAndColourZero) {
    EXPECT_EQ(Pick(Rgb(9, 9, 9), [](DUI::MDialog& picker) { Click(picker, MousePaletteDlg::kCloseButton); }), 2);
    // Cancelling resets the colour to 0 rather than keeping the starting colour 9, 9, 9.
    EXPECT_EQ(dialog.GetColor(), 0);
}

TEST_F(PaletteTest, HidingThePickerFromOutsideCancelsIt) {
    // Hiding the dialog from outside also ends its modal run, with the same result as the close
    // button.
    EXPECT_EQ(Pick(Rgb(9, 9, 9), [](DUI::MDialog& picker) { picker.hide(); }), 2);
    EXPECT_EQ(dialog.GetColor(), 0);
}

TEST_F(PaletteTest, PickerCanBeShownAgainWithAnotherColour) {
    EXPECT_EQ(Pick(Rgb(9, 9, 9), [](DUI::MDialog& picker) { picker.close(); }), 2);
    // The second Show must load the new starting colour into the fields, even though the same
    // dialog object ran before.
    EXPECT_EQ(Pick(Rgb(1, 2, 3), [](DUI::MDialog& picker) {
                  EXPECT_EQ(FieldText(picker, MousePaletteDlg::kBlueField), QStringLiteral("3"));
                  Click(picker, MousePaletteDlg::kOkButton);
              }),
              1);
    EXPECT_EQ(dialog.GetColor(), Rgb(1, 2, 3));
}

TEST_F(PaletteTest, TextsFitInEnglishAndChinese) {
    Pick(0, [](DUI::MDialog& picker) {
        ExpectTextsFit(picker);
        picker.close();
    });
    // The Chinese check needs its own dialog built from the other language file, since the texts
    // are fixed when the dialog is made.
    MousePaletteDlg chinese(ShippedTexts(kChinese));
    WhenShown when(kTitle, [](DUI::MDialog& picker) {
        EXPECT_EQ(TitleOf(picker, MousePaletteDlg::kOkButton), QStringLiteral("确定"));
        ExpectTextsFit(picker);
        picker.close();
    });
    chinese.Show(&owner, 0);
    EXPECT_TRUE(when.Ran());
}

}  // namespace
}  // namespace vantrel::test
