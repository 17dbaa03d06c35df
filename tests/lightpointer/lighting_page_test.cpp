// The lighting page against an emulated mouse: the effects a model offers,
// and every edit (effect, brightness, speed, colour, the reset step)
// reaching the mouse and the current profile's record.

#include <gtest/gtest.h>

#include <QTest>

#include "lightpointer/lightpointer_test_support.h"
#include "ui/main/lighting_page_ids.h"

namespace vantrel::test {
namespace {

// The emulator's state counts commands by these codes, which tells how many lighting writes and
// lighting steps the page sent.
constexpr int kLightingCommand = 0x05;
constexpr int kStepCommand = 0x0E;
// Answers PopupAnswer gives the message box: kConfirm lets the reset go ahead and kRefuse turns it
// down.
constexpr int kConfirm = 33;
constexpr int kRefuse = 34;

// Each test calls Open first, because every helper below dereferences f, which stays null until
// then.
class LightingPageTest : public ::testing::Test {
protected:
    // Builds the window for an emulated mouse of device_type and then shows the lighting tab; when
    // OpenWindow returns null the ASSERT ends this helper before the tab is selected.
    void Open(int device_type = 101) {
        f = OpenWindow(device_type);
        ASSERT_NE(f, nullptr) << "the window never showed the emulated mouse's pages";
        f->window->SelectTab(MainFrame::kLightingPosition);
    }

    DeviceMainDlg& Window() { return *f->window; }
    DUI::ReporteCtrl& Effects() { return *Window().Get<DUI::ReporteCtrl>(lighting_id::kEffects); }
    DUI::LightSlider& Slider(int id) { return *Window().Get<DUI::LightSlider>(id); }
    DUI::CColorButton& Swatch(int index) { return *Window().Get<DUI::CColorButton>(lighting_id::kFirstColour + index); }
    // Read from the session's facts on each call, so it follows a profile switch such as the one
    // in AnotherProfileShowsAndSendsItsOwnRecord.
    int Profile() { return Window().Session().Facts().profile; }

    // Looks up the current profile's record of mode; when there is none the check fails, but a
    // default LightRecord is still returned.
    LightRecord Stored(int mode) {
        LightRecord record;
        EXPECT_TRUE(f->store.GetLight(Profile(), mode, record)) << "the profile has a record for mode " << mode;
        return record;
    }

    // The number of shown swatches out of kColourCount is how many colours the chosen effect uses.
    int ShownSwatches() {
        int shown = 0;
        for (int i = 0; i < lighting_id::kColourCount; ++i) shown += Swatch(i).IsShown() ? 1 : 0;
        return shown;
    }

    // OfferedModes lists the modes in row order, so the row whose entry equals mode is the one
    // selected, and Settle waits for what that selection sends.
    void ChooseEffect(int mode) {
        for (int index = 0; index < Effects().GetCount(); ++index) {
            if (Window().Lighting().OfferedModes()[static_cast<std::size_t>(index)] == mode) {
                Effects().SelectIndex(index);
                ASSERT_TRUE(f->Settle());
                return;
            }
        }
        // Reached only when no listed row carries mode.
        FAIL() << "mode " << mode << " is offered";
    }

    std::unique_ptr<MainWindowFixture> f;
};

// Device 101's descriptor enables all six modes, listed as rows 0 to 5; key 3 is the emulator's
// starting effect, read back when the window opens.
TEST_F(LightingPageTest, TheEffectListOffersEveryEffectTheDescriptorEnables) {
    Open(101);
    EXPECT_EQ(Effects().GetCount(), 6) << "the V7 enables all six effects";
    EXPECT_EQ(Window().Lighting().OfferedModes(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(Effects().GetSelKey(), 3) << "the mouse's own effect (mode 3) is shown after the read-back";
}

TEST_F(LightingPageTest, AModelWithFewerEffectsOffersOnlyThose) {
    Open(102);
    EXPECT_EQ(Window().Lighting().OfferedModes(), (std::vector<int>{0, 1, 2, 3}))
        << "the V5 descriptor enables light_1 to light_4 only";
    EXPECT_EQ(Effects().GetCount(), 4);
}

// Device 103's descriptor has light_page false, so no mode is offered and both the list and the
// lighting tab stay hidden.
TEST_F(LightingPageTest, AModelWithoutLightingNeverShowsTheEffects) {
    Open(103);
    EXPECT_FALSE(Window().ShownDescriptor().light_page);
    EXPECT_TRUE(Window().Lighting().OfferedModes().empty());
    EXPECT_EQ(Effects().GetCount(), 0) << "no effect is listed";
    EXPECT_FALSE(Effects().IsShown()) << "the effect list is hidden";
    EXPECT_FALSE(Window().Frame().Tabs()->IsItemVisible(MainFrame::kLightingPosition)) << "the lighting tab is hidden";
}

TEST_F(LightingPageTest, ChoosingAnEffectSendsItAndMakesItTheProfilesEffect) {
    Open();
    // Counting starts after the open's own commands, so only what ChooseEffect sends is measured.
    const long before = CommandCount(f->State(), kLightingCommand);
    ChooseEffect(2);
    EXPECT_EQ(LightOf(f->State()).mode, 2) << "the mouse runs the colour cycle";
    EXPECT_EQ(CommandCount(f->State(), kLightingCommand), before + 1) << "one 0x05 command";
    EXPECT_EQ(Window().Session().Facts().light_mode, 2);
    // The choice must reach the store twice, as the active record and as the "lightmode" setting,
    // held as the text "2".
    EXPECT_EQ(f->store.GetActiveLightMode(Profile()), 2) << "the record of mode 2 is the active one";
    std::string stored;
    f->store.GetSetting(Profile(), "lightmode", stored);
    EXPECT_EQ(stored, "2");
    // Mode 2 shows all seven swatches and sends seven colours, while mode 0 shows none.
    EXPECT_EQ(ShownSwatches(), 7) << "the colour cycle uses all seven colours";
    EXPECT_EQ(LightOf(f->State()).colours.size(), 7u);

    ChooseEffect(0);
    EXPECT_EQ(LightOf(f->State()).mode, 0);
    EXPECT_EQ(ShownSwatches(), 0) << "the rainbow wave brings its own colours";
}

TEST_F(LightingPageTest, BrightnessAndSpeedReachTheMouseAndTheStoreOnRelease) {
    Open();
    ChooseEffect(1);
    // Keys step the slider as the user would, each step a release.
    QTest::keyClick(&Slider(lighting_id::kBrightness), Qt::Key_End);
    QTest::keyClick(&Slider(lighting_id::kSpeed), Qt::Key_Home);
    ASSERT_TRUE(f->Settle());
    const LightState light = LightOf(f->State());
    EXPECT_EQ(light.mode, 1);
    EXPECT_EQ(light.brightness, 15) << "the brightest level";
    EXPECT_EQ(light.speed, 0) << "the slowest speed";
    EXPECT_EQ(Stored(1).brightness, 15);
    EXPECT_EQ(Stored(1).speed, 0);
    EXPECT_EQ(Slider(lighting_id::kBrightness).ValueText(), QStringLiteral("Brightness: 100%"));
    EXPECT_EQ(Slider(lighting_id::kSpeed).ValueText(), QStringLiteral("Speed: 0%"));
}

TEST_F(LightingPageTest, MovingASliderWithoutReleasingItStoresNothing) {
    Open();
    const int mode = Window().Session().Facts().light_mode;
    const int stored = Stored(mode).brightness;
    const long before = CommandCount(f->State(), kLightingCommand);
    // A kChange notify at position 2 stands for dragging the slider; since only a release acts,
    // the stored brightness and the command count must not move.
    Window().Notify(Slider(lighting_id::kBrightness), DUI::notify::kChange, 2, 0);
    ASSERT_TRUE(f->Settle());
    EXPECT_EQ(Stored(mode).brightness, stored) << "only the release stores";
    EXPECT_EQ(CommandCount(f->State(), kLightingCommand), before) << "only the release sends";
}

TEST_F(LightingPageTest, AColourChosenInThePickerReachesTheMouse) {
    Open();
    ChooseEffect(3);
    ASSERT_EQ(ShownSwatches(), 1) << "breathing uses one colour";
    // PaletteAnswer(1) picks preset 1, the colour the test calls blue, and presses OK once the
    // first swatch's click opens the picker.
    const int blue = MousePaletteDlg::PresetColours()[1];
    PaletteAnswer answer(1);
    f->Click(lighting_id::kFirstColour);
    ASSERT_TRUE(f->Settle());
    EXPECT_EQ(answer.Seen(), 1) << "the colour picker opened";
    EXPECT_EQ(Stored(3).color_value[0], blue);
    EXPECT_EQ(Swatch(0).GetColor(), blue);
    const LightState light = LightOf(f->State());
    ASSERT_FALSE(light.colours.empty());
    EXPECT_EQ(light.mode, 3);
    EXPECT_EQ(light.colours[0], blue) << "the mouse breathes in blue";
}

TEST_F(LightingPageTest, ASwatchTheEffectDoesNotUseOpensNoPicker) {
    Open();
    ChooseEffect(3);
    const LightRecord before = Stored(3);
    PaletteAnswer answer(1);
    // Breathing shows only the first swatch, so the fifth one is hidden; clicking it opens no
    // picker and leaves color_value[4] as it was.
    f->Click(lighting_id::kFirstColour + 4);
    ASSERT_TRUE(f->Settle());
    EXPECT_EQ(answer.Seen(), 0);
    EXPECT_EQ(Stored(3).color_value[4], before.color_value[4]);
}

TEST_F(LightingPageTest, ResetAsksThenStepsTheMouseAndShowsWhatItReadBack) {
    Open();
    // The emulator starts in mode 3; after the confirmed step it reports 4, and the session, the
    // list and the store must all take that read-back value.
    ASSERT_EQ(LightOf(f->State()).mode, 3);
    PopupAnswer confirm(QStringLiteral("MessageBox"), kConfirm);
    f->Click(lighting_id::kReset);
    ASSERT_TRUE(f->Settle());
    ASSERT_EQ(confirm.Seen(), 1);
    EXPECT_TRUE(confirm.SawText(QStringLiteral("Reset the lighting to its defaults?")));
    EXPECT_TRUE(confirm.SawText(QStringLiteral("Reset lighting")));
    EXPECT_EQ(CommandCount(f->State(), kStepCommand), 1) << "one lighting step";
    EXPECT_EQ(LightOf(f->State()).mode, 4) << "the emulated mouse steps to its next effect";
    EXPECT_EQ(Window().Session().Facts().light_mode, 4) << "the read-back is the current mode";
    EXPECT_EQ(Effects().GetSelKey(), 4) << "the page shows the effect read back";
    EXPECT_EQ(f->store.GetActiveLightMode(Profile()), 4);
}

// Refusing leaves the emulator, its step count and the list at their starting state.
TEST_F(LightingPageTest, RefusingTheResetSendsNothing) {
    Open();
    PopupAnswer refuse(QStringLiteral("MessageBox"), kRefuse);
    f->Click(lighting_id::kReset);
    ASSERT_TRUE(f->Settle());
    ASSERT_EQ(refuse.Seen(), 1);
    EXPECT_EQ(CommandCount(f->State(), kStepCommand), 0);
    EXPECT_EQ(LightOf(f->State()).mode, 3);
    EXPECT_EQ(Effects().GetSelKey(), 3);
}

TEST_F(LightingPageTest, AnotherProfileShowsAndSendsItsOwnRecord) {
    Open();
    std::vector<ProfileRecord> profiles;
    ASSERT_GE(f->store.ListProfiles(profiles), 2);
    // Takes whichever of the first two profiles is not the current one.
    const int other = profiles[1].profile == Profile() ? profiles[0].profile : profiles[1].profile;
    const int mode = Window().Session().Facts().light_mode;
    // Records must exist before GetLight, and the mode is made active so the switch loads the
    // record edited below, brightness 4 and speed 12.
    Window().Session().EnsureLightRecords(other);
    f->store.SetActiveLightMode(other, mode);
    LightRecord record;
    ASSERT_TRUE(f->store.GetLight(other, mode, record));
    record.brightness = 4;
    record.speed = 12;
    ASSERT_TRUE(f->store.UpdateLight(other, mode, record));

    // The window message carries other as its last argument; once it settles, Profile() must equal
    // other and both the sliders and the mouse must hold the edited record.
    Window().SendWindowMessage(1705, 0, other);
    ASSERT_TRUE(f->Settle());
    ASSERT_EQ(Profile(), other);
    EXPECT_EQ(Slider(lighting_id::kBrightness).GetPos(), 4);
    EXPECT_EQ(Slider(lighting_id::kSpeed).GetPos(), 12);
    EXPECT_EQ(LightOf(f->State()).brightness, 4) << "the profile's record reaches the mouse";
    EXPECT_EQ(LightOf(f->State()).speed, 12);
}

}  // namespace
}  // namespace vantrel::test
