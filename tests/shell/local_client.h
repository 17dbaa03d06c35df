/*
 * Gives the tests two raw socket helpers. BindOnly leaves behind a socket file that is bound, and
 * maybe listening, but never serves. SendAndCollect plays a client and reports in an Exchange
 * whether it connected, what came back and whether the server hung up. Both fill a zeroed
 * sockaddr_un, so copying at most sizeof sun_path - 1 bytes keeps the path terminated.
 */
#pragma once

// A plain Unix-socket client for the single-instance tests: it sends bytes
// and collects what the other end answers until it closes the connection.

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>

#include "tool/unique_fd.h"

namespace vantrel::test {

struct Exchange {
    bool connected = false;
    bool closed_by_peer = false;  // the server ended the connection
    std::string answer;
};

// Returns an empty UniqueFd if bind or listen fails. With listen_too false, a connect to the file
// is refused; with it true, up to 4 connections wait in the backlog and are never accepted.
inline UniqueFd BindOnly(const std::filesystem::path& path, bool listen_too) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return UniqueFd();
    if (listen_too && ::listen(fd.Get(), 4) != 0) return UniqueFd();
    return fd;
}

// Sends `request` and reads until the server closes or `timeout` passes.
inline Exchange SendAndCollect(const std::filesystem::path& path, const std::string& request,
                               std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    Exchange exchange;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return exchange;
    exchange.connected = true;
    // MSG_NOSIGNAL keeps a peer that already closed from raising SIGPIPE in the test process. A
    // short or failed send returns with an empty answer.
    if (::send(fd.Get(), request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
        return exchange;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The time left is recomputed on each pass, so all the polls together stay within timeout.
        // Less than 1 ms left truncates to 0 and ends the loop.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return exchange;
        pollfd waiting{fd.Get(), POLLIN, 0};
        // A poll that times out or fails returns with closed_by_peer still false.
        if (::poll(&waiting, 1, static_cast<int>(left.count())) <= 0) return exchange;
        char buffer[256];
        const ssize_t got = ::recv(fd.Get(), buffer, sizeof buffer, 0);
        // recv gives 0 when the server closes the connection; an error is counted the same way.
        if (got <= 0) {
            exchange.closed_by_peer = true;
            return exchange;
        }
        exchange.answer.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace vantrel::test
