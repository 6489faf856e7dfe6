/*
 * Pure functions that derive the window's texts and choices from contacts, ticked ids and the
 * intent. They keep no state, and the rules for recipients, names and pre-selection come from
 * SheetModel, so a change there shows here too.
 */
#include "simple/SimpleSendModel.h"

#include <algorithm>

#include "engine/Text.h"
#include "send/SheetModel.h"

namespace omx::SimpleSend {

std::vector<Contact> chosen(const std::vector<Contact>& contacts,
                            const std::set<std::string>& selected) {
    return SheetModel::recipients(selected, contacts);
}

std::string sendTitle(const std::vector<Contact>& chosen) {
    if (chosen.size() == 1) return "Send to " + SheetModel::displayName(chosen[0]);
    // Covers every count but one, zero included: an empty list gives "Send to 0 people".
    return "Send to " + decimal(static_cast<std::int64_t>(chosen.size())) + " people";
}

std::string summary(const SendIntent& intent) {
    const auto& items = intent.summary.items;
    std::string text = "Sending ";
    if (!items.empty()) text += items[0].name;
    if (items.size() >= 2) text += ", " + items[1].name;
    if (items.size() >= 3) {
        // Two names are already written out, so five items end in "and 3 more". The check for
        // three or more keeps the number at 1 or above.
        text += " and " + decimal(static_cast<std::int64_t>(items.size()) - 2) + " more";
    }
    return text;
}

std::optional<std::string> preselected(const std::set<std::string>& selected,
                                       const std::optional<SendIntent>& intent,
                                       const std::vector<Contact>& contacts) {
    // Existing ticks win: an automatic choice never replaces or adds to what is already selected.
    if (!selected.empty() || !intent) return std::nullopt;
    return SheetModel::preselection(intent->preselectedRecipient, contacts);
}

bool invitesAdded(const std::optional<std::string>& invitedEmail,
                  const std::vector<Contact>& chosen) {
    if (!invitedEmail) return false;
    // Both sides are folded, so an address typed as "Ann@x" still matches "ann@x" in the book.
    const std::string key = caseFolded(*invitedEmail);
    return std::any_of(chosen.begin(), chosen.end(),
                       [&](const Contact& c) { return caseFolded(c.email) == key; });
}

}  // namespace omx::SimpleSend
