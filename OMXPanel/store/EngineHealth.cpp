// Connection steps, the greeting, the health check and the replacement of the engine.
#include <utility>

#include "engine/JsonInteger.h"
#include "platform/MountedMedia.h"
#include "store/BackgroundWork.h"
#include "store/DaemonControl.h"
#include "store/PanelStore.h"

namespace omx {

void PanelStore::setConnected(bool up) {
    connected_.set(up);
    if (up) startingService_.set(false);
}

void PanelStore::startEngine() {
    awaitingOwnEngine_ = true;
    daemon_.start();
}

// Going down keeps every list and record until later events replace them.
void PanelStore::connectionChanged(bool up) {
    setConnected(up);
    if (!up) return;
    awaitingOwnEngine_ = false;
    if (auto shutdown = std::exchange(shutdownWhenConnected_, nullptr)) shutdown();
    client_->sendWithoutReply({{"cmd", "subscribe"}, {"requestor", true}});
    refreshSettings();
    refreshUpdate();
    refreshShared();
}

void PanelStore::greeted(std::optional<std::int64_t> pid, std::optional<std::string> exe) {
    daemonPid_ = pid;
    // An engine started from mounted media gives way to the installed application's own.
    if (exe && isOnMountedMedia(*exe) && !isOnMountedMedia(applicationPath_.string())) {
        replaceDaemon();
    }
}

void PanelStore::checkDaemonHealth() {
    if (connected_.get()) {
        offlineChecks_ = 0;
        std::weak_ptr<PanelStore> weak = weak_from_this();
        client_->send({{"cmd", "ping"}}, kPingTimeout, [weak](const CommandResult& result) {
            if (auto self = weak.lock()) self->pingAnswered(result);
        });
        return;
    }
    silentChecks_ = 0;
    if (++offlineChecks_ < kOfflineChecksPerProbe) return;
    offlineChecks_ = 0;
    // A replacement starts its own engine; a second one would race it for the socket.
    if (replacementUnderWay()) return;
    if (!daemon_.listening()) startEngine();
}

void PanelStore::pingAnswered(const CommandResult& result) {
    if (!result.ok()) {
        if (!connected_.get()) return;
        if (++silentChecks_ < kSilentPingsBeforeReplacement) return;
        silentChecks_ = 0;
        replaceDaemon();
        return;
    }
    silentChecks_ = 0;
    const auto& value = result.value();
    if (value && value->is_object()) {
        const auto level = value->find("serviceLevel");
        if (level != value->end()) {
            const auto n = jsonInteger(*level);
            if (n && *n >= kMinServiceLevel) return;
        }
    }
    // Too old: replaced only while nothing is sent or received, and only twice per process.
    if (hasActiveTransfers() || staleServiceRestarts_ >= kMaxStaleServiceRestarts) return;
    ++staleServiceRestarts_;
    replaceDaemon();
}

bool PanelStore::replacementUnderWay() const {
    return lastReplace_ && scheduler_.now() - *lastReplace_ < kMinReplacementGap.count();
}

void PanelStore::replaceDaemon() {
    const auto now = scheduler_.now();
    if (lastReplace_ && now - *lastReplace_ <= kMinReplacementGap.count()) return;
    lastReplace_ = now;
    client_->send({{"cmd", "shutdown"}}, kReplacementShutdownTimeout, [](const CommandResult&) {});
    const auto pid = daemonPid_;
    std::weak_ptr<PanelStore> weak = weak_from_this();
    // The engine's exit ends the connection; the client reconnects to the new one by itself.
    scheduler_.after(kReplacementDelay, [weak, pid] {
        auto self = weak.lock();
        if (!self) return;
        DaemonControl& daemon = self->daemon_;
        self->background_.run([&daemon, pid] {
            daemon.kill(pid);
            daemon.start();
        });
    });
}

}  // namespace omx
