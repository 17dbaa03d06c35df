// Restore defaults from the settings page, the device panel and the
// buttons page.

#include <gtest/gtest.h>

#include "mainwindow/main_window_fixture.h"
#include "ui/main/main_ids.h"

namespace vantrel::test {
namespace {

// Command code counted in the emulated mouse's state by CommandCount; each test checks how many
// times it was sent.
constexpr int kRestoreCommand = 0x0F;

TEST(MainWindowRestore, WhileTheMouseIsAwayOnlyTheMessageBoxAppears) {
    MouseSetup mouse;
    // Receiver mode lets the test drop the link while the program keeps running; the window must
    // report the loss before the click.
    mouse.mode = emu::LinkMode::kReceiver;
    MainWindowFixture f(mouse);
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.WaitForDevicePages());
    ASSERT_TRUE(f.mouse->SetLink(false));
    ASSERT_TRUE(WaitUntil([&] { return !f.window->DeviceConnected(); }));
    ASSERT_TRUE(f.Settle());

    // Only one box may appear, and its text is checked against the messages to tell which box it
    // was.
    PopupAnswer answer(QStringLiteral("MessageBox"), 33);
    f.Click(main_id::kSettingsRestore);
    ASSERT_TRUE(f.Settle());
    EXPECT_EQ(answer.Seen(), 1);
    EXPECT_TRUE(answer.SawText(QStringLiteral("Connect the mouse first.")));
    EXPECT_FALSE(answer.SawText(QStringLiteral("Restore the mouse to its factory settings?")))
        << "the question is not asked";
    EXPECT_EQ(CommandCount(f.State(), kRestoreCommand), 0) << "nothing reaches the mouse";
}

TEST(MainWindowRestore, ConfirmingSendsTheRestoreCommand) {
    MainWindowFixture f;
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.WaitForDevicePages());
    // The three restore buttons are spread over these tests: settings page, device panel and
    // buttons page.
    PopupAnswer confirm(QStringLiteral("MessageBox"), 33);
    f.Click(main_id::kPanelRestore);
    ASSERT_TRUE(f.Settle());
    EXPECT_EQ(confirm.Seen(), 1);
    EXPECT_TRUE(confirm.SawText(QStringLiteral("Restore the mouse to its factory settings?")));
    EXPECT_EQ(CommandCount(f.State(), kRestoreCommand), 1);
}

TEST(MainWindowRestore, RefusingSendsNothing) {
    MainWindowFixture f;
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.WaitForDevicePages());
    // With this answer the box still shows once, but no restore command may reach the mouse.
    PopupAnswer refuse(QStringLiteral("MessageBox"), 34);
    f.Click(main_id::kButtonsRestore);
    ASSERT_TRUE(f.Settle());
    EXPECT_EQ(refuse.Seen(), 1);
    EXPECT_EQ(CommandCount(f.State(), kRestoreCommand), 0);
}

}  // namespace
}  // namespace vantrel::test
