/*
 * Copies the store's current state into one plain SheetInput and wraps the store's methods as
 * callbacks, so that the sheet needs only the types of SheetPort.h. A user's action goes through a
 * callback into the store, observe() tells that something changed, and a new input() call gives
 * the state to show. Nothing is cached here, so an earlier SheetInput does not follow later
 * changes.
 */
#include "send/SheetFromStore.h"

#include "store/PanelStore.h"

namespace omx::SheetFromStore {

SheetInput input(PanelStore& store) {
    SheetInput in;
    in.configured = store.account().hub.get().configured;
    in.contacts = store.account().contacts.get();
    in.queue = store.intents().queue.get();
    // Without an active intent the id and the hidden items stay empty and includeHidden stays
    // false.
    if (const auto active = store.activeIntent()) {
        in.activeIntentId = active->id;
        const auto& hidden = store.intents().hiddenItems.get();
        // An intent without an entry leaves in.hidden empty, which differs from an entry that
        // lists no items.
        if (const auto found = hidden.find(active->id); found != hidden.end()) {
            in.hidden = found->second;
        }
        in.includeHidden = store.includeHidden().get().count(active->id) > 0;
    }
    in.duplicatePrompt = store.duplicatePrompt().get();
    in.inviteMode = store.inviteMode().get();
    in.invitePreview = store.invitations().preview.get();
    return in;
}

Subscription observe(PanelStore& store, std::function<void()> changed) {
    return store.observeChanges(std::move(changed));
}

SheetActions actions(PanelStore& store) {
    SheetActions out;
    // Copies of the actions all work on the same store, because each callback captures a
    // reference.
    out.cancelIntent = [&store] { store.cancelIntent(); };
    out.addContact = [&store](const std::string& email, const std::string& name,
                              SheetActions::AddDone done) {
        store.addContact(email, name, std::move(done));
    };
    out.removeContact = [&store](const Contact& contact) { store.removeContact(contact); };
    out.requestConfirm = [&store](const std::vector<Contact>& recipients,
                                  const std::string& priority, bool separately,
                                  const std::optional<nlohmann::json>& schedule,
                                  const std::string& note) {
        store.requestConfirm(recipients, priority, separately, schedule, note);
    };
    out.setInviteTarget = [&store](const std::optional<std::string>& email) {
        store.setInviteTarget(email);
    };
    out.setIncludeHidden = [&store](const std::string& intentId, bool included) {
        store.setIncludeHidden(intentId, included);
    };
    out.answerDuplicate = [&store](const std::string& answer) { store.answerDuplicate(answer); };
    // Clears the prompt without passing an answer through answerDuplicate().
    out.dismissDuplicate = [&store] { store.setDuplicatePrompt(std::nullopt); };
    out.setInviteMode = [&store](InviteMode mode) { store.setInviteMode(mode); };
    out.loadInvitePreview = [&store](const std::string& email, const std::string& note) {
        store.loadInvitePreview(email, note);
    };
    return out;
}

}  // namespace omx::SheetFromStore
