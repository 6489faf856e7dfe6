/*
 * Holds the state of the simple send window between snapshots of the application: the ticked
 * contact ids, the add form and the email added last. Snapshots replace input_ whole through
 * cameOnScreen and update, and preselect then fills a selection that is still empty. User actions
 * go out through the injected callbacks, and only adding a person brings a reply back here. Ids
 * may stay ticked after their contact leaves the book, because chosen filters them on each read.
 */
#include "simple/SimpleSendFlow.h"

#include "simple/SimpleSendModel.h"

namespace omx {

SimpleSendFlow::SimpleSendFlow(SimpleSendActions actions)
    : actions_(std::move(actions)), self_(std::make_shared<SimpleSendFlow*>(this)) {}

SimpleSendFlow::~SimpleSendFlow() = default;

void SimpleSendFlow::cameOnScreen(const SimpleSendInput& input) {
    input_ = input;
    selected_.clear();
    intentId_ = input.intent ? std::optional(input.intent->id) : std::nullopt;
    preselect();
}

void SimpleSendFlow::update(const SimpleSendInput& input) {
    const std::optional<std::string> intentId =
        input.intent ? std::optional(input.intent->id) : std::nullopt;
    // Compared before input_ is overwritten; after that the old contacts are gone.
    const bool contactsChanged = input.contacts != input_.contacts;
    input_ = input;
    if (intentId != intentId_) {
        intentId_ = intentId;
        selected_.clear();
        preselect();
    }
    // Contacts can arrive after their intent, so the pre-selection gets another try. Running it
    // twice in one update does no harm: it leaves existing ticks alone.
    if (contactsChanged) preselect();
}

void SimpleSendFlow::preselect() {
    if (auto id = SimpleSend::preselected(selected_, input_.intent, input_.contacts)) {
        selected_ = {*id};
    }
}

std::vector<Contact> SimpleSendFlow::chosen() const {
    return SimpleSend::chosen(input_.contacts, selected_);
}

std::string SimpleSendFlow::sendTitle() const {
    return SimpleSend::sendTitle(chosen());
}

std::optional<std::string> SimpleSendFlow::summary() const {
    if (!input_.intent) return std::nullopt;
    return SimpleSend::summary(*input_.intent);
}

void SimpleSendFlow::toggle(const std::string& contactId) {
    // erase returns 0 when the id was not ticked, and only then is it inserted.
    if (!selected_.erase(contactId)) selected_.insert(contactId);
}

void SimpleSendFlow::addPressed() {
    using Kind = AddPersonFlow::Press::Kind;
    const auto press = person_.press(input_.contacts, KnownAddress::choose);
    if (press.kind == Kind::known) selected_.insert(press.contactId);
    if (press.kind != Kind::send) return;
    // The shared pointer lives exactly as long as this object, so a failed lock in the reply means
    // the flow is gone and must not be touched.
    std::weak_ptr<SimpleSendFlow*> weak = self_;
    const std::string email = press.email;
    actions_.addContact(
        email, press.name,
        [weak, email](std::optional<Contact> contact, std::optional<CommandError> error) {
            const auto self = weak.lock();
            if (!self) return;
            SimpleSendFlow& flow = **self;
            flow.person_.replied(AddPersonFlow::addFailure(contact, error));
            if (contact) {
                flow.invitedEmail_ = email;
                flow.selected_.insert(contact->id);
            }
            flow.tell();
        });
}

void SimpleSendFlow::send() {
    const auto picked = chosen();
    // The target is set before the request goes out. The email is then forgotten even if that
    // person was not among the picked, so a later send does not invite them.
    if (SimpleSend::invitesAdded(invitedEmail_, picked)) actions_.setInviteTarget(invitedEmail_);
    invitedEmail_.reset();
    actions_.requestConfirm(picked, "default", false, std::nullopt, "");
}

void SimpleSendFlow::setInviteMode(InviteMode mode) {
    actions_.setInviteMode(mode);
}

void SimpleSendFlow::answerDuplicate(const std::string& answer) {
    actions_.answerDuplicate(answer);
}

void SimpleSendFlow::back() {
    actions_.dismissDuplicate();
}

void SimpleSendFlow::tell() {
    if (changed) changed();
}

}  // namespace omx
