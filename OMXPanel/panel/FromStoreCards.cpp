/*
 * Connects the panel's cards to the store: text size, update, sign-in notices and standing
 * reviews. Reads return copies of what the store holds at the call. A card keeps only an id or an
 * email and looks its notice up again, so each lookup can come back empty once the notice is gone.
 * Answers and button presses go back as store commands.
 */
#include "panel/FromStoreCards.h"

#include "store/PanelStore.h"

namespace omx::FromStore {

double textScale(PanelStore& store) {
    return store.view().textScale.get();
}

void stepTextScale(PanelStore& store, int delta) {
    store.stepTextScale(delta);
}

void openTextSize(PanelStore& store) {
    store.setShowTextSize(true);
}

void closeTextSize(PanelStore& store) {
    store.setShowTextSize(false);
}

UpdateCardInput updateCard(PanelStore& store) {
    UpdateCardInput input;
    input.installing = store.updates().installing.get();
    input.update = store.updates().info.get();
    input.whenQuiet = store.updateWhenQuiet().get();
    input.deferred = store.updateDeferred().get();
    input.checking = store.updates().checking.get();
    input.note = store.updates().note.get();
    input.quietEnough = store.quietEnough();
    return input;
}

// Each action ends in its own break, so only its own commands run. A new UpdateAction value
// without a case here would do nothing when its button is pressed.
void runUpdateAction(PanelStore& store, UpdateAction action) {
    switch (action) {
        case UpdateAction::updateNow:
            store.installUpdate(true);
            break;
        case UpdateAction::installWhenQuiet:
            store.setUpdateWhenQuiet(true);
            break;
        case UpdateAction::later:
            store.setUpdateDeferred(true);
            break;
        case UpdateAction::stopWaiting:
            // Both flags change: clearing the first ends the wait for a quiet moment, and setting
            // the second puts the update off as "later" does.
            store.setUpdateWhenQuiet(false);
            store.setUpdateDeferred(true);
            break;
        case UpdateAction::cancelCheck:
            store.cancelUpdateCheck();
            break;
        case UpdateAction::dismissNote:
            store.dismissUpdateNote();
            break;
    }
}

std::optional<SignInRenewal> signInRenewal(PanelStore& store) {
    return store.account().hub.get().signInRenewal;
}

std::optional<OtherSignIn> otherSignIn(PanelStore& store, const std::string& id) {
    // A missing list and a list without this id give the same result, none.
    const auto& others = store.account().hub.get().otherSignIns;
    if (!others) return std::nullopt;
    for (const auto& other : *others) {
        if (other.id() == id) return other;
    }
    return std::nullopt;
}

void dismissOtherSignIn(PanelStore& store, const OtherSignIn& other) {
    store.dismissOtherSignIn(other);
}

// Reviews are answered one at a time. With reviews for A and then B, asking for B gives none until
// A has left the front of the list. The emails are compared exactly, including case.
std::optional<StandingReview> standingReview(PanelStore& store, const std::string& email) {
    const auto& reviews = store.account().hub.get().standingReviews;
    if (!reviews || reviews->empty() || reviews->front().email != email) return std::nullopt;
    return reviews->front();
}

void keepTrusted(PanelStore& store, const std::string& email) {
    store.keepTrusted(email);
}

void askApprovalAgain(PanelStore& store, const std::string& email,
                      std::function<void(std::optional<CommandError>)> done) {
    // Withdraws the trust that keepTrusted() would confirm; only this answer reports back through
    // done.
    store.setTrusted(email, false, std::move(done));
}

}  // namespace omx::FromStore
