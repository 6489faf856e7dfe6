#include "desktop/qt/InstanceServer.h"

#include <QLocalSocket>
#include <QTimer>
#include <memory>

#include "platform/UnixSocket.h"

namespace omx {

InstanceServer::InstanceServer(uid_t uid, std::function<void(InstanceMessage)> onMessage,
                               QObject* parent)
    : QObject(parent), uid_(uid), onMessage_(std::move(onMessage)) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &InstanceServer::accept);
}

bool InstanceServer::listen(const std::filesystem::path& socketPath) {
    const QString path = QString::fromStdString(socketPath.string());
    QLocalServer::removeServer(path);
    return server_.listen(path);
}

void InstanceServer::accept() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        const auto peer = peerCredentials(static_cast<int>(socket->socketDescriptor()));
        if (!peer || peer->uid != uid_) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // A peer that never finishes its line is dropped after a while.
        QTimer::singleShot(kReadLimitMs, socket, [socket] { socket->abort(); });
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const auto newline = buffer->indexOf('\n');
            if (newline < 0) {
                if (static_cast<std::size_t>(buffer->size()) > InstanceMessage::kMaxBytes) {
                    socket->abort();
                }
                return;
            }
            auto message = InstanceMessage::decode(
                std::string_view(buffer->constData(), static_cast<std::size_t>(newline)));
            if (!message) {
                socket->abort();
                return;
            }
            socket->write(InstanceMessage::kAck.data(),
                          static_cast<qint64>(InstanceMessage::kAck.size()));
            socket->disconnectFromServer();
            onMessage_(std::move(*message));
        });
    }
}

}  // namespace omx
