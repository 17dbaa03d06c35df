#pragma once

#include <poll.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

#include "tool/unique_fd.h"

namespace vantrel::emu {

// One listening SOCK_SEQPACKET socket and the connections it accepted, run
// from a poll() loop: the owner collects the fds, polls, and hands the
// results back. Connections are known by ids that are never reused, so a
// late reply to a closed connection goes nowhere instead of to a stranger.
class PacketListener {
public:
    using PacketHandler = std::function<void(std::uint64_t connection, std::span<const std::uint8_t> packet)>;

    PacketListener() = default;
    PacketListener(const PacketListener&) = delete;
    PacketListener& operator=(const PacketListener&) = delete;
    PacketListener(PacketListener&&) = default;
    PacketListener& operator=(PacketListener&&) = default;

    // Listens at `path` (the socket file appears). With `refuse`, every
    // connection is closed as soon as it is accepted.
    bool Listen(const std::filesystem::path& path, bool refuse);
    // Closes the listener and every connection; their peers read end-of-file.
    // The socket file is the owner's to remove.
    void Close();
    bool Listening() const { return listener_.Valid(); }

    // Appends this listener's fds; returns how many.
    std::size_t AppendPollFds(std::vector<pollfd>& fds) const;
    // Takes the poll results of the fds appended last time: reads one packet
    // per readable connection, drops closed ones, accepts new ones.
    void HandlePollResults(std::span<const pollfd> fds, const PacketHandler& on_packet);

    // False when the connection is gone or the packet did not go out.
    bool SendTo(std::uint64_t connection, std::span<const std::uint8_t> packet);
    // Each connection gets its own copy; returns how many took it.
    int SendToAll(std::span<const std::uint8_t> packet);
    std::size_t ConnectionCount() const { return connections_.size(); }

private:
    struct Connection {
        std::uint64_t id = 0;
        UniqueFd fd;
    };

    void AcceptPending();
    bool ReadOne(Connection& connection, const PacketHandler& on_packet);

    UniqueFd listener_;
    bool refuse_ = false;
    std::vector<Connection> connections_;
    std::uint64_t next_id_ = 1;
};

}  // namespace vantrel::emu
