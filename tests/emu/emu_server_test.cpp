/*
 * Runs the emulated mouse server end to end through its filesystem sockets. Start creates a socket
 * and a facts file for each of interfaces 0, 2 and 3, plus a control socket, in the chosen folder.
 * Each report written to an interface is first acknowledged with the single byte 0x06 and then
 * answered with a 64-byte report that every open connection on that interface receives. Unplug and
 * Plug remove and recreate the interface files while the mouse state is kept. Faults change when
 * and whether answers come, and the control socket takes the same text commands as ctl.
 */
#include "emu/emu_server.h"

#include <sys/stat.h>

#include <chrono>
#include <memory>

#include <gtest/gtest.h>

#include "emu/ctl_client.h"
#include "emu/emu_test_support.h"
#include "emu/mouse_core.h"
#include "emu/presets.h"
#include "emu/update_reports.h"
#include "support/test_support.h"

namespace vantrel::emu {
namespace {

using test::Bytes;
using test::Eventually;
using test::MakeCommand;
using test::MakeGet;
using test::SocketClient;

// Each test gets its own temporary folder, and servers live in its "emu" subfolder with preset 101
// in the requested link mode.
class EmuServerTest : public ::testing::Test {
protected:
    EmuServerOptions Options(LinkMode mode = LinkMode::kWired) const {
        EmuServerOptions options;
        options.dir = dir.path() / "emu";
        // Both optionals are dereferenced unchecked, so preset 101 must exist and must have a
        // configuration for the mode asked for.
        options.mouse = *ConfigFor(*FindPreset(101), mode);
        return options;
    }
    std::unique_ptr<EmuServer> StartServer(EmuServerOptions options) {
        auto server = std::make_unique<EmuServer>(std::move(options));
        // A failed Start marks the test as failed without stopping it, and the server is returned
        // either way.
        EXPECT_TRUE(server->Start());
        return server;
    }
    std::unique_ptr<EmuServer> StartServer() { return StartServer(Options()); }

    vantrel::test::TempDir dir;
};

TEST_F(EmuServerTest, StartMakesEveryInterfaceAndTheControlSocket) {
    auto server = StartServer();
    for (int number : {0, 2, 3}) {
        EXPECT_TRUE(std::filesystem::is_socket(server->SocketPath(number))) << number;
        EXPECT_TRUE(std::filesystem::is_regular_file(server->FactsPath(number))) << number;
    }
    EXPECT_TRUE(std::filesystem::is_socket(server->ControlPath()));
    EXPECT_EQ(server->ControlPath().filename(), "mouse.ctl");
    EXPECT_EQ(server->FactsPath(2).filename(), "mouse-2.hid");
    // The facts follow FormatInterfaceFacts: the vid and pid in hex, the release 0x0105 as 261.
    EXPECT_EQ(vantrel::test::ReadFileBytes(server->FactsPath(2)),
              "vid=1209\npid=0001\nrelease=261\nusage_page=1\nusage=0\ninterface=2\n"
              "product=Vantrel V7 Pro Wireless\n");
    // Interface 0 declares HID usage page 1, usage 2, and interface 3 declares page 65519
    // (0xFFEF), inside the vendor-defined range.
    EXPECT_NE(vantrel::test::ReadFileBytes(server->FactsPath(0)).find("usage_page=1\nusage=2\n"), std::string::npos);
    EXPECT_NE(vantrel::test::ReadFileBytes(server->FactsPath(3)).find("usage_page=65519\nusage=0\n"),
              std::string::npos);
}

TEST_F(EmuServerTest, StopRemovesEveryFile) {
    auto server = StartServer();
    server->Stop();
    // Stop deletes every socket and facts file but keeps the folder itself, which is left empty.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "emu"));
    EXPECT_FALSE(server->Running());
}

TEST_F(EmuServerTest, ACommandIsAcknowledgedThenAnswered) {
    auto server = StartServer();
    SocketClient client;
    ASSERT_TRUE(client.Connect(server->SocketPath(kConfigurationInterface)));
    ASSERT_TRUE(client.Write(MakeGet(0x10)));
    // The acknowledgement arrives as its own one-byte read, separate from the answer.
    EXPECT_EQ(client.Read(), Bytes{0x06});
    const auto answer = client.Read();
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->size(), 64u);
    // The answer repeats the command byte 0x10, carries status 0 in byte 1 and holds the model id
    // V7PW from byte 4.
    EXPECT_EQ(Bytes(answer->begin(), answer->begin() + 8), (Bytes{0x10, 0x00, 0x01, 0x0B, 'V', '7', 'P', 'W'}));
}

TEST_F(EmuServerTest, EveryConnectionGetsItsOwnCopyOfTheAnswer) {
    auto server = StartServer();
    SocketClient writer;
    SocketClient listener;
    ASSERT_TRUE(writer.Connect(server->SocketPath(kConfigurationInterface)));
    ASSERT_TRUE(listener.Connect(server->SocketPath(kConfigurationInterface)));
    // Waiting until the server counts both connections makes sure the listener is registered
    // before the write; otherwise it could miss the answer.
    ASSERT_TRUE(Eventually([&] { return server->ConnectionCount(kConfigurationInterface) == 2; }));
    ASSERT_TRUE(writer.WriteAcknowledged(MakeGet(0x12)));
    const auto first = writer.Read();
    const auto second = listener.Read();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->at(0), 0x12);
    // The acknowledgement goes only to the writer: the listener's first read is already the
    // answer, byte for byte the same as the writer's.
    EXPECT_EQ(*first, *second);
}

TEST_F(EmuServerTest, ASetIsStoredAndReadBackThroughTheSocket) {
    auto server = StartServer();
    SocketClient client;
    ASSERT_TRUE(client.Connect(server->SocketPath(kConfigurationInterface)));
    ASSERT_TRUE(client.WriteAcknowledged(MakeCommand(0x02, 0x01, 0x01, {0x10})));
    // The set's own answer is read and discarded so that the next read belongs to the get; byte 4
    // of the 0x12 answer then shows the stored 0x10.
    ASSERT_TRUE(client.Read());
    ASSERT_TRUE(client.WriteAcknowledged(MakeGet(0x12)));
    const auto answer = client.Read();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->at(4), 0x10);
}

TEST_F(EmuServerTest, UnplugRemovesTheInterfacesAndEndsTheirConnections) {
    auto server = StartServer();
    SocketClient client;
    ASSERT_TRUE(client.Connect(server->SocketPath(kConfigurationInterface)));
    // Waiting for the connection to register ensures Unplug has a live connection to end.
    ASSERT_TRUE(Eventually([&] { return server->ConnectionCount(kConfigurationInterface) == 1; }));
    ASSERT_TRUE(server->Unplug());
    for (int number : {0, 2, 3}) {
        EXPECT_FALSE(std::filesystem::exists(server->SocketPath(number))) << number;
        EXPECT_FALSE(std::filesystem::exists(server->FactsPath(number))) << number;
    }
    // The control socket stays, so the device can still be reached and plugged back in over it.
    EXPECT_TRUE(std::filesystem::exists(server->ControlPath()));
    EXPECT_EQ(client.Read(), Bytes{});  // end of file, as from a vanished hidraw device
    EXPECT_FALSE(server->Plugged());
    SocketClient late;
    // Once the socket file is gone, new connections fail.
    EXPECT_FALSE(late.Connect(server->SocketPath(kConfigurationInterface)));
}

TEST_F(EmuServerTest, PlugBringsTheInterfacesBackWithTheMouseState) {
    auto server = StartServer();
    {
        SocketClient client;
        ASSERT_TRUE(client.Connect(server->SocketPath(kConfigurationInterface)));
        // The set is made on a connection that closes before the unplug, so the value read after
        // Plug shows that the mouse state, not just a connection, survives.
        ASSERT_TRUE(client.WriteAcknowledged(MakeCommand(0x02, 0x01, 0x01, {0x20})));
    }
    ASSERT_TRUE(server->Unplug());
    ASSERT_TRUE(server->Plug());
    EXPECT_TRUE(std::filesystem::exists(server->FactsPath(kConfigurationInterface)));
    SocketClient client;
    ASSERT_TRUE(client.Connect(server->SocketPath(kConfigurationInterface)));
    ASSERT_TRUE(client.WriteAcknowledged(MakeGet(0x12)));
    const auto answer = client.Read();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->at(4), 0x20);
}

// The write is taken at the end of the frame it arrives in, the answer
// follows a whole frame later.
TEST_F(EmuServerTest, PacingPutsTheAnswerAFrameAfterTheWrite) {
    EmuServerOptions options = Options();
    options.pace_ms = 5;
    auto server = StartServer(std::move(options));
    SocketClient client;
    ASSERT_TRUE(client.Connect(server->SocketPath(kConfigurationInterface)));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(client.WriteAcknowledged(MakeGet(0x10)));
    ASSERT_TRUE(client.Read());
    // Only a lower bound is checked, because scheduling can delay the answer but cannot bring it
    // before the frame ends.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(5));
}

TEST_F(EmuServerTest, ALateAnswerComesAfterItsDelay) {
    auto server = StartServer();
    ASSERT_TRUE(server->SetFault({FaultKind::kLate, 50}));
    SocketClient client;
    ASSERT_TRUE(client.Connect(server->SocketPath(kConfigurationInterface)));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(client.WriteAcknowledged(MakeGet(0x10)));
    ASSERT_TRUE(client.Read());
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(45));
}

TEST_F(EmuServerTest, ASilentMouseStillAcknowledgesWrites) {
    auto server = StartServer();
    ASSERT_TRUE(server->SetFault({FaultKind::kSilent, 0}));
    SocketClient client;
    ASSERT_TRUE(client.Connect(server->SocketPath(kConfigurationInterface)));
    ASSERT_TRUE(client.WriteAcknowledged(MakeGet(0x10)));
    // The write is still acknowledged, but the bounded read times out with no answer.
    EXPECT_FALSE(client.Read(100));
}

// The count includes the packet that triggers the fault: the second packet gets its full answer
// first, then the connection reaches end of file and the facts file is removed.
TEST_F(EmuServerTest, UnplugAfterTwoPacketsUnplugsAfterAnsweringTheSecond) {
    auto server = StartServer();
    ASSERT_TRUE(server->SetFault({FaultKind::kUnplugAfter, 2}));
    SocketClient client;
    ASSERT_TRUE(client.Connect(server->SocketPath(kConfigurationInterface)));
    ASSERT_TRUE(client.WriteAcknowledged(MakeGet(0x10)));
    ASSERT_TRUE(client.Read());
    EXPECT_TRUE(server->Plugged());
    ASSERT_TRUE(client.WriteAcknowledged(MakeGet(0x10)));
    const auto answer = client.Read();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->size(), 64u);
    EXPECT_EQ(client.Read(), Bytes{});
    EXPECT_FALSE(std::filesystem::exists(server->FactsPath(kConfigurationInterface)));
}

TEST_F(EmuServerTest, UnplugAfterZeroUnplugsAtOnce) {
    auto server = StartServer();
    ASSERT_TRUE(server->SetFault({FaultKind::kUnplugAfter, 0}));
    // With a count of zero there is no packet left to wait for, so the device is already unplugged
    // when SetFault returns.
    EXPECT_FALSE(server->Plugged());
}

TEST_F(EmuServerTest, TheDpiButtonReportReachesAnOpenConnection) {
    auto server = StartServer();
    SocketClient client;
    ASSERT_TRUE(client.Connect(server->SocketPath(kConfigurationInterface)));
    // The report is pushed only to open connections, so the test waits for this one to be
    // registered first.
    ASSERT_TRUE(Eventually([&] { return server->ConnectionCount(kConfigurationInterface) == 1; }));
    ASSERT_TRUE(server->DpiButton(4));
    const auto report = client.Read();
    ASSERT_TRUE(report);
    // Pressing to stage 4 sends an unsolicited report that starts 0xC2 0x46, while stage 9 is
    // refused for this preset.
    EXPECT_EQ(Bytes(report->begin(), report->begin() + 2), (Bytes{0xC2, 0x46}));
    EXPECT_FALSE(server->DpiButton(9));
}

TEST_F(EmuServerTest, AReceiverReportsItsLinkAndAWiredMouseRefuses) {
    auto receiver = StartServer(Options(LinkMode::kReceiver));
    SocketClient client;
    ASSERT_TRUE(client.Connect(receiver->SocketPath(kConfigurationInterface)));
    ASSERT_TRUE(Eventually([&] { return receiver->ConnectionCount(kConfigurationInterface) == 1; }));
    // Dropping a receiver's link sends an unsolicited report that starts 0xC0.
    ASSERT_TRUE(receiver->SetLink(false));
    const auto report = client.Read();
    ASSERT_TRUE(report);
    EXPECT_EQ(Bytes(report->begin(), report->begin() + 4), (Bytes{0xC0, 0x00, 80, 1}));
    // Both servers use the default name in the same folder, and a second device of the same name
    // will not start, so the receiver must stop first.
    receiver->Stop();

    auto wired = StartServer();
    // A wired mouse refuses to change its link.
    EXPECT_FALSE(wired->SetLink(false));
}

TEST_F(EmuServerTest, TheUpdateChannelTakesAnImageThroughItsSocket) {
    auto server = StartServer();
    SocketClient client;
    ASSERT_TRUE(client.Connect(server->SocketPath(kUpdateInterface)));
    for (const auto& report : test::UpdateReportsFor(test::TestImage(100))) {
        ASSERT_TRUE(client.WriteAcknowledged(report));
    }
    // A 100-byte image is recorded as 7 blocks totalling 112 bytes, which is 16 bytes per block
    // with the last block filled out.
    EXPECT_NE(server->StateJson().find("\"blocks\":7,\"bytes\":112"), std::string::npos) << server->StateJson();
}

TEST_F(EmuServerTest, TheLogHasOneLinePerReportButNoAcknowledgements) {
    EmuServerOptions options = Options();
    options.log_file = dir.path() / "packets.log";
    auto server = StartServer(std::move(options));
    SocketClient client;
    ASSERT_TRUE(client.Connect(server->SocketPath(kConfigurationInterface)));
    ASSERT_TRUE(client.WriteAcknowledged(MakeGet(0x20)));
    ASSERT_TRUE(client.Read());
    // Stop comes before the log is read, so every line has been written by then.
    server->Stop();
    // Each line holds the direction, the interface number and the whole 64-byte report as 128 hex
    // digits; the acknowledgement byte never appears.
    const std::string out = "OUT 2 0020" + std::string(126, '0') + "\n";
    const std::string in = "IN 2 2000010201050000" + std::string(112, '0') + "\n";
    EXPECT_EQ(vantrel::test::ReadFileBytes(dir.path() / "packets.log"), out + in);
}

TEST_F(EmuServerTest, ARefusedReportIsLoggedWithItsReasonAndKeptForTheTests) {
    EmuServerOptions options = Options();
    options.log_file = dir.path() / "packets.log";
    auto server = StartServer(std::move(options));
    SocketClient client;
    ASSERT_TRUE(client.Connect(server->SocketPath(kConfigurationInterface)));
    const Bytes wrong = MakeCommand(0x12, 0x01, 0x00);  // a get must carry packet field 0
    // The refused get is still acknowledged and answered, only with status 1 in byte 1.
    ASSERT_TRUE(client.WriteAcknowledged(wrong));
    const auto answer = client.Read();
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)[1], 0x01) << "answered with status 1";
    const std::string hex = "0012000100" + std::string(120, '0');
    // The kept entry has the form "REJECT <interface> <reason> <hex of the report>", and the same
    // line follows the report's OUT line in the log.
    EXPECT_EQ(server->RecentRejections(), std::vector<std::string>{"REJECT 2 packet-field " + hex});
    EXPECT_NE(server->StateJson().find("\"rejected\":1"), std::string::npos) << server->StateJson();
    server->Stop();
    const std::string log = vantrel::test::ReadFileBytes(dir.path() / "packets.log");
    // The comparison stops at the first IN line, leaving the answer's bytes unchecked.
    EXPECT_EQ(log.substr(0, log.find("IN ")), "OUT 2 " + hex + "\nREJECT 2 packet-field " + hex + "\n");
}

TEST_F(EmuServerTest, OnlyTheLastRefusedReportsAreKept) {
    auto server = StartServer();
    SocketClient client;
    ASSERT_TRUE(client.Connect(server->SocketPath(kPointerInterface)));
    // Each get written to the pointer interface is refused, so kKeptRejections + 3 writes overflow
    // the kept list.
    for (std::size_t i = 0; i < EmuServer::kKeptRejections + 3; ++i) ASSERT_TRUE(client.WriteAcknowledged(MakeGet(0x10)));
    // The list stays capped at kKeptRejections, while the counter in the state JSON counts every
    // refusal.
    EXPECT_EQ(server->RecentRejections().size(), EmuServer::kKeptRejections);
    EXPECT_NE(server->StateJson().find("\"rejected\":" + std::to_string(EmuServer::kKeptRejections + 3)),
              std::string::npos);
}

TEST_F(EmuServerTest, DenyOpenRefusesEveryConnection) {
    EmuServerOptions options = Options();
    options.deny_open = true;
    auto server = StartServer(std::move(options));
    struct stat info {};
    ASSERT_EQ(::stat(server->SocketPath(kConfigurationInterface).c_str(), &info), 0);
    // deny_open creates the socket with no permission bits at all, yet the facts file still
    // appears, so the device is visible but cannot be opened.
    EXPECT_EQ(info.st_mode & 0777, 0u);
    EXPECT_TRUE(std::filesystem::exists(server->FactsPath(kConfigurationInterface)));
    SocketClient client;
    // Without privileges the connection fails outright; with them it is closed at once.
    if (client.Connect(server->SocketPath(kConfigurationInterface))) {
        EXPECT_EQ(client.Read(), Bytes{});
    }
    // In both cases the server never counts the connection.
    EXPECT_EQ(server->ConnectionCount(kConfigurationInterface), 0);
}

TEST_F(EmuServerTest, ASecondDeviceOfTheSameNameDoesNotStart) {
    auto server = StartServer();
    EmuServer second(Options());
    // The second server fails, and the first device's files stay in place.
    EXPECT_FALSE(second.Start());
    EXPECT_TRUE(std::filesystem::exists(server->FactsPath(kConfigurationInterface)));
}

TEST_F(EmuServerTest, StaleFilesOfADeadDeviceAreReplaced) {
    std::filesystem::create_directories(dir.path() / "emu");
    vantrel::test::WriteFileBytes(dir.path() / "emu" / "mouse.ctl", "stale");
    vantrel::test::WriteFileBytes(dir.path() / "emu" / "mouse-2.sock", "stale");
    auto server = StartServer();
    // Plain files left under the control and socket names count as leftovers and are replaced by
    // real sockets.
    EXPECT_TRUE(std::filesystem::is_socket(server->SocketPath(kConfigurationInterface)));
}

TEST_F(EmuServerTest, ANameThatIsNotAPlainFileNameDoesNotStart) {
    EmuServerOptions options = Options();
    options.name = "a/b";
    EmuServer server(std::move(options));
    // A slash is not allowed in a device name, so Start refuses it.
    EXPECT_FALSE(server.Start());
}

TEST_F(EmuServerTest, ControlCallsFailWhenNotStarted) {
    EmuServer server(Options());
    EXPECT_FALSE(server.DpiButton());
    EXPECT_FALSE(server.Plug());
    // StateJson gives an empty string before Start, and control calls return false.
    EXPECT_EQ(server.StateJson(), "");
}

TEST_F(EmuServerTest, TheControlSocketAnswersStateAndQuit) {
    auto server = StartServer();
    const auto state = SendControlRequest(dir.path() / "emu", "mouse", "state");
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->ok);
    EXPECT_TRUE(test::JsonReader(state->text).Valid()) << state->text;
    const auto refused = SendControlRequest(dir.path() / "emu", "mouse", "link off");
    ASSERT_TRUE(refused);
    // The request still gets a reply, but ok is false because a wired mouse refuses link changes;
    // an unknown verb is refused the same way.
    EXPECT_FALSE(refused->ok);
    const auto bad = SendControlRequest(dir.path() / "emu", "mouse", "fly");
    ASSERT_TRUE(bad);
    EXPECT_FALSE(bad->ok);
    // A zero timeout checks the quit flag without waiting.
    EXPECT_FALSE(server->WaitForQuit(std::chrono::milliseconds(0)));
    const auto quit = SendControlRequest(dir.path() / "emu", "mouse", "quit");
    ASSERT_TRUE(quit);
    EXPECT_TRUE(quit->ok);
    // quit is answered with ok, and WaitForQuit then sees it within the timeout.
    EXPECT_TRUE(server->WaitForQuit(std::chrono::seconds(2)));
}

TEST_F(EmuServerTest, ControlRequestsUnplugAndPlug) {
    auto server = StartServer();
    // value() throws if no reply comes, which fails the test instead of reading an empty optional.
    ASSERT_TRUE(SendControlRequest(dir.path() / "emu", "mouse", "unplug").value().ok);
    EXPECT_FALSE(std::filesystem::exists(server->FactsPath(kConfigurationInterface)));
    ASSERT_TRUE(SendControlRequest(dir.path() / "emu", "mouse", "plug").value().ok);
    EXPECT_TRUE(std::filesystem::exists(server->FactsPath(kConfigurationInterface)));
}

TEST_F(EmuServerTest, NoDeviceMeansNoReply) {
    // With no server started, no control socket exists, so the request returns an empty optional.
    EXPECT_FALSE(SendControlRequest(dir.path(), "mouse", "state"));
}

TEST_F(EmuServerTest, TwoDevicesShareOneFolder) {
    EmuServerOptions first = Options();
    EmuServerOptions second = Options();
    // A different name gives separate file names, so both devices can share one folder.
    second.name = "other";
    second.mouse = *ConfigFor(*FindPreset(103), LinkMode::kWired);
    auto a = StartServer(std::move(first));
    auto b = StartServer(std::move(second));
    SocketClient client;
    ASSERT_TRUE(client.Connect(dir.path() / "emu" / "other-2.sock"));
    ASSERT_TRUE(client.WriteAcknowledged(MakeGet(0x10)));
    const auto answer = client.Read();
    ASSERT_TRUE(answer);
    // Byte 5 is the second character of the model id, and '3' comes from preset 103's V3LT, so the
    // request reached the second device.
    EXPECT_EQ(answer->at(5), '3');
}

}  // namespace
}  // namespace vantrel::emu
