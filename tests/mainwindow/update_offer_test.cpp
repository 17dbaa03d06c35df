// The update offers (message 1692) and their progress windows.

#include <gtest/gtest.h>

#include "mainwindow/main_window_fixture.h"
#include "ui/dialogs/update_process_dlg.h"
#include "ui/dialogs/update_tip_dlg.h"
#include "ui/main/window_messages.h"

namespace vantrel::test {
namespace {

TEST(MainWindowUpdates, RefusingTheApplicationOfferOpensNoDownload) {
    MainWindowFixture f(NoMouse());
    ASSERT_TRUE(f.OpenAndSettle());
    // PopupAnswer answers every MessageBox popup with the given code; this refusing case uses 34,
    // and the confirming tests use 33.
    PopupAnswer refuse(QStringLiteral("MessageBox"), 34);
    // The first parameter picks the offer: 1 brings the Software update question and 2 the
    // Firmware update one, as the tests here check.
    f.window->PostWindowMessage(message::kUpdateOffer, 1, 1);
    // Seen() counts the popups answered, so the wait ends once the single question has been
    // refused.
    ASSERT_TRUE(WaitUntil([&] { return refuse.Seen() == 1; }, std::chrono::seconds(5)));
    ASSERT_TRUE(f.Settle());
    EXPECT_TRUE(refuse.SawText(QStringLiteral("Software update")));
    EXPECT_EQ(f.window->Updates().ApplicationDialog(), nullptr);
}

TEST(MainWindowUpdates, ConfirmingTheApplicationOfferOpensTheDownloadWindowThatTakesTheProgress) {
    MainWindowFixture f(NoMouse());
    ASSERT_TRUE(f.OpenAndSettle());
    PopupAnswer confirm(QStringLiteral("MessageBox"), 33);
    f.window->PostWindowMessage(message::kUpdateOffer, 1, 1);
    ASSERT_TRUE(WaitUntil([&] { return f.window->Updates().ApplicationDialog() != nullptr; }, std::chrono::seconds(5)));
    // Progress is posted only after the dialog exists; when no dialog is open it is dropped, as
    // the last test checks.
    f.window->PostWindowMessage(message::kDownloadProgress, 42, 42);
    ASSERT_TRUE(WaitUntil([&] { return f.window->Updates().ApplicationDialog()->Percent() == 42; },
                          std::chrono::seconds(5)));
    EXPECT_EQ(f.window->Updates().ApplicationDialog()->StatusText(), QStringLiteral("Downloading file: 42%"));
}

TEST(MainWindowUpdates, AConfirmedFirmwareOfferShowsItsProgressUntilTheUpdateEnds) {
    MainWindowFixture f(NoMouse());
    ASSERT_TRUE(f.OpenAndSettle());
    PopupAnswer confirm(QStringLiteral("MessageBox"), 33);
    f.window->PostWindowMessage(message::kUpdateOffer, 2, 1);
    ASSERT_TRUE(WaitUntil([&] { return confirm.Seen() == 1; }, std::chrono::seconds(5)));
    EXPECT_TRUE(confirm.SawText(QStringLiteral("Firmware update")));
    ASSERT_NE(f.window->Updates().FirmwareDialog(), nullptr);
    // Dispatch goes straight to the window's event handling, and the next line reads the status
    // without waiting, so the test relies on the dialog being updated before Dispatch returns.
    f.window->Events().Dispatch(view::FirmwareProgress{592, 55});
    EXPECT_EQ(f.window->Updates().FirmwareDialog()->StatusText(), QStringLiteral("Updating firmware: 55%"));
    // Task 27 ends (without a server it has nothing to send) and closes it.
    ASSERT_TRUE(WaitUntil([&] { return f.window->Updates().FirmwareDialog()->IsDestroyed(); }));
}

TEST(MainWindowUpdates, AFirmwareOfferThatArrivesWhileTheApplicationOfferIsAskedIsAskedNext) {
    MainWindowFixture f(NoMouse());
    ASSERT_TRUE(f.OpenAndSettle());
    PopupAnswer refuse(QStringLiteral("MessageBox"), 34);
    // Both checks answer before the user has read the first question.
    f.window->PostWindowMessage(message::kUpdateOffer, 1, 1);
    // The second offer is posted before the first question is answered, so it has to wait and be
    // asked after the first, in that order.
    f.window->PostWindowMessage(message::kUpdateOffer, 2, 1);
    ASSERT_TRUE(WaitUntil([&] { return refuse.Seen() == 2; }, std::chrono::seconds(5)))
        << "the firmware offer was dropped while the application offer was asked";
    EXPECT_TRUE(refuse.Texts()[0].contains(QStringLiteral("Software update")));
    EXPECT_TRUE(refuse.Texts()[1].contains(QStringLiteral("Firmware update")));
}

TEST(MainWindowUpdates, ProgressWithoutAProgressWindowIsIgnored) {
    MainWindowFixture f(NoMouse());
    ASSERT_TRUE(f.OpenAndSettle());
    f.window->PostWindowMessage(message::kDownloadProgress, 50, 50);
    // One pass of the event loop lets the posted progress message be handled before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(f.window->Updates().ApplicationDialog(), nullptr);
    EXPECT_EQ(f.window->Updates().FirmwareDialog(), nullptr);
}

}  // namespace
}  // namespace vantrel::test
