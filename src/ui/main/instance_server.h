#pragma once

#include <QByteArray>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QLocalServer;
class QLocalSocket;

namespace vantrel {

// The running instance's end of the single-instance rule: a local socket
// named after the instance on which a second start asks the first to show
// its window. The second start writes kShowRequest; the server calls the
// show callback, answers kShownReply and closes the connection. Anything
// else on a connection (another request, a line longer than a request can
// be) closes it without effect.
//
// Only the process that holds the instance lock starts the server, so a
// socket file left behind by a process that died is removed before
// listening. The socket is for this user only.
class InstanceServer {
public:
    static constexpr std::string_view kShowRequest = "show\n";
    static constexpr std::string_view kShownReply = "shown\n";

    InstanceServer();
    ~InstanceServer();  // Stop()
    InstanceServer(const InstanceServer&) = delete;
    InstanceServer& operator=(const InstanceServer&) = delete;

    // Listens on SocketPath(instance_name); `on_show` runs on this thread for
    // every show request. False when the name is empty (an instance without
    // a name has no single-instance rule) or the socket cannot be made.
    // A running server is stopped first.
    bool Start(const QString& instance_name, std::function<void()> on_show);
    // Closes the server and every open connection and removes the socket.
    void Stop();
    bool Listening() const;
    // Show requests handled since Start.
    int ShowRequests() const { return show_requests_; }

    // $XDG_RUNTIME_DIR/<instance>.socket, or /tmp/<instance>-<uid>.socket
    // without a runtime folder.
    static std::filesystem::path SocketPath(const std::string& instance_name);

private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);

    std::unique_ptr<QLocalServer> server_;
    std::function<void()> on_show_;
    int show_requests_ = 0;
};

}  // namespace vantrel
