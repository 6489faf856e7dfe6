/*
 * Joins the address book to the store: input() copies the account values it needs, observe()
 * reports changes, and actions() turns the book's requests into store calls. Because the input is
 * a copy, it has to be read again after a change.
 */
#include "send/AddressBookFromStore.h"

#include "store/PanelStore.h"

namespace omx::AddressBookFromStore {

AddressBookInput input(PanelStore& store) {
    return {store.account().hub.get().configured, store.account().contacts.get(),
            store.account().trusted.get()};
}

Subscription observe(PanelStore& store, std::function<void()> changed) {
    return store.observeChanges(std::move(changed));
}

AddressBookActions actions(PanelStore& store) {
    AddressBookActions out;
    out.addContact = [&store](const std::string& email, const std::string& name,
                              AddressBookActions::AddDone done) {
        store.addContact(email, name, std::move(done));
    };
    out.updateContact = [&store](const Contact& contact, const std::string& email,
                                 const std::string& name, AddressBookActions::Done done) {
        store.updateContact(contact, email, name, std::move(done));
    };
    out.removeContact = [&store](const Contact& contact) { store.removeContact(contact); };
    out.setTrusted = [&store](const std::string& email, bool on) {
        // Withdrawing an approval needs no folder, so it goes straight to the store.
        if (!on) {
            store.setTrusted(email, false);
            return;
        }
        // Sends arrive without asking from now on, so they need a folder to arrive in.
        std::weak_ptr<PanelStore> weak = store.weak_from_this();
        // The answer may come after this function has returned, so the callback copies the address
        // and holds the store weakly. If chosen is false, no approval is set.
        store.ensureDestFolderChosen([weak, email](bool chosen) {
            auto self = weak.lock();
            if (self && chosen) self->setTrusted(email, true);
        });
    };
    out.close = [&store] { store.setShowAddressBook(false); };
    return out;
}

}  // namespace omx::AddressBookFromStore
