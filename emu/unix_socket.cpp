/*
 * Wraps AF_UNIX SOCK_SEQPACKET sockets: a non-blocking listener, a blocking client connection, and
 * a send that keeps packet boundaries. Both setup paths build the address with FillAddress and
 * return an invalid fd, with errno left by the failing step.
 */
#include "emu/unix_socket.h"

#include <sys/socket.h>
#include <sys/un.h>

#include <cerrno>
#include <cstring>

namespace vantrel::emu {

namespace {

constexpr int kListenBacklog = 16;

bool FillAddress(const std::filesystem::path& path, sockaddr_un& address) {
    const std::string& text = path.native();
    // An empty path also reports ENAMETOOLONG. Zeroing first leaves a terminating zero after at
    // most 107 path bytes.
    if (text.empty() || text.size() > kMaxSocketPath) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, text.data(), text.size());
    return true;
}

}  // namespace

UniqueFd ListenSeqPacket(const std::filesystem::path& path) {
    sockaddr_un address;
    if (!FillAddress(path, address)) {
        return {};
    }
    UniqueFd fd(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd.Valid()) {
        return {};
    }
    // bind fails when a file already exists at the path, so a stale socket file has to be removed
    // first.
    if (::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd.Get(), kListenBacklog) != 0) {
        return {};
    }
    return fd;
}

UniqueFd ConnectSeqPacket(const std::filesystem::path& path) {
    sockaddr_un address;
    if (!FillAddress(path, address)) {
        return {};
    }
    UniqueFd fd(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    if (!fd.Valid()) {
        return {};
    }
    int result;
    do {
        result = ::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        return {};
    }
    return fd;
}

bool SendPacket(int fd, std::span<const std::uint8_t> packet) {
    ssize_t sent;
    do {
        sent = ::send(fd, packet.data(), packet.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    // A seqpacket send is all or nothing, so comparing against the size catches any failure.
    // MSG_DONTWAIT keeps the send from blocking even on a blocking fd.
    return sent == static_cast<ssize_t>(packet.size());
}

}  // namespace vantrel::emu
