/*
 * Sends quit requests to the store's hooks and ends the application through one kind of reply.
 * Replies hold the shared state weakly, so one can outlive the gate. Once terminating is set,
 * later requests and replies do nothing.
 */
#include "app/QuitGate.h"

namespace omx {

QuitGate::QuitGate(Hooks hooks) : state_(std::make_shared<State>()) {
    state_->hooks = std::move(hooks);
}

QuitGate::Reply QuitGate::replyFor(const std::shared_ptr<State>& state) {
    std::weak_ptr<State> weak = state;
    // The answer is given even when the gate is gone; only the update is left alone then.
    auto terminate = state->hooks.terminate;
    return [weak, terminate](bool ok) {
        const auto alive = weak.lock();
        if (alive && alive->terminating) return;
        if (alive) {
            if (ok) {
                if (auto swap = alive->hooks.takeUpdateSwap()) swap();
            } else {
                alive->hooks.cancelPendingUpdate();
            }
        }
        if (!ok) return;
        // Set before terminate(), so a request made while that runs is dropped.
        if (alive) alive->terminating = true;
        terminate();
    };
}

void QuitGate::request() {
    if (state_->deciding || state_->terminating) return;
    state_->deciding = true;
    state_->hooks.requestQuit(replyFor(state_));
    state_->deciding = false;
}

void QuitGate::requestWithoutAsking() {
    // deciding is not tested here, so a signal gets through even during request().
    if (state_->terminating) return;
    state_->hooks.quitWithoutAsking(replyFor(state_));
}

}  // namespace omx
