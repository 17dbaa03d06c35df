/*
 * Keeps a listening seqpacket socket at a path, along with its accepted connections, and moves
 * whole packets between them and a handler. The caller adds the fds from AppendPollFds to its poll
 * set, polls, and passes the results to HandlePollResults. That method reads one packet from each
 * ready connection, drops connections that ended or failed, and then accepts new ones. Connections
 * carry ids from a rising counter, so SendTo can name a connection that has already gone and
 * simply fails for it.
 */
#include "emu/packet_listener.h"

#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "emu/unix_socket.h"

namespace vantrel::emu {

namespace {
// Far above any report; a longer packet is cut, as a HID transfer would be.
constexpr std::size_t kMaxPacket = 4096;
}  // namespace

bool PacketListener::Listen(const std::filesystem::path& path, bool refuse) {
    // Dropping the old listener and connections first lets Listen be called again.
    Close();
    listener_ = ListenSeqPacket(path);
    refuse_ = refuse;
    return listener_.Valid();
}

void PacketListener::Close() {
    connections_.clear();
    listener_.Reset();
}

std::size_t PacketListener::AppendPollFds(std::vector<pollfd>& fds) const {
    if (!listener_.Valid()) {
        // With no listener, nothing is watched and the count is 0.
        return 0;
    }
    for (const Connection& connection : connections_) {
        fds.push_back({connection.fd.Get(), POLLIN, 0});
    }
    fds.push_back({listener_.Get(), POLLIN, 0});
    // The count tells the caller how many of its entries belong to this listener.
    return connections_.size() + 1;
}

void PacketListener::HandlePollResults(std::span<const pollfd> fds, const PacketHandler& on_packet) {
    bool accept = false;
    std::vector<std::uint64_t> closed;
    for (const pollfd& entry : fds) {
        if (entry.revents == 0) {
            continue;
        }
        if (entry.fd == listener_.Get()) {
            accept = true;
            continue;
        }
        auto found = std::find_if(connections_.begin(), connections_.end(),
                                  [&entry](const Connection& c) { return c.fd.Get() == entry.fd; });
        if (found == connections_.end()) {
            continue;
        }
        if (!ReadOne(*found, on_packet)) {
            closed.push_back(found->id);
        }
    }
    // Erased after the loop, so no iterator in use is invalidated while scanning.
    std::erase_if(connections_, [&closed](const Connection& c) {
        return std::find(closed.begin(), closed.end(), c.id) != closed.end();
    });
    // Accepting last keeps a freshly closed fd number from being mistaken
    // for a new connection within the same round.
    if (accept) {
        AcceptPending();
    }
}

bool PacketListener::SendTo(std::uint64_t connection, std::span<const std::uint8_t> packet) {
    auto found = std::find_if(connections_.begin(), connections_.end(),
                              [connection](const Connection& c) { return c.id == connection; });
    return found != connections_.end() && SendPacket(found->fd.Get(), packet);
}

int PacketListener::SendToAll(std::span<const std::uint8_t> packet) {
    int taken = 0;
    for (const Connection& connection : connections_) {
        // A reader that lets its queue fill loses reports, as with hidraw.
        if (SendPacket(connection.fd.Get(), packet)) {
            ++taken;
        }
    }
    return taken;
}

void PacketListener::AcceptPending() {
    while (true) {
        // The socket is non-blocking, so the loop takes every pending connection and ends when
        // none is left.
        UniqueFd fd(::accept4(listener_.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!fd.Valid()) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            return;
        }
        // With refuse set, accepted connections are not kept, and nothing is read from them.
        if (!refuse_) {
            connections_.push_back({next_id_++, std::move(fd)});
        }
    }
}

bool PacketListener::ReadOne(Connection& connection, const PacketHandler& on_packet) {
    std::array<std::uint8_t, kMaxPacket> buffer;
    ssize_t got;
    do {
        got = ::recv(connection.fd.Get(), buffer.data(), buffer.size(), MSG_DONTWAIT);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        // Having no packet yet keeps the connection open; any other error closes it.
        return errno == EAGAIN || errno == EWOULDBLOCK;
    }
    if (got == 0) {
        return false;  // end of file: the peer closed
    }
    // One packet is read per ready round; POLLIN reports the next one on the next poll.
    on_packet(connection.id, std::span(buffer.data(), static_cast<std::size_t>(got)));
    return true;
}

}  // namespace vantrel::emu
