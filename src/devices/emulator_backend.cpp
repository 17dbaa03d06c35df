/*
 * Emulates hidraw interfaces over Unix sequenced-packet sockets. The backend turns the facts files
 * of its folder, sorted by path, into interface descriptions, and opens an interface by connecting
 * to its socket path, picking the padded write length from the facts' usage page. Each
 * EmulatorDevice sends one padded report per packet and waits for the one-byte acknowledgement.
 * Reports that arrive before that acknowledgement are queued in a bounded deque, which Read serves
 * before it touches the socket. ReceivePacket and SendPacket set the closed flag that ends later
 * I/O.
 */
#include "devices/emulator_backend.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "devices/emulator_facts.h"
#include "devices/output_padding.h"

namespace vantrel {

namespace {

// What hidraw writes to each kind of emulated interface: report number and
// 64 payload bytes, or the update report, which carries its report number
// as its first byte.
constexpr std::size_t kConfigurationWriteLength = 65;
constexpr std::size_t kUpdateWriteLength = 64;

// Larger than any report; a longer packet is cut as a datagram would be.
constexpr std::size_t kMaxPacketBytes = 1024;
// As the kernel's hidraw queue, the oldest kept report gives way when this
// many wait unread.
constexpr std::size_t kMaxKeptReports = 64;

using Clock = std::chrono::steady_clock;

// No deadline gives -1, so poll waits without end. Rounding up means a deadline 0.2 ms away waits
// 1 ms instead of spinning at 0. A deadline already passed gives 0, a non-blocking check.
int PollWaitMs(const std::optional<Clock::time_point>& deadline) {
    if (!deadline) return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Only a packet of exactly one byte counts, so a longer report whose first byte equals kAck is
// still a report.
bool IsAck(const std::vector<std::uint8_t>& packet) {
    return packet.size() == 1 && packet[0] == EmulatorDevice::kAck;
}

// The rest of a longer report is lost: a 65-byte report read into a 64-byte buffer returns 64.
int CopyOut(const std::vector<std::uint8_t>& report, std::uint8_t* data, std::size_t length) {
    const std::size_t count = std::min(length, report.size());
    std::copy_n(report.begin(), count, data);
    return static_cast<int>(count);
}

// ECONNREFUSED means the socket file exists but nobody listens; the caller reports that as not
// found.
HidOpenError ConnectError(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
        case ECONNREFUSED: return HidOpenError::NotFound;
        case EACCES:
        case EPERM: return HidOpenError::PermissionDenied;
        default: return HidOpenError::Other;
    }
}

// Why the facts of an interface could not be read: gone (unplugged), kept
// from this user, or not facts at all.
HidOpenError MissingFactsError(const std::filesystem::path& facts_file) {
    // If existence cannot be checked because a parent folder refuses search, the answer is
    // PermissionDenied; any other failure means the file is gone. An existing file that this user
    // may not read is also PermissionDenied; a readable one simply did not parse.
    if (::access(facts_file.c_str(), F_OK) != 0) {
        return errno == EACCES ? HidOpenError::PermissionDenied : HidOpenError::NotFound;
    }
    if (::access(facts_file.c_str(), R_OK) != 0 && errno == EACCES) return HidOpenError::PermissionDenied;
    return HidOpenError::Other;
}

// Connects to the socket at `path`; the error tells why not.
UniqueFd Connect(const std::string& path, HidOpenError& error) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must also hold the terminating null, which the memcpy copies along with the text.
    if (path.size() >= sizeof address.sun_path) {
        error = HidOpenError::Other;
        return {};
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // Sequenced packets keep report boundaries, so each recv yields one whole report.
    UniqueFd socket(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    if (!socket.Valid()) {
        error = HidOpenError::Other;
        return {};
    }
    if (::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        error = ConnectError(errno);
        return {};
    }
    error = HidOpenError::None;
    return socket;
}

}  // namespace

EmulatorDevice::EmulatorDevice(UniqueFd socket, std::string path, std::size_t write_length, std::string product)
    : socket_(std::move(socket)), path_(std::move(path)), write_length_(write_length), product_(std::move(product)) {}

int EmulatorDevice::Write(const std::uint8_t* data, std::size_t length) {
    if (closed_ || data == nullptr || length == 0) return -1;
    const std::vector<std::uint8_t> packet = PadOutputReport(data, length, write_length_);
    if (!SendPacket(packet)) return -1;
    // The deadline starts after the send, and kept reports do not extend it.
    const Deadline deadline = Clock::now() + std::chrono::milliseconds(kAckTimeoutMs);
    std::vector<std::uint8_t> incoming;
    for (;;) {
        if (ReceivePacket(incoming, deadline) != Received::Packet) return -1;
        // Success reports the padded size, for example 65 on a configuration interface even for a
        // 9-byte command.
        if (IsAck(incoming)) return static_cast<int>(packet.size());
        Keep(std::move(incoming));
    }
}

int EmulatorDevice::Read(std::uint8_t* data, std::size_t length, int timeout_ms) {
    if (data == nullptr) return -1;
    // Kept reports are still served after the connection closed, so Gone stays false until they
    // are drained.
    if (!kept_.empty()) {
        const int count = CopyOut(kept_.front(), data, length);
        kept_.pop_front();
        return count;
    }
    if (closed_) return -1;
    const Deadline deadline =
        timeout_ms < 0 ? Deadline() : Deadline(Clock::now() + std::chrono::milliseconds(timeout_ms));
    std::vector<std::uint8_t> incoming;
    for (;;) {
        const Received received = ReceivePacket(incoming, deadline);
        // A time-out returns 0, which the caller can tell apart from the -1 of a dead connection.
        if (received == Received::TimedOut) return 0;
        if (received == Received::Failed) return -1;
        // An acknowledgement that came after its write gave up.
        if (!IsAck(incoming)) return CopyOut(incoming, data, length);
    }
}

EmulatorDevice::Received EmulatorDevice::ReceivePacket(std::vector<std::uint8_t>& packet, Deadline deadline) {
    for (;;) {
        pollfd entry{.fd = socket_.Get(), .events = POLLIN, .revents = 0};
        // The wait is recomputed from the same deadline on every pass, so retries after EINTR or
        // EAGAIN never lengthen the total wait.
        const int ready = ::poll(&entry, 1, PollWaitMs(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) break;
        if (ready == 0) return Received::TimedOut;
        packet.resize(kMaxPacketBytes);
        // MSG_DONTWAIT: if poll reported data that is no longer there, EAGAIN loops back to poll
        // instead of blocking past the deadline.
        const ssize_t count = ::recv(socket_.Get(), packet.data(), packet.size(), MSG_DONTWAIT);
        if (count < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        // For a sequenced-packet socket an empty read is the peer's close.
        if (count <= 0) break;
        packet.resize(static_cast<std::size_t>(count));
        return Received::Packet;
    }
    // Reached on a poll error, a recv error or the peer's close. Once closed, InputFd gives -1 and
    // Write fails at once.
    closed_ = true;
    return Received::Failed;
}

bool EmulatorDevice::SendPacket(const std::vector<std::uint8_t>& packet) {
    for (;;) {
        const ssize_t sent = ::send(socket_.Get(), packet.data(), packet.size(), MSG_NOSIGNAL);
        // A partial send fails this write but does not mark the connection closed; only the
        // broken-connection errors do.
        if (sent == static_cast<ssize_t>(packet.size())) return true;
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && (errno == EPIPE || errno == ECONNRESET || errno == ENOTCONN)) closed_ = true;
        return false;
    }
}

void EmulatorDevice::Keep(std::vector<std::uint8_t> report) {
    // Caps the queue at kMaxKeptReports: the 65th unread report pushes out the oldest.
    if (kept_.size() == kMaxKeptReports) kept_.pop_front();
    kept_.push_back(std::move(report));
}

EmulatorBackend::EmulatorBackend(std::filesystem::path dir) : dir_(std::move(dir)) {}

std::vector<HidDeviceInfo> EmulatorBackend::Enumerate() {
    std::vector<std::filesystem::path> facts_files;
    std::error_code error;
    // With the error_code overloads, a missing folder means the loop never runs, and a failed step
    // ends the scan with the files found so far. An entry whose status cannot be read counts as
    // not regular and is skipped.
    for (std::filesystem::directory_iterator it(dir_, error), end; !error && it != end; it.increment(error)) {
        std::error_code status_error;
        if (it->path().extension() == kFactsExtension && it->is_regular_file(status_error)) {
            facts_files.push_back(it->path());
        }
    }
    std::sort(facts_files.begin(), facts_files.end());
    std::vector<HidDeviceInfo> interfaces;
    for (const std::filesystem::path& file : facts_files) {
        if (std::optional<HidDeviceInfo> info = ReadInterfaceFacts(file)) interfaces.push_back(std::move(*info));
    }
    return interfaces;
}

std::unique_ptr<HidDevice> EmulatorBackend::Open(const std::string& path, HidOpenError* error) {
    const std::filesystem::path facts_file = FactsPathFor(path);
    // Computed first so that a failed facts read keeps this reason; when the facts parse, Connect
    // overwrites it, with None on success.
    HidOpenError reason = MissingFactsError(facts_file);
    std::unique_ptr<HidDevice> device;
    if (const std::optional<HidDeviceInfo> facts = ReadInterfaceFacts(facts_file)) {
        UniqueFd socket = Connect(path, reason);
        if (socket.Valid()) {
            const std::size_t write_length =
                facts->usage_page == kUpdateUsagePage ? kUpdateWriteLength : kConfigurationWriteLength;
            device = std::make_unique<EmulatorDevice>(std::move(socket), path, write_length, facts->product);
        }
    }
    if (error) *error = reason;
    return device;
}

}  // namespace vantrel
