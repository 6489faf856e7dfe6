/*
 * Works out from plain values which hint the address book shows and which approvals belong to a
 * listed contact.
 */
#include "send/AddressBookModel.h"

#include <algorithm>

#include "engine/Text.h"

namespace omx::AddressBookModel {

// Not being configured takes precedence over an empty book, and an open add form suppresses the
// empty-book hint.
std::optional<Hint> hint(bool configured, bool noContacts, bool adding) {
    if (!configured) return Hint{Text::signInHint, true};
    if (noContacts && !adding) return Hint{Text::emptyHint, false};
    return std::nullopt;
}

bool isTrusted(const Contact& contact, const std::vector<std::string>& trusted) {
    const std::string key = caseFolded(contact.email);
    return std::any_of(trusted.begin(), trusted.end(),
                       [&](const std::string& email) { return caseFolded(email) == key; });
}

std::vector<std::string> otherTrusted(const std::vector<std::string>& trusted,
                                      const std::vector<Contact>& contacts) {
    std::vector<std::string> out;
    for (const auto& email : trusted) {
        const std::string key = caseFolded(email);
        const bool listed = std::any_of(contacts.begin(), contacts.end(), [&](const Contact& c) {
            return caseFolded(c.email) == key;
        });
        if (!listed) out.push_back(email);
    }
    return out;
}

}  // namespace omx::AddressBookModel
