/*
 * Serves the single-instance socket. Start removes any leftover socket file, listens for this user
 * only and hooks new connections. Each connection is read line by line in OnReadyRead, which
 * either runs the show callback for an exact show request and replies, or drops the connection.
 * Connections are children of the server, so Stop and the destructor close them along with it.
 */
#include "ui/main/instance_server.h"

#include <unistd.h>

#include <QPointer>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>
#include <cstdlib>

namespace vantrel {

namespace {

// A request is one short line; a client that sends more without a line end
// is not one of ours.
constexpr qsizetype kMaxRequestLength = 64;

// Builds the bytes from the view's data and size, so no terminating zero is needed.
QByteArray Bytes(std::string_view text) { return QByteArray(text.data(), static_cast<qsizetype>(text.size())); }

// abort discards unsent data and closes at once; the delete is deferred because this can run
// inside the socket's own readyRead handler.
void Drop(QLocalSocket* socket) {
    socket->abort();
    socket->deleteLater();
}

}  // namespace

InstanceServer::InstanceServer() = default;

InstanceServer::~InstanceServer() { Stop(); }

bool InstanceServer::Start(const QString& instance_name, std::function<void()> on_show) {
    Stop();
    if (instance_name.isEmpty()) return false;
    const QString path = QString::fromStdString(SocketPath(instance_name.toStdString()).string());
    QLocalServer::removeServer(path);
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path)) return false;
    QObject::connect(server.get(), &QLocalServer::newConnection, server.get(), [this] { OnNewConnection(); });
    server_ = std::move(server);
    on_show_ = std::move(on_show);
    show_requests_ = 0;
    return true;
}

void InstanceServer::Stop() {
    if (!server_) return;
    server_->close();
    server_.reset();  // its pending and open connections are its children
    on_show_ = nullptr;
}

bool InstanceServer::Listening() const { return server_ && server_->isListening(); }

std::filesystem::path InstanceServer::SocketPath(const std::string& instance_name) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Only an absolute runtime folder is used; otherwise the user id in the /tmp name keeps users'
    // sockets apart, e.g. name demo with uid 1000 gives /tmp/demo-1000.socket.
    if (runtime != nullptr && runtime[0] == '/') {
        return std::filesystem::path(runtime) / (instance_name + ".socket");
    }
    return std::filesystem::path("/tmp") / (instance_name + "-" + std::to_string(::getuid()) + ".socket");
}

void InstanceServer::OnNewConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        socket->setParent(server_.get());
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] { OnReadyRead(socket); });
        // Bytes that are already buffered are handled now rather than waiting for another
        // readyRead.
        if (socket->bytesAvailable() > 0) OnReadyRead(socket);
    }
}

void InstanceServer::OnReadyRead(QLocalSocket* socket) {
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() >= kMaxRequestLength) Drop(socket);
        return;
    }
    const QByteArray line = socket->readLine(kMaxRequestLength + 1);
    if (line != Bytes(kShowRequest)) {
        Drop(socket);
        return;
    }
    ++show_requests_;
    // The callback may stop the server, which deletes this socket as its child; the guard then
    // reads null and the reply is skipped.
    const QPointer<QLocalSocket> guard(socket);
    if (on_show_) on_show_();
    if (!guard) return;  // the callback stopped the server
    socket->write(Bytes(kShownReply));
    socket->disconnectFromServer();  // after the reply has been written
}

}  // namespace vantrel
