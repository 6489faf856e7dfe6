/*
 * Binds the simple send window to the store: state is copied out into plain values, and user
 * actions go back in as callbacks. Values are read at the moment of the call, so a caller that
 * wants fresh ones pairs observe with another call to input. The callbacks share one weak pointer
 * to the store and therefore never keep it alive.
 */
#include "simple/SimpleSendFromStore.h"

#include "store/PanelStore.h"

namespace omx::SimpleSendFromStore {

SimpleSendInput input(const PanelStore& store) {
    SimpleSendInput in;
    in.intent = store.activeIntent();
    in.contacts = store.account().contacts.get();
    in.inviteMode = store.invitations().mode.get();
    // Only the presence of a prompt is passed on, not what it holds.
    in.duplicatePrompt = store.duplicatePrompt().get().has_value();
    return in;
}

SimpleSendActions actions(PanelStore& store) {
    // weak_from_this needs a store that is owned by a shared_ptr; for any other the pointer is
    // empty and each action does nothing.
    std::weak_ptr<PanelStore> weak = store.weak_from_this();
    SimpleSendActions out;
    out.addContact = [weak](const std::string& email, const std::string& name,
                            SimpleSendActions::AddDone done) {
        // With the store gone, done is dropped without being called, so a caller cannot count on a
        // reply.
        if (auto self = weak.lock()) self->addContact(email, name, std::move(done));
    };
    out.setInviteMode = [weak](InviteMode mode) {
        if (auto self = weak.lock()) self->setInviteMode(mode);
    };
    out.setInviteTarget = [weak](const std::optional<std::string>& email) {
        if (auto self = weak.lock()) self->setInviteTarget(email);
    };
    out.requestConfirm = [weak](const std::vector<Contact>& recipients, const std::string& priority,
                                bool separately, const std::optional<nlohmann::json>& schedule,
                                const std::string& note) {
        if (auto self = weak.lock())
            self->requestConfirm(recipients, priority, separately, schedule, note);
    };
    out.answerDuplicate = [weak](const std::string& answer) {
        if (auto self = weak.lock()) self->answerDuplicate(answer);
    };
    out.dismissDuplicate = [weak] {
        // Clearing the prompt is all that happens here: no answer is sent, and input then reports
        // duplicatePrompt as false.
        if (auto self = weak.lock()) self->setDuplicatePrompt(std::nullopt);
    };
    return out;
}

Subscription observe(PanelStore& store, std::function<void()> changed) {
    return store.observeChanges(std::move(changed));
}

SendReadiness::State readiness(const PanelStore& store) {
    return {.queueEmpty = store.intents().queue.get().empty(),
            .signedIn = store.account().hub.get().configured,
            .connected = store.health().connected.get()};
}

std::size_t queued(const PanelStore& store) {
    return store.intents().queue.get().size();
}

void refreshContacts(PanelStore& store) {
    store.refreshContacts();
}

void cancelIntent(PanelStore& store) {
    store.cancelIntent();
}

}  // namespace omx::SimpleSendFromStore
