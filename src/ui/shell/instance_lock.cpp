/*
 * Implements both sides of the single-instance rule. Acquire opens or creates the lock file with
 * mode 0600 and tries an exclusive flock without waiting; the descriptor is kept only on success,
 * so Held tells whether this object holds the lock. A second start uses AskRunningInstanceToShow:
 * it connects to the running instance's Unix socket, sends the whole show request and reads until
 * the expected reply has arrived. One deadline, fixed at the start, bounds the wait for the reply.
 */
#include "ui/shell/instance_lock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "ui/main/instance_server.h"

namespace vantrel {

namespace {

using Clock = std::chrono::steady_clock;

// A Unix socket connected to `path`, or an invalid descriptor.
UniqueFd ConnectTo(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    // sun_path must also hold the terminating zero, so a path of sizeof sun_path characters or
    // more cannot be used; copying size() + 1 bytes brings that zero along.
    if (text.size() >= sizeof address.sun_path) return UniqueFd();
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.Valid()) return fd;
    int result = 0;
    do {
        result = ::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (result != 0 && errno == EINTR);
    // Any failure to connect comes back as an invalid descriptor, which the caller reads as no
    // server listening.
    if (result != 0) fd.Reset();
    return fd;
}

bool SendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL makes a peer that has closed fail the send with an error instead of raising
        // SIGPIPE; after a partial send the sent bytes are dropped and the loop sends the rest.
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        // Zero bytes sent also counts as failure, so the loop cannot spin without progress.
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// Reads until `expected` has arrived, the peer closes, or the deadline passes.
bool ReceiveReply(int fd, std::string_view expected, Clock::time_point deadline) {
    std::string received;
    while (received.size() < expected.size()) {
        // The time left is worked out again on each turn, so interruptions and short reads all
        // draw on the one deadline; for example, with a 500 ms timeout and 200 ms already spent,
        // poll waits at most 300 ms.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd waiting{fd, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        char buffer[16];
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        received.append(buffer, static_cast<std::size_t>(got));
    }
    // Only the first expected.size() bytes are compared; a read may bring in more than that, and
    // the extra bytes are ignored.
    return received.compare(0, expected.size(), expected) == 0;
}

}  // namespace

InstanceLock::Result InstanceLock::Acquire(const std::filesystem::path& file) {
    // Releasing first means a failed Acquire leaves this object holding no lock at all.
    Release();
    UniqueFd fd(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!fd.Valid()) return Result::kUnavailable;
    int result = 0;
    do {
        result = ::flock(fd.Get(), LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    // EWOULDBLOCK means another open file holds the lock; any other error counts as unavailable.
    // In both cases the new descriptor closes when fd goes out of scope.
    if (result != 0) return errno == EWOULDBLOCK ? Result::kHeld : Result::kUnavailable;
    fd_ = std::move(fd);
    return Result::kAcquired;
}

std::filesystem::path InstanceLockFile(const std::string& instance_name) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Only an absolute runtime folder is used. Otherwise the name goes to /tmp, where the user id
    // in it keeps the lock files of different users apart.
    if (runtime != nullptr && runtime[0] == '/') return std::filesystem::path(runtime) / (instance_name + ".lock");
    return std::filesystem::path("/tmp") / (instance_name + "-" + std::to_string(::getuid()) + ".lock");
}

bool AskRunningInstanceToShow(const std::string& instance_name, std::chrono::milliseconds timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    const UniqueFd fd = ConnectTo(InstanceServer::SocketPath(instance_name));
    if (!fd.Valid()) return false;
    if (!SendAll(fd.Get(), InstanceServer::kShowRequest)) return false;
    return ReceiveReply(fd.Get(), InstanceServer::kShownReply, deadline);
}

}  // namespace vantrel
