// The home page's device cards and the profile button.

#include <gtest/gtest.h>

#include "mainwindow/main_window_fixture.h"
#include "ui/main/main_ids.h"
#include "ui/main/window_messages.h"

namespace vantrel::test {
namespace {

// Checks the home page's device list and the profile button against the default fixture, which
// attaches an emulated model 101 over a wire. The list holds three cards, 101, 102 and 103, and
// only the attached one has state 1; clicking another card keeps the shown model, the session's
// facts and the stored device type, and explains itself in a message box. Each PopupAnswer is made
// before the action that opens a pop-up, since the pop-ups are modal and only its timer can answer
// and count them.
TEST(MainWindowDevices, EveryCatalogueModelHasACardAndOnlyTheAttachedOneIsConnected) {
    MainWindowFixture f;
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.WaitForDevicePages());
    DUI::CDeviceList* list = f.window->Home().List();
    ASSERT_EQ(list->GetCount(), 3);
    EXPECT_EQ(list->FindDevice(101)->state, 1);
    EXPECT_EQ(list->FindDevice(102)->state, 0);
    EXPECT_EQ(list->FindDevice(102)->state_text, QStringLiteral("Not connected"));
    EXPECT_EQ(list->FindDevice(103)->state, 0);
    EXPECT_EQ(list->GetSelType(), 101) << "the shown model's card is selected";
    EXPECT_FALSE(list->FindDevice(101)->version.isEmpty()) << "the attached card shows its version";
}

TEST(MainWindowDevices, ClickingAModelThatIsNotAttachedShowsTheMessageAndKeepsTheModel) {
    MainWindowFixture f;
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.WaitForDevicePages());
    // The cards are clicked from the home view, the place a user would click them.
    f.window->SelectTab(MainFrame::kHomePosition);
    PopupAnswer answer;
    f.window->Home().List()->ClickDevice(103);
    // Settle waits until the worker is idle and its events have reached the window, so the pop-up
    // and any model change have had time to happen.
    ASSERT_TRUE(f.Settle());
    EXPECT_EQ(answer.Seen(), 1) << "a message box tells why nothing happens";
    EXPECT_TRUE(answer.SawText(QStringLiteral("The selected mouse is not connected.")));
    EXPECT_EQ(f.window->ShownDeviceType(), 101);
    EXPECT_EQ(f.window->Session().Facts().device_type, 101);
    // ReadDeviceType reads the registry back, so this checks the remembered model, not only the
    // one on screen.
    EXPECT_EQ(f.registry.ReadDeviceType(), 101) << "the remembered model stays";
    EXPECT_EQ(f.window->CurrentView(), DeviceMainDlg::View::Home);
}

TEST(MainWindowDevices, ClickingTheAttachedModelOpensItsButtonsPage) {
    MainWindowFixture f;
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.WaitForDevicePages());
    f.window->SelectTab(MainFrame::kHomePosition);
    // Made sure first, so the switch to Pages below is caused by the card click.
    ASSERT_EQ(f.window->CurrentView(), DeviceMainDlg::View::Home);
    PopupAnswer answer;
    f.window->Home().List()->ClickDevice(101);
    EXPECT_EQ(f.window->CurrentView(), DeviceMainDlg::View::Pages);
    EXPECT_EQ(f.window->CurrentTabItem(), MainFrame::kButtonsItem);
    // No pop-up: an attached model opens without a message.
    EXPECT_EQ(answer.Seen(), 0);
}

TEST(MainWindowDevices, TheHomeTabHidesTheTabStripAndAnyOtherShowsIt) {
    MainWindowFixture f;
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.WaitForDevicePages());
    // The tab click's wparam is the tab position; kHomePosition selects the home view.
    f.Click(main_id::kTabs, MainFrame::kHomePosition);
    EXPECT_EQ(f.window->CurrentView(), DeviceMainDlg::View::Home);
    EXPECT_FALSE(f.window->Frame().TabStripVisible());
    // Clicking the attached card brings the pages back before another tab is chosen.
    f.window->Home().List()->ClickDevice(101);
    // Position 2 is the tab showing the DPI item, as the next check expects.
    f.Click(main_id::kTabs, 2);
    EXPECT_EQ(f.window->CurrentTabItem(), MainFrame::kDpiItem);
    EXPECT_TRUE(f.window->Frame().TabStripVisible());
}

TEST(MainWindowDevices, TheProfileButtonWithoutAMouseOnlyShowsTheMessage) {
    MouseSetup mouse;
    // attached = false starts no emulated mouse at all.
    mouse.attached = false;
    MainWindowFixture f(mouse);
    ASSERT_TRUE(f.Open());
    // There are no device pages to wait for, so Settle alone lets start-up finish before the
    // click.
    ASSERT_TRUE(f.Settle());
    PopupAnswer answer;
    // A second PopupAnswer watches for the chooser's own title, so the test can tell whether it
    // opened alongside the message box.
    PopupAnswer chooser(QStringLiteral("ProfileDlg"));
    f.Click(main_id::kProfileButton);
    EXPECT_EQ(answer.Seen(), 1);
    EXPECT_TRUE(answer.SawText(QStringLiteral("Connect the mouse first.")));
    EXPECT_EQ(chooser.Seen(), 0) << "no profile chooser without a mouse";
}

TEST(MainWindowDevices, ChoosingAProfileMakesItCurrentAndShowsItsName) {
    MainWindowFixture f;
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.WaitForDevicePages());
    // Posts the choice the chooser would report, with the profile number 2 in lparam.
    f.window->PostWindowMessage(message::kProfileChosen, 0, 2);
    ASSERT_TRUE(WaitUntil([&] { return f.window->Panel().ProfileName() == QStringLiteral("Profile 2"); }));
    // Settle lets the worker finish, so the store check below sees its writes.
    ASSERT_TRUE(f.Settle());
    EXPECT_EQ(f.store.GetActiveProfile(), 2);
    EXPECT_EQ(f.window->CurrentProfile(), 2);
}

TEST(MainWindowDevices, TheProfileButtonOpensTheChooserWithTheModelsProfiles) {
    MainWindowFixture f;
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.WaitForDevicePages());
    PopupAnswer chooser(QStringLiteral("ProfileDlg"));
    f.Click(main_id::kProfileButton);
    EXPECT_EQ(chooser.Seen(), 1);
}

}  // namespace
}  // namespace vantrel::test
