// The DPI card of the page against an emulated V7 Pro (sensor 0x95, stages
// 400, 800, 1600, 3200, 6400 and 12800 DPI, stage 1 active).

#include <gtest/gtest.h>

#include <QTimer>

#include "pages/dpi_page_test_support.h"
#include "pages/page_test_host.h"
#include "protocol/sensor_table.h"
#include "ui/dialogs/mouse_palette_dlg.h"

namespace vantrel::test {
namespace {

// Sensor code of the emulated mouse, passed to every DPI conversion below.
constexpr int kSensor = 0x95;

class DpiStages : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.StartAndSettle()) << "the emulated mouse never answered"; }

    DUI::DPIControl* Stages() { return host.Control<DUI::DPIControl>(dpi_id::kStages); }
    DUI::ISlider* Slider() { return host.Control<DUI::ISlider>(dpi_id::kSlider); }
    DUI::MComboBox* Count() { return host.Control<DUI::MComboBox>(dpi_id::kStageCount); }
    // Stage registers as the emulator reports them in its JSON state, one per stage.
    std::vector<long> Registers() { return JsonNumbers(host.State(), "registers"); }
    // How many commands with this code the emulator has received; tests compare counts before and
    // after an action.
    long Commands(int code) { return CommandCount(host.State(), code); }

    // Where the control draws a stage: its chips share its width, 8 px
    // apart and at most 150 px wide, centred; each chip's colour swatch sits
    // 10 px in from its top right corner.
    QRect ChipRect(int stage) {
        // Worked example: 6 stages in 700 px give (700 - 40) / 6 = 110 px chips and no margin, so
        // stage 3 starts at 3 * 118 = 354; in 1000 px the chips cap at 150, the row is 940 px, the
        // margin is 30, and stage 3 starts at 30 + 3 * 158 = 504.
        const int count = Stages()->GetCount();
        const int width = Stages()->width();
        const int chip = std::min(150, (width - 8 * (count - 1)) / count);
        const int left = (width - (chip * count + 8 * (count - 1))) / 2 + stage * (chip + 8);
        return QRect(left, 0, chip, Stages()->height());
    }
    // right() is the last pixel of the chip, so this aims 6 px left and 7 px down from the
    // swatch's 10 px corner offset, inside the swatch rather than on its edge.
    QPoint SwatchCentre(int stage) { return QPoint(ChipRect(stage).right() - 10 - 6, 10 + 7); }
    void ClickStage(int stage) {
        // The click lands 12 px above the chip's bottom, away from the swatch at its top, so it
        // selects the stage instead of opening the palette.
        const QRect chip = ChipRect(stage);
        QTest::mouseClick(Stages(), Qt::LeftButton, Qt::KeyboardModifiers(),
                          QPoint(chip.center().x(), chip.bottom() - 12));
    }

    void TypeStage(int stage, const QString& text) {
        // Opens the stage's field directly instead of by a click; the field is then replaced and
        // committed with Enter.
        Stages()->EditStage(stage);
        ASSERT_NE(Stages()->Editor(), nullptr) << "editing a stage opens its field";
        TypeAndCommit(Stages()->Editor(), text);
    }

    PageTestHost host;
};

TEST_F(DpiStages, StartUpShowsTheMousesStagesAndSelectsItsActiveOne) {
    // Six stages are expected, and each chip must show the DPI its register converts to for this
    // sensor.
    ASSERT_EQ(Stages()->GetCount(), 6);
    const std::vector<long> registers = Registers();
    ASSERT_EQ(registers.size(), 6u);
    for (int stage = 0; stage < 6; ++stage) {
        EXPECT_EQ(Stages()->GetStageValue(stage), RegisterToDpi(kSensor, static_cast<std::uint16_t>(registers[stage])))
            << "stage " << stage;
    }
    EXPECT_EQ(Stages()->GetStageValue(1), 800);
    EXPECT_EQ(Stages()->GetCurSel(), 1);
    // The count list's selected item carries the stage count as its data.
    EXPECT_EQ(Count()->GetItemData(Count()->GetCurSel()), 6);
    EXPECT_EQ(Slider()->GetPos(), DpiToSlider(kSensor, 800));
    EXPECT_EQ(Slider()->GetMin(), 2) << "sensor 0x95 has its own slider minimum";
    EXPECT_EQ(Slider()->GetMax(), 520);
}

TEST_F(DpiStages, TheStageColoursAreTheStoredOnes) {
    for (int stage = 0; stage < 6; ++stage) {
        EXPECT_EQ(QString::number(Stages()->GetStageColor(stage)),
                  QString::fromStdString(host.Setting(StageSettingKey(stage, "_rgb"))))
            << "stage " << stage;
    }
}

TEST_F(DpiStages, ATypedStageValueReachesTheMousesRegisters) {
    TypeStage(2, "2000");
    // Settle waits until the page and the emulated mouse have finished their work, so the checks
    // below see the result.
    ASSERT_TRUE(host.Settle());
    EXPECT_EQ(host.Setting("dpi_group2_value"), "2000");
    EXPECT_EQ(Stages()->GetStageValue(2), 2000);
    EXPECT_EQ(Registers().at(2), DpiToRegister(kSensor, 2000));
    // Editing a stage also makes it the active one: the stored index, the emulator's index and the
    // slider all follow.
    EXPECT_EQ(Stages()->GetCurSel(), 2) << "the edited stage is the one in use";
    EXPECT_EQ(host.Setting("dpi_index"), "2");
    EXPECT_EQ(JsonNumber(host.State(), "index"), 2);
    EXPECT_EQ(Slider()->GetPos(), DpiToSlider(kSensor, 2000));
    EXPECT_GE(host.saved_hints, 1);
}

TEST_F(DpiStages, ATypedValueIsLimitedAndRoundedToTheSensorsSteps) {
    // 1234 rounds down to 1200, 30 is raised to the 100 DPI step, and 99999 is cut to the sensor's
    // highest, 26000.
    TypeStage(1, "1234");
    ASSERT_TRUE(host.Settle());
    EXPECT_EQ(host.Setting("dpi_group1_value"), "1200");
    EXPECT_EQ(Registers().at(1), DpiToRegister(kSensor, 1200));

    TypeStage(1, "30");
    ASSERT_TRUE(host.Settle());
    EXPECT_EQ(host.Setting("dpi_group1_value"), "100") << "the lowest DPI is the sensor's step";

    TypeStage(1, "99999");
    ASSERT_TRUE(host.Settle());
    EXPECT_EQ(host.Setting("dpi_group1_value"), "26000");
    EXPECT_EQ(Registers().at(1), DpiToRegister(kSensor, 26000));
}

TEST_F(DpiStages, TypingIntoAnotherStageSendsTheStagesTwice) {
    // Stage 4 is not the active stage, so the first edit sends command 0x03 twice; once stage 4 is
    // active, a further edit sends it once.
    const long before = Commands(0x03);
    TypeStage(4, "5000");
    ASSERT_TRUE(host.Settle());
    EXPECT_EQ(Commands(0x03), before + 2);
    TypeStage(4, "5100");
    ASSERT_TRUE(host.Settle());
    EXPECT_EQ(Commands(0x03), before + 3) << "the same stage again is sent once";
}

TEST_F(DpiStages, ASliderReleaseReachesTheMouse) {
    DUI::ISlider* slider = Slider();
    const int before = slider->GetPos();
    const QPoint target(slider->width() * 3 / 4, slider->height() / 2);
    // The press starts near the left end and the drag goes to three quarters of the width, so the
    // position is sure to change.
    QTest::mousePress(slider, Qt::LeftButton, Qt::KeyboardModifiers(), QPoint(2, slider->height() / 2));
    QTest::mouseMove(slider, target);
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::KeyboardModifiers(), target);
    ASSERT_NE(slider->GetPos(), before) << "the slider moved";
    ASSERT_TRUE(host.Settle());
    // The expected DPI is the slider position converted back, clamped to this sensor's 100 to
    // 26000; it goes to stage 1, the active one.
    const int dpi = std::clamp(SliderToDpi(kSensor, slider->GetPos()), 100, 26000);
    EXPECT_EQ(host.Setting("dpi_group1_value"), std::to_string(dpi));
    EXPECT_EQ(Stages()->GetStageValue(1), dpi);
    EXPECT_EQ(Registers().at(1), DpiToRegister(kSensor, dpi));
}

TEST_F(DpiStages, AKeyStepOfTheSliderSendsTheNextDpi) {
    Slider()->setFocus();
    // One step right from 800: position 15 becomes 16, which stands for (16 + 1) * 50 = 850 DPI.
    QTest::keyClick(Slider(), Qt::Key_Right);
    ASSERT_TRUE(host.Settle());
    EXPECT_EQ(host.Setting("dpi_group1_value"), "850");
    EXPECT_EQ(Registers().at(1), DpiToRegister(kSensor, 850));
}

TEST_F(DpiStages, ChoosingAStageSendsItOnceAndStoresIt) {
    const long before = Commands(0x03);
    ClickStage(3);
    ASSERT_TRUE(host.Settle());
    EXPECT_EQ(host.Setting("dpi_index"), "3");
    EXPECT_EQ(JsonNumber(host.State(), "index"), 3);
    EXPECT_EQ(Slider()->GetPos(), DpiToSlider(kSensor, 3200));
    // The selection change costs exactly one command.
    EXPECT_EQ(Commands(0x03), before + 1);

    ClickStage(3);
    // A second click and a focus notice for the same stage must not send anything again.
    host.Page().OnMessage(dpi_id::kStages, DUI::notify::kFocusGained, 3, 0);
    ASSERT_TRUE(host.Settle());
    EXPECT_EQ(Commands(0x03), before + 1) << "the stage already shown is not sent again";
}

TEST_F(DpiStages, AStageCountChangeReachesTheMouseAndLimitsTheActiveStage) {
    ClickStage(4);
    ASSERT_TRUE(host.Settle());
    ASSERT_EQ(host.Setting("dpi_index"), "4");

    // Stage 4 was active; with only 3 stages the active index is cut to 2, the last one left, and
    // the slider shows its 1600 DPI.
    Pick(Count(), Count()->FindData(3));
    ASSERT_TRUE(host.Settle());
    EXPECT_EQ(host.Setting("dpi_count"), "3");
    EXPECT_EQ(host.Setting("dpi_index"), "2");
    EXPECT_EQ(Stages()->GetCount(), 3);
    EXPECT_EQ(Stages()->GetCurSel(), 2);
    EXPECT_EQ(JsonNumber(host.State(), "count"), 3);
    EXPECT_EQ(JsonNumber(host.State(), "index"), 2);
    EXPECT_EQ(Slider()->GetPos(), DpiToSlider(kSensor, 1600));
}

TEST_F(DpiStages, MoreStagesComeBackWithTheirStoredValues) {
    // Shrinking to 2 and growing to 5 keeps the hidden stages' values, so stage 4 comes back at
    // 6400.
    Pick(Count(), Count()->FindData(2));
    ASSERT_TRUE(host.Settle());
    Pick(Count(), Count()->FindData(5));
    ASSERT_TRUE(host.Settle());
    ASSERT_EQ(Stages()->GetCount(), 5);
    EXPECT_EQ(Stages()->GetStageValue(4), 6400);
    EXPECT_EQ(JsonNumber(host.State(), "count"), 5);
}

TEST_F(DpiStages, TheMousesDpiButtonSelectsTheChipAndMovesTheSlider) {
    // The emulated mouse reports a press of its DPI button that lands on stage 3; the page has up
    // to 10 s to follow.
    ASSERT_TRUE(host.Mouse().DpiButton(3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Stages()->GetCurSel() == 3; }, 10000))
        << "the DPI button report reaches the page";
    EXPECT_EQ(Slider()->GetPos(), DpiToSlider(kSensor, 3200));
    EXPECT_EQ(host.Page().LastShownStage(), 3);
    ASSERT_TRUE(host.Settle());

    const long before = Commands(0x03);
    ClickStage(3);
    ASSERT_TRUE(host.Settle());
    // The click names the stage the mouse already reported, so no command is sent.
    EXPECT_EQ(Commands(0x03), before) << "the stage the mouse reported is already in use";
}

// The page and the worker share one record of the shown stage: after a
// click moved the page away from the stage the mouse reported, the mouse's
// next report back to that stage is a change and is shown.
TEST_F(DpiStages, TheDpiButtonBackToTheStageShownBeforeAClickIsShown) {
    ASSERT_TRUE(host.Mouse().DpiButton(3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Stages()->GetCurSel() == 3; }, 10000));
    ASSERT_TRUE(host.Settle());
    ClickStage(4);
    ASSERT_TRUE(host.Settle());
    ASSERT_EQ(JsonNumber(host.State(), "index"), 4) << "the click reaches the mouse";

    // Stage 3 is still the stage last shown from the mouse, yet the click to 4 came in between, so
    // this report must count as a change.
    ASSERT_TRUE(host.Mouse().DpiButton(3));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Stages()->GetCurSel() == 3; }, 5000))
        << "the page must follow the mouse back to stage 3";
    ASSERT_TRUE(host.Settle());
    EXPECT_EQ(host.Setting("dpi_index"), "3") << "the store follows the mouse too";
    EXPECT_EQ(Slider()->GetPos(), DpiToSlider(kSensor, 3200));
}

// A reload the worker starts (here a read-back) does not throw away a value
// the user is typing into a stage.
TEST_F(DpiStages, AReloadFromTheWorkerKeepsAValueBeingTyped) {
    Stages()->EditStage(2);
    QLineEdit* editor = Stages()->Editor();
    ASSERT_NE(editor, nullptr);
    // The text is set without Enter, so the value is still only in the field when the reload
    // comes.
    editor->setText(QStringLiteral("2500"));
    const int reloads = host.page_reloads;
    host.Session().AddTask(task::kReselect);
    ASSERT_TRUE(host.Settle());
    // page_reloads rising proves the reload really reached the page while the field was open.
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.page_reloads > reloads; }, 5000));
    ASSERT_TRUE(editor->isVisible()) << "the reload closed the field being typed into";
    EXPECT_EQ(editor->text(), QStringLiteral("2500"));
    // Enter commits the kept text, which then reaches the stage and the stored setting.
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(host.Settle());
    EXPECT_EQ(Stages()->GetStageValue(2), 2500);
    EXPECT_EQ(host.Setting("dpi_group2_value"), "2500");
}

TEST_F(DpiStages, AStageCountReportRebuildsTheChips) {
    // The setting is stored first, then the report is raised as the session would, and the page
    // rebuilds its chips from it; stage 1 stays active since it is within 3 stages.
    host.SetSetting("dpi_count", "3");
    host.Show(view::DpiCount{3});  // as the session raises it, from any thread
    ASSERT_TRUE(host.Settle());
    EXPECT_EQ(Stages()->GetCount(), 3);
    EXPECT_EQ(Count()->GetItemData(Count()->GetCurSel()), 3);
    EXPECT_EQ(Stages()->GetCurSel(), 1);
}

TEST_F(DpiStages, AColourChosenInThePaletteReachesTheMouse) {
    // Stage 5 must not already have this colour, or the check below would prove nothing.
    const int red = MousePaletteDlg::PresetColours().at(0);
    ASSERT_NE(Stages()->GetStageColor(5), red);
    bool palette_seen = false;
    // The palette runs modally inside the click: pick its first preset and
    // confirm once it is up.
    QTimer::singleShot(0, [&] {
        // The single shot runs inside the modal loop the click starts; qWaitFor keeps processing
        // events while it waits for the palette to appear.
        palette_seen = QTest::qWaitFor([] { return !DUI::MWindow::FindWindows("PaletteDlg").empty(); }, 5000);
        if (!palette_seen) return;
        auto* palette = dynamic_cast<DUI::MDialog*>(DUI::MWindow::FindWindows("PaletteDlg").front());
        Click(palette->GetControl(MousePaletteDlg::kFirstPreset));
        Click(palette->GetControl(MousePaletteDlg::kOkButton));
    });
    QTest::mouseClick(Stages(), Qt::LeftButton, Qt::KeyboardModifiers(), SwatchCentre(5));
    // palette_seen stays false if the palette never came up within 5 s.
    ASSERT_TRUE(palette_seen) << "a click on a stage's colour opens the palette";
    ASSERT_TRUE(host.Settle());
    EXPECT_EQ(Stages()->GetStageColor(5), red);
    EXPECT_EQ(host.Setting("dpi_group5_rgb"), std::to_string(red));
    EXPECT_EQ(JsonNumbers(host.State(), "colors").at(5), red);
    // Exactly one save hint, for the one colour change.
    EXPECT_EQ(host.saved_hints, 1);
}

TEST_F(DpiStages, AClosedPaletteKeepsTheColour) {
    const int before = Stages()->GetStageColor(2);
    const long commands = Commands(0x04);
    // Picks a preset and then closes the palette with its close button instead of confirming.
    QTimer::singleShot(0, [&] {
        if (!QTest::qWaitFor([] { return !DUI::MWindow::FindWindows("PaletteDlg").empty(); }, 5000)) return;
        auto* palette = dynamic_cast<DUI::MDialog*>(DUI::MWindow::FindWindows("PaletteDlg").front());
        Click(palette->GetControl(MousePaletteDlg::kFirstPreset));
        Click(palette->GetControl(MousePaletteDlg::kCloseButton));
    });
    QTest::mouseClick(Stages(), Qt::LeftButton, Qt::KeyboardModifiers(), SwatchCentre(2));
    ASSERT_TRUE(host.Settle());
    EXPECT_EQ(Stages()->GetStageColor(2), before);
    EXPECT_EQ(host.Setting("dpi_group2_rgb"), std::to_string(before));
    // No command 0x04 is sent, and the stored colour is left as it was.
    EXPECT_EQ(Commands(0x04), commands);
}

TEST_F(DpiStages, ResetAsksFirstAndSendsTheFactoryStages) {
    // A changed stage 0 first, so a reset has something to undo.
    TypeStage(0, "5000");
    ASSERT_TRUE(host.Settle());
    ASSERT_EQ(Registers().at(0), DpiToRegister(kSensor, 5000));

    // The first answer is Cancel: the page asks once with a message box of type 4, and nothing
    // changes.
    host.message_box_answer = DUI::kIdCancel;
    Click(host.Control<DUI::MButton>(dpi_id::kReset));
    ASSERT_TRUE(host.Settle());
    ASSERT_EQ(host.message_boxes.size(), 1u);
    EXPECT_EQ(host.message_boxes[0].type, 4);
    EXPECT_EQ(host.Setting("dpi_group0_value"), "5000") << "a refused reset changes nothing";

    // Confirmed, the reset puts stage 0 back to 400 in the store, on the page and in the register.
    host.message_box_answer = DUI::kIdOk;
    Click(host.Control<DUI::MButton>(dpi_id::kReset));
    ASSERT_TRUE(host.Settle());
    EXPECT_EQ(host.Setting("dpi_group0_value"), "400");
    EXPECT_EQ(Stages()->GetStageValue(0), 400) << "the page shows the factory stages again";
    EXPECT_EQ(Registers().at(0), DpiToRegister(kSensor, 400));
}

TEST_F(DpiStages, WithoutAProfileTheCardChangesNothing) {
    // With the profile forced to 0, the edit, the count change and the click are all ignored.
    host.profile_override = 0;
    const long before = Commands(0x03);
    TypeStage(2, "2000");
    Pick(Count(), Count()->FindData(2));
    ClickStage(4);
    ASSERT_TRUE(host.Settle());
    // All stored values stay as they started: stage 2 at 1600, 6 stages, stage 1 active; no
    // command is sent and no save is hinted.
    EXPECT_EQ(host.Setting("dpi_group2_value"), "1600");
    EXPECT_EQ(host.Setting("dpi_count"), "6");
    EXPECT_EQ(host.Setting("dpi_index"), "1");
    EXPECT_EQ(Commands(0x03), before);
    EXPECT_EQ(host.saved_hints, 0);
}

}  // namespace
}  // namespace vantrel::test
