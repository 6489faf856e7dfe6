#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/CommandResult.h"
#include "engine/Contact.h"
#include "send/AddPersonFlow.h"

namespace omx {

// What the address book reads of the application state.
struct AddressBookInput {
    bool configured = false;
    std::vector<Contact> contacts;
    std::vector<std::string> trusted;
};

// What the address book does to the application state.
struct AddressBookActions {
    using AddDone = std::function<void(std::optional<Contact>, std::optional<CommandError>)>;
    using Done = std::function<void(std::optional<CommandError>)>;
    std::function<void(const std::string& email, const std::string& name, AddDone done)> addContact;
    std::function<void(const Contact& contact, const std::string& email, const std::string& name,
                       Done done)>
        updateContact;
    std::function<void(const Contact&)> removeContact;
    // Turning one on asks for the receive folder first when none was chosen.
    std::function<void(const std::string& email, bool on)> setTrusted;
    std::function<void()> close;
};

// The address book's own state: whom the form edits (none while it adds a person).
struct AddressBookState {
    std::optional<Contact> editing;
};

// The address book's behaviour without widgets; the view shows what this holds and forwards
// the user's actions here.
class AddressBookFlow {
public:
    explicit AddressBookFlow(AddressBookActions actions);
    ~AddressBookFlow();
    AddressBookFlow(const AddressBookFlow&) = delete;
    AddressBookFlow& operator=(const AddressBookFlow&) = delete;

    // Told after a reply changed the state, so that the view draws it.
    std::function<void()> changed;
    // Told when the typed address is already in the book: the view focuses the e-mail field
    // and, on the next turn, selects its text.
    std::function<void()> duplicateAddress;

    const AddressBookState& state() const { return state_; }
    // The add / edit form.
    const AddPersonState& person() const { return person_.state(); }
    const AddressBookInput& input() const { return input_; }
    void update(AddressBookInput input) { input_ = std::move(input); }

    bool submitEnabled() const { return person_.state().addEnabled(); }

    void openAdd();
    // A tap on a row: the own-computers entry is not edited.
    void openEdit(const Contact& contact);
    void cancelForm();
    void setNewEmail(const std::string& email) { person_.setEmail(email); }
    void setNewName(const std::string& name) { person_.setName(name); }
    void submit();
    // "Delete" in the form: the form closes without waiting for the engine.
    void deleteEditing();
    void remove(const Contact& contact);
    void setTrusted(const Contact& contact, bool on);
    void askAgain(const std::string& email);
    void close();

private:
    void finish(std::optional<CommandError> error);
    void tell();

    AddressBookActions actions_;
    AddressBookInput input_;
    AddressBookState state_;
    AddPersonFlow person_;
    // Replies hold this weakly and do nothing once the sheet is gone.
    std::shared_ptr<AddressBookFlow*> self_;
};

}  // namespace omx
