#pragma once

#include <sys/types.h>

#include <QObject>
#include <QSocketNotifier>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "desktop/InstanceMessage.h"

namespace omx {

// The running instance's end of the single-instance socket: takes one message per
// connection from processes of this same user, answers it and hands it on. Plain POSIX
// sockets watched by the event loop, so that no network library is loaded for it.
class InstanceServer final : public QObject {
public:
    static constexpr int kReadLimitMs = 5000;

    InstanceServer(uid_t uid, std::function<void(InstanceMessage)> onMessage,
                   QObject* parent = nullptr);
    ~InstanceServer() override;

    // The caller holds the instance lock, so a socket file left there is stale.
    bool listen(const std::filesystem::path& socketPath);
    // Stops taking messages and removes the socket file, unless another instance has bound
    // that path since.
    void stop();
    bool listening() const { return listenFd_ >= 0; }

private:
    class Connection;

    void accept();
    void read(Connection* connection);
    void drop(Connection* connection);

    uid_t uid_;
    std::function<void(InstanceMessage)> onMessage_;
    int listenFd_ = -1;
    std::filesystem::path path_;
    dev_t boundDevice_ = 0;
    ino_t boundInode_ = 0;
    QSocketNotifier* incoming_ = nullptr;
    std::vector<Connection*> connections_;
};

}  // namespace omx
