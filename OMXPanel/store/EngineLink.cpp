/*
 * Adapts the shared control client to the link the store expects: install moves the callbacks into
 * the client's handlers, which the store does before start, and the other calls are forwarded.
 */
#include "store/EngineLink.h"

#include "engine/ControlClient.h"

namespace omx {

ClientLink::ClientLink(std::shared_ptr<ControlClient> client) : client_(std::move(client)) {}

void ClientLink::install(Callbacks callbacks) {
    client_->onConnection = std::move(callbacks.onConnection);
    client_->onEvent = std::move(callbacks.onEvent);
    client_->onHello = std::move(callbacks.onHello);
}

void ClientLink::start() {
    client_->start();
}

void ClientLink::send(Message request, double timeoutSeconds, Completion completion) {
    client_->send(std::move(request), timeoutSeconds, std::move(completion));
}

}  // namespace omx
