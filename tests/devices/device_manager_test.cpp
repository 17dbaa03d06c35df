/*
 * Tests DeviceManager against emulated mice that run in a temporary folder and are reached through
 * the HID backend made for that folder. Each test starts one or more emulator servers, calls
 * ReopenDevices so the manager enumerates and identifies them against the registered models, and
 * often calls SelectDevice to pick a current device. It then exercises identification, command
 * exchange, the notification queue, the update channel or receiver link tracking. Results are
 * checked on the manager's entries and on the emulator's state JSON, which counts the commands
 * each mouse received. ReceiverLinkTest starts with one selected receiver already enumerated.
 */
#include "devices/device_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "catalogue/catalogue.h"
#include "emu/emu_server.h"
#include "emu/presets.h"
#include "support/test_support.h"

namespace vantrel {
namespace {

using Clock = std::chrono::steady_clock;

// Device type number the tests expect in entry.device_type and pass to SelectDevice and
// SetLinkState.
constexpr int kModel = 101;        // the catalogue's V7 Pro, "V7PW"
// Vendor id both emulated link modes report; the wired mouse and the receiver differ only in
// product id.
constexpr unsigned kVid = 0x1209;
constexpr unsigned kWiredPid = 0x0001;
constexpr unsigned kReceiverPid = 0x0002;
// Release expected both in entry.release and from ReleaseOfMode for the mode that is present.
constexpr unsigned kModelRelease = 0x0105;  // firmware 1.5 of the preset
// Usage page passed to OpenUpdateChannel to pick the update interface among the mouse's
// interfaces.
constexpr unsigned kUpdateUsagePage = 0xFFEF;

// Command codes written at byte 1 of a report; the answer echoes the code at kAnswerCodePos, and
// the state JSON counts each code under its hex key.
constexpr std::uint8_t kSetReportRate = 0x02;
constexpr std::uint8_t kGetReportRate = 0x12;
constexpr std::uint8_t kGetDeviceInfo = 0x10;

// Far beyond anything an unpaced emulator needs; only reached when a report never comes.
constexpr auto kSettleLimit = std::chrono::seconds(3);
// Lenient bound for "fails at once": the answer attempts alone take 1.5 s.
constexpr auto kPromptLimit = std::chrono::seconds(1);

// A number of the emulator's state JSON, "key":N; -1 when it is not there.
// Kept free of <regex>, which trips GCC's uninitialised-use warning under the
// sanitizers.
long JsonNumber(const std::string& json, const std::string& key) {
    // The needle includes the opening quote and the colon, so the key cannot match as the tail or
    // head of a longer key; for "report_rate" the needle is "\"report_rate\":".
    const std::string quoted = "\"" + key + "\":";
    const std::size_t at = json.find(quoted);
    if (at == std::string::npos) return -1;
    long value = -1;
    // %ld reads the number right after the colon; when something other than a number follows,
    // sscanf returns 0 and the result is -1.
    return std::sscanf(json.c_str() + at + quoted.size(), "%ld", &value) == 1 ? value : -1;
}

// How often the mouse was sent a command code.
long CommandCount(const std::string& json, int code) {
    // Eight bytes hold "0x" plus two hex digits and the terminator; 0x12 becomes the key "0x12",
    // in lowercase.
    char key[8];
    std::snprintf(key, sizeof key, "0x%02x", code);
    const long n = JsonNumber(json, key);
    // A code the mouse never received has no key, which counts as 0 instead of -1.
    return n < 0 ? 0 : n;
}

// Builds a one-byte setting command; byte 0 stays 0 and the checksum is left 0, which SendCommand
// accepts because it recomputes the checksum before sending.
ReportBuffer SetCommand(std::uint8_t code, std::uint8_t value) {
    ReportBuffer buffer{};
    buffer[1] = code;
    buffer[3] = 0x01;  // one packet
    buffer[4] = 0x01;  // one data byte
    buffer[kDataFirst] = value;
    return buffer;
}

// Builds a query with only the command code set; SendCommandFailsWithoutAnOpenListOrACurrentDevice
// also uses a fresh one as the expected unchanged buffer.
ReportBuffer GetCommand(std::uint8_t code) {
    ReportBuffer buffer{};
    buffer[1] = code;
    return buffer;
}

// Starts an emulator of the kModel preset in the given link mode inside dir; nullptr when Start
// fails, so callers must check before use.
std::unique_ptr<emu::EmuServer> StartMouse(const std::filesystem::path& dir, const std::string& name,
                                           emu::LinkMode mode) {
    emu::EmuServerOptions options;
    options.dir = dir;
    options.name = name;
    options.mouse = *emu::ConfigFor(*emu::FindPreset(kModel), mode);
    auto server = std::make_unique<emu::EmuServer>(std::move(options));
    if (!server->Start()) return nullptr;
    return server;
}

// Repeats `step` until `done` holds or the limit passes; true when it held.
bool Eventually(const std::function<void()>& step, const std::function<bool()>& done) {
    // The deadline is fixed once, and step runs before every check, so done is tested at least
    // once; rounds follow each other with no pause of their own.
    const auto deadline = Clock::now() + kSettleLimit;
    while (Clock::now() < deadline) {
        step();
        if (done()) return true;
    }
    return false;
}

// Fixture with one manager bound to a temporary folder and the catalogue's models registered;
// emulators started by a test live in servers_ until the test ends.
class DeviceManagerTest : public ::testing::Test {
protected:
    // dir_ is declared before manager_, so the folder exists when the backend is built from its
    // path.
    DeviceManagerTest() : manager_(MakeHidBackend(dir_.path())) {}

    void SetUp() override {
        // A failed load aborts the test in SetUp; RegisterWith then gives the manager the
        // catalogue's models, which tests calling ClearSupportedModels replace with their own.
        ASSERT_TRUE(catalogue_.Load(test::SourceDataDir() / "config.xml",
                                    test::SourceDataDir() / "skins" / "default"));
        catalogue_.RegisterWith(manager_);
    }

    // A server that failed to start is stored as nullptr and returned as such, so callers assert
    // on the result.
    emu::EmuServer* Start(const std::string& name, emu::LinkMode mode) {
        servers_.push_back(StartMouse(dir_.path(), name, mode));
        return servers_.back().get();
    }

    // First entry with that product id, or nullptr; tests use it to tell the wired entry from the
    // receiver entry.
    const DeviceEntry* EntryWithPid(unsigned pid) const {
        for (const auto& entry : manager_.Entries()) {
            if (entry->pid == pid) return entry.get();
        }
        return nullptr;
    }

    // One wired or receiver mouse, enumerated and selected.
    emu::EmuServer* StartSelected(emu::LinkMode mode) {
        // The server must run before ReopenDevices so that enumeration sees it, and SelectDevice
        // only picks among enumerated entries.
        emu::EmuServer* server = Start("mouse", mode);
        if (!server) return nullptr;
        manager_.ReopenDevices();
        manager_.SelectDevice(kModel);
        return server;
    }

    // Members are destroyed in reverse order: the emulators stop first, then the manager, and the
    // folder goes last.
    test::TempDir dir_;
    Catalogue catalogue_;
    DeviceManager manager_;
    std::vector<std::unique_ptr<emu::EmuServer>> servers_;
};

// ---------------------------------------------------------------------------
// Identification

TEST_F(DeviceManagerTest, WiredMouseIsIdentifiedByItsInformationAnswer) {
    // Without ReopenDevices the manager has no entries; enumeration both opens the list and
    // identifies each mouse.
    ASSERT_NE(Start("mouse", emu::LinkMode::kWired), nullptr);
    manager_.ReopenDevices();

    ASSERT_TRUE(manager_.IsOpen());
    ASSERT_EQ(manager_.Entries().size(), 1u);  // only the configuration interface of three
    const DeviceEntry& entry = *manager_.Entries().front();
    EXPECT_EQ(entry.index, 0);
    EXPECT_EQ(entry.vid, kVid);
    EXPECT_EQ(entry.pid, kWiredPid);
    EXPECT_EQ(entry.device_type, kModel);
    EXPECT_EQ(entry.model_id, "V7PW");
    EXPECT_EQ(entry.mode, 0);
    EXPECT_EQ(entry.release, kModelRelease);
    EXPECT_EQ(entry.link_state, kLinkConnected);
    EXPECT_EQ(entry.product, "Vantrel V7 Pro Wireless");
    // The stored information answer starts with the code of the query that produced it.
    EXPECT_EQ(entry.info[0], kGetDeviceInfo);
    EXPECT_TRUE(manager_.HasIdentifiedEntry(kModel));
    // Releases are kept per mode: the wired mouse fills mode 0, and with no receiver present mode
    // 1 has no value.
    EXPECT_EQ(manager_.ReleaseOfMode(0), kModelRelease);
    EXPECT_FALSE(manager_.ReleaseOfMode(1).has_value());
}

TEST_F(DeviceManagerTest, ReceiverIsIdentifiedAsTheSameModelInReceiverMode) {
    // Same preset in receiver mode: a different product id and product string, mode 1, yet the
    // same model id, so the same device type.
    ASSERT_NE(Start("receiver", emu::LinkMode::kReceiver), nullptr);
    manager_.ReopenDevices();

    ASSERT_EQ(manager_.Entries().size(), 1u);
    const DeviceEntry& entry = *manager_.Entries().front();
    EXPECT_EQ(entry.pid, kReceiverPid);
    EXPECT_EQ(entry.device_type, kModel);
    EXPECT_EQ(entry.model_id, "V7PW");
    EXPECT_EQ(entry.mode, 1);
    EXPECT_EQ(entry.release, kModelRelease);
    EXPECT_EQ(entry.product, "Vantrel V7 Pro Receiver");

    manager_.SelectDevice(kModel);
    // Selection kind 1 marks that the current device was taken from a receiver entry.
    EXPECT_EQ(manager_.GetSelectionKind(), 1);
    EXPECT_EQ(manager_.GetCurrentDevice(), entry.device.get());
}

TEST_F(DeviceManagerTest, WiredMouseWinsOverAReceiverOfTheSameModel) {
    // Server names sort the receiver ahead, so the preference for the wired mouse cannot come from
    // enumeration order.
    emu::EmuServer* receiver = Start("a-receiver", emu::LinkMode::kReceiver);  // enumerated first
    emu::EmuServer* wired = Start("b-wired", emu::LinkMode::kWired);
    ASSERT_NE(receiver, nullptr);
    ASSERT_NE(wired, nullptr);
    manager_.ReopenDevices();
    manager_.SelectDevice(kModel);

    ASSERT_EQ(manager_.Entries().size(), 2u);
    const DeviceEntry* wired_entry = EntryWithPid(kWiredPid);
    ASSERT_NE(wired_entry, nullptr);
    EXPECT_EQ(manager_.GetSelectionKind(), 0);
    EXPECT_EQ(manager_.GetCurrentDevice(), wired_entry->device.get());

    // The command counts show which emulator SendCommand talked to: only the wired one received
    // the query.
    ReportBuffer command = GetCommand(kGetReportRate);
    ASSERT_TRUE(manager_.SendCommand(command, kShortWrite, true));
    EXPECT_EQ(CommandCount(wired->StateJson(), kGetReportRate), 1);
    EXPECT_EQ(CommandCount(receiver->StateJson(), kGetReportRate), 0);
}

TEST_F(DeviceManagerTest, ShortModelIdOfTheFirstModelWithTheIdsAcceptsAnyMouseAs101) {
    // With the models replaced, the first model registered for these ids has a model id shorter
    // than four characters; the mouse then becomes type 101, not 205, even though a later model
    // has the exact id.
    manager_.ClearSupportedModels();
    manager_.AddSupportedModel(kVid, kWiredPid, "", 205, 0, "V7");
    manager_.AddSupportedModel(kVid, kWiredPid, "", 160, 0, "V7PW");
    ASSERT_NE(Start("mouse", emu::LinkMode::kWired), nullptr);
    manager_.ReopenDevices();

    ASSERT_EQ(manager_.Entries().size(), 1u);
    EXPECT_EQ(manager_.Entries().front()->device_type, 101);
    // Any answer maps to 101 for these ids, while the receiver's product id matches no registered
    // model and gives 0.
    EXPECT_EQ(manager_.MatchModel(kVid, kWiredPid, "ZZZZ"), 101);
    EXPECT_EQ(manager_.MatchModel(kVid, kReceiverPid, "V7PW"), 0);
}

TEST_F(DeviceManagerTest, FirstModelWhoseIdEqualsTheAnswerWins) {
    manager_.ClearSupportedModels();
    // Three full ids precede the short one; the mouse answers with the id held by 160 and 170.
    manager_.AddSupportedModel(kVid, kWiredPid, "", 150, 0, "XXXX");
    manager_.AddSupportedModel(kVid, kWiredPid, "", 160, 0, "V7PW");
    manager_.AddSupportedModel(kVid, kWiredPid, "", 170, 0, "V7PW");
    manager_.AddSupportedModel(kVid, kWiredPid, "", 180, 0, "");  // later short id: never reached
    ASSERT_NE(Start("mouse", emu::LinkMode::kWired), nullptr);
    manager_.ReopenDevices();

    ASSERT_EQ(manager_.Entries().size(), 1u);
    // The first of the equal ids, 160, wins over 170.
    EXPECT_EQ(manager_.Entries().front()->device_type, 160);
    // An id that equals the first model's id gives that model; an id equal to none gives 101.
    EXPECT_EQ(manager_.MatchModel(kVid, kWiredPid, "XXXX"), 150);
    EXPECT_EQ(manager_.MatchModel(kVid, kWiredPid, "QQQQ"), 101);
}

// The mouse's four identity bytes are four characters (byte value = code);
// the catalogue's dev_id is UTF-8 text ("\xC3\x84" is U+00C4).
TEST_F(DeviceManagerTest, ModelIdsAreComparedAndCountedAsCharactersNotBytes) {
    manager_.ClearSupportedModels();
    manager_.AddSupportedModel(kVid, kWiredPid, "", 150, 0, "\xC3\x84" "BCD");
    // Built by hand instead of through StartMouse, because the identity's model id must be changed
    // before the server starts.
    emu::EmuServerOptions options;
    options.dir = dir_.path();
    options.mouse = *emu::ConfigFor(*emu::FindPreset(kModel), emu::LinkMode::kWired);
    // One byte whose value is the code of the character the catalogue holds as two UTF-8 bytes.
    options.mouse.identity.model_id = "\xC4" "BCD";
    servers_.push_back(std::make_unique<emu::EmuServer>(std::move(options)));
    ASSERT_TRUE(servers_.back()->Start());
    manager_.ReopenDevices();

    ASSERT_EQ(manager_.Entries().size(), 1u);
    // The match shows that the one-byte answer and the two-byte catalogue text count as the same
    // four characters.
    EXPECT_EQ(manager_.Entries().front()->device_type, 150);
    EXPECT_EQ(manager_.Entries().front()->model_id, "\xC3\x84" "BCD") << "kept as text";
    EXPECT_EQ(manager_.MatchModel(kVid, kWiredPid, "\xC3\x84" "BCD"), 150);

    manager_.ClearSupportedModels();
    // Four bytes but only two characters, so this model id is a short one and matching falls back
    // to 101.
    manager_.AddSupportedModel(kVid, kWiredPid, "", 160, 0, "\xC3\x84\xC3\x96");  // two characters, four bytes
    EXPECT_EQ(manager_.MatchModel(kVid, kWiredPid, "\xC3\x84\xC3\x96"), 101) << "shorter than four characters";
}

TEST_F(DeviceManagerTest, ModelIdMatchingNoModelLeavesTheEntryUnidentified) {
    // The only registered model has a different four-character id, so the answer matches none.
    manager_.ClearSupportedModels();
    manager_.AddSupportedModel(kVid, kWiredPid, "", 150, 0, "XXXX");
    ASSERT_NE(Start("mouse", emu::LinkMode::kWired), nullptr);
    manager_.ReopenDevices();

    ASSERT_EQ(manager_.Entries().size(), 1u);
    // An unmatched mouse is still listed, with type 0, and keeps the model id it answered.
    EXPECT_EQ(manager_.Entries().front()->device_type, 0);
    EXPECT_EQ(manager_.Entries().front()->model_id, "V7PW");
}

TEST_F(DeviceManagerTest, ReceiverThatDoesNotAnswerTheInformationQueryIsListedWithType0) {
    emu::EmuServer* receiver = Start("receiver", emu::LinkMode::kReceiver);
    ASSERT_NE(receiver, nullptr);
    // The silent fault makes the receiver answer nothing, so identification never gets an
    // information answer.
    ASSERT_TRUE(receiver->SetFault(emu::Fault{emu::FaultKind::kSilent, 0}));
    manager_.ReopenDevices();
    manager_.SelectDevice(kModel);

    ASSERT_EQ(manager_.Entries().size(), 1u);
    const DeviceEntry& entry = *manager_.Entries().front();
    EXPECT_EQ(entry.device_type, 0);
    EXPECT_EQ(entry.model_id, "");
    // The mode still comes from the receiver's product id, even with no answer.
    EXPECT_EQ(entry.mode, 1);
    EXPECT_EQ(CommandCount(receiver->StateJson(), kGetDeviceInfo), 2);  // the query and its one retry
    EXPECT_FALSE(manager_.HasIdentifiedEntry(kModel));
    // An unidentified entry cannot be selected for kModel, so there is no current device.
    EXPECT_EQ(manager_.GetCurrentDevice(), nullptr);
}

TEST_F(DeviceManagerTest, ReopeningAfterTheMouseLeftEmptiesTheList) {
    emu::EmuServer* mouse = StartSelected(emu::LinkMode::kWired);
    ASSERT_NE(mouse, nullptr);
    ASSERT_EQ(manager_.Entries().size(), 1u);
    // Unplugging alone does not change the list; only the next ReopenDevices drops the entry.
    ASSERT_TRUE(mouse->Unplug());

    manager_.ReopenDevices();

    EXPECT_TRUE(manager_.Entries().empty());
    EXPECT_EQ(manager_.GetCurrentDevice(), nullptr);
    // Selection kind -1 means nothing is selected.
    EXPECT_EQ(manager_.GetSelectionKind(), -1);
}

// ---------------------------------------------------------------------------
// Command exchange

TEST_F(DeviceManagerTest, SettingWrittenThroughSendCommandReadsBack) {
    emu::EmuServer* mouse = StartSelected(emu::LinkMode::kWired);
    ASSERT_NE(mouse, nullptr);

    // The answer is written back into the passed buffer, so set and get hold the answers after
    // each call; status 0 is success.
    ReportBuffer set = SetCommand(kSetReportRate, 4);
    ASSERT_TRUE(manager_.SendCommand(set, kLongWrite, true));
    EXPECT_EQ(set[kAnswerCodePos], kSetReportRate);
    EXPECT_EQ(set[kAnswerStatusPos], 0);

    ReportBuffer get = GetCommand(kGetReportRate);
    ASSERT_TRUE(manager_.SendCommand(get, kShortWrite, true));
    EXPECT_EQ(get[kAnswerCodePos], kGetReportRate);
    // The queried report rate comes back at byte 4 of the answer and equals what the state JSON
    // holds.
    EXPECT_EQ(get[4], 4);
    EXPECT_EQ(JsonNumber(mouse->StateJson(), "report_rate"), 4);
}

TEST_F(DeviceManagerTest, CommandWithAWrongChecksumFromTheCallerIsCorrectedBeforeSending) {
    emu::EmuServer* mouse = StartSelected(emu::LinkMode::kWired);
    ASSERT_NE(mouse, nullptr);

    ReportBuffer set = SetCommand(kSetReportRate, 8);
    // An arbitrary wrong checksum; the rate still being applied shows that SendCommand recomputed
    // it.
    set[kChecksumPos] = 0x5A;
    ASSERT_TRUE(manager_.SendCommand(set, kLongWrite, true));
    EXPECT_EQ(JsonNumber(mouse->StateJson(), "report_rate"), 8);
}

TEST_F(DeviceManagerTest, DeviceAnsweringStatus1FailsAfterItsAttemptsAndLeavesTheLastAnswer) {
    emu::EmuServer* mouse = StartSelected(emu::LinkMode::kWired);
    ASSERT_NE(mouse, nullptr);
    // The status-1 fault makes every answer report failure.
    ASSERT_TRUE(mouse->SetFault(emu::Fault{emu::FaultKind::kStatus1, 0}));

    ReportBuffer get = GetCommand(kGetReportRate);
    // SendCommand keeps waiting for further answers without writing again, then fails, leaving the
    // last answer with its status 1 in the buffer.
    EXPECT_FALSE(manager_.SendCommand(get, kShortWrite, true));
    EXPECT_EQ(get[kAnswerCodePos], kGetReportRate);
    EXPECT_EQ(get[kAnswerStatusPos], 1);
    EXPECT_EQ(CommandCount(mouse->StateJson(), kGetReportRate), 1);  // waiting never writes again
}

TEST_F(DeviceManagerTest, StaleAnswerIsDrainedSoTheNextCommandGetsItsOwnAnswer) {
    emu::EmuServer* mouse = StartSelected(emu::LinkMode::kWired);
    ASSERT_NE(mouse, nullptr);

    ReportBuffer set = SetCommand(kSetReportRate, 2);
    // False means the call does not wait for the answer, so it stays unread on the input queue.
    ASSERT_TRUE(manager_.SendCommand(set, kLongWrite, false));
    // Let the unread answer reach the input queue before the next exchange.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    ReportBuffer get = GetCommand(kGetReportRate);
    // The next exchange drains the stale answer before writing; byte 4 equal to 2 shows the answer
    // read is the reply to this query.
    ASSERT_TRUE(manager_.SendCommand(get, kShortWrite, true));
    EXPECT_EQ(get[kAnswerCodePos], kGetReportRate);
    EXPECT_EQ(get[4], 2);
    // The drained answer is dropped, not queued as a notification.
    EXPECT_EQ(manager_.PendingNotifications(), 0u);
}

TEST_F(DeviceManagerTest, NotificationArrivingDuringAnExchangeIsKeptForThePoll) {
    emu::EmuServer* mouse = StartSelected(emu::LinkMode::kWired);
    ASSERT_NE(mouse, nullptr);
    // The late fault delays the answer by 100, so a button report arrives while SendCommand is
    // waiting.
    ASSERT_TRUE(mouse->SetFault(emu::Fault{emu::FaultKind::kLate, 100}));

    // The button press comes 20 ms into the exchange, before the delayed answer.
    std::thread button([mouse] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        mouse->DpiButton(3);
    });
    ReportBuffer get = GetCommand(kGetReportRate);
    const bool answered = manager_.SendCommand(get, kShortWrite, true);
    button.join();

    ASSERT_TRUE(answered);
    EXPECT_EQ(get[kAnswerCodePos], kGetReportRate);
    // The report that came during the wait is kept in the manager's queue instead of being taken
    // as the answer or dropped.
    ASSERT_EQ(manager_.PendingNotifications(), 1u);

    ReportBuffer report{};
    int type = 0;
    // ReadNotification hands out the queued report first and sets type to the model of the device
    // that sent it.
    ASSERT_TRUE(manager_.ReadNotification(report, report.size(), type));
    EXPECT_EQ(report[0], kNotifyDpi);
    EXPECT_EQ(report[1], 0x36);  // six stages, stage 3 active
    EXPECT_EQ(type, kModel);
    EXPECT_EQ(manager_.PendingNotifications(), 0u);
}

TEST_F(DeviceManagerTest, NotificationQueuedBeforeACommandIsKeptByTheDrain) {
    emu::EmuServer* mouse = StartSelected(emu::LinkMode::kWired);
    ASSERT_NE(mouse, nullptr);
    // The button report is sent before any command and given time to reach the input queue.
    ASSERT_TRUE(mouse->DpiButton(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    ReportBuffer get = GetCommand(kGetReportRate);
    // The drain before the write keeps a notification aside instead of dropping it as a stale
    // answer.
    ASSERT_TRUE(manager_.SendCommand(get, kShortWrite, true));
    EXPECT_EQ(get[kAnswerCodePos], kGetReportRate);
    ASSERT_EQ(manager_.PendingNotifications(), 1u);

    ReportBuffer report{};
    int type = 0;
    ASSERT_TRUE(manager_.ReadNotification(report, report.size(), type));
    EXPECT_EQ(report[0], kNotifyDpi);
    EXPECT_EQ(report[1], 0x26);
}

TEST_F(DeviceManagerTest, DeviceUnplugAfterTheNextCommandDoesNotHangTheExchanges) {
    emu::EmuServer* mouse = StartSelected(emu::LinkMode::kWired);
    ASSERT_NE(mouse, nullptr);
    // The mouse unplugs itself after its next command, which is the first exchange below.
    ASSERT_TRUE(mouse->SetFault(emu::Fault{emu::FaultKind::kUnplugAfter, 1}));

    const auto start = Clock::now();
    ReportBuffer first = GetCommand(kGetReportRate);
    // Its result is ignored because the answer may or may not leave before the unplug.
    manager_.SendCommand(first, kShortWrite, true);  // its answer may or may not leave before the unplug
    ReportBuffer second = GetCommand(kGetReportRate);
    // The second exchange must fail within kPromptLimit instead of running through every answer
    // attempt.
    EXPECT_FALSE(manager_.SendCommand(second, kShortWrite, true));
    EXPECT_LT(Clock::now() - start, kPromptLimit);
    EXPECT_FALSE(mouse->Plugged());
}

TEST_F(DeviceManagerTest, DeviceUnpluggedWhileAnAnswerIsAwaitedFailsPromptly) {
    emu::EmuServer* mouse = StartSelected(emu::LinkMode::kWired);
    ASSERT_NE(mouse, nullptr);
    // An answer delayed by 400 lets the unplug at 20 ms happen while SendCommand waits.
    ASSERT_TRUE(mouse->SetFault(emu::Fault{emu::FaultKind::kLate, 400}));

    std::thread unplug([mouse] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        mouse->Unplug();
    });
    const auto start = Clock::now();
    ReportBuffer get = GetCommand(kGetReportRate);
    const bool answered = manager_.SendCommand(get, kShortWrite, true);
    const auto elapsed = Clock::now() - start;
    unplug.join();

    EXPECT_FALSE(answered);
    // A closed device ends the wait at once, well before the attempts would run out.
    EXPECT_LT(elapsed, kPromptLimit);
}

TEST_F(DeviceManagerTest, SendCommandFailsWithoutAnOpenListOrACurrentDevice) {
    ASSERT_NE(Start("mouse", emu::LinkMode::kWired), nullptr);
    ReportBuffer get = GetCommand(kGetReportRate);
    // The emulator runs, but without ReopenDevices the manager has no open list.
    EXPECT_FALSE(manager_.SendCommand(get, kShortWrite, true));  // never enumerated

    manager_.ReopenDevices();
    // Selecting a model that is not present leaves no current device, so the command fails as
    // well.
    manager_.SelectDevice(102);  // a model that is not there
    EXPECT_FALSE(manager_.SendCommand(get, kShortWrite, true));
    // Failed calls leave the caller's buffer exactly as built.
    EXPECT_EQ(get, GetCommand(kGetReportRate));
}

TEST_F(DeviceManagerTest, QueryDeviceInfoWithoutADeviceCopiesTheStoredInformation) {
    emu::EmuServer* mouse = StartSelected(emu::LinkMode::kWired);
    ASSERT_NE(mouse, nullptr);
    // Count after identification, to show that the call below sends no new query.
    const long queries = CommandCount(mouse->StateJson(), kGetDeviceInfo);

    ReportBuffer info{};
    // With no device passed, the answer stored at identification is copied, with the model id at
    // bytes 4 to 7.
    ASSERT_TRUE(manager_.QueryDeviceInfo(info, nullptr));
    EXPECT_EQ(std::string(info.begin() + 4, info.begin() + 8), "V7PW");
    EXPECT_EQ(info, manager_.Entries().front()->info);
    EXPECT_EQ(CommandCount(mouse->StateJson(), kGetDeviceInfo), queries);
}

TEST_F(DeviceManagerTest, QueryDeviceInfoWithoutACurrentEntryFailsAndLeavesTheBuffer) {
    ASSERT_NE(Start("mouse", emu::LinkMode::kWired), nullptr);
    manager_.ReopenDevices();
    manager_.SelectDevice(102);

    ReportBuffer info{};
    // A nonzero marker makes any overwrite visible, which an all-zero buffer would hide.
    info[7] = 0xAB;
    const ReportBuffer before = info;
    EXPECT_FALSE(manager_.QueryDeviceInfo(info, nullptr));
    EXPECT_EQ(info, before);
}

// ---------------------------------------------------------------------------
// Update channel

TEST_F(DeviceManagerTest, ExchangeUpdateWithoutAChannelFails) {
    // No channel has been set, so the exchange fails before anything is sent.
    std::uint8_t report[64] = {0x01};
    EXPECT_FALSE(manager_.HasUpdateChannel());
    EXPECT_FALSE(manager_.ExchangeUpdate(report, sizeof report));
}

TEST_F(DeviceManagerTest, ExchangeUpdateOnTheOpenedChannelIsAccepted) {
    ASSERT_NE(Start("mouse", emu::LinkMode::kWired), nullptr);
    // The channel is chosen by vendor id, product id and usage page; no receiver is running, so
    // the receiver's ids find nothing.
    auto channel = manager_.OpenUpdateChannel(kVid, kWiredPid, kUpdateUsagePage, 0);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(manager_.OpenUpdateChannel(kVid, kReceiverPid, kUpdateUsagePage, 0), nullptr);
    // The manager takes ownership of the channel; HasUpdateChannel is true from here on.
    manager_.SetUpdateChannel(std::move(channel));

    // The start of an update: 05 02 02 00 01, every other byte 0xFF.
    std::uint8_t report[64];
    std::fill(std::begin(report), std::end(report), 0xFF);
    const std::uint8_t start[] = {0x05, 0x02, 0x02, 0x00, 0x01};
    std::copy(std::begin(start), std::end(start), report);
    EXPECT_TRUE(manager_.HasUpdateChannel());
    EXPECT_TRUE(manager_.ExchangeUpdate(report, sizeof report));
    // The emulator's state shows that it started an update, proving that the report reached it.
    EXPECT_NE(servers_.back()->StateJson().find("\"firmware\":{\"started\":true"), std::string::npos)
        << "the mouse took it";
}

// ---------------------------------------------------------------------------
// Notifications and receiver links

class ReceiverLinkTest : public DeviceManagerTest {
protected:
    // The base SetUp must run first so the catalogue's models are registered before the receiver
    // is enumerated and selected.
    void SetUp() override {
        DeviceManagerTest::SetUp();
        receiver_ = StartSelected(emu::LinkMode::kReceiver);
        ASSERT_NE(receiver_, nullptr);
        ASSERT_EQ(manager_.Entries().size(), 1u);
    }

    const DeviceEntry& Entry() const { return *manager_.Entries().front(); }

    // Polls until a radio-link report is read; with a current device the
    // read returns true, while walking receivers it returns false.
    bool ReadLinkReport(ReportBuffer& report, int& type) {
        // Clearing the report each round means only a link report read in this round ends the
        // loop; other reports read along the way are dropped, and the return value is ignored
        // because it is false while walking receivers.
        return Eventually(
            [&] {
                report.fill(0);
                manager_.ReadNotification(report, report.size(), type);
            },
            [&] { return report[0] == kNotifyLink; });
    }

    emu::EmuServer* receiver_ = nullptr;
};

TEST_F(ReceiverLinkTest, LinkLossOfTheCurrentReceiverReachesThePoll) {
    // Cutting the radio link makes the receiver send a link report with byte 1 equal to 0.
    ASSERT_TRUE(receiver_->SetLink(false));

    ReportBuffer report{};
    int type = 0;
    ASSERT_TRUE(ReadLinkReport(report, type));
    EXPECT_EQ(report[1], 0);
    EXPECT_EQ(type, kModel);
}

TEST_F(ReceiverLinkTest, LinkReportWhileWalkingReceiversReidentifiesTheEntry) {
    ASSERT_TRUE(receiver_->SetLink(false));
    ReportBuffer report{};
    int type = 0;
    ASSERT_TRUE(ReadLinkReport(report, type));
    // The link state and then the selection are set by hand, so the next read walks receivers
    // instead of reading a current device.
    manager_.SetLinkState(kModel, 1, kLinkLost);  // as the poll does on a link loss
    manager_.SelectDevice(kModel);                 // the cached current device stays until then
    ASSERT_EQ(manager_.GetCurrentDevice(), nullptr);
    const long queries = CommandCount(receiver_->StateJson(), kGetDeviceInfo);

    ASSERT_TRUE(receiver_->SetLink(true));
    type = 0;
    ASSERT_TRUE(ReadLinkReport(report, type));

    EXPECT_EQ(report[1], 1);
    EXPECT_EQ(type, kModel);
    EXPECT_EQ(Entry().link_state, kLinkConnected);
    EXPECT_EQ(Entry().device_type, kModel);
    // Restoring the link makes the manager query the device information once more to identify the
    // entry again.
    EXPECT_EQ(CommandCount(receiver_->StateJson(), kGetDeviceInfo), queries + 1);
    // A reidentified entry becomes the current device again.
    EXPECT_EQ(manager_.GetCurrentDevice(), Entry().device.get());
}

TEST_F(ReceiverLinkTest, LinkLossReadWhileWalkingReceiversMarksTheEntryLost) {
    // Marking the entry absent leaves no current device, so the next reads walk receivers.
    manager_.SetLinkState(kModel, 1, kLinkAbsent);
    ASSERT_TRUE(receiver_->SetLink(false));

    ReportBuffer report{};
    int type = 0;
    ASSERT_TRUE(ReadLinkReport(report, type));
    // A link loss read while walking marks the entry lost instead of leaving it absent.
    EXPECT_EQ(Entry().link_state, kLinkLost);
    EXPECT_EQ(manager_.GetCurrentDevice(), nullptr);
}

TEST_F(ReceiverLinkTest, WalkingReceiversWithNothingToReadLeavesTheBufferUntouched) {
    // A lost entry means no current device, so the read walks the receivers and finds nothing.
    manager_.SetLinkState(kModel, 1, kLinkLost);

    ReportBuffer report{};
    report[0] = 0x77;
    int type = -1;
    EXPECT_FALSE(manager_.ReadNotification(report, report.size(), type));
    EXPECT_EQ(report[0], 0x77);  // nothing read: the caller's buffer is untouched
    EXPECT_EQ(type, kModel);     // the selection, as nothing reported otherwise
}

TEST_F(ReceiverLinkTest, RefreshMarksAReceiverWithoutMouseAbsentAndKeepsAReturnForThePoll) {
    ASSERT_TRUE(receiver_->SetLink(false));
    // Refresh is retried until the link change shows up in the entry.
    ASSERT_TRUE(Eventually([&] { manager_.RefreshReceiverLinks(); },
                           [&] { return Entry().link_state != kLinkConnected; }));
    // A refresh that finds no mouse marks the receiver absent, not lost, and clears the current
    // device without queuing a report.
    EXPECT_EQ(Entry().link_state, kLinkAbsent);
    EXPECT_EQ(manager_.GetCurrentDevice(), nullptr);
    EXPECT_EQ(manager_.PendingNotifications(), 0u);

    ASSERT_TRUE(receiver_->SetLink(true));
    ASSERT_TRUE(Eventually([&] { manager_.RefreshReceiverLinks(); },
                           [&] { return Entry().link_state == kLinkConnected; }));
    // A refresh that finds the mouse back queues one link report for the poll.
    ASSERT_EQ(manager_.PendingNotifications(), 1u);

    ReportBuffer report{};
    int type = 0;
    ASSERT_TRUE(manager_.ReadNotification(report, report.size(), type));
    EXPECT_EQ(report[0], kNotifyLink);
    EXPECT_EQ(report[1], 1);
}

TEST_F(DeviceManagerTest, WithAWiredMouseSelectedReceiversAreNotRead) {
    emu::EmuServer* receiver = Start("a-receiver", emu::LinkMode::kReceiver);
    ASSERT_NE(receiver, nullptr);
    ASSERT_NE(Start("b-wired", emu::LinkMode::kWired), nullptr);
    manager_.ReopenDevices();
    manager_.SelectDevice(kModel);
    ASSERT_TRUE(receiver->SetLink(false));
    // Gives the receiver's link report time to arrive, so a report not being read is not just a
    // matter of timing.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    ReportBuffer report{};
    int type = 0;
    // With a wired mouse current, only that device is read; the receiver's report stays unread,
    // and its entry stays connected.
    EXPECT_FALSE(manager_.ReadNotification(report, report.size(), type));
    EXPECT_EQ(report[0], 0);
    const DeviceEntry* receiver_entry = EntryWithPid(kReceiverPid);
    ASSERT_NE(receiver_entry, nullptr);
    EXPECT_EQ(receiver_entry->link_state, kLinkConnected);
}

}  // namespace
}  // namespace vantrel
