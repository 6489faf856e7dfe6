#pragma once

#include <sys/types.h>

#include <QLocalServer>
#include <QObject>
#include <filesystem>
#include <functional>

#include "desktop/InstanceMessage.h"

namespace omx {

// The running instance's end of the single-instance socket: takes one message per
// connection from processes of this same user, answers it and hands it on.
class InstanceServer final : public QObject {
public:
    static constexpr int kReadLimitMs = 5000;

    InstanceServer(uid_t uid, std::function<void(InstanceMessage)> onMessage,
                   QObject* parent = nullptr);

    // The caller holds the instance lock, so a socket file left there is stale.
    bool listen(const std::filesystem::path& socketPath);

private:
    void accept();

    uid_t uid_;
    std::function<void(InstanceMessage)> onMessage_;
    QLocalServer server_;
};

}  // namespace omx
