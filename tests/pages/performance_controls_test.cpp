// The performance cards of the page against an emulated mouse: each edit
// is stored for the current profile and reaches the mouse with its task.

#include <gtest/gtest.h>

#include "pages/dpi_page_test_support.h"
#include "pages/page_test_host.h"
#include "ui/main/performance_controls.h"

namespace vantrel::test {
namespace {

// Each test builds its own PageTestHost, so the emulated mouse (default device type 101), the
// private XDG folders and the settings store all start from factory state, and no edit from one
// test can leak into the next.
class PerformanceCards : public ::testing::Test {
protected:
    // The cards are only filled after the start-up read-back reaches the page, so a failed start
    // stops the test here instead of letting it check empty controls.
    void SetUp() override { ASSERT_TRUE(host.StartAndSettle()) << "the emulated mouse never answered"; }

    template <typename T>
    T* Get(int id) {
        // Forwards to the host's control lookup by control id, so the tests can write Get<T>(id)
        // the way the page does.
        return host.Control<T>(id);
    }
    DUI::ReporteCtrl* Rates() { return Get<DUI::ReporteCtrl>(dpi_id::kReportRate); }
    // The emulated mouse's "power" numbers as the tests read them: position 0 is the sleep time, 1
    // wake on move, 2 light off while moving and 3 the debounce time.
    std::vector<long> Power() { return JsonNumbers(host.State(), "power"); }

    PageTestHost host;
};

// Seven choices belong to the default device type, against four for type 103 below; key 1 is the
// selection the mouse's own 1000 Hz reads back as.
TEST_F(PerformanceCards, AnEightKilohertzMouseOffersSevenRates) {
    ASSERT_EQ(Rates()->GetCount(), 7);
    EXPECT_EQ(Rates()->GetSelKey(), 1) << "the mouse runs 1000 Hz";
}

// The same choice goes to both the wired and the wireless setting and to the mouse: 125 Hz is
// stored and sent as 8, and 8000 Hz is sent as 64.
TEST_F(PerformanceCards, APickedReportRateReachesTheMouse) {
    Rates()->SelectIndex(0);  // 125 Hz
    // The task runs on the session's worker, so the mouse state is read only after Settle has seen
    // the worker idle and every raised event delivered.
    ASSERT_TRUE(host.Settle());
    EXPECT_EQ(host.Setting("report_rate"), "8");
    EXPECT_EQ(host.Setting("report_rate_wireless"), "8");
    EXPECT_EQ(JsonNumber(host.State(), "report_rate"), 8);
    EXPECT_EQ(host.saved_hints, 1);

    Rates()->SelectIndex(6);  // 8000 Hz
    ASSERT_TRUE(host.Settle());
    EXPECT_EQ(JsonNumber(host.State(), "report_rate"), 64);
}

// The rate is first moved to 250 Hz (sent as 4) so that the restore has something to undo; both
// edits count, which gives the two saved hints.
TEST_F(PerformanceCards, TheRestoreControlSendsTheModelsDefaultRate) {
    Rates()->SelectIndex(1);  // 250 Hz
    ASSERT_TRUE(host.Settle());
    ASSERT_EQ(JsonNumber(host.State(), "report_rate"), 4);

    Click(Get<DUI::MButton>(dpi_id::kReportRateRestore));
    ASSERT_TRUE(host.Settle());
    EXPECT_EQ(host.Setting("report_rate"), "1") << "the descriptor's default_value";
    EXPECT_EQ(host.Setting("report_rate_wireless"), "1");
    EXPECT_EQ(Rates()->GetSelKey(), 1);
    EXPECT_EQ(JsonNumber(host.State(), "report_rate"), 1);
    EXPECT_EQ(host.saved_hints, 2);
}

// The two lift-off options are exclusive: checking one clears the other, and the setting and the
// mouse get 2 for high and 1 for low.
TEST_F(PerformanceCards, TheLiftOffOptionsReachTheMouse) {
    auto* low = Get<DUI::CRadioButton>(dpi_id::kLiftoffLow);
    auto* high = Get<DUI::CRadioButton>(dpi_id::kLiftoffHigh);
    ASSERT_TRUE(low->GetCheck()) << "the mouse runs lift-off 1";
    Click(high);
    ASSERT_TRUE(host.Settle());
    EXPECT_FALSE(low->GetCheck());
    EXPECT_EQ(host.Setting("liftoff_height"), "2");
    EXPECT_EQ(JsonNumber(host.State(), "liftoff"), 2);

    Click(low);
    ASSERT_TRUE(host.Settle());
    EXPECT_EQ(host.Setting("liftoff_height"), "1");
    EXPECT_EQ(JsonNumber(host.State(), "liftoff"), 1);
}

// By the stored values, the first box adds 4, the second 8 and the third 16: 8 + 4 = 12, then 12 −
// 8 + 16 = 20.
TEST_F(PerformanceCards, TheSensorOptionsAddUpAndReachTheMouse) {
    // The mouse's options [1, 0] read back as "sensor_flag" 8: second box on.
    auto* first = Get<DUI::CCheckButton>(dpi_id::kSensorFirst);
    auto* second = Get<DUI::CCheckButton>(dpi_id::kSensorSecond);
    auto* third = Get<DUI::CCheckButton>(dpi_id::kSensorThird);
    ASSERT_FALSE(first->GetCheck());
    ASSERT_TRUE(second->GetCheck());
    Click(first);
    ASSERT_TRUE(host.Settle());
    EXPECT_EQ(host.Setting("sensor_flag"), "12");
    EXPECT_EQ(JsonNumbers(host.State(), "sensor_options"), (std::vector<long>{1, 1}));

    // Both clicks are made before a single Settle, so the worker takes two queued edits and the
    // checks see only their combined result.
    Click(second);
    Click(third);
    ASSERT_TRUE(host.Settle());
    EXPECT_EQ(host.Setting("sensor_flag"), "20");
    EXPECT_EQ(JsonNumbers(host.State(), "sensor_options"), (std::vector<long>{0, 1}));
}

// The stored setting is already 20 before Return, so the limit acts as the user types, not when
// the value is committed.
TEST_F(PerformanceCards, ADebounceTimeAboveTwentyBecomesTwenty) {
    auto* field = Get<DUI::NumberEdit>(dpi_id::kDebounce);
    field->SetFocus();
    // Selecting all and deleting clears the old value so the typed digits replace it rather than
    // being added to it.
    field->Field()->selectAll();
    QTest::keyClick(field->Field(), Qt::Key_Backspace);
    QTest::keyClicks(field->Field(), "25");
    EXPECT_EQ(field->GetNumber(), 20) << "the field is limited while typing";
    EXPECT_EQ(host.Setting("button_respondtime"), "20");
    QTest::keyClick(field->Field(), Qt::Key_Return);
    ASSERT_TRUE(host.Settle());
    EXPECT_EQ(Power().at(3), 20);
}

TEST_F(PerformanceCards, ACommittedDebounceTimeReachesTheMouse) {
    TypeAndCommit(Get<DUI::NumberEdit>(dpi_id::kDebounce)->Field(), "4");
    ASSERT_TRUE(host.Settle());
    EXPECT_EQ(host.Setting("button_respondtime"), "4");
    EXPECT_EQ(Power().at(3), 4);
    EXPECT_EQ(host.saved_hints, 1);
}

TEST_F(PerformanceCards, LeavingTheDebounceFieldUneditedSendsNothing) {
    // 0x07 is the code the command-frame tests give the power-options command, which carries the
    // debounce time; counting it before and after shows whether anything was sent.
    const long before = CommandCount(host.State(), 0x07);
    QLineEdit* field = Get<DUI::NumberEdit>(dpi_id::kDebounce)->Field();
    field->setFocus();
    // Focus arrives asynchronously, so the test waits for it (up to 2000 ms) before taking it away
    // again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 2000));
    field->clearFocus();
    ASSERT_FALSE(field->hasFocus());
    ASSERT_TRUE(host.Settle());
    EXPECT_EQ(CommandCount(host.State(), 0x07), before);
    EXPECT_EQ(host.saved_hints, 0);
}

// Losing focus alone commits an edited value; no Return is pressed here.
TEST_F(PerformanceCards, LeavingAnEditedDebounceFieldSendsIt) {
    QLineEdit* field = Get<DUI::NumberEdit>(dpi_id::kDebounce)->Field();
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 2000));
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, "6");
    field->clearFocus();
    ASSERT_TRUE(host.Settle());
    EXPECT_EQ(JsonNumbers(host.State(), "power").at(3), 6);
}

// Each of the three edits below adds one saved hint, so the count ends at 3.
TEST_F(PerformanceCards, ThePowerOptionsReachTheMouse) {
    // Factory power bytes: sleep 1, wake on move 1, light off moving 0.
    auto* light_off = Get<DUI::CCheckButton>(dpi_id::kLightOffMoving);
    auto* wake = Get<DUI::CCheckButton>(dpi_id::kWakeOnMove);
    ASSERT_FALSE(light_off->GetCheck());
    ASSERT_TRUE(wake->GetCheck());
    Click(light_off);
    ASSERT_TRUE(host.Settle());
    EXPECT_EQ(host.Setting("move_closelight"), "1");
    EXPECT_EQ(Power().at(2), 1);

    Click(wake);
    ASSERT_TRUE(host.Settle());
    EXPECT_EQ(host.Setting("move_wakeup"), "0");
    EXPECT_EQ(Power().at(1), 0);

    auto* sleep = Get<DUI::MComboBox>(dpi_id::kSleepTime);
    ASSERT_EQ(sleep->GetCount(), 6);
    // Picks the entry whose item data is 10, whatever its index.
    Pick(sleep, sleep->FindData(10));
    ASSERT_TRUE(host.Settle());
    EXPECT_EQ(host.Setting("sleep_light"), "10");
    EXPECT_EQ(Power().at(0), 10);
    EXPECT_EQ(host.saved_hints, 3);
}

// Each entry's data is its minute count and its text is that count followed by " min"; the current
// entry is the one with data 1.
TEST_F(PerformanceCards, TheSleepListShowsMinutes) {
    auto* sleep = Get<DUI::MComboBox>(dpi_id::kSleepTime);
    const int expected[] = {1, 2, 5, 10, 20, 30};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(sleep->GetItemData(i), expected[i]);
        EXPECT_EQ(sleep->GetItemText(i), QString::number(expected[i]) + " min");
    }
    EXPECT_EQ(sleep->GetItemData(sleep->GetCurSel()), 1) << "the mouse sleeps after 1";
}

TEST_F(PerformanceCards, WithoutAProfileNothingIsStoredOrSent) {
    // With a current profile of 0 every edit must be ignored. Setting() still reads the session's
    // real profile, not this override, so the checks below see the factory values left untouched.
    host.profile_override = 0;
    const std::string before = host.State();
    Rates()->SelectIndex(0);
    Click(Get<DUI::CRadioButton>(dpi_id::kLiftoffHigh));
    Click(Get<DUI::CCheckButton>(dpi_id::kSensorFirst));
    Click(Get<DUI::CCheckButton>(dpi_id::kLightOffMoving));
    Click(Get<DUI::MButton>(dpi_id::kReportRateRestore));
    TypeAndCommit(Get<DUI::NumberEdit>(dpi_id::kDebounce)->Field(), "3");
    ASSERT_TRUE(host.Settle());
    EXPECT_EQ(host.Setting("report_rate"), "1");
    EXPECT_EQ(host.Setting("liftoff_height"), "1");
    EXPECT_EQ(host.Setting("button_respondtime"), "8");
    // Counts are compared with the snapshot taken before the edits, so commands sent during
    // start-up do not matter.
    for (int code : {0x02, 0x06, 0x07}) {
        EXPECT_EQ(CommandCount(host.State(), code), CommandCount(before, code)) << "command " << code;
    }
    EXPECT_EQ(host.saved_hints, 0);
}

TEST(PerformanceCardsOfAThousandHertzMouse, OfferFourRates) {
    // Its own host, because the fixture always builds the default device type; type 103 offers
    // four rates, and index 3 is sent as 1.
    PageTestHost host(103);
    ASSERT_TRUE(host.StartAndSettle());
    auto* rates = host.Control<DUI::ReporteCtrl>(dpi_id::kReportRate);
    ASSERT_EQ(rates->GetCount(), 4);
    rates->SelectIndex(3);
    ASSERT_TRUE(host.Settle());
    EXPECT_EQ(JsonNumber(host.State(), "report_rate"), 1) << "the fourth choice is 1000 Hz";
}

}  // namespace
}  // namespace vantrel::test
