// Start-up: the window finds the emulated mouse and fills its pages.

#include <gtest/gtest.h>

#include "mainwindow/main_window_fixture.h"
#include "packaging/file_access.h"
#include "ui/main/main_ids.h"

namespace vantrel::test {
namespace {

constexpr int kStagesControl = 116;  // the DPI page's DPIControl

// Sensor 0x95 takes DPI / 50 - 1.
constexpr std::uint16_t Register(int dpi) { return static_cast<std::uint16_t>(dpi / 50 - 1); }

// Configures the emulated mouse with stages and an active-stage field that differ from its
// defaults. It then checks that the window lands on the buttons tab with the tab strip shown, that
// the home card for model 101 reads connected in wired mode, and that the DPI control holds the
// emulated values.
TEST(MainWindowStartUp, ReachesTheDevicePagesOfTheEmulatedModel) {
    MouseSetup mouse;
    // The adjust hook edits the emulator's factory configuration before the fixture starts the
    // mouse, so the values set here are what the mouse reports when it is first read.
    mouse.adjust = [](emu::MouseConfig& config) {
        // Stages that differ from the descriptor's defaults, so only a
        // read-back can show them.
        config.factory.stages[0] = {Register(1000), Register(1000)};
        // Register(1000) is 1000 / 50 - 1 = 19 and Register(2500) is 2500 / 50 - 1 = 49; the DPI
        // control is expected to turn these back into 1000 and 2500 at stages 0 and 3.
        config.factory.stages[3] = {Register(2500), Register(2500)};
        // (2 << 4) | 6 is 38, with 2 in the high nibble and 6 in the low one; the assertions below
        // read this back as six stages with index 2 selected.
        config.factory.dpi_field = static_cast<std::uint8_t>((2 << 4) | 6);
    };
    MainWindowFixture f(mouse);
    // Asserting that the emulator started keeps a failed emulator from being reported as a missing
    // device page.
    ASSERT_TRUE(f.mouse_started);
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.WaitForDevicePages()) << "the device pages appear once the mouse is found";

    EXPECT_EQ(f.window->CurrentTabItem(), MainFrame::kButtonsItem);
    EXPECT_TRUE(f.window->Frame().TabStripVisible());
    // 101 is the fixture's default model, the same type the panel test below sees as the shown
    // device type.
    const DUI::CDeviceList::Device* card = f.window->Home().List()->FindDevice(101);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->state, 1) << "the card shows the mouse connected";
    EXPECT_EQ(card->state_text, QStringLiteral("Connected"));
    EXPECT_EQ(card->mode_text, QStringLiteral("Wired mode"));
    EXPECT_EQ(f.window->Home().StatusText(), QStringLiteral("Wired mode"));

    auto* stages = f.window->Get<DUI::DPIControl>(kStagesControl);
    ASSERT_NE(stages, nullptr);
    ASSERT_EQ(stages->GetCount(), 6);
    EXPECT_EQ(stages->GetStageValue(0), 1000) << "stage 1 as the mouse reported it";
    // Stage 1 is left untouched by adjust, so 800 comes from the emulated mouse's unchanged
    // configuration.
    EXPECT_EQ(stages->GetStageValue(1), 800);
    EXPECT_EQ(stages->GetStageValue(3), 2500);
    EXPECT_EQ(stages->GetCurSel(), 2) << "the mouse's active stage is selected";
}

TEST(MainWindowStartUp, TheDevicePanelNamesTheModelAndItsProfile) {
    MainWindowFixture f;
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.WaitForDevicePages());
    EXPECT_EQ(f.window->ShownDeviceType(), 101);
    EXPECT_EQ(f.window->Panel().ProfileName(), QStringLiteral("Profile 1"));
    auto* key_list = f.window->Buttons().List();
    ASSERT_NE(key_list, nullptr);
    EXPECT_EQ(key_list->GetCount(), 7) << "one row per button of the descriptor";
    // FunctionText takes a zero-based row, so 5 is the sixth button.
    EXPECT_EQ(f.window->Buttons().FunctionText(0), QStringLiteral("Left click"));
    EXPECT_EQ(f.window->Buttons().FunctionText(5), QStringLiteral("DPI cycle"));
}

TEST(MainWindowStartUp, AModelWithLightingShowsItsTab) {
    MainWindowFixture f;
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.WaitForDevicePages());
    // kLightingPosition is a tab position, not an item id, and the default model has lighting, so
    // that position stays visible.
    EXPECT_TRUE(f.window->Frame().Tabs()->IsItemVisible(MainFrame::kLightingPosition));
}

TEST(MainWindowStartUp, AModelWithoutLightingHidesItsTabInPlace) {
    MouseSetup mouse;
    // Device type 103 is used for its descriptor without lighting, and WaitForDevicePages is told
    // to expect that type instead of the default.
    mouse.device_type = 103;
    MainWindowFixture f(mouse);
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.WaitForDevicePages(103));
    DUI::MTabCtrl* tabs = f.window->Frame().Tabs();
    EXPECT_FALSE(tabs->IsItemVisible(MainFrame::kLightingPosition)) << "descriptor light=0";
    // Together with the next check, a count that is still six and position 5 still holding
    // kSettingsItem show that hiding leaves the positions of the other items unchanged.
    EXPECT_EQ(tabs->GetCount(), 6) << "the item is hidden, not removed";
    EXPECT_EQ(tabs->GetItemId(5), MainFrame::kSettingsItem) << "later items keep their positions";
}

TEST(MainWindowStartUp, WithoutAMouseTheHomePageShowsTheNoMouseState) {
    MouseSetup mouse;
    // With attached false the emulator holds no mouse, so start-up ends on the no-device screen
    // instead of the device pages.
    mouse.attached = false;
    MainWindowFixture f(mouse);
    ASSERT_TRUE(f.Open());
    // The title is filled in after Open returns, so the test polls for it; Settle then lets
    // pending events finish before the state is read.
    ASSERT_TRUE(WaitUntil([&] { return f.window->Home().StateTitle() == QStringLiteral("No mouse found"); }));
    ASSERT_TRUE(f.Settle());
    EXPECT_EQ(f.window->CurrentView(), DeviceMainDlg::View::Home);
    EXPECT_EQ(f.window->Home().Screen(), view::Screen::NoDevice);
    EXPECT_FALSE(f.window->Home().List()->isVisible()) << "no cards without a mouse";
    EXPECT_FALSE(f.window->Frame().TabStripVisible());
    // Attached(101) is false because no device of the default model was found.
    EXPECT_FALSE(f.window->Home().Attached(101));
}

TEST(MainWindowStartUp, AMouseThatMayNotBeOpenedIsNamedOnTheNoMousePage) {
    MouseSetup mouse;
    // deny_open makes the emulated interfaces refuse this user, and start-up reports this on the
    // no-mouse page with a hint that names a udev rule.
    mouse.deny_open = true;
    MainWindowFixture f(mouse);
    ASSERT_TRUE(f.mouse_started);
    // The worker starts from this thread and inherits its permission
    // checks, so a refusal holds for root as for anyone (the emulator's
    // thread, started before, keeps its own).
    ScopedPermissionChecks checks;
    // Without active checks a refusal would not hold for a root test run, so the test stops here
    // rather than pass along the wrong path.
    ASSERT_TRUE(checks.Active());
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(WaitUntil([&] { return f.window->Home().StateText().contains(QStringLiteral("udev rule")); }))
        << f.window->Home().StateText().toStdString();
    EXPECT_EQ(f.window->Home().Screen(), view::Screen::NoDevice);
}

TEST(MainWindowStartUp, AMouseThatDoesNotAnswerIsNamedOnTheNoMousePage) {
    MainWindowFixture f;
    ASSERT_TRUE(f.mouse_started);
    // The silent fault is set before Open, so the mouse already stops answering when the window's
    // start-up reaches it.
    ASSERT_TRUE(f.mouse->SetFault(emu::Fault{emu::FaultKind::kSilent, 0}));
    ASSERT_TRUE(f.Open());
    // Texts 985 and 986 are taken from the loaded language, so the expectation follows the
    // language file rather than a literal.
    const QString title = QString::fromStdString(f.language.Text(985));
    ASSERT_TRUE(WaitUntil([&] { return f.window->Home().StateTitle() == title; }))
        << f.window->Home().StateTitle().toStdString();
    EXPECT_EQ(f.window->Home().StateText(), QString::fromStdString(f.language.Text(986)));
    EXPECT_EQ(f.window->Home().Screen(), view::Screen::NoDevice);
}

TEST(MainWindowStartUp, TheNoMousePageGivesTheConnectHintWhenNothingIsAttached) {
    MouseSetup mouse;
    mouse.attached = false;
    MainWindowFixture f(mouse);
    ASSERT_TRUE(f.Open());
    // The state text is awaited until it is non-empty, because it arrives after Open returns; only
    // its opening words are then checked.
    ASSERT_TRUE(WaitUntil([&] { return !f.window->Home().StateText().isEmpty(); }));
    EXPECT_TRUE(f.window->Home().StateText().startsWith(QStringLiteral("Connect a supported mouse")));
}

TEST(MainWindowStartUp, TheModelPictureStandsRightOfTheCards) {
    MainWindowFixture f;
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.WaitForDevicePages());
    // The picture belongs to the home page, so that tab is selected after the device pages came up
    // on another tab.
    f.window->SelectTab(MainFrame::kHomePosition);
    DUI::MPicture* picture = f.window->Home().ModelPicture();
    ASSERT_NE(picture, nullptr);
    const QSize size = picture->ImageSize();
    ASSERT_GT(size.width(), 1) << "the skin has the model's picture";
    const QRect client = f.window->rect();
    // The picture's right edge sits 150 pixels in from the client's right edge, at a fixed top of
    // 120. For example, with a 1000-pixel client (right() is 999) and a 200-wide image, x is 999 +
    // 1 - 150 - 200 = 650.
    EXPECT_EQ(picture->geometry(), QRect(client.right() + 1 - 150 - size.width(), 120, size.width(), size.height()));
    EXPECT_TRUE(picture->isVisible());
}

TEST(MainWindowStartUp, TheCaptionButtonsCarryTheirTooltips) {
    MainWindowFixture f;
    ASSERT_TRUE(f.Open());
    // The caption buttons exist as soon as the window opens, so these checks do not wait for a
    // mouse.
    EXPECT_EQ(f.window->GetControl(main_id::kClose)->toolTip(), QStringLiteral("Close"));
    EXPECT_EQ(f.window->GetControl(main_id::kMinimise)->toolTip(), QStringLiteral("Minimize"));
    EXPECT_EQ(f.window->GetControl(main_id::kMaximise)->toolTip(), QStringLiteral("Maximize"));
    EXPECT_EQ(f.window->GetControl(main_id::kSettings)->toolTip(), QStringLiteral("Settings"));
}

}  // namespace
}  // namespace vantrel::test
