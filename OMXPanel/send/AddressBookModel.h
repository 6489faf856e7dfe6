#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Contact.h"

// What the address book shows for a state, without widgets.
namespace omx::AddressBookModel {

namespace Text {
inline constexpr const char* title = "Address Book";
inline constexpr const char* close = "Close";
inline constexpr const char* signInHint =
    "Sign in to add people by email (open the panel's sign-in screen).";
inline constexpr const char* emptyHint =
    "No one here yet. Add the email address of the person you want to send to; they will be "
    "asked before anything arrives.";
inline constexpr const char* ownComputers = "Sends from your own computers are always asked about.";
inline constexpr const char* alwaysAccept = "Always auto-accept this person's sends";
inline constexpr const char* alwaysAcceptHelp =
    "Off unless you turn it on. Their sends, including scheduled ones, then arrive without "
    "asking you.";
inline constexpr const char* addPerson = "+ Add person";
inline constexpr const char* save = "Save";
inline constexpr const char* remove = "Delete";
inline constexpr const char* removeFromList = "Remove from list";
inline constexpr const char* alsoCaption = "ALSO ALWAYS ACCEPTED";
inline constexpr const char* alsoText =
    "These people are not in your list above. Their sends arrive without asking.";
inline constexpr const char* askAgain = "Ask me again";
}  // namespace Text

struct Hint {
    std::string text;
    bool notice = false;
    bool operator==(const Hint&) const = default;
};
std::optional<Hint> hint(bool configured, bool noContacts, bool adding);

// Standing approvals are matched ignoring letter case on both sides: the engine may report an
// address with the capitals it was given.
bool isTrusted(const Contact& contact, const std::vector<std::string>& trusted);
// The approvals of people not in the book, in the order of trusted.
std::vector<std::string> otherTrusted(const std::vector<std::string>& trusted,
                                      const std::vector<Contact>& contacts);

}  // namespace omx::AddressBookModel
