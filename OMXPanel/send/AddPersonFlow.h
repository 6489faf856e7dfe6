#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/CommandResult.h"
#include "engine/Contact.h"

namespace omx {

namespace AddPersonText {
inline constexpr const char* emailPlaceholder = "Email address";
inline constexpr const char* namePlaceholder = "Name (optional)";
inline constexpr const char* add = "Add";
inline constexpr const char* cancel = "Cancel";
inline constexpr const char* alreadyInBook = "Error: Already in Address book";
}  // namespace AddPersonText

// What pressing Add does with an address that is already in the book.
enum class KnownAddress {
    refuse,  // says so under the form and sends nothing
    choose,  // takes that person, empties the form and closes it
};

// The form that adds a person: whether it is open, what is typed, and the add in flight.
struct AddPersonState {
    bool open = false;
    std::string email;
    std::string name;
    std::optional<std::string> error;
    bool busy = false;

    // "Add" takes any text as typed, even blanks: the engine decides what is an address.
    bool addEnabled() const { return !email.empty() && !busy; }
};

// The add-a-person form's rules, without widgets, for every view that has the form. Its owner
// sends what press() asks for and hands the reply to replied().
class AddPersonFlow {
public:
    struct Press {
        enum class Kind {
            nothing,  // empty, or an add in flight
            refused,  // the address is in the book: the form says so
            known,    // the address is in the book: contactId is that person
            send,     // the owner sends email and name; the form waits for replied()
        };
        Kind kind = Kind::nothing;
        std::string email;  // trimmed of spaces and tabs
        std::string name;   // likewise; empty sends no "label"
        std::string contactId;
        bool operator==(const Press&) const = default;
    };

    const AddPersonState& state() const { return state_; }

    // Opens the form with these texts and no error (a fresh add, or an edit of a person).
    void start(std::string email, std::string name);
    // Opens the form as it was left.
    void open() { state_.open = true; }
    // Closes the form; the typed text stays for the next opening.
    void cancel();
    // The round plus of simple mode: opens or closes, clearing the error either way.
    void toggle();
    void setEmail(std::string email) { state_.email = std::move(email); }
    void setName(std::string name) { state_.name = std::move(name); }

    std::string trimmedEmail() const;

    // exceptId: the person the form edits, whose own address is no duplicate.
    Press press(const std::vector<Contact>& contacts, KnownAddress known,
                const std::optional<std::string>& exceptId = std::nullopt);
    // The reply to what press() sent: none for success (the form empties and closes).
    void replied(const std::optional<CommandError>& error);
    // What the form shows for the reply to "add_contact": none when it gave a contact.
    static std::optional<CommandError> addFailure(const std::optional<Contact>& contact,
                                                  const std::optional<CommandError>& error);

private:
    void clear();

    AddPersonState state_;
};

}  // namespace omx
