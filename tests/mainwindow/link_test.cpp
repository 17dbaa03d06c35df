// A wireless mouse leaving its receiver and coming back.

#include <gtest/gtest.h>

#include "mainwindow/main_window_fixture.h"
#include "ui/main/main_ids.h"

namespace vantrel::test {
namespace {

// Checks how the window follows the emulated mouse's link: SetLink cuts or restores the wireless
// link behind a receiver, while Unplug and Plug remove or return the whole device. Each change
// happens in the emulator, so the tests wait with WaitUntil for the home screen or the current
// view to change and then Settle before reading texts. Losing the link turns the home view into
// the receiver-without-mouse screen with card state 2; its return brings back the pages on the
// buttons item, the mouse's values, and commands that reach it.
TEST(MainWindowLink, LosingTheLinkShowsTheReceiverWithoutMouseView) {
    MainWindowFixture f(ReceiverMouse());
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.WaitForDevicePages());
    // Checked first, so the status change below is known to come from the link loss.
    EXPECT_EQ(f.window->Home().StatusText(), QStringLiteral("Wireless mode"));

    ASSERT_TRUE(f.mouse->SetLink(false));
    // The screen changes only once the window learns of the loss, so it is awaited rather than
    // read at once.
    ASSERT_TRUE(WaitUntil([&] { return f.window->Home().Screen() == view::Screen::ReceiverWithoutMouse; }));
    ASSERT_TRUE(f.Settle());
    EXPECT_EQ(f.window->CurrentView(), DeviceMainDlg::View::Home) << "the pages give way to the home page";
    EXPECT_EQ(f.window->Home().StateTitle(), QStringLiteral("Receiver connected, mouse not found"));
    EXPECT_EQ(f.window->Home().StatusText(), QStringLiteral("Receiver connected, mouse not found"));
    const DUI::CDeviceList::Device* card = f.window->Home().List()->FindDevice(101);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->state, 2) << "the receiver's card says its mouse is missing";
    EXPECT_FALSE(f.window->DeviceConnected());
}

TEST(MainWindowLink, TheLinkReturningBringsBackTheDevicePagesAndTheirValues) {
    MainWindowFixture f(ReceiverMouse());
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.WaitForDevicePages());
    ASSERT_TRUE(f.mouse->SetLink(false));
    ASSERT_TRUE(WaitUntil([&] { return f.window->Home().Screen() == view::Screen::ReceiverWithoutMouse; }));
    ASSERT_TRUE(f.Settle());

    ASSERT_TRUE(f.mouse->SetLink(true));
    ASSERT_TRUE(WaitUntil([&] { return f.window->CurrentView() == DeviceMainDlg::View::Pages; }))
        << "the pages come back with the mouse";
    ASSERT_TRUE(f.Settle());
    EXPECT_EQ(f.window->CurrentTabItem(), MainFrame::kButtonsItem);
    EXPECT_EQ(f.window->Home().StatusText(), QStringLiteral("Wireless mode"));
    EXPECT_TRUE(f.window->Home().Reachable(101));
    EXPECT_TRUE(f.window->DeviceConnected());
    // The DPI stage control, found by its id, shows the values read from the mouse after the link
    // returned.
    auto* stages = f.window->Get<DUI::DPIControl>(116);
    ASSERT_NE(stages, nullptr);
    ASSERT_EQ(stages->GetCount(), 6);
    EXPECT_EQ(stages->GetStageValue(2), 1600) << "the DPI page shows the mouse's stages again";
    f.window->SelectTab(MainFrame::kHomePosition);
    EXPECT_TRUE(f.window->Home().List()->isVisible()) << "the cards are back on the home page";
    // The state card used while the mouse was missing must be hidden again once the cards are
    // back.
    EXPECT_FALSE(f.window->GetControl(static_id::kStateCard)->isVisible()) << "the receiver's state card is gone";

    // The mouse takes commands again: restoring its defaults reaches it.
    PopupAnswer confirm(QStringLiteral("MessageBox"), 33);
    // Control 250 opens a confirmation box that PopupAnswer answers by clicking control 33 in it;
    // the emulator's state then records one command 0x0F.
    f.Click(250);
    ASSERT_TRUE(f.Settle());
    EXPECT_EQ(confirm.Seen(), 1);
    EXPECT_EQ(CommandCount(f.State(), 0x0F), 1);
}

TEST(MainWindowLink, UnpluggingShowsTheNoMousePageAndPluggingBringsThePagesBack) {
    MainWindowFixture f;
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.WaitForDevicePages());
    ASSERT_TRUE(f.mouse->Unplug());
    ASSERT_TRUE(WaitUntil([&] { return f.window->Home().Screen() == view::Screen::NoDevice; }))
        << "the hot-plug watcher reached the window";
    EXPECT_EQ(f.window->CurrentView(), DeviceMainDlg::View::Home);
    EXPECT_FALSE(f.window->Home().Attached(101));

    ASSERT_TRUE(f.mouse->Plug());
    // WaitForDevicePages waits for model 101 to be reachable and its pages shown, then settles.
    ASSERT_TRUE(f.WaitForDevicePages()) << "the pages come back with the mouse";
    EXPECT_EQ(f.window->CurrentTabItem(), MainFrame::kButtonsItem);
}

}  // namespace
}  // namespace vantrel::test
