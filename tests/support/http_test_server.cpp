#include "support/http_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

namespace vantrel::test {

namespace {

using Clock = std::chrono::steady_clock;

// A request whose head is still unterminated past this many bytes is closed without an answer.
constexpr std::size_t kMaxRequestHead = 64 * 1024;
// The largest chunk in chunked framing: a 10000-byte body goes out as chunks of 4096, 4096 and
// 1808 bytes.
constexpr std::size_t kChunkBytes = 4096;
// This caps the poll wait, so Serve runs for every connection at least this often even without
// traffic, and connection deadlines are noticed on time.
constexpr int kMaxPollWaitMs = 100;

struct Reason {
    int status;
    const char* text;
};
constexpr Reason kReasons[] = {
    {200, "OK"},           {301, "Moved Permanently"}, {302, "Found"},
    {303, "See Other"},    {307, "Temporary Redirect"}, {308, "Permanent Redirect"},
    {400, "Bad Request"},  {403, "Forbidden"},          {404, "Not Found"},
    {500, "Internal Server Error"},
};

// An unknown code gets the generic "Status". Status routes use this text as their body.
const char* ReasonText(int status) {
    for (const Reason& reason : kReasons) {
        if (reason.status == status) return reason.text;
    }
    return "Status";
}

// Each chunk is a hex size line, the bytes, then CRLF. A 5000-byte body gives "1000", 4096 bytes,
// "388", 904 bytes, then the terminating "0\r\n\r\n". An empty body yields only the terminator.
std::string EncodeChunked(const std::string& body) {
    std::string encoded;
    for (std::size_t at = 0; at < body.size(); at += kChunkBytes) {
        const std::size_t length = std::min(kChunkBytes, body.size() - at);
        char size[32];
        std::snprintf(size, sizeof size, "%zx\r\n", length);
        encoded += size;
        encoded.append(body, at, length);
        encoded += "\r\n";
    }
    return encoded + "0\r\n\r\n";
}

// body_length is the unencoded body size. It is written only for kContentLength. kClose sends no
// length at all, so the client reads until the connection closes.
std::string ResponseHead(const HttpRoute& route, std::size_t body_length) {
    std::string head = "HTTP/1.1 " + std::to_string(route.status) + " " + ReasonText(route.status) + "\r\n";
    if (!route.location.empty()) head += "Location: " + route.location + "\r\n";
    if (route.framing == HttpFraming::kContentLength) head += "Content-Length: " + std::to_string(body_length) + "\r\n";
    if (route.framing == HttpFraming::kChunked) head += "Transfer-Encoding: chunked\r\n";
    return head + "Content-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
}

// Resetting to -1 makes a second call a no-op.
void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

HttpRoute HttpRoute::Ok(std::string body, HttpFraming framing) {
    HttpRoute route;
    route.body = std::move(body);
    route.framing = framing;
    return route;
}

HttpRoute HttpRoute::Redirect(std::string location, int status) {
    HttpRoute route;
    route.status = status;
    route.location = std::move(location);
    return route;
}

HttpRoute HttpRoute::Status(int status) {
    HttpRoute route;
    route.status = status;
    // The reason text doubles as the body, so a 404 body is "Not Found".
    route.body = ReasonText(status);
    return route;
}

HttpRoute HttpRoute::Drip(std::string body, std::size_t bytes, std::chrono::milliseconds interval,
                          HttpFraming framing) {
    HttpRoute route = Ok(std::move(body), framing);
    route.drip_bytes = bytes;
    route.drip_interval = interval;
    return route;
}

// With stall_after_bytes left at 0, only the head goes out. Its Content-Length announces a body
// that never follows.
HttpRoute HttpRoute::Stall() {
    HttpRoute route;
    route.body = "never sent";
    route.stall = true;
    return route;
}

// The framing is Content-Length, so the head announces the whole body although only `bytes` of it
// are sent.
HttpRoute HttpRoute::StallAfter(std::string body, std::size_t bytes) {
    HttpRoute route = Ok(std::move(body));
    route.stall = true;
    route.stall_after_bytes = bytes;
    return route;
}

// One accepted connection: the request as it comes in, then the answer as
// it goes out (at once, in drips, or only its head).
struct HttpTestServer::Connection {
    // The descriptor is owned here and closed by the destructor when Run erases the connection.
    int fd = -1;
    // Grows with each recv until it contains "\r\n\r\n".
    std::string request;
    // Once set, later request bytes are still read but discarded.
    bool answered = false;
    // The bytes queued for sending, with sent as the offset already written.
    std::string out;
    std::size_t sent = 0;
    // The encoded body not yet moved into out. Each drip moves drip_bytes of it.
    std::string drip_rest;
    std::size_t drip_bytes = 0;
    std::chrono::milliseconds drip_interval{0};
    Clock::time_point next_drip;
    // Keeps the connection open once out is drained, until the client leaves or the deadline
    // passes.
    bool stall = false;
    // Set by Serve. Run erases marked connections after each round.
    bool closed = false;
    Clock::time_point deadline = Clock::now() + kConnectionLife;

    explicit Connection(int accepted) : fd(accepted) {}
    ~Connection() { CloseFd(fd); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Run asks poll for POLLOUT only while this holds, otherwise poll would return immediately
    // every time.
    bool Sending() const { return sent < out.size(); }
};

HttpTestServer::HttpTestServer() {
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    wake_fd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    // On any failure running_ stays false and no thread starts. The destructor closes whatever did
    // open.
    if (listen_fd_ < 0 || wake_fd_ < 0) return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // 127.0.0.1 only
    address.sin_port = 0;                               // the system picks a free port
    socklen_t length = sizeof address;
    // The backlog is 16. getsockname reads back the port the kernel chose.
    if (::bind(listen_fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listen_fd_, 16) != 0 ||
        ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return;
    }
    port_ = ntohs(address.sin_port);
    running_ = true;
    // The thread starts last, so Run sees port_ and running_ already set.
    thread_ = std::thread([this] { Run(); });
}

HttpTestServer::~HttpTestServer() {
    if (thread_.joinable()) {
        const std::uint64_t one = 1;
        // Any readable state on the eventfd makes Run return. Its connections close with its local
        // vector. The join comes before closing the descriptors, so the thread never polls a
        // closed one.
        [[maybe_unused]] const ssize_t written = ::write(wake_fd_, &one, sizeof one);
        thread_.join();
    }
    CloseFd(listen_fd_);
    CloseFd(wake_fd_);
}

std::string HttpTestServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::string HttpTestServer::Url(const std::string& target) const { return BaseUrl() + target; }

void HttpTestServer::SetRoute(const std::string& target, HttpRoute route) {
    std::lock_guard lock(mutex_);
    // This replaces any earlier route for the target. A connection that was already answered keeps
    // the reply it built.
    routes_[target] = std::move(route);
}

std::vector<HttpRequestSeen> HttpTestServer::Requests() const {
    std::lock_guard lock(mutex_);
    // Returns a copy, so the caller can read it while the server goes on recording.
    return requests_;
}

int HttpTestServer::RequestCount(const std::string& target) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(requests_.begin(), requests_.end(),
                                          [&](const HttpRequestSeen& seen) { return seen.target == target; }));
}

HttpRoute HttpTestServer::Lookup(const std::string& target) {
    std::lock_guard lock(mutex_);
    const auto found = routes_.find(target);
    // Returns a copy. Unknown targets get a 404 whose body is "Not Found".
    return found != routes_.end() ? found->second : HttpRoute::Status(404);
}

void HttpTestServer::Run() {
    std::vector<std::unique_ptr<Connection>> connections;
    for (;;) {
        // Layout: the wake fd is at index 0, the listener at 1, and connection i at i + 2.
        std::vector<pollfd> fds = {{wake_fd_, POLLIN, 0}, {listen_fd_, POLLIN, 0}};
        for (const auto& connection : connections) {
            // POLLIN is always requested, so a client closing its side is seen even while the
            // server is only sending or stalling.
            const short events = static_cast<short>(POLLIN | (connection->Sending() ? POLLOUT : 0));
            fds.push_back({connection->fd, events, 0});
        }
        const int ready = ::poll(fds.data(), fds.size(), PollTimeout(connections));
        // After EINTR every revents is still 0. Serve then runs with no events, which still checks
        // deadlines and drips. Any other poll error ends the thread.
        if (ready < 0 && errno != EINTR) return;
        if (fds[0].revents != 0) return;  // asked to stop
        // Served before accepting, so the indexes still match the poll list.
        for (std::size_t i = 0; i < connections.size(); ++i) Serve(*connections[i], ready > 0 ? fds[i + 2].revents : 0);
        std::erase_if(connections, [](const auto& connection) { return connection->closed; });
        // New connections join the poll list in the next round.
        if (ready > 0 && (fds[1].revents & POLLIN) != 0) Accept(connections);
    }
}

void HttpTestServer::Accept(std::vector<std::unique_ptr<Connection>>& connections) {
    for (;;) {
        // Drains the backlog until accept4 fails, which on this nonblocking listener includes
        // EAGAIN.
        const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        connections.push_back(std::make_unique<Connection>(fd));
    }
}

void HttpTestServer::Serve(Connection& connection, short events) {
    const Clock::time_point now = Clock::now();
    // The deadline is checked before any I/O, so a stalled or idle connection is dropped after
    // kConnectionLife.
    if (now >= connection.deadline || (events & (POLLERR | POLLNVAL)) != 0) {
        connection.closed = true;
        return;
    }
    // POLLHUP is included so that recv returns 0 and the connection is marked closed.
    if ((events & (POLLIN | POLLHUP)) != 0) {
        char buffer[4096];
        // One recv per round. Any bytes left over stay readable and are taken in the next round.
        const ssize_t received = ::recv(connection.fd, buffer, sizeof buffer, 0);
        if (received == 0 || (received < 0 && errno != EAGAIN && errno != EINTR)) {
            connection.closed = true;  // the client went away
            return;
        }
        if (received > 0 && !connection.answered) {
            connection.request.append(buffer, static_cast<std::size_t>(received));
            if (connection.request.find("\r\n\r\n") != std::string::npos) {
                Answer(connection);
            } else if (connection.request.size() > kMaxRequestHead) {
                connection.closed = true;
                return;
            }
        }
    }
    if (connection.Sending() && (events & POLLOUT) != 0) {
        // MSG_NOSIGNAL turns writing to a closed peer into an error return instead of SIGPIPE. A
        // partial send just advances sent.
        const ssize_t sent = ::send(connection.fd, connection.out.data() + connection.sent,
                                    connection.out.size() - connection.sent, MSG_NOSIGNAL);
        if (sent < 0 && errno != EAGAIN && errno != EINTR) {
            connection.closed = true;
            return;
        }
        if (sent > 0) connection.sent += static_cast<std::size_t>(sent);
    }
    // Nothing more happens until the head is complete and out is drained. A stalled connection
    // then just waits.
    if (!connection.answered || connection.Sending() || connection.stall) return;
    if (connection.drip_rest.empty()) {
        connection.closed = true;  // all sent: closing ends a body without length
        return;
    }
    // Answer sets the first due time one interval after the head. A 10-byte body with drip_bytes 4
    // goes out as 4, 4, then 2 bytes, and the empty drip_rest then closes the connection.
    if (now >= connection.next_drip) {
        const std::size_t length = std::min(connection.drip_bytes, connection.drip_rest.size());
        connection.out = connection.drip_rest.substr(0, length);
        connection.drip_rest.erase(0, length);
        connection.sent = 0;
        // The interval counts from when a piece is queued, not from when it finishes sending.
        connection.next_drip = now + connection.drip_interval;
    }
}

void HttpTestServer::Answer(Connection& connection) {
    connection.answered = true;
    // This keeps the request line and headers, including the last header's CRLF, but not the blank
    // line.
    const std::string head = connection.request.substr(0, connection.request.find("\r\n\r\n") + 2);
    const std::string line = head.substr(0, head.find("\r\n"));
    // The target lies between the first two spaces: "GET /a HTTP/1.1" gives "/a". A malformed line
    // leaves the target empty, and it is looked up like any other.
    const std::size_t first_space = line.find(' ');
    const std::size_t second_space = line.find(' ', first_space + 1);
    std::string target;
    if (first_space != std::string::npos && second_space != std::string::npos) {
        target = line.substr(first_space + 1, second_space - first_space - 1);
    }
    {
        std::lock_guard lock(mutex_);
        // The request is recorded before the lookup, so stalled and 404 requests count too.
        requests_.push_back({target, head});
    }
    const HttpRoute route = Lookup(target);
    // Chunked bodies are encoded once here. stall_after_bytes and drip_bytes count encoded bytes.
    const std::string body = route.framing == HttpFraming::kChunked ? EncodeChunked(route.body) : route.body;
    connection.out = ResponseHead(route, route.body.size());
    connection.sent = 0;
    connection.stall = route.stall;
    if (route.stall) {
        // substr clamps, so a stall_after_bytes past the body's end sends the whole body.
        connection.out += body.substr(0, route.stall_after_bytes);
        return;
    }
    if (route.drip_bytes > 0) {
        connection.drip_rest = body;
        connection.drip_bytes = route.drip_bytes;
        connection.drip_interval = route.drip_interval;
        connection.next_drip = Clock::now() + route.drip_interval;
        return;
    }
    connection.out += body;
}

// Starts at kMaxPollWaitMs and lowers the wait to the earliest due drip. Only connections idle
// between pieces count. A drip due in 30 ms gives 30, and an overdue one clamps to 0.
int HttpTestServer::PollTimeout(const std::vector<std::unique_ptr<Connection>>& connections) const {
    const Clock::time_point now = Clock::now();
    auto wait = std::chrono::milliseconds(kMaxPollWaitMs);
    for (const auto& connection : connections) {
        if (connection->Sending() || connection->drip_rest.empty()) continue;
        const auto until = std::chrono::duration_cast<std::chrono::milliseconds>(connection->next_drip - now);
        wait = std::clamp(until, std::chrono::milliseconds(0), wait);
    }
    return static_cast<int>(wait.count());
}

}  // namespace vantrel::test
