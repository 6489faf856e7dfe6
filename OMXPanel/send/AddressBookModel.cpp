#include "send/AddressBookModel.h"

#include <algorithm>

#include "engine/Text.h"
#include "send/SheetModel.h"

namespace omx::AddressBookModel {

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

Submit submit(std::string_view newEmail, std::string_view newName,
              const std::optional<std::string>& editingId, const std::vector<Contact>& contacts) {
    Submit out;
    out.email = trimmed(newEmail, Blanks::SpacesAndTabs);
    out.name = trimmed(newName, Blanks::SpacesAndTabs);
    const bool duplicate = std::any_of(contacts.begin(), contacts.end(), [&](const Contact& c) {
        return SheetModel::sameIgnoringCase(c.email, out.email) &&
               (!editingId || c.id != *editingId);
    });
    out.kind = duplicate   ? Submit::Kind::duplicate
               : editingId ? Submit::Kind::update
                           : Submit::Kind::add;
    return out;
}

}  // namespace omx::AddressBookModel
