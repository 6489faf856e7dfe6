#include "simple/SimpleSendModel.h"

#include <algorithm>

#include "engine/Text.h"

namespace omx::SimpleSend {

std::string displayName(const Contact& contact) {
    return contact.label && !contact.label->empty() ? *contact.label : contact.email;
}

std::vector<Contact> chosen(const std::vector<Contact>& contacts,
                            const std::set<std::string>& selected) {
    std::vector<Contact> list;
    for (const auto& contact : contacts) {
        if (selected.count(contact.id)) list.push_back(contact);
    }
    return list;
}

std::string sendTitle(const std::vector<Contact>& chosen) {
    if (chosen.size() == 1) return "Send to " + displayName(chosen[0]);
    return "Send to " + decimal(static_cast<std::int64_t>(chosen.size())) + " people";
}

std::string summary(const SendIntent& intent) {
    const auto& items = intent.summary.items;
    std::string text = "Sending ";
    if (!items.empty()) text += items[0].name;
    if (items.size() >= 2) text += ", " + items[1].name;
    if (items.size() >= 3) {
        text += " and " + decimal(static_cast<std::int64_t>(items.size()) - 2) + " more";
    }
    return text;
}

std::optional<std::string> preselected(const std::set<std::string>& selected,
                                       const std::optional<SendIntent>& intent,
                                       const std::vector<Contact>& contacts) {
    if (!selected.empty() || !intent || !intent->preselectedRecipient) return std::nullopt;
    const std::string& wanted = *intent->preselectedRecipient;
    for (const auto& contact : contacts) {
        if (displayName(contact) == wanted || contact.email == wanted) return contact.id;
    }
    return std::nullopt;
}

bool invitesAdded(const std::optional<std::string>& invitedEmail,
                  const std::vector<Contact>& chosen) {
    if (!invitedEmail) return false;
    const std::string key = caseFolded(*invitedEmail);
    return std::any_of(chosen.begin(), chosen.end(),
                       [&](const Contact& c) { return caseFolded(c.email) == key; });
}

}  // namespace omx::SimpleSend
