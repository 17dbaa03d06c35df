// The battery of a wireless mouse as the receiver reports it: the side
// panel, the home card and the tray tip follow every change while the mouse
// stays connected.

#include <gtest/gtest.h>

#include "mainwindow/main_window_fixture.h"
#include "ui/main/main_ids.h"

namespace vantrel::test {
namespace {

// Sets battery levels on a receiver-connected fixture mouse and follows them to three views.
// PanelLevel reads the side panel gauge and CardLevel the home card of device 101; each returns -2
// when its control or card is absent, so a missing view never matches a real level. Each level in
// turn must reach the panel within 10 s, then the card and the tray tip after Settle, with the
// view unchanged. A model of type 103 shows a level of -1 and no percent sign in its tip.
int PanelLevel(MainWindowFixture& f) {
    auto* gauge = f.window->Get<DUI::BatteryCtrl>(static_id::kPanelBattery);
    return gauge ? gauge->GetLevel() : -2;
}

int CardLevel(MainWindowFixture& f) {
    const DUI::CDeviceList::Device* card = f.window->Home().List()->FindDevice(101);
    return card ? card->battery : -2;
}

TEST(MainWindowBattery, EveryReportedLevelReachesThePanelTheCardAndTheTrayTip) {
    MainWindowFixture f(ReceiverMouse());
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.WaitForDevicePages());
    ASSERT_GE(PanelLevel(f), 0) << "the level read at start-up is shown";

    for (int level : {20, 60, 5}) {
        ASSERT_TRUE(f.mouse->SetBattery(static_cast<std::uint8_t>(level), static_cast<std::uint8_t>(level)));
        EXPECT_TRUE(WaitUntil([&] { return PanelLevel(f) == level; }, std::chrono::seconds(10)))
            << "the side panel shows " << level << "%, not " << PanelLevel(f);
        ASSERT_TRUE(f.Settle());
        EXPECT_EQ(CardLevel(f), level) << "the home card shows the same level";
        EXPECT_TRUE(f.window->Tray().Tip().contains(QString::number(level) + QLatin1Char('%')))
            << "the tray tip names the level: " << f.window->Tray().Tip().toStdString();
        EXPECT_EQ(f.window->CurrentView(), DeviceMainDlg::View::Pages) << "a battery report is no reason to move";
    }
}

TEST(MainWindowBattery, AModelWithoutABatteryShowsNone) {
    MouseSetup lite;
    lite.device_type = 103;
    MainWindowFixture f(lite);
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.WaitForDevicePages(103));
    EXPECT_EQ(PanelLevel(f), -1) << "no gauge for a model sold without a receiver";
    EXPECT_FALSE(f.window->Tray().Tip().contains(QLatin1Char('%'))) << f.window->Tray().Tip().toStdString();
}

}  // namespace
}  // namespace vantrel::test
