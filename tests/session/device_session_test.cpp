/*
 * Drives a device session end to end against an emulated mouse and checks the results on three
 * sides: the emulator's JSON state (command counts, DPI registers, report rate, light mode), the
 * settings store, and the events recorded by the fake view. Each test builds a fixture and calls
 * StartAndSettle before any check. It then acts through the store, queued tasks, the emulator's
 * controls or hotplug events, and waits with WaitIdle or RunAndSettle before reading results. The
 * local fixture wraps the shared one so that every test ends by asserting the mouse refused no
 * frame. The pointer tests at the end redirect desktop configuration into a temporary directory
 * and skip when the desktop's tool is missing.
 */
#include "ui/session/device_session.h"

#include <gtest/gtest.h>

#include "devices/hotplug_watcher.h"
#include "protocol/sensor_table.h"
#include "support/rejected_frames.h"
#include "support/session_fixture.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;
using test::CommandCount;
using test::JsonNumber;
using test::JsonNumbers;
using test::JsonString;

// The shared fixture (which the benchmarks use too), checking at its end
// that the mouse refused nothing the session sent.
class SessionFixture : public test::SessionFixture {
public:
    using test::SessionFixture::SessionFixture;
    // Resetting the session before the check stops it from sending more frames, so the
    // refused-frame check sees every frame the session sent. The destructor also runs after an
    // ASSERT ends a test early, so failed tests are checked too.
    ~SessionFixture() {
        session.reset();
        test::ExpectNothingRejected(mouse.get());
    }
    // Copies are refused so the end-of-test reset and check run once for each fixture.
    SessionFixture(const SessionFixture&) = delete;
    SessionFixture& operator=(const SessionFixture&) = delete;
};

TEST(DeviceSession, StartUpIdentifiesTheMouseAndReadsItsSettingsBack) {
    SessionFixture f;
    // started is checked on its own first, so a failure to start is reported apart from a failure
    // to settle.
    ASSERT_TRUE(f.started);
    ASSERT_TRUE(f.StartAndSettle());
    const DeviceFacts facts = f.session->Facts();
    EXPECT_EQ(facts.device_type, 101);
    EXPECT_TRUE(facts.device_present);
    EXPECT_TRUE(facts.device_connected);
    EXPECT_EQ(facts.profile, 1);
    EXPECT_EQ(facts.profile_name, "Profile 1");
    EXPECT_EQ(facts.sensor_code, 0x95);
    EXPECT_EQ(facts.rate_choices, 7) << "the preset can do 8000 Hz";
    EXPECT_EQ(facts.firmware_version, "105");

    const std::string state = f.State();
    // Each code must have been sent at least once during start-up; the message names the code
    // whose count stayed at zero.
    for (int code : {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x20}) {
        EXPECT_GE(CommandCount(state, code), 1) << "command " << code << " was never sent";
    }
    // What the mouse holds is now in the store, converted for its sensor.
    const std::vector<long> registers = JsonNumbers(state, "registers");
    // Six registers are expected, one per DPI stage: register 1 is compared with stage 1 here, and
    // registers 0 and 2 with stages 0 and 2 in the DPI edit test.
    ASSERT_EQ(registers.size(), 6u);
    // The expected text is built with the same RegisterToDpi conversion for sensor 0x95. The check
    // proves the read-back was converted and stored, not that the formula is right.
    EXPECT_EQ(f.Setting("dpi_group1_value"), std::to_string(RegisterToDpi(0x95, static_cast<int>(registers[1]))));
    EXPECT_EQ(f.Setting("report_rate"), std::to_string(JsonNumber(state, "report_rate")));
    EXPECT_TRUE(f.view.WaitFor<view::ModelLoaded>([](const auto& e) { return e.device_type == 101; }, 1s));
    EXPECT_TRUE(f.view.WaitFor<view::ShowScreen>([](const auto& e) { return e.screen == view::Screen::DevicePages; }, 1s));
}

// The effect in force inside the emulator's "light" object.
long MouseLightMode(const std::string& state) {
    // The search starts at the "light" key so that an earlier "mode" field elsewhere in the state
    // is not read. When there is no light object the result is -1, which no test expects.
    const std::size_t light = state.find("\"light\":");
    return light == std::string::npos ? -1 : JsonNumber(state.substr(light), "mode");
}

TEST(DeviceSession, SwitchingProfilesSendsEachProfilesOwnLightingEffect) {
    SessionFixture f;
    ASSERT_TRUE(f.StartAndSettle());
    std::vector<ProfileRecord> profiles;
    ASSERT_GE(f.store.ListProfiles(profiles), 2);
    const int first = f.session->Facts().profile;
    // Picks whichever of the first two listed profiles is not current. With profiles 1 and 2 and
    // current 1, the result is 2; with current 2, profiles[1] matches and profiles[0] (1) is
    // taken.
    const int second = profiles[1].profile == first ? profiles[0].profile : profiles[1].profile;
    const int first_mode = f.store.GetActiveLightMode(first);
    // When first_mode is 1 this gives 2, and otherwise 1, so the two profiles always hold
    // different effects. Sending the wrong profile's effect would therefore show in the emulator.
    const int second_mode = first_mode == 1 ? 2 : 1;
    // Records must exist before an effect can be made active; a mode without a record sends
    // nothing, as the lighting test further down shows.
    f.session->EnsureLightRecords(second);
    ASSERT_TRUE(f.store.SetActiveLightMode(second, second_mode));

    f.session->SwitchProfile(second);
    ASSERT_TRUE(f.session->WaitIdle(20s));
    EXPECT_EQ(MouseLightMode(f.State()), second_mode) << "the new profile's effect goes to the mouse";
    EXPECT_EQ(f.store.GetActiveLightMode(second), second_mode) << "the new profile keeps its effect";
    EXPECT_EQ(f.session->Facts().light_mode, second_mode);

    // Switching back shows the first profile's effect was not overwritten by the second's.
    f.session->SwitchProfile(first);
    ASSERT_TRUE(f.session->WaitIdle(20s));
    EXPECT_EQ(MouseLightMode(f.State()), first_mode);
    EXPECT_EQ(f.store.GetActiveLightMode(first), first_mode) << "and the first one its own";
}

TEST(DeviceSession, ADpiEditReachesTheMouseInItsSensorEncoding) {
    SessionFixture f;
    ASSERT_TRUE(f.StartAndSettle());
    const int profile = f.session->Facts().profile;
    f.store.SetSetting(profile, "dpi_group0_value", "1600");
    // 99999 is outside the sensor's range. The expectation below takes 26000 as the highest value
    // for sensor 0x95.
    f.store.SetSetting(profile, "dpi_group2_value", "99999");
    ASSERT_TRUE(f.RunAndSettle(task::kDpiStages));
    const std::vector<long> registers = JsonNumbers(f.State(), "registers");
    ASSERT_EQ(registers.size(), 6u);
    EXPECT_EQ(registers[0], DpiToRegister(0x95, 1600));
    EXPECT_EQ(registers[2], DpiToRegister(0x95, 26000)) << "a value above the sensor's range goes as its highest";
}

TEST(DeviceSession, EveryWriteTaskSendsItsCommand) {
    SessionFixture f;
    ASSERT_TRUE(f.StartAndSettle());
    // Pairs each write task with the command it must send. kPowerOptions and kDebounce share 0x07,
    // and before is re-read on each pass, so each task is charged only with its own single send.
    const struct {
        int task;
        int command;
    } kTasks[] = {{task::kKeyTable, 0x09},    {task::kLighting, 0x05},       {task::kDpiColours, 0x04},
                  {task::kReportRate, 0x02},  {task::kLiftoffSensor, 0x06},  {task::kPowerOptions, 0x07},
                  {task::kDebounce, 0x07},    {task::kLightingStep, 0x0E},   {task::kDpiReset, 0x03}};
    for (const auto& t : kTasks) {
        const long before = CommandCount(f.State(), t.command);
        ASSERT_TRUE(f.RunAndSettle(t.task));
        EXPECT_EQ(CommandCount(f.State(), t.command), before + 1) << "task " << t.task;
    }
}

// The two edited values must survive the full write: report rate 4 reaches the mouse, and
// button_respondtime 12 lands at index 3 of the emulator's "power" array.
TEST(DeviceSession, WriteAllSendsTheWholeProfile) {
    SessionFixture f;
    ASSERT_TRUE(f.StartAndSettle());
    const int profile = f.session->Facts().profile;
    f.store.SetSetting(profile, "report_rate", "4");
    f.store.SetSetting(profile, "button_respondtime", "12");
    const std::string before = f.State();
    ASSERT_TRUE(f.RunAndSettle(task::kWriteAll));
    const std::string after = f.State();
    // Each code must rise by exactly one, so a whole-profile write that sent a command twice, or
    // skipped one, fails.
    for (int code : {0x09, 0x05, 0x03, 0x04, 0x02, 0x06, 0x07}) {
        EXPECT_EQ(CommandCount(after, code), CommandCount(before, code) + 1) << "command " << code;
    }
    EXPECT_EQ(JsonNumber(after, "report_rate"), 4);
    EXPECT_EQ(JsonNumbers(after, "power").at(3), 12);
}

TEST(DeviceSession, TheMousesDpiButtonUpdatesTheStoreAndTheSlider) {
    SessionFixture f;
    ASSERT_TRUE(f.StartAndSettle());
    // Simulates the mouse's own DPI button moving to stage 3; the session must turn that into a
    // stored index and a DpiStage event.
    ASSERT_TRUE(f.mouse->DpiButton(3));
    ASSERT_TRUE(f.view.WaitFor<view::DpiStage>([](const auto& e) { return e.index == 3; }));
    EXPECT_EQ(f.Setting("dpi_index"), "3");
    const auto stages = f.view.All<view::DpiStage>();
    const int dpi = std::stoi(f.Setting("dpi_group3_value"));
    EXPECT_EQ(stages.back().dpi, dpi);
    // The last event must carry the stage's stored DPI and its slider position computed for sensor
    // 0x95.
    EXPECT_EQ(stages.back().slider, DpiToSlider(0x95, dpi));
}

TEST(DeviceSession, AnEditDoesNotWaitBehindTheNotificationPoll) {
    SessionFixture f;
    ASSERT_TRUE(f.StartAndSettle());
    const long before = CommandCount(f.State(), 0x02);
    const auto queued = std::chrono::steady_clock::now();
    f.session->AddTask(task::kReportRate);
    // Waits until the report-rate command count rises. The 5 s limit keeps a lost task from
    // hanging the test.
    while (CommandCount(f.State(), 0x02) == before && std::chrono::steady_clock::now() - queued < 5s) {
        std::this_thread::sleep_for(1ms);
    }
    // 90 ms is below the 100 ms poll named in the message, so a task that waited for the poll to
    // time out would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - queued, 90ms) << "the 100 ms poll must end when a task is queued";
}

TEST(DeviceSession, LinkLossShowsTheReceiverViewAndTheReturnReadsBack) {
    SessionFixture f(101, emu::LinkMode::kReceiver);
    ASSERT_TRUE(f.StartAndSettle());
    EXPECT_TRUE(f.session->Facts().device_connected);
    f.view.Clear();
    // In receiver mode the receiver stays present while the mouse's link drops, so the session
    // must show the receiver-only screen rather than no device.
    ASSERT_TRUE(f.mouse->SetLink(false));
    ASSERT_TRUE(f.view.WaitFor<view::ShowScreen>(
        [](const auto& e) { return e.screen == view::Screen::ReceiverWithoutMouse; }));
    EXPECT_TRUE(f.view.WaitFor<view::Title>([](const auto& e) { return e.text_id == 50; }, 1s));
    EXPECT_FALSE(f.session->Facts().device_connected);

    ASSERT_TRUE(f.mouse->SetLink(true));
    ASSERT_TRUE(f.view.WaitFor<view::Title>([](const auto& e) { return e.text_id == 52; }));
    ASSERT_TRUE(f.view.WaitFor<view::ShowScreen>([](const auto& e) { return e.screen == view::Screen::DevicePages; }));
    ASSERT_TRUE(f.session->WaitIdle(5s));
    EXPECT_TRUE(f.session->Facts().device_connected);
    // A write after the return must reach the mouse, proving the session no longer treats it as
    // disconnected.
    f.store.SetSetting(f.session->Facts().profile, "report_rate", "2");
    ASSERT_TRUE(f.RunAndSettle(task::kReportRate));
    EXPECT_EQ(JsonNumber(f.State(), "report_rate"), 2) << "commands reach the mouse again";
}

// A receiver sends "connected" with every battery reading; a mouse that
// never went away is not welcomed back: no tab switch, no read-back.
TEST(DeviceSession, ABatteryReadingFromTheReceiverOnlyShowsTheBattery) {
    SessionFixture f(101, emu::LinkMode::kReceiver);
    ASSERT_TRUE(f.StartAndSettle());
    const std::string before = f.State();
    f.view.Clear();
    ASSERT_TRUE(f.mouse->SetBattery(20, 20));
    ASSERT_TRUE(f.view.WaitFor<view::Battery>([](const auto& e) { return e.first == 20; }));
    ASSERT_TRUE(f.session->WaitIdle(5s));
    EXPECT_TRUE(f.view.All<view::SelectTab>().empty()) << "the user was moved to another tab";
    EXPECT_TRUE(f.view.All<view::ReloadPages>().empty());
    EXPECT_TRUE(f.view.All<view::ClosePopups>().empty());
    // An unchanged count for 0x10 means no read-back was started by the battery report.
    EXPECT_EQ(CommandCount(f.State(), 0x10), CommandCount(before, 0x10)) << "the mouse was asked again";
    EXPECT_EQ(f.session->Facts().battery_first, 20);
}

TEST(DeviceSession, HotPlugRemovalAndArrivalRefreshTheDeviceList) {
    SessionFixture f;
    ASSERT_TRUE(f.StartAndSettle());
    // The watcher forwards every event from the emulator's directory to OnDeviceChange, and stays
    // alive until the test ends. A null result means it could not start, and the test stops.
    auto watcher = StartHotplugWatcher(f.emulator_dir(), [&](const HotplugEvent& e) { f.session->OnDeviceChange(e); });
    ASSERT_NE(watcher, nullptr);
    f.view.Clear();
    ASSERT_TRUE(f.mouse->Unplug());
    ASSERT_TRUE(f.view.WaitFor<view::ShowScreen>([](const auto& e) { return e.screen == view::Screen::NoDevice; }));
    ASSERT_TRUE(f.session->WaitIdle(5s));
    EXPECT_FALSE(f.session->Facts().device_present);

    f.view.Clear();
    ASSERT_TRUE(f.mouse->Plug());
    ASSERT_TRUE(f.view.WaitFor<view::ShowScreen>([](const auto& e) { return e.screen == view::Screen::DevicePages; }));
    ASSERT_TRUE(f.session->WaitIdle(5s));
    EXPECT_TRUE(f.session->Facts().device_present);
}

TEST(DeviceSession, AFailingMouseKeepsTheStoredValueAndRunsTheLinkCheck) {
    SessionFixture f(101, emu::LinkMode::kReceiver);
    ASSERT_TRUE(f.StartAndSettle());
    const int profile = f.session->Facts().profile;
    // The silent fault makes the mouse stop answering, so the report-rate write below fails.
    ASSERT_TRUE(f.mouse->SetFault(emu::Fault{emu::FaultKind::kSilent, 0}));
    f.view.Clear();
    f.store.SetSetting(profile, "report_rate", "8");
    ASSERT_TRUE(f.RunAndSettle(task::kReportRate));
    EXPECT_FALSE(f.view.All<view::ClosePopups>().empty()) << "the link check closes the pop-ups";
    EXPECT_EQ(f.view.All<view::CommandFailed>().size(), 1u) << "the failed write is told once";
    // The store keeps the user's 8 after the failed write rather than rolling it back.
    EXPECT_EQ(f.Setting("report_rate"), "8");
    // A default Fault ends the silence, so the full write can carry the kept value.
    ASSERT_TRUE(f.mouse->SetFault(emu::Fault{}));
    ASSERT_TRUE(f.RunAndSettle(task::kWriteAll));
    EXPECT_EQ(JsonNumber(f.State(), "report_rate"), 8) << "the next full write sends it again";
}

TEST(DeviceSession, ALightingModeWithoutARecordSendsNothingAndIsNoFailure) {
    SessionFixture f;
    ASSERT_TRUE(f.StartAndSettle());
    const long before = CommandCount(f.State(), 0x05);
    f.view.Clear();
    f.session->SetLightMode(6);  // the profile has records for modes 0 to 5 only
    ASSERT_TRUE(f.RunAndSettle(task::kLighting));
    // The count is read from before the request, so any lighting send for the recordless mode
    // would show.
    EXPECT_EQ(CommandCount(f.State(), 0x05), before) << "there is nothing to send";
    EXPECT_TRUE(f.view.All<view::CommandFailed>().empty()) << "sending nothing is not a failed write";
}

TEST(DeviceSession, AReceiverWhoseMouseIsAwayAtStartUpIsNotTakenAsConnected) {
    SessionFixture f(101, emu::LinkMode::kReceiver);
    // The link is cut before start-up, so the first screen must reflect a receiver without its
    // mouse.
    ASSERT_TRUE(f.mouse->SetLink(false));
    ASSERT_TRUE(f.StartAndSettle());
    EXPECT_TRUE(f.session->Facts().device_present);
    EXPECT_FALSE(f.session->Facts().device_connected);
    ASSERT_FALSE(f.view.All<view::ShowScreen>().empty());
    EXPECT_EQ(f.view.All<view::ShowScreen>().back().screen, view::Screen::ReceiverWithoutMouse);

    const long before = CommandCount(f.State(), 0x02);
    ASSERT_TRUE(f.RunAndSettle(task::kReportRate));
    // The count is unchanged, so the queued write is dropped, not sent, while the mouse is away.
    EXPECT_EQ(CommandCount(f.State(), 0x02), before) << "no command goes to a receiver without its mouse";

    f.view.Clear();
    ASSERT_TRUE(f.mouse->SetLink(true));
    ASSERT_TRUE(f.view.WaitFor<view::ShowScreen>([](const auto& e) { return e.screen == view::Screen::DevicePages; }));
    ASSERT_TRUE(f.session->WaitIdle(5s));
    EXPECT_TRUE(f.session->Facts().device_connected) << "the mouse's return is taken as before";
}

TEST(DeviceSession, AMouseThatDoesNotAnswerIsToldApartFromNoMouse) {
    SessionFixture f;
    // A silent mouse still ends on the no-device screen, but with one not-answering notice and an
    // unanswered entry in the device list.
    ASSERT_TRUE(f.mouse->SetFault(emu::Fault{emu::FaultKind::kSilent, 0}));
    ASSERT_TRUE(f.StartAndSettle());
    ASSERT_FALSE(f.view.All<view::ShowScreen>().empty());
    EXPECT_EQ(f.view.All<view::ShowScreen>().back().screen, view::Screen::NoDevice);
    EXPECT_EQ(f.view.All<view::MouseNotAnswering>().size(), 1u);
    EXPECT_TRUE(f.session->Devices().HasUnansweredEntry());
}

TEST(DeviceSession, NoMouseAtAllIsNotTakenForOneThatDoesNotAnswer) {
    SessionFixture f;
    // A stopped emulator is absent altogether, so neither the notice nor the entry may appear.
    f.mouse->Stop();
    ASSERT_TRUE(f.StartAndSettle());
    EXPECT_TRUE(f.view.All<view::MouseNotAnswering>().empty());
    EXPECT_FALSE(f.session->Devices().HasUnansweredEntry());
}

TEST(DeviceSession, RestoreDefaultsClearsAssignmentsAndAsksTheMouseToo) {
    SessionFixture f;
    ASSERT_TRUE(f.StartAndSettle());
    KeyAssignment row;
    row.profile = f.session->Facts().profile;
    row.key_code = 2;
    row.macro_type = 3;
    row.macro_value = 1;
    // A positive result is taken as a stored row.
    ASSERT_GT(f.store.SetKeyAssignment(row), 0);
    f.session->RequestRestoreDefaults();
    ASSERT_TRUE(f.session->WaitIdle(10s));
    KeyAssignment read;
    EXPECT_FALSE(f.store.GetKeyAssignment(row.profile, 0, 2, read));
    // Exactly one send across start-up and the request, so the restore asks the mouse once.
    EXPECT_EQ(CommandCount(f.State(), 0x0F), 1);
}

// The emulator's "commands" object: every code the mouse was sent, with its count.
std::string CommandsSent(const std::string& state) {
    const std::size_t at = state.find("\"commands\":{");
    return at == std::string::npos ? std::string("<none>") : state.substr(at, state.find('}', at) - at + 1);
}

TEST(DeviceSession, CodesWithoutARoutineAreTakenOffTheQueue) {
    SessionFixture f;
    ASSERT_TRUE(f.StartAndSettle());
    const std::string before = CommandsSent(f.State());
    ASSERT_NE(before, "<none>");
    // None of these codes has a routine; they include 0 and a value far past the task codes used
    // above.
    for (int code : {0, 7, 15, 16, 19, 21, 25, 28, 1000}) f.session->AddTask(code);
    ASSERT_TRUE(f.session->WaitIdle(5s));
    EXPECT_EQ(f.session->QueuedTasks(), 0u);
    // Compared as text, so any new code or any changed count in the emulator's record fails the
    // test.
    EXPECT_EQ(CommandsSent(f.State()), before) << "no command of any code reached the mouse";
}

TEST(DeviceSession, WithoutAMouseTheNoDeviceScreenShows) {
    SessionFixture f;
    f.mouse->Stop();
    ASSERT_TRUE(f.StartAndSettle());
    EXPECT_FALSE(f.session->Facts().device_present);
    EXPECT_FALSE(f.view.All<view::ShowScreen>().empty());
    EXPECT_EQ(f.view.All<view::ShowScreen>().back().screen, view::Screen::NoDevice);
}

TEST(DeviceSession, TheBatteryPairTravelsInTheOrderTheMouseReportsIt) {
    SessionFixture f(101, emu::LinkMode::kReceiver);
    ASSERT_TRUE(f.StartAndSettle());
    const auto read_back = f.view.All<view::Battery>();
    ASSERT_FALSE(read_back.empty());
    // The start-up read-back reports level 80 with 1 as the second value.
    EXPECT_EQ(read_back.back().first, 80) << "the level first, as the read-back found it";
    EXPECT_EQ(read_back.back().second, 1);

    f.view.Clear();
    ASSERT_TRUE(f.mouse->SetBattery(35, 0));
    EXPECT_TRUE(f.view.WaitFor<view::Battery>([](const view::Battery& b) { return b.first == 35 && b.second == 0; }))
        << "the receiver's report reaches the view with the level first";
    ASSERT_TRUE(f.session->WaitIdle(10s));
    const auto reported = f.view.All<view::Battery>();
    ASSERT_FALSE(reported.empty());
    // In this test the second values are 1 and 0, so a pair delivered in swapped order would put 0
    // or 1 first and fail here.
    for (const view::Battery& battery : reported) {
        EXPECT_NE(battery.first, 0) << "the second value never comes first";
        EXPECT_NE(battery.first, 1);
    }
    EXPECT_EQ(reported.back().first, 35) << "the report's own level is the last word";
}

TEST(DeviceSession, AVersionCheckWithoutAnAnswerSaysTheServerCouldNotBeReached) {
    SessionFixture f;
    ASSERT_TRUE(f.StartAndSettle());
    f.view.Clear();
    ASSERT_TRUE(f.RunAndSettle(task::kVersionCheck));
    const auto statuses = f.view.All<view::VersionStatus>();
    // With no answer, both the application and the firmware get status 3 and the same label; the
    // application's status is also kept in the facts.
    ASSERT_EQ(statuses.size(), 2u) << "the application and the firmware each have an answer";
    for (const view::VersionStatus& status : statuses) {
        EXPECT_EQ(status.status, 3) << "which " << status.which;
        EXPECT_EQ(status.label, "The update server could not be reached.");
    }
    EXPECT_EQ(f.session->Facts().app_status, 3);
}

TEST(DeviceSession, RenamingTheCurrentProfileRenamesItInTheStoreAndTheFacts) {
    SessionFixture f;
    ASSERT_TRUE(f.StartAndSettle());
    const int current = f.session->Facts().profile;
    ASSERT_TRUE(f.session->RenameProfile(current, "Arena"));
    std::string name;
    ASSERT_TRUE(f.store.GetProfileName(current, name));
    EXPECT_EQ(name, "Arena");
    EXPECT_EQ(f.session->Facts().profile_name, "Arena");
    // Renaming another profile must succeed in the store while the facts keep showing the current
    // profile's name.
    ASSERT_TRUE(f.session->RenameProfile(current + 1, "Office"));
    EXPECT_EQ(f.session->Facts().profile_name, "Arena") << "another profile's name is not the shown one";
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// The pointer page's way: store the profile's values, then a task each.
void ApplySpeed15AndDoubleClick340(test::SessionFixture& f) {
    // Stores both values first, then queues one pointer change for each, and waits up to 20 s. The
    // helper returns void so it can use ASSERT, and callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop on its failure.
    const int profile = f.session->Facts().profile;
    f.store.SetSetting(profile, "mouse_speed", "15");
    f.store.SetSetting(profile, "doubleclick_time", "340");
    f.session->QueuePointerChange(kPointerSpeed);
    f.session->QueuePointerChange(kPointerDoubleClick);
    ASSERT_TRUE(f.session->WaitIdle(std::chrono::seconds(20)));
}

TEST(DeviceSession, PointerChangesQueuedWhileTheWorkerIsBusyAreEachApplied) {
    test::TempDir desktop;
    // The keyfile backend, a config home inside the temporary directory and a GNOME desktop keep
    // the writes out of the user's real settings.
    test::ScopedEnv backend("GSETTINGS_BACKEND", "keyfile");
    test::ScopedEnv config("XDG_CONFIG_HOME", (desktop.path() / "config").c_str());
    test::ScopedEnv gnome("XDG_CURRENT_DESKTOP", "GNOME");
    if (!PointerSettings().Available()) GTEST_SKIP() << "gsettings or its mouse schema is not installed";
    test::SessionFixture f;
    ASSERT_TRUE(f.StartAndSettle());
    const int profile = f.session->Facts().profile;
    // With sensitivity 0 stored, the precision change must leave enhanced precision off, as the
    // last check expects.
    f.store.SetSetting(profile, "mouse_sensitivity", "0");
    // A slow answer keeps the worker inside a DPI write while the changes
    // are queued behind it, as when a user moves one slider after another.
    ASSERT_TRUE(f.mouse->SetFault(emu::Fault{emu::FaultKind::kLate, 300}));
    // Order matters: the DPI write takes the worker first, then the precision, speed and
    // double-click changes queue up behind it.
    f.session->AddTask(task::kDpiStages);
    f.session->QueuePointerChange(kPointerPrecision);
    ASSERT_NO_FATAL_FAILURE(ApplySpeed15AndDoubleClick340(f));
    PointerSettings reader;
    int speed = 0, double_click = 0;
    ASSERT_TRUE(reader.ReadSpeed(speed));
    ASSERT_TRUE(reader.ReadDoubleClickTime(double_click));
    EXPECT_EQ(speed, 15);
    EXPECT_EQ(double_click, 340);
    // Starting at true means a read that reported success without setting the value cannot pass as
    // false.
    bool enhanced = true;
    ASSERT_TRUE(reader.ReadPrecision(enhanced));
    EXPECT_FALSE(enhanced) << "the precision change is applied on the worker like the others";
}

TEST(DeviceSession, OnPlasmaThePointerTaskWritesPlasmasKeys) {
    test::TempDir desktop;
    test::ScopedEnv plasma("XDG_CURRENT_DESKTOP", "KDE");
    test::ScopedEnv config("XDG_CONFIG_HOME", (desktop.path() / "config").c_str());
    // The bus address points to a socket that does not exist inside the temporary directory, so no
    // running desktop session is reached.
    test::ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (desktop.path() / "no-bus").string()).c_str());
    if (!PointerSettings().Available()) GTEST_SKIP() << "kwriteconfig5 is not installed";
    test::SessionFixture f;
    ASSERT_TRUE(f.StartAndSettle());
    ASSERT_NO_FATAL_FAILURE(ApplySpeed15AndDoubleClick340(f));
    // Speed 15 is expected to appear in kcminputrc as acceleration 0.5, and the double-click time
    // in kdeglobals as 340.
    EXPECT_NE(test::ReadFileBytes(desktop / "config" / "kcminputrc").find("XLbInptPointerAcceleration=0.5"),
              std::string::npos);
    EXPECT_NE(test::ReadFileBytes(desktop / "config" / "kdeglobals").find("DoubleClickInterval=340"),
              std::string::npos);
}

}  // namespace
}  // namespace vantrel
