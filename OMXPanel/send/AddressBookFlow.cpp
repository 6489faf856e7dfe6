#include "send/AddressBookFlow.h"

#include "send/AddressBookModel.h"

namespace omx {

AddressBookFlow::AddressBookFlow(AddressBookActions actions)
    : actions_(std::move(actions)), self_(std::make_shared<AddressBookFlow*>(this)) {}

AddressBookFlow::~AddressBookFlow() = default;

void AddressBookFlow::openAdd() {
    state_.editing.reset();
    state_.newEmail.clear();
    state_.newName.clear();
    state_.addError.reset();
    state_.adding = true;
}

void AddressBookFlow::openEdit(const Contact& contact) {
    if (contact.isSelf) return;
    state_.editing = contact;
    state_.newEmail = contact.email;
    state_.newName = contact.label.value_or("");
    state_.addError.reset();
    state_.adding = true;
}

void AddressBookFlow::cancelForm() {
    state_.adding = false;
    state_.editing.reset();
    state_.addError.reset();
}

void AddressBookFlow::submit() {
    if (!submitEnabled()) return;
    using AddressBookModel::Submit;
    const std::optional<std::string> editingId =
        state_.editing ? std::optional(state_.editing->id) : std::nullopt;
    const Submit what =
        AddressBookModel::submit(state_.newEmail, state_.newName, editingId, input_.contacts);
    if (what.kind == Submit::Kind::duplicate) {
        state_.addError = AddressBookModel::Text::alreadyInBook;
        if (duplicateAddress) duplicateAddress();
        return;
    }
    state_.addBusy = true;
    state_.addError.reset();
    std::weak_ptr<AddressBookFlow*> weak = self_;
    if (what.kind == Submit::Kind::update) {
        actions_.updateContact(*state_.editing, what.email, what.name,
                               [weak](std::optional<CommandError> error) {
                                   if (const auto self = weak.lock()) (**self).finish(error);
                               });
        return;
    }
    actions_.addContact(what.email, what.name,
                        [weak](std::optional<Contact> contact, std::optional<CommandError> error) {
                            const auto self = weak.lock();
                            if (!self) return;
                            if (!contact && !error)
                                error = CommandError{"Unexpected reply from the service"};
                            (**self).finish(contact ? std::nullopt : error);
                        });
}

void AddressBookFlow::finish(std::optional<CommandError> error) {
    state_.addBusy = false;
    if (error) {
        state_.addError = error->message;
    } else {
        state_.newEmail.clear();
        state_.newName.clear();
        state_.editing.reset();
        state_.adding = false;
    }
    tell();
}

void AddressBookFlow::deleteEditing() {
    if (state_.editing) actions_.removeContact(*state_.editing);
    state_.editing.reset();
    state_.adding = false;
    state_.addError.reset();
}

void AddressBookFlow::remove(const Contact& contact) {
    if (!contact.isSelf) actions_.removeContact(contact);
}

void AddressBookFlow::setTrusted(const Contact& contact, bool on) {
    if (!contact.isSelf) actions_.setTrusted(contact.email, on);
}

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
