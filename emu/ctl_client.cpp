/*
 * Client side of a device's control socket: connects to the seqpacket socket, sends the request as
 * one packet, waits for one reply packet and parses it.
 */
#include "emu/ctl_client.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <vector>

#include "emu/device_files.h"
#include "emu/unix_socket.h"

namespace vantrel::emu {

namespace {
// The state of a mouse with many long macros is the largest reply.
constexpr std::size_t kMaxReply = 256 * 1024;
}  // namespace

std::optional<CtlReply> SendControlRequest(const std::filesystem::path& dir, const std::string& name,
                                           const std::string& request, std::chrono::milliseconds timeout) {
    // Checked before any path is built, so the name cannot step out of dir.
    if (!IsValidDeviceName(name)) {
        return std::nullopt;
    }
    UniqueFd fd = ConnectSeqPacket(ControlSocketPath(dir, name));
    if (!fd.Valid()) {
        return std::nullopt;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(request.data());
    // MSG_NOSIGNAL turns a peer that has gone into a failed send instead of SIGPIPE; a short send
    // also counts as failure.
    if (::send(fd.Get(), bytes, request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
        return std::nullopt;
    }
    pollfd entry{fd.Get(), POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&entry, 1, static_cast<int>(timeout.count()));
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0) {
        return std::nullopt;
    }
    std::vector<char> reply(kMaxReply);
    // A seqpacket recv returns one packet, so this single call reads the whole reply.
    const ssize_t got = ::recv(fd.Get(), reply.data(), reply.size(), 0);
    if (got <= 0) {
        return std::nullopt;
    }
    return ParseCtlReply(std::string_view(reply.data(), static_cast<std::size_t>(got)));
}

}  // namespace vantrel::emu
