/*
 * Answers commands about the account kept in the engine's model: sign-in, contacts, standing
 * approvals and computers. A handler checks its parameters before it changes anything, so a
 * refused request leaves the account as it was. A changed hub status goes out as a whole hub event
 * and a changed address book as a bare "contacts_changed", both queued with pushAfterReply so that
 * the caller gets its reply first. Signing in takes two calls that share codeSentTo: one stores
 * the address, the other compares against it.
 */
#include "AccountCommands.h"

#include <algorithm>

#include "Engine.h"
#include "Params.h"

namespace omx::devengine {

namespace {

using nlohmann::json;

constexpr const char* kSignInCode = "123456";

// Copies the whole hub object as it is now, so it has to be built after the change it reports.
json hubEvent(const Account& account) {
    return {{"type", "hub"}, {"status", account.hub}};
}

// Returns the address as it was typed. Later comparisons go through sameAddress or lowerCase
// instead of relying on one spelling here.
std::optional<std::string> emailParam(const json& request, std::string& error) {
    auto email = textParam(request, "email", error);
    if (email && !isEmailAddress(*email)) {
        error = "not an e-mail address: " + *email;
        return std::nullopt;
    }
    return email;
}

// For "  Desk 2 \n" the first kept character is at 2 and the last at 7, so substr takes 7 - 2 + 1
// = 6 characters. Blank text returns early, because substr would throw when given npos as its
// start.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Takes every element the predicate picks out of a list; true when one was there.
template <class Pick>
bool eraseFrom(json& list, Pick pick) {
    // Anything but an array, null included, counts as holding no match.
    if (!list.is_array()) return false;
    const auto size = list.size();
    // remove_if moves the kept elements forward in their order, and the sizes before and after
    // tell whether one went.
    list.erase(std::remove_if(list.begin(), list.end(), pick), list.end());
    return list.size() != size;
}

// Only one address is remembered: a second request for another address replaces the first, which
// can then no longer be verified.
Reply authRequest(Engine& engine, const Call& call) {
    std::string error;
    const auto email = emailParam(call.request, error);
    if (!email) return Reply::failure(error);
    engine.model().account().codeSentTo = *email;
    return Reply::success();
}

// The address is compared before the code. A wrong code keeps codeSentTo, so the caller can try
// again, while success clears it and the next sign-in needs a new "auth_request".
Reply authVerify(Engine& engine, const Call& call) {
    std::string error;
    const auto email = emailParam(call.request, error);
    if (!email) return Reply::failure(error);
    const auto code = textParam(call.request, "code", error);
    if (!code) return Reply::failure(error);
    Account& account = engine.model().account();
    if (!account.codeSentTo || !sameAddress(*account.codeSentTo, *email)) {
        return Reply::failure("ask for a code for " + *email + " first");
    }
    if (*code != kSignInCode) return Reply::failure("that code is not right");
    account.codeSentTo.reset();
    // Replaces the hub as a whole, so sign-in notices and reviews from before are gone too.
    account.hub = {{"configured", true},
                   {"online", true},
                   {"email", *email},
                   {"deviceName", engine.model().thisComputer()["name"]}};
    // Kept in lower case, so that one address in two spellings makes one entry.
    account.accounts.insert(lowerCase(*email));
    engine.pushAfterReply({hubEvent(account)});
    return Reply::success(account.hub);
}

// Contacts and approvals stay; only the hub status and a pending code go. Signing out twice
// succeeds and reports the status again.
Reply signOut(Engine& engine, const Call&) {
    Account& account = engine.model().account();
    account.hub = {{"configured", false}, {"online", false}};
    account.codeSentTo.reset();
    engine.pushAfterReply({hubEvent(account)});
    return Reply::success(account.hub);
}

// A notice is picked by device and end time together, so another notice of the same device with a
// different "endsAt" stays.
Reply dismissOtherSignIn(Engine& engine, const Call& call) {
    std::string error;
    const auto deviceId = textParam(call.request, "deviceId", error);
    if (!deviceId) return Reply::failure(error);
    const json* endsAt = present(call.request, "endsAt");
    // The type is checked here because get<double>() below throws on a value that is not a number.
    if (!endsAt || !endsAt->is_number()) return Reply::failure("\"endsAt\" must be a number");
    Account& account = engine.model().account();
    // Tested with contains first: operator[] would add a null "otherSignIns" to the hub, and the
    // next hub event would carry it.
    json* notices = account.hub.contains("otherSignIns") ? &account.hub["otherSignIns"] : nullptr;
    const bool found = notices && eraseFrom(*notices, [&](const json& notice) {
                           return textField(notice, "deviceId") == *deviceId &&
                                  numberField(notice, "endsAt") == endsAt->get<double>();
                       });
    if (!found) return Reply::failure("no such sign-in notice");
    engine.pushAfterReply({hubEvent(account)});
    return Reply::success();
}

Reply contacts(Engine& engine, const Call&) {
    return Reply::success(engine.model().account().contacts);
}

// Every change of the address book is reported, for the other windows that show it.
json contactsChanged() {
    return {{"type", "contacts_changed"}};
}

// An address can be in the book once. The id is taken only after the checks, so a refused request
// uses none up.
Reply addContact(Engine& engine, const Call& call) {
    std::string error;
    const auto email = emailParam(call.request, error);
    if (!email) return Reply::failure(error);
    std::optional<std::string> label;
    if (!optionalText(call.request, "label", label, error)) return Reply::failure(error);
    Model& model = engine.model();
    Account& account = model.account();
    if (account.contactByEmail(*email)) {
        return Reply::failure(*email + " is in the address book already");
    }
    // "self" is worked out from the address the hub holds at this moment.
    json contact = {{"id", model.newId("c")},
                    {"email", *email},
                    {"verified", false},
                    {"self", sameAddress(*email, textField(account.hub, "email"))}};
    if (label && !label->empty()) contact["label"] = *label;
    // Stored as a copy, since the reply returns the same record and tells the caller its new id.
    account.contacts.push_back(contact);
    engine.pushAfterReply({contactsChanged()});
    return Reply::success(std::move(contact));
}

// The pointer leads to the stored record itself, so writing through it changes the address book.
// Null comes with the reason in error.
json* namedContact(Account& account, const json& request, std::string& error) {
    const auto id = textParam(request, "id", error);
    if (!id) return nullptr;
    json* contact = account.contact(*id);
    if (!contact) error = "no such contact: " + *id;
    return contact;
}

// Sets the address and label together: "email" is required even when only the label changes, and a
// missing or empty label removes the old one.
Reply updateContact(Engine& engine, const Call& call) {
    std::string error;
    Account& account = engine.model().account();
    json* contact = namedContact(account, call.request, error);
    if (!contact) return Reply::failure(error);
    const auto email = emailParam(call.request, error);
    if (!email) return Reply::failure(error);
    std::optional<std::string> label;
    if (!optionalText(call.request, "label", label, error)) return Reply::failure(error);
    // Comparing pointers lets a contact keep its own address or change its spelling; only a
    // different record with that address is a clash.
    if (const json* other = account.contactByEmail(*email); other && other != contact) {
        return Reply::failure(*email + " is in the address book already");
    }
    (*contact)["email"] = *email;
    (*contact)["self"] = sameAddress(*email, textField(account.hub, "email"));
    if (label && !label->empty()) {
        (*contact)["label"] = *label;
    } else {
        contact->erase("label");
    }
    engine.pushAfterReply({contactsChanged()});
    return Reply::success();
}

Reply removeContact(Engine& engine, const Call& call) {
    std::string error;
    Account& account = engine.model().account();
    json* contact = namedContact(account, call.request, error);
    if (!contact) return Reply::failure(error);
    // Copied out before the erase, which moves the elements that contact points among.
    const std::string id = textField(*contact, "id");
    eraseFrom(account.contacts, [&](const json& entry) { return textField(entry, "id") == id; });
    engine.pushAfterReply({contactsChanged()});
    return Reply::success();
}

Reply standingApprovals(Engine& engine, const Call&) {
    return Reply::success(engine.model().account().approvals);
}

// Takes the review of a standing approval off the account; true when there was one.
bool dropReview(Account& account, const std::string& email) {
    if (!account.hub.contains("standingReviews")) return false;
    return eraseFrom(account.hub["standingReviews"], [&](const json& review) {
        return sameAddress(textField(review, "email"), email);
    });
}

// Both directions can be repeated: switching on twice leaves one entry, and switching off an
// absent approval succeeds.
Reply setStandingApproval(Engine& engine, const Call& call) {
    std::string error;
    const auto email = emailParam(call.request, error);
    if (!email) return Reply::failure(error);
    const auto on = boolParam(call.request, "on", error);
    if (!on) return Reply::failure(error);
    Account& account = engine.model().account();
    // Checks the type first, as get<std::string>() would throw on another kind of entry.
    const auto sameEmail = [&](const json& entry) {
        return entry.is_string() && sameAddress(entry.get<std::string>(), *email);
    };
    if (*on) {
        if (std::none_of(account.approvals.begin(), account.approvals.end(), sameEmail)) {
            account.approvals.push_back(*email);
        }
        return Reply::success();
    }
    eraseFrom(account.approvals, sameEmail);
    // A review makes no sense without its approval, so it goes along; the hub is reported only
    // when there was one.
    if (dropReview(account, *email)) engine.pushAfterReply({hubEvent(account)});
    return Reply::success();
}

// Ends the review and leaves the list of approvals alone. Unlike switching off, it fails when
// there is nothing to end.
Reply keepStandingApproval(Engine& engine, const Call& call) {
    std::string error;
    const auto email = emailParam(call.request, error);
    if (!email) return Reply::failure(error);
    Account& account = engine.model().account();
    if (!dropReview(account, *email)) {
        return Reply::failure("no standing approval of " + *email + " is up for review");
    }
    engine.pushAfterReply({hubEvent(account)});
    return Reply::success();
}

// Needs an online hub, unlike the address book, and puts this computer first.
Reply devices(Engine& engine, const Call&) {
    Model& model = engine.model();
    if (!isTrue(model.account().hub, "online")) return Reply::failure("not signed in");
    json list = json::array({model.thisComputer()});
    for (const auto& device : model.account().otherDevices)
        list.push_back(device);
    return Reply::success(std::move(list));
}

// Emptiness is tested after trimming, so a name of spaces is refused. The reply gives the name as
// kept, which can differ from the one sent.
Reply setDeviceName(Engine& engine, const Call& call) {
    std::string error;
    const auto name = textParam(call.request, "name", error);
    if (!name) return Reply::failure(error);
    const std::string chosen = trimmed(*name);
    if (chosen.empty()) return Reply::failure("the name must not be empty");
    Account& account = engine.model().account();
    account.hub["deviceName"] = chosen;
    engine.pushAfterReply({hubEvent(account)});
    return Reply::success(json{{"name", chosen}});
}

}  // namespace

// The names are what a request is matched by; adding a name twice would leave the later function
// in place.
void addAccountCommands(CommandTable& table) {
    table.add("auth_request", authRequest);
    table.add("auth_verify", authVerify);
    table.add("sign_out", signOut);
    table.add("dismiss_other_sign_in", dismissOtherSignIn);
    table.add("contacts", contacts);
    table.add("add_contact", addContact);
    table.add("update_contact", updateContact);
    table.add("remove_contact", removeContact);
    table.add("standing_approvals", standingApprovals);
    table.add("set_standing_approval", setStandingApproval);
    table.add("keep_standing_approval", keepStandingApproval);
    table.add("devices", devices);
    table.add("set_device_name", setDeviceName);
}

}  // namespace omx::devengine
