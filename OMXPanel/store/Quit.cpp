// Quitting: asks while a transfer is active, can wait for the last one to end, and tells the
// engine to shut down before the application goes.
#include "engine/Commands.h"
#include "platform/Dialogs.h"
#include "store/PanelStore.h"

namespace omx {

namespace {

constexpr std::size_t kWaitButton = 0;
constexpr std::size_t kQuitAnywayButton = 1;
constexpr std::size_t kCancelButton = 2;

}  // namespace

void PanelStore::requestQuit(std::function<void(bool)> reply) {
    // One alert at a time: two could be answered differently. A further quit only raises it.
    if (quitting_.alertOpen) {
        dialogs_.raiseOpen();
        return;
    }
    if (!hasActiveTransfers()) {
        shutdownDaemonThenReply(std::move(reply));
        return;
    }
    quitting_.alertOpen = true;
    std::weak_ptr<PanelStore> weak = weak_from_this();
    dialogs_.alert({.message = Quitting::kQuitMessage,
                    .informativeText = Quitting::kQuitInformative,
                    .buttons = {Quitting::kQuitWait, Quitting::kQuitAnyway, Quitting::kQuitCancel},
                    .escapeButton = kCancelButton},
                   [weak, reply = std::move(reply)](std::optional<std::size_t> answer) mutable {
                       auto self = weak.lock();
                       if (!self) return;
                       self->quitting_.alertOpen = false;
                       self->answerQuitAlert(answer, std::move(reply));
                   });
}

void PanelStore::quitWithoutAsking(std::function<void(bool)> reply) {
    shutdownDaemonThenReply(std::move(reply));
}

void PanelStore::answerQuitAlert(std::optional<std::size_t> answer,
                                 std::function<void(bool)> reply) {
    if (answer == kWaitButton) {
        std::weak_ptr<PanelStore> weak = weak_from_this();
        quitting_.pending = [weak, reply = std::move(reply)] {
            if (auto self = weak.lock()) self->shutdownDaemonThenReply(reply);
        };
        // Events go on while the alert is shown: the last active transfer may have ended
        // meanwhile, and no later event need come to end the wait.
        firePendingQuitWhenIdle();
        return;
    }
    if (answer == kQuitAnywayButton) {
        shutdownDaemonThenReply(std::move(reply));
        return;
    }
    reply(false);
}

void PanelStore::firePendingQuitWhenIdle() {
    if (!quitting_.pending || hasActiveTransfers()) return;
    auto quit = std::move(quitting_.pending);
    quitting_.pending = nullptr;
    quit();
}

// The engine's answer or, at the latest, the fallback lets the application go, once.
void PanelStore::shutdownDaemonThenReply(std::function<void(bool)> reply) {
    auto pending = std::make_shared<std::function<void(bool)>>(std::move(reply));
    auto finish = [pending] {
        if (!*pending) return;
        auto once = std::move(*pending);
        *pending = nullptr;
        once(true);
    };
    auto send = [this, finish] {
        client_->send(commands::shutdown(), kCommandTimeout,
                      [finish](const CommandResult&) { finish(); });
    };
    std::weak_ptr<PanelStore> weak = weak_from_this();
    scheduler_.after(Quitting::kQuitFallback, [weak, finish] {
        if (auto self = weak.lock()) self->quitting_.shutdownWhenConnected = nullptr;
        finish();
    });
    // The engine this application just started would miss a "shutdown" sent before it is
    // connected, and outlive the application.
    if (!health_.connected.get() && health_.awaitingOwnEngine) {
        quitting_.shutdownWhenConnected = std::move(send);
        return;
    }
    send();
}

}  // namespace omx
