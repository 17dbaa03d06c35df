#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "tool/unique_fd.h"

namespace vantrel::emu {

// Room for a socket path in sockaddr_un, terminating zero excluded.
constexpr std::size_t kMaxSocketPath = 107;

// A non-blocking SOCK_SEQPACKET socket listening at `path`; invalid when
// the path is too long or the socket cannot be bound (errno tells why).
UniqueFd ListenSeqPacket(const std::filesystem::path& path);

// A blocking SOCK_SEQPACKET connection to `path`; invalid when nothing
// listens there (errno tells why: ENOENT, ECONNREFUSED, EACCES ...).
UniqueFd ConnectSeqPacket(const std::filesystem::path& path);

// Sends one packet without blocking and without SIGPIPE; false when it did
// not go out whole (peer gone, queue full).
bool SendPacket(int fd, std::span<const std::uint8_t> packet);

}  // namespace vantrel::emu
