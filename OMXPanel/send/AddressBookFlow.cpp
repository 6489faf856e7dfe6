/*
 * Runs the address book's form and passes its changes on as actions. state_.editing decides
 * whether submit() updates a person or adds one, while person_ holds the texts and the busy flag.
 * Replies come back through finish(), which updates both and tells the view. update() has to
 * supply the contacts first, or submit() cannot notice a duplicate.
 */
#include "send/AddressBookFlow.h"

namespace omx {

// self_ carries only this object's address and is destroyed with it, so the weak copies in pending
// replies then fail to lock.
AddressBookFlow::AddressBookFlow(AddressBookActions actions)
    : actions_(std::move(actions)), self_(std::make_shared<AddressBookFlow*>(this)) {}

AddressBookFlow::~AddressBookFlow() = default;

void AddressBookFlow::openAdd() {
    state_.editing.reset();
    person_.start("", "");
}

void AddressBookFlow::openEdit(const Contact& contact) {
    if (contact.isSelf) return;
    state_.editing = contact;
    person_.start(contact.email, contact.label.value_or(""));
}

void AddressBookFlow::cancelForm() {
    person_.cancel();
    state_.editing.reset();
}

void AddressBookFlow::submit() {
    using Kind = AddPersonFlow::Press::Kind;
    // Passing the edited person's id lets a change of name alone go through instead of being
    // refused as a duplicate of itself.
    const std::optional<std::string> editingId =
        state_.editing ? std::optional(state_.editing->id) : std::nullopt;
    const auto press = person_.press(input_.contacts, KnownAddress::refuse, editingId);
    if (press.kind == Kind::refused && duplicateAddress) duplicateAddress();
    if (press.kind != Kind::send) return;
    std::weak_ptr<AddressBookFlow*> weak = self_;
    if (state_.editing) {
        actions_.updateContact(*state_.editing, press.email, press.name,
                               [weak](std::optional<CommandError> error) {
                                   if (const auto self = weak.lock()) (**self).finish(error);
                               });
        return;
    }
    actions_.addContact(press.email, press.name,
                        [weak](std::optional<Contact> contact, std::optional<CommandError> error) {
                            if (const auto self = weak.lock())
                                (**self).finish(AddPersonFlow::addFailure(contact, error));
                        });
}

void AddressBookFlow::finish(std::optional<CommandError> error) {
    person_.replied(error);
    // After an error editing stays set, so the next submit is again an update, not an add.
    if (!error) state_.editing.reset();
    tell();
}

void AddressBookFlow::deleteEditing() {
    if (state_.editing) actions_.removeContact(*state_.editing);
    state_.editing.reset();
    person_.cancel();
}

void AddressBookFlow::remove(const Contact& contact) {
    if (!contact.isSelf) actions_.removeContact(contact);
}

void AddressBookFlow::setTrusted(const Contact& contact, bool on) {
    if (!contact.isSelf) actions_.setTrusted(contact.email, on);
}

// Takes a bare address because an approved person may have no contact entry.
void AddressBookFlow::askAgain(const std::string& email) {
    actions_.setTrusted(email, false);
}

void AddressBookFlow::close() {
    actions_.close();
}

void AddressBookFlow::tell() {
    if (changed) changed();
}

}  // namespace omx
