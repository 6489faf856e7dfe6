/*
 * Compares each snapshot with the one before and applies the differences to a copy of the panel's
 * state, which goes back to the caller. The steps share that copy, so a later one overrides the
 * tab an earlier one chose: a new collision beats a sign-in. The pick deadline travels in the
 * state, so the caller must carry it from call to call.
 */
#include "panel/PanelReactions.h"

namespace omx {

void PanelReactions::pickReceiveIfWaiting(State& state, std::size_t incomingCount,
                                          std::int64_t now) {
    if (!state.signInPickUntil) return;
    // The deadline itself still counts: a sign-in at 5000 sets 15000, which works at 15000 and is
    // dropped at 15001.
    if (now > *state.signInPickUntil) {
        state.signInPickUntil.reset();
        return;
    }
    if (incomingCount > 0) {
        state.signInPickUntil.reset();
        state.activeTab = TransferTab::receive;
    }
}

PanelReactions::Outcome PanelReactions::react(const Observed& observed, State state,
                                              std::int64_t now) {
    Outcome outcome{state, false};
    if (!last_) {
        last_ = observed;
        return outcome;
    }
    const Observed before = *last_;
    last_ = observed;
    State& s = outcome.state;

    if (observed.configured != before.configured && observed.configured) {
        s.activeTab = TransferTab::send;
        s.signInPickUntil = now + kPickWindowMillis;
        // Requests already waiting at sign-in must switch the tab now, as their count may not
        // change afterwards.
        pickReceiveIfWaiting(s, observed.incomingCount, now);
    }
    if (observed.incomingCount != before.incomingCount) {
        pickReceiveIfWaiting(s, observed.incomingCount, now);
    }
    if (observed.activeIntentId != before.activeIntentId && observed.activeIntentId) {
        s.showTextSize = false;
        s.showAddressBook = false;
    }
    if (observed.sharedEnabled != before.sharedEnabled && !observed.sharedEnabled &&
        s.activeTab == TransferTab::shared) {
        s.activeTab = TransferTab::send;
    }
    // Any direction but "send" is a receive, as everywhere else.
    if (observed.pendingCollisionDirection != before.pendingCollisionDirection &&
        observed.pendingCollisionDirection) {
        s.activeTab = *observed.pendingCollisionDirection == "send" ? TransferTab::send
                                                                    : TransferTab::receive;
    }
    if (observed.updateCheckTick != before.updateCheckTick) outcome.scrollToUpdateCard = true;
    return outcome;
}

}  // namespace omx
