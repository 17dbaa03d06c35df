#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vantrel::test {

// How the body of an answer is delimited.
enum class HttpFraming {
    kContentLength,  // a Content-Length header
    kChunked,        // Transfer-Encoding: chunked, no length
    kClose,          // no length: the body ends when the connection closes
};

// The answer to one request target.
struct HttpRoute {
    int status = 200;
    std::string body;
    HttpFraming framing = HttpFraming::kContentLength;
    std::string location;  // sent as Location when not empty (redirects)
    // Headers go out, then nothing more until the client gives up (or the
    // connection's life ends).
    bool stall = false;
    // With stall: this many body bytes go out before the silence.
    std::size_t stall_after_bytes = 0;
    // Above 0: the body leaves in pieces of this many bytes, one piece per
    // drip_interval.
    std::size_t drip_bytes = 0;
    std::chrono::milliseconds drip_interval{0};

    static HttpRoute Ok(std::string body, HttpFraming framing = HttpFraming::kContentLength);
    static HttpRoute Redirect(std::string location, int status = 302);
    static HttpRoute Status(int status);
    static HttpRoute Drip(std::string body, std::size_t bytes, std::chrono::milliseconds interval,
                          HttpFraming framing = HttpFraming::kContentLength);
    static HttpRoute Stall();
    // Headers announcing all of `body`, then only its first `bytes`, then silence.
    static HttpRoute StallAfter(std::string body, std::size_t bytes);
};

// What the server saw of one request.
struct HttpRequestSeen {
    std::string target;  // as on the request line, e.g. "/fw//mouse//firmware-1.zip"
    std::string head;    // request line and headers, as received
};

// A real HTTP/1.1 server on 127.0.0.1 with a port of the system's choice,
// answering from a route table on its own thread (poll-based). Every answer
// carries "Connection: close"; a target without a route gets 404. A
// connection lives at most kConnectionLife, so a stalled test cannot hang
// the suite. The server stops with the object.
class HttpTestServer {
public:
    static constexpr std::chrono::seconds kConnectionLife{20};

    HttpTestServer();
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    // False when the socket or the thread could not be set up.
    bool Running() const { return running_; }
    std::uint16_t Port() const { return port_; }
    // "http://127.0.0.1:<port>"
    std::string BaseUrl() const;
    // BaseUrl() followed by `target` (which starts with "/").
    std::string Url(const std::string& target) const;

    void SetRoute(const std::string& target, HttpRoute route);
    std::vector<HttpRequestSeen> Requests() const;
    int RequestCount(const std::string& target) const;

private:
    struct Connection;

    void Run();
    void Accept(std::vector<std::unique_ptr<Connection>>& connections);
    void Serve(Connection& connection, short events);
    void Answer(Connection& connection);
    HttpRoute Lookup(const std::string& target);
    int PollTimeout(const std::vector<std::unique_ptr<Connection>>& connections) const;

    int listen_fd_ = -1;
    int wake_fd_ = -1;
    std::uint16_t port_ = 0;
    bool running_ = false;
    mutable std::mutex mutex_;
    std::map<std::string, HttpRoute> routes_;
    std::vector<HttpRequestSeen> requests_;
    std::thread thread_;
};

}  // namespace vantrel::test
