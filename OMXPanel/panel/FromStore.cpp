/*
 * Translates between the application's store and the plain input structs the panel's views work
 * from. The reading functions copy values out of the store into a fresh struct, so a result is a
 * snapshot and has to be taken again after a change, which observe() announces. The writing
 * functions mostly pass a command straight to the store. Commands that finish later report through
 * a callback, and the callback made here holds the store weakly so that it does not keep it alive.
 */
#include "panel/FromStore.h"

#include <algorithm>

#include "platform/Defaults.h"
#include "platform/Scheduler.h"
#include "store/PanelStore.h"

namespace omx::FromStore {

PanelInput panel(PanelStore& store, bool dragging) {
    PanelInput input;
    // Until the engine answers, nothing says whether anyone is signed in.
    input.connected = store.health().connected.get() && store.health().answered.get();
    const HubStatus& hub = store.account().hub.get();
    input.configured = hub.configured;
    input.showTextSize = store.showTextSize().get();
    input.showAddressBook = store.showAddressBook().get();
    input.showShared = store.shared().show.get();
    input.sharedEnabled = store.shared().enabled.get();
    input.dragging = dragging;
    input.hoverTips = store.view().hoverTips.get();
    // Without an active intent the id keeps its default, which is how the input says that no send
    // is being prepared.
    if (auto intent = store.activeIntent()) input.activeIntentId = intent->id;
    input.lastError = store.lastError().get();
    input.transfersEmpty = store.transfers().list.get().empty();
    input.activeTab = store.activeTab().get();
    input.newestFirst = store.newestFirst().get();
    input.modeChoicePending = store.modeChoicePending().get();
    input.suggestFinderRestart = store.finderExtension().suggestFinderRestart.get();
    input.finderExtensionOff = store.finderExtension().finderExtensionOff.get();
    // Uses the filtered list, not the store's raw one, so that every id given here can also be
    // found by unlockRequest().
    for (const auto& request : shownUnlockRequests(store)) {
        input.unlockRequestIds.push_back(request.id);
    }
    // The mode choice is not in the store yet; its card stays away until it is.
    for (const auto& notice : hub.otherSignIns.value_or(std::vector<OtherSignIn>{})) {
        input.otherSignInIds.push_back(notice.id());
    }
    // All reviews are listed here, though standingReview() finds only the first one. An absent
    // list counts as an empty one.
    for (const auto& review : hub.standingReviews.value_or(std::vector<StandingReview>{})) {
        input.standingReviewEmails.push_back(review.email);
    }
    return input;
}

// Keeps a request only if its shareId matches the id of a folder in the store's list. With folder
// A alone in the list, requests for A and B come down to the one for A, and with no folders the
// result is empty. The test runs at each call, so a request drops out as soon as its folder does.
std::vector<UnlockRequest> shownUnlockRequests(PanelStore& store) {
    const auto& folders = store.shared().folders.get();
    std::vector<UnlockRequest> shown;
    for (const auto& request : store.shared().unlockRequests.get()) {
        const bool known = std::any_of(folders.begin(), folders.end(), [&](const SharedFolder& f) {
            return f.id == request.shareId;
        });
        if (known) shown.push_back(request);
    }
    return shown;
}

// Searches the filtered requests, so an id whose folder has left the list gives none even while
// the store still holds the request. Callers must expect that for an id they got earlier from
// panel().
std::optional<UnlockRequest> unlockRequest(PanelStore& store, const std::string& id) {
    for (const auto& request : shownUnlockRequests(store)) {
        if (request.id == id) return request;
    }
    return std::nullopt;
}

// Collects the values that PanelReactions watches, as they are at this moment. Incoming requests
// are given as a count, so replacing one request by another leaves this field the same.
PanelReactions::Observed observed(PanelStore& store) {
    PanelReactions::Observed o;
    o.configured = store.account().hub.get().configured;
    o.incomingCount = store.requests().incoming.get().size();
    if (auto intent = store.activeIntent()) o.activeIntentId = intent->id;
    o.sharedEnabled = store.shared().enabled.get();
    o.pendingCollisionDirection = store.pendingCollisionDirection();
    o.updateCheckTick = store.updates().checkTick.get();
    return o;
}

PanelReactions::State reactionState(PanelStore& store) {
    // The values are matched to the fields of State by position. The two last ones are both flags,
    // so swapping them would still compile and would open the wrong view.
    return {store.activeTab().get(), store.signInPickUntil(), store.showTextSize().get(),
            store.showAddressBook().get()};
}

void dismissFinderRestart(PanelStore& store) {
    store.dismissFinderRestart();
}

// The counterpart of reactionState(): a State read there and handed back untouched sets neither
// the tab nor the two view flags again.
void writeReactionState(PanelStore& store, const PanelReactions::State& state) {
    if (store.activeTab().get() != state.activeTab) store.setActiveTab(state.activeTab);
    store.setSignInPickUntil(state.signInPickUntil);
    if (store.showTextSize().get() != state.showTextSize) {
        store.setShowTextSize(state.showTextSize);
    }
    if (store.showAddressBook().get() != state.showAddressBook) {
        store.setShowAddressBook(state.showAddressBook);
    }
}

HeaderInput header(PanelStore& store, bool pinned) {
    HeaderInput input;
    // A connection alone is enough here, whereas panel() also waits for the engine's first answer.
    input.connected = store.health().connected.get();
    const HubStatus& hub = store.account().hub.get();
    input.configured = hub.configured;
    input.online = hub.online;
    const ManagerStats& stats = store.transfers().stats.get();
    input.bytesPerSecond = stats.bytesPerSecond;
    // The link and its upload figure can each be missing, so both are tested before the estimate
    // is read. Without them the estimate stays unset and headerModel() leaves out the link part.
    if (stats.link && stats.link->upload) input.uploadEstimate = stats.link->upload->estimate;
    input.sendingCount = store.sending().size();
    input.receivingCount = store.receiving().size();
    input.destRootConfigured = store.requests().destRootConfigured.get();
    input.incomingEmpty = store.requests().incoming.get().empty();
    input.pinned = pinned;
    return input;
}

// The login item's state is not in the store, so the caller has to pass it in.
MenuInput menu(PanelStore& store, bool loginItemOn) {
    MenuInput input;
    input.loginItemOn = loginItemOn;
    const HubStatus& hub = store.account().hub.get();
    input.configured = hub.configured;
    input.sharedEnabled = store.shared().enabled.get();
    input.newestFirst = store.newestFirst().get();
    input.hoverTips = store.view().hoverTips.get();
    input.simpleMode = store.simpleMode().get();
    input.deviceName = hub.deviceName;
    input.email = hub.email;
    return input;
}

// Counts both directions: 2 files being sent and 1 received give 3. It has the form
// signOutInformative() takes.
std::size_t transfersInProgress(PanelStore& store) {
    return store.sending().size() + store.receiving().size();
}

OnboardingInput onboarding(PanelStore& store) {
    OnboardingInput input;
    const HubStatus& hub = store.account().hub.get();
    // A status that does not mention expiry counts as not expired.
    input.signInExpired = hub.signInExpired.value_or(false);
    input.signInExpiredEmail = hub.signInExpiredEmail;
    // The names of the files waiting in the active send, in their order; the list stays empty when
    // no send is being prepared.
    if (auto intent = store.activeIntent()) {
        for (const auto& item : intent->summary.items) {
            input.heldItemNames.push_back(item.name);
        }
    }
    input.lastError = store.lastError().get();
    return input;
}

bool startingService(PanelStore& store) {
    return store.startingService().get();
}

std::optional<std::string> engineFolderProblem(PanelStore& store) {
    return store.health().folderProblem.get();
}

// Excludes the unconnected case, so this is true exactly when panel() reports no connection only
// because the answer is still outstanding.
bool engineNotAnswering(PanelStore& store) {
    return store.health().connected.get() && !store.health().answered.get();
}

void setStartingService(PanelStore& store, bool starting) {
    store.setStartingService(starting);
}

void clearLastError(PanelStore& store) {
    // Clearing stores no value rather than an empty text, so views can tell "no error" by the
    // optional alone.
    store.setLastError(std::nullopt);
}

void setLastError(PanelStore& store, const std::string& text) {
    store.setLastError(text);
}

// Two writes belong together: the store's value is what panel() and menu() read, and the default
// is kept under the key that Transfers defines. Setting only one would let them disagree.
void setNewestFirst(PanelStore& store, Defaults& defaults, bool newestFirst) {
    store.setNewestFirst(newestFirst);
    defaults.setBoolean(Transfers::kNewestFirstKey, newestFirst);
}

std::weak_ptr<PanelStore> weak(PanelStore& store) {
    // This works only for a store owned by a std::shared_ptr; otherwise the weak pointer is empty
    // and lock() gives null.
    return store.weak_from_this();
}

Subscription observe(PanelStore& store, std::function<void()> changed) {
    return store.observeChanges(std::move(changed));
}

HoverTipState& tips(PanelStore& store) {
    return store.tips();
}

std::optional<SendIntent> activeIntent(PanelStore& store) {
    return store.activeIntent();
}

void sendDropped(PanelStore& store, const std::vector<std::string>& paths) {
    store.compose(paths, "drop");
}

bool connectionTestShowing(PanelStore& store) {
    return store.connectionTest().showing.get();
}

bool diagnoseShowing(PanelStore& store) {
    return store.diagnose().showing.get();
}

void chooseDestFolder(PanelStore& store) {
    store.chooseDestFolder();
}

void showAddressBook(PanelStore& store) {
    store.setShowAddressBook(true);
}

void setSharingOn(PanelStore& store, bool on) {
    store.setSharedEnabled(on);
}

void showSharedFolders(PanelStore& store) {
    store.setShowShared(true);
}

void setHoverTips(PanelStore& store, bool on) {
    store.setHoverTips(on);
}

void diagnoseConnection(PanelStore& store) {
    store.openDiagnosis();
}

void openConnectionTest(PanelStore& store) {
    store.openConnectionTest();
}

void setSimpleMode(PanelStore& store, bool on) {
    store.setSimpleMode(on);
}

void checkForUpdates(PanelStore& store) {
    store.checkForUpdates();
}

// No name becomes an empty text here, while menu() keeps the optional so that the label can leave
// out the brackets.
std::string deviceName(PanelStore& store) {
    return store.account().hub.get().deviceName.value_or("");
}

// The reply may come after the store is gone, hence the weak pointer, which is locked only when
// the posted work runs. The scheduler is captured by reference and must therefore outlive the
// reply. A successful rename changes nothing here, and an earlier error text stays as it was.
void renameComputer(PanelStore& store, Scheduler& scheduler, const std::string& name) {
    std::weak_ptr<PanelStore> held = store.weak_from_this();
    store.setDeviceName(
        name, [held, &scheduler](std::optional<std::string>, std::optional<CommandError> error) {
            // On the next turn, always.
            scheduler.post([held, error] {
                auto self = held.lock();
                if (self && error) setLastError(*self, error->message);
            });
        });
}

std::optional<std::string> signedInEmail(PanelStore& store) {
    return store.account().hub.get().email;
}

void signOut(PanelStore& store) {
    store.signOut();
}

void requestCode(PanelStore& store, const std::string& email, Done done) {
    store.requestCode(email, std::move(done));
}

void verifyCode(PanelStore& store, const std::string& email, const std::string& code, Done done) {
    store.verifyCode(email, code, std::move(done));
}

}  // namespace omx::FromStore
