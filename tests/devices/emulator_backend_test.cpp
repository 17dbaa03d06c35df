/*
 * Tests the emulator backend, which lists emulated HID interfaces from the files in a folder and
 * opens each one by its socket path, and the emulator device, whose write pads a report, sends it
 * and waits for an acknowledgement, and whose read waits up to a time-out for the next report.
 * EmulatorBackendTest runs a real emulated wired mouse in a temporary folder and checks
 * enumeration, answers, time-outs, unplugging, stopping and open errors. EmulatorDeviceTest plays
 * the peer itself over a socket pair to control when acknowledgements come. The standalone tests
 * cover pacing, padding as recorded in the packet log, and the permission error.
 */
#include "devices/emulator_backend.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <array>
#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <thread>

#include "devices/emu_fixture.h"
#include "devices/other_user.h"
#include "emu/mouse_core.h"
#include "support/test_support.h"

namespace vantrel {
namespace {

using Clock = std::chrono::steady_clock;
using Report = std::array<std::uint8_t, 65>;

constexpr int kAnswerWaitMs = 2000;  // far beyond any answer of an unpaced emulator

// The device-information query as the program writes it: 33 bytes, report
// number 0, code 0x10, checksum 0.
std::vector<std::uint8_t> InfoQuery() {
    std::vector<std::uint8_t> query(33, 0x00);
    query[1] = 0x10;
    return query;
}

// Returns Write's count, which is the padded report length, not the number of bytes passed: 65 for
// the 33-byte query.
int WriteAll(HidDevice& device, const std::vector<std::uint8_t>& bytes) {
    return device.Write(bytes.data(), bytes.size());
}

// The ASSERT returns only from this helper; the calling test goes on. The answer starts with the
// query's code, with no report-number byte in front, and carries the model id at bytes 4 to 7.
void ExpectInfoAnswer(const Report& answer, int length) {
    ASSERT_GE(length, 8);
    EXPECT_EQ(answer[0], 0x10);
    EXPECT_EQ(answer[1], 0x00);
    EXPECT_EQ(std::string(answer.begin() + 4, answer.begin() + 8), "V7PW");
}

// Two lowercase hex digits per byte with no separators, as the packet log writes them.
std::string Hex(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 0xF];
    }
    return text;
}

class EmulatorBackendTest : public ::testing::Test {
protected:
    // Every test in this fixture starts from a running, plugged emulator; without one the test
    // stops here.
    void SetUp() override {
        server_ = test::StartEmulator(test::WiredMouseOptions(dir_.path()));
        ASSERT_NE(server_, nullptr);
    }

    // The error starts as Other, so the check fails unless Open reports None; a null device is
    // left for the caller to assert on.
    std::unique_ptr<HidDevice> OpenInterface(int number) {
        HidOpenError error = HidOpenError::Other;
        auto device = backend_.Open(server_->SocketPath(number).string(), &error);
        EXPECT_EQ(error, HidOpenError::None);
        return device;
    }

    test::TempDir dir_;
    std::unique_ptr<emu::EmuServer> server_;
    // Declared after dir_, so the backend is built with the path of a folder that already exists.
    EmulatorBackend backend_{dir_.path()};
};

TEST_F(EmulatorBackendTest, EnumerationFindsThePointerConfigurationAndUpdateInterfaces) {
    const std::vector<HidDeviceInfo> interfaces = backend_.Enumerate();
    ASSERT_EQ(interfaces.size(), 3u);
    std::map<int, HidDeviceInfo> by_number;
    for (const HidDeviceInfo& info : interfaces) by_number[info.interface_number] = info;
    // Equal size after keying by interface number shows that the three interfaces have distinct
    // numbers.
    ASSERT_EQ(by_number.size(), 3u);
    const std::map<int, std::pair<unsigned, unsigned>> usages = {
        {emu::kPointerInterface, {0x0001, 0x0002}},
        {emu::kConfigurationInterface, {0x0001, 0x0000}},
        {emu::kUpdateInterface, {0xFFEF, 0x0000}}};
    for (const auto& [number, usage] : usages) {
        ASSERT_TRUE(by_number.contains(number)) << "interface " << number;
        const HidDeviceInfo& info = by_number[number];
        EXPECT_EQ(info.usage_page, usage.first) << "interface " << number;
        EXPECT_EQ(info.usage, usage.second) << "interface " << number;
        EXPECT_EQ(info.vid, 0x1209u);
        EXPECT_EQ(info.pid, 0x0001u);
        // Each enumerated path is the socket path that Open takes.
        EXPECT_EQ(info.path, server_->SocketPath(number).string());
        EXPECT_FALSE(info.product.empty());
    }
}

TEST_F(EmulatorBackendTest, AnUnpluggedDeviceIsNoLongerEnumerated) {
    // Unplugging drops every interface from enumeration, and plugging brings all three back.
    ASSERT_TRUE(server_->Unplug());
    EXPECT_TRUE(backend_.Enumerate().empty());
    ASSERT_TRUE(server_->Plug());
    EXPECT_EQ(backend_.Enumerate().size(), 3u);
}

TEST_F(EmulatorBackendTest, AMissingFolderEnumeratesToNothing) {
    // A folder that does not exist enumerates to nothing instead of failing.
    EXPECT_TRUE(EmulatorBackend(dir_ / "nowhere").Enumerate().empty());
}

TEST_F(EmulatorBackendTest, TheInformationQueryIsAcknowledgedAndAnswered) {
    auto device = OpenInterface(emu::kConfigurationInterface);
    ASSERT_NE(device, nullptr);
    // The write returns the 65-byte padded length, and the answer follows within the wait.
    EXPECT_EQ(WriteAll(*device, InfoQuery()), 65);
    Report answer{};
    ExpectInfoAnswer(answer, device->Read(answer.data(), answer.size(), kAnswerWaitMs));
}

TEST_F(EmulatorBackendTest, AReadWhileNothingComesTimesOutWithZero) {
    auto device = OpenInterface(emu::kConfigurationInterface);
    ASSERT_NE(device, nullptr);
    Report report{};
    const auto start = Clock::now();
    EXPECT_EQ(device->Read(report.data(), report.size(), 50), 0);
    // A small slack below 50 ms allows for clock granularity while still showing that the read
    // waited.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(45));
}

TEST_F(EmulatorBackendTest, EveryOpenConnectionGetsItsOwnCopyOfTheAnswer) {
    // Both connections are open before the query, so each receives its own copy of the one answer.
    auto first = OpenInterface(emu::kConfigurationInterface);
    auto second = OpenInterface(emu::kConfigurationInterface);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(WriteAll(*first, InfoQuery()), 65);
    Report answer{};
    ExpectInfoAnswer(answer, first->Read(answer.data(), answer.size(), kAnswerWaitMs));
    answer = {};
    ExpectInfoAnswer(answer, second->Read(answer.data(), answer.size(), kAnswerWaitMs));
}

TEST_F(EmulatorBackendTest, UnpluggingMakesReadAndWriteFailAtOnce) {
    auto device = OpenInterface(emu::kConfigurationInterface);
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(server_->Unplug());
    Report report{};
    const auto start = Clock::now();
    // The read fails at once instead of waiting out its 10-second time-out.
    EXPECT_EQ(device->Read(report.data(), report.size(), 10000), -1);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5)) << "the read waited for its time-out";
    EXPECT_EQ(WriteAll(*device, InfoQuery()), -1);
    // A second read fails the same way, so the failure persists.
    EXPECT_EQ(device->Read(report.data(), report.size(), 10000), -1);
}

TEST_F(EmulatorBackendTest, AnUnplugDuringAWaitingReadEndsTheRead) {
    auto device = OpenInterface(emu::kConfigurationInterface);
    ASSERT_NE(device, nullptr);
    // The unplug comes 50 ms into a read that would otherwise wait 10 seconds.
    std::thread unplugger([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        server_->Unplug();
    });
    Report report{};
    const auto start = Clock::now();
    const int result = device->Read(report.data(), report.size(), 10000);
    unplugger.join();
    EXPECT_EQ(result, -1);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5)) << "the read waited for its time-out";
}

TEST_F(EmulatorBackendTest, AnEmulatorThatStopsMakesItsConnectionsFail) {
    auto device = OpenInterface(emu::kConfigurationInterface);
    ASSERT_NE(device, nullptr);
    // After Stop, an open connection fails on write and a new Open reports NotFound.
    server_->Stop();
    EXPECT_EQ(WriteAll(*device, InfoQuery()), -1);
    HidOpenError error = HidOpenError::None;
    EXPECT_EQ(backend_.Open(server_->SocketPath(emu::kConfigurationInterface).string(), &error), nullptr);
    EXPECT_EQ(error, HidOpenError::NotFound);
}

TEST_F(EmulatorBackendTest, APluggedAgainDeviceOpensAndAnswers) {
    // Unplugging and plugging again leaves the interface openable and answering.
    ASSERT_TRUE(server_->Unplug());
    ASSERT_TRUE(server_->Plug());
    auto device = OpenInterface(emu::kConfigurationInterface);
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(WriteAll(*device, InfoQuery()), 65);
    Report answer{};
    ExpectInfoAnswer(answer, device->Read(answer.data(), answer.size(), kAnswerWaitMs));
}

TEST_F(EmulatorBackendTest, TheProductStringIsTheOneOfTheFacts) {
    auto device = OpenInterface(emu::kConfigurationInterface);
    ASSERT_NE(device, nullptr);
    const std::vector<HidDeviceInfo> interfaces = backend_.Enumerate();
    ASSERT_FALSE(interfaces.empty());
    // The device reports the product string and path that enumeration lists for it.
    EXPECT_EQ(device->ProductString(), interfaces.front().product);
    EXPECT_EQ(device->Path(), server_->SocketPath(emu::kConfigurationInterface).string());
}

TEST_F(EmulatorBackendTest, OpeningAnInterfaceThatDoesNotExistFailsWithNotFound) {
    HidOpenError error = HidOpenError::None;
    // No socket of that name exists in the folder.
    EXPECT_EQ(backend_.Open((dir_ / "mouse-7.sock").string(), &error), nullptr);
    EXPECT_EQ(error, HidOpenError::NotFound);
}

TEST_F(EmulatorBackendTest, FactsWithoutAListeningSocketFailWithNotFound) {
    // An interface file with no listening socket beside it cannot be opened; the error is
    // NotFound.
    test::WriteFileBytes(dir_ / "ghost-2.hid", "vid=1209\npid=0001\ninterface=2\n");
    HidOpenError error = HidOpenError::None;
    EXPECT_EQ(backend_.Open((dir_ / "ghost-2.sock").string(), &error), nullptr);
    EXPECT_EQ(error, HidOpenError::NotFound);
}

TEST(EmulatorBackend, ReportsArrivingBeforeTheAcknowledgementAreNotLost) {
    test::TempDir dir;
    // With pacing, the DPI report queued first leaves before the query's
    // acknowledgement, so it arrives while the write still waits.
    auto server = test::StartEmulator(test::WiredMouseOptions(dir.path(), 20));
    ASSERT_NE(server, nullptr);
    EmulatorBackend backend(dir.path());
    auto device = backend.Open(server->SocketPath(emu::kConfigurationInterface).string());
    ASSERT_NE(device, nullptr);
    // The DPI report is queued before the query is written.
    ASSERT_TRUE(server->DpiButton());
    ASSERT_EQ(WriteAll(*device, InfoQuery()), 65);
    Report report{};
    ASSERT_GT(device->Read(report.data(), report.size(), kAnswerWaitMs), 0);
    // The report that came before the acknowledgement is read first, ahead of the query's answer.
    EXPECT_EQ(report[0], 0xC2);
    report = {};
    ExpectInfoAnswer(report, device->Read(report.data(), report.size(), kAnswerWaitMs));
}

TEST(EmulatorBackend, WritesArePaddedAsHidrawPadsThem) {
    test::TempDir dir;
    emu::EmuServerOptions options = test::WiredMouseOptions(dir.path());
    // The server logs each packet it receives as "OUT", the interface and the hex bytes.
    options.log_file = dir / "packets.log";
    auto server = test::StartEmulator(options);
    ASSERT_NE(server, nullptr);
    EmulatorBackend backend(dir.path());
    auto configuration = backend.Open(server->SocketPath(emu::kConfigurationInterface).string());
    auto update = backend.Open(server->SocketPath(emu::kUpdateInterface).string());
    ASSERT_NE(configuration, nullptr);
    ASSERT_NE(update, nullptr);
    ASSERT_EQ(WriteAll(*configuration, InfoQuery()), 65);
    const std::vector<std::uint8_t> update_report = {0x05, 0x01, 0x02};
    // The update interface pads to 64 bytes instead of 65.
    ASSERT_EQ(WriteAll(*update, update_report), 64);
    // The server is stopped before the log is read.
    server->Stop();

    std::vector<std::uint8_t> padded_query = InfoQuery();
    padded_query.resize(65, 0x00);
    std::vector<std::uint8_t> padded_update = update_report;
    padded_update.resize(64, 0x00);
    const std::string log = test::ReadFileBytes(dir / "packets.log");
    EXPECT_NE(log.find("OUT 2 " + Hex(padded_query) + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find("OUT 3 " + Hex(padded_update) + "\n"), std::string::npos) << log;
}

TEST(EmulatorBackend, ASocketThisUserMayNotUseFailsWithPermissionDenied) {
    test::TempDir dir;
    ::chmod(dir.path().c_str(), 0755);
    emu::EmuServerOptions options = test::WiredMouseOptions(dir.path());
    options.deny_open = true;
    auto server = test::StartEmulator(options);
    ASSERT_NE(server, nullptr);
    const std::string socket = server->SocketPath(emu::kConfigurationInterface).string();
    // The lambda runs under another user; its 0 result means Open failed with PermissionDenied.
    const int status = test::RunAsUnprivileged([&] {
        HidOpenError error = HidOpenError::None;
        const bool opened = EmulatorBackend(dir.path()).Open(socket, &error) != nullptr;
        return !opened && error == HidOpenError::PermissionDenied ? 0 : 1;
    });
    // Without a user to run as, nothing can be shown, so the test is skipped.
    if (status == test::kNoUnprivilegedUser) GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(status, 0);
}

// The device against a peer the test plays itself, for what an emulator
// that behaves never shows: a missing or late acknowledgement.
class EmulatorDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        int fds[2];
        // SEQPACKET keeps message boundaries, so each send is one report and each recv takes
        // exactly one.
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds), 0);
        peer_ = UniqueFd(fds[1]);
        // The device gets one end with a 65-byte report length; the test keeps the other end as
        // the peer.
        device_ = std::make_unique<EmulatorDevice>(UniqueFd(fds[0]), "peer", 65, "Peer");
    }

    std::vector<std::uint8_t> PeerReceive() {
        // 256 bytes exceeds any report here, so no packet is cut; on error or close the result is
        // empty.
        std::vector<std::uint8_t> packet(256);
        const ssize_t count = ::recv(peer_.Get(), packet.data(), packet.size(), 0);
        packet.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
        return packet;
    }

    void PeerSend(const std::vector<std::uint8_t>& packet) {
        // MSG_NOSIGNAL keeps a closed device end from raising SIGPIPE in the test.
        ASSERT_EQ(::send(peer_.Get(), packet.data(), packet.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(packet.size()));
    }

    void PeerAck() { PeerSend({EmulatorDevice::kAck}); }

    UniqueFd peer_;
    std::unique_ptr<EmulatorDevice> device_;
};

TEST_F(EmulatorDeviceTest, AWriteReturnsOnlyOnceTheReportIsAcknowledged) {
    // The flag is set just before the acknowledgement is sent, so seeing it set when Write returns
    // shows that the write waited for it.
    std::atomic<bool> acknowledged = false;
    std::vector<std::uint8_t> received;
    std::thread peer([&] {
        received = PeerReceive();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        acknowledged = true;
        PeerAck();
    });
    const int written = WriteAll(*device_, InfoQuery());
    const bool acknowledged_before_return = acknowledged;
    peer.join();
    EXPECT_EQ(written, 65);
    EXPECT_TRUE(acknowledged_before_return);
    std::vector<std::uint8_t> expected = InfoQuery();
    expected.resize(65, 0x00);
    // The peer received the 33-byte query padded with zeros to 65 bytes.
    EXPECT_EQ(received, expected);
}

TEST_F(EmulatorDeviceTest, AWriteThatIsNeverAcknowledgedFails) {
    // Nobody acknowledges, so the write fails, yet the padded report was still sent.
    EXPECT_EQ(WriteAll(*device_, InfoQuery()), -1);
    EXPECT_EQ(PeerReceive().size(), 65u);
}

TEST_F(EmulatorDeviceTest, ReportsBeforeTheAcknowledgementAreReadInTheirOrder) {
    std::thread peer([&] {
        PeerReceive();
        PeerSend({0xC2, 0x00, 0x01});
        PeerSend({0x10, 0x00, 0x02});
        PeerAck();
    });
    ASSERT_EQ(WriteAll(*device_, InfoQuery()), 65);
    peer.join();
    Report report{};
    // Reports that arrived while the write waited are kept and handed out in order; a time-out of
    // 0 returns at once.
    ASSERT_EQ(device_->Read(report.data(), report.size(), 0), 3);
    EXPECT_EQ(report[2], 0x01);
    ASSERT_EQ(device_->Read(report.data(), report.size(), 0), 3);
    EXPECT_EQ(report[2], 0x02);
    // Nothing is left after the two reports, and the acknowledgement itself is never handed out.
    EXPECT_EQ(device_->Read(report.data(), report.size(), 0), 0);
}

TEST_F(EmulatorDeviceTest, AReadSkipsAnAcknowledgementThatCameLate) {
    // An acknowledgement with no write waiting for it is skipped by the next read, which returns
    // the report behind it.
    PeerAck();
    PeerSend({0x10, 0x00, 0x07});
    Report report{};
    ASSERT_EQ(device_->Read(report.data(), report.size(), kAnswerWaitMs), 3);
    EXPECT_EQ(report[2], 0x07);
}

TEST_F(EmulatorDeviceTest, AReportLongerThanTheBufferIsCutToIt) {
    std::vector<std::uint8_t> long_report(64);
    for (std::size_t i = 0; i < long_report.size(); ++i) long_report[i] = static_cast<std::uint8_t>(i + 1);
    PeerSend(long_report);
    std::array<std::uint8_t, 8> small{};
    ASSERT_EQ(device_->Read(small.data(), small.size(), kAnswerWaitMs), 8);
    EXPECT_TRUE(std::equal(small.begin(), small.end(), long_report.begin()));
    // The rest of the 64-byte packet is discarded instead of being read as a report of its own.
    EXPECT_EQ(device_->Read(small.data(), small.size(), 0), 0) << "the cut-off rest is no report of its own";
}

TEST_F(EmulatorDeviceTest, AClosedPeerMakesReadAndWriteFailAtOnce) {
    // Closing the peer makes the read fail at once despite its 10-second time-out, and the write
    // fails too.
    peer_.Reset();
    Report report{};
    EXPECT_EQ(device_->Read(report.data(), report.size(), 10000), -1);
    EXPECT_EQ(WriteAll(*device_, InfoQuery()), -1);
}

TEST_F(EmulatorDeviceTest, AnEmptyWriteFailsWithoutSending) {
    const std::uint8_t byte = 0;
    // A zero-length write fails at once.
    EXPECT_EQ(device_->Write(&byte, 0), -1);
    std::uint8_t packet[8];
    // The non-blocking recv finding nothing shows that no packet was sent.
    EXPECT_EQ(::recv(peer_.Get(), packet, sizeof packet, MSG_DONTWAIT), -1);
}

TEST(EmulatorDevice, TheUpdateChannelIsPaddedToItsSixtyFourByteReport) {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds), 0);
    UniqueFd peer(fds[1]);
    // A 64-byte report length with an empty product string, as the update channel uses.
    EmulatorDevice device(UniqueFd(fds[0]), "update", 64, "");
    const std::uint8_t ack = EmulatorDevice::kAck;
    ASSERT_EQ(::send(peer.Get(), &ack, 1, 0), 1);  // taken early: the write finds it waiting
    const std::vector<std::uint8_t> block = {0x05, 0x00, 0x01};
    // The acknowledgement already waiting satisfies the write, which returns the padded length of
    // 64.
    EXPECT_EQ(device.Write(block.data(), block.size()), 64);
    std::vector<std::uint8_t> packet(256);
    packet.resize(static_cast<std::size_t>(::recv(peer.Get(), packet.data(), packet.size(), 0)));
    std::vector<std::uint8_t> expected = block;
    expected.resize(64, 0x00);
    EXPECT_EQ(packet, expected);
}

}  // namespace
}  // namespace vantrel
