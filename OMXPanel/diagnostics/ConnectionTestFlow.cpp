/*
 * Holds the latest input given to update, from which the queries and testAgain work, and passes
 * the user's presses on to the actions, each of which may be left empty.
 */
#include "diagnostics/ConnectionTestFlow.h"

#include <utility>

namespace omx {

ConnectionTestFlow::ConnectionTestFlow(ConnectionTestActions actions)
    : actions_(std::move(actions)) {}

void ConnectionTestFlow::update(ConnectionTestInput input) {
    input_ = std::move(input);
    // A new error is one that differs from the last seen, so its page is noted once. An error that
    // came on pick is hidden on running and shows again if pick returns with the same error.
    if (input_.error != seenError_) {
        seenError_ = input_.error;
        errorPage_ = input_.page;
    }
    if (input_.error && input_.page == errorPage_) {
        error_ = input_.error;
    } else {
        error_.reset();
    }
}

ConnectionTestView::PickPage ConnectionTestFlow::pickPage() const {
    return ConnectionTestView::pickPage(input_.configured, input_.online);
}

bool ConnectionTestFlow::offersStop() const {
    return ConnectionTestView::offersStop(input_.step);
}

void ConnectionTestFlow::start(const std::string& email) {
    if (actions_.start) actions_.start(email);
}

void ConnectionTestFlow::testAgain() {
    if (!input_.result) return;
    start(ConnectionTestView::otherParty(*input_.result, input_.signedIn));
}

void ConnectionTestFlow::answer(const ProbeAsk& ask, bool allow) {
    if (actions_.answer) actions_.answer(ask, allow);
}

void ConnectionTestFlow::stop() {
    if (actions_.stop) actions_.stop();
}

void ConnectionTestFlow::done() {
    if (actions_.finishReading) actions_.finishReading();
}

void ConnectionTestFlow::close() {
    if (actions_.close) actions_.close();
}

}  // namespace omx
