/*
 * Keeps the add-a-person form's state and decides what a press of Add means. press() compares the
 * typed address with the contacts and refuses it, returns the known person, or marks the form
 * busy. replied() ends that wait; until then further presses yield nothing.
 */
#include "send/AddPersonFlow.h"

#include "engine/Text.h"
#include "send/SheetModel.h"
#include "store/Account.h"

namespace omx {

void AddPersonFlow::start(std::string email, std::string name) {
    state_.email = std::move(email);
    state_.name = std::move(name);
    state_.error.reset();
    state_.open = true;
}

void AddPersonFlow::cancel() {
    state_.open = false;
    state_.error.reset();
}

void AddPersonFlow::toggle() {
    state_.open = !state_.open;
    state_.error.reset();
}

std::string AddPersonFlow::trimmedEmail() const {
    return trimmed(state_.email, Blanks::SpacesAndTabs);
}

AddPersonFlow::Press AddPersonFlow::press(const std::vector<Contact>& contacts, KnownAddress known,
                                          const std::optional<std::string>& exceptId) {
    Press out;
    // The check looks at the untrimmed text: two typed blanks pass it, and out.email then becomes
    // empty.
    if (!state_.addEnabled()) return out;
    out.email = trimmedEmail();
    out.name = trimmed(state_.name, Blanks::SpacesAndTabs);
    for (const auto& contact : contacts) {
        if (exceptId && contact.id == *exceptId) continue;
        if (!SheetModel::sameIgnoringCase(contact.email, out.email)) continue;
        if (known == KnownAddress::refuse) {
            state_.error = AddPersonText::alreadyInBook;
            out.kind = Press::Kind::refused;
            return out;
        }
        clear();
        out.kind = Press::Kind::known;
        out.contactId = contact.id;
        return out;
    }
    state_.busy = true;
    state_.error.reset();
    out.kind = Press::Kind::send;
    return out;
}

void AddPersonFlow::replied(const std::optional<CommandError>& error) {
    state_.busy = false;
    if (error) {
        // The form stays open with its text, so the user can correct it and press again.
        state_.error = error->message;
    } else {
        clear();
    }
}

// A contact counts as success even if an error came with it. With neither, the result is
// kUnexpectedReply, so an unreadable reply is not taken for success.
std::optional<CommandError> AddPersonFlow::addFailure(const std::optional<Contact>& contact,
                                                      const std::optional<CommandError>& error) {
    if (contact) return std::nullopt;
    // The store's own word for a reply that does not read as a contact.
    return error ? *error : CommandError{kUnexpectedReply};
}

void AddPersonFlow::clear() {
    state_.email.clear();
    state_.name.clear();
    state_.open = false;
}

}  // namespace omx
