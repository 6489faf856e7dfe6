/*
 * Holds what the user picked and typed in the send sheet, derives the schedule, the button title
 * and whether sending is possible from it, and hands the finished send to requestConfirm. shown
 * starts the selection, and update brings in each later application state. A typed new address
 * takes two steps: the contact is added first, and the reply to that confirms the send. Replies
 * report through changed; the setters do not, so their caller has to redraw by itself.
 */
#include "send/SheetFlow.h"

#include <algorithm>

#include "send/SheetModel.h"
#include "send/WhenModel.h"

namespace omx {

// The clock must be callable already here, since resetLater asks it for the first suggested time.
// self_ points at this very object, which is why the class cannot be copied.
SheetFlow::SheetFlow(SendIntent intent, SheetActions actions, std::function<std::int64_t()> clock)
    : clock_(std::move(clock))
    , intent_(std::move(intent))
    , actions_(std::move(actions))
    , self_(std::make_shared<SheetFlow*>(this)) {
    resetLater();
}

SheetFlow::SheetFlow(SendIntent intent, SheetActions actions, std::int64_t now)
    : SheetFlow(std::move(intent), std::move(actions), [now] { return now; }) {}

SheetFlow::~SheetFlow() = default;

void SheetFlow::shown(const SheetInput& input) {
    input_ = input;
    state_.selected.clear();
    preselect();
}

void SheetFlow::update(const SheetInput& input) {
    // Both comparisons are made before input_ is replaced. input_.configured is part of what makes
    // the typed person valid, so a change of it alone can bring the first preview.
    const bool wasValid = pendingPersonValid();
    const bool contactsChanged = input.contacts != input_.contacts;
    input_ = input;
    if (contactsChanged) preselect();
    previewAfter(wasValid, false);
}

void SheetFlow::preselect() {
    // An existing selection is left alone, so contacts that arrive late bring in the intended
    // recipient only while nothing is chosen.
    if (!state_.selected.empty()) return;
    if (auto id = SheetModel::preselection(intent_.preselectedRecipient, input_.contacts)) {
        state_.selected.insert(*id);
    }
}

bool SheetFlow::pendingPersonValid() const {
    const AddPersonState& person = person_.state();
    return SheetModel::pendingPersonValid(person.open, input_.configured, person.email);
}

std::optional<double> SheetFlow::laterDate() const {
    const auto at = TimeOfDay::readTime(state_.laterTimeText);
    if (!at) return std::nullopt;
    return TimeOfDay::atTime(state_.laterDay, *at);
}

std::optional<nlohmann::json> SheetFlow::scheduleDict() const {
    // The window counts only for a later send. In now mode its settings stay in state_ but are not
    // sent.
    if (state_.whenMode == WhenMode::now) return std::nullopt;
    std::optional<TimeOfDay::Window> window;
    if (state_.useWindow) window = TimeOfDay::Window{state_.windowStart, state_.windowEnd};
    return TimeOfDay::scheduleObject(laterDate(), window);
}

std::optional<std::string> SheetFlow::laterProblem() const {
    return WhenModel::laterProblem(state_.whenMode == WhenMode::later, laterDate(), clock_());
}

void SheetFlow::setWhenMode(WhenMode mode) {
    // Choosing Later when it is already on keeps the day and time entered; only the step from now
    // to later resets them.
    if (mode == state_.whenMode) return;
    state_.whenMode = mode;
    if (mode == WhenMode::later) resetLater();
}

void SheetFlow::resetLater() {
    // Day and time come from the same instant. At 23:55 that is 00:05, so the day becomes
    // tomorrow.
    const double later = static_cast<double>(clock_() + kLaterOffsetMs);
    state_.laterDay = TimeOfDay::startOfDay(later);
    state_.laterTimeText = TimeOfDay::hhmm(later);
}

void SheetFlow::setLaterDay(double day) {
    state_.laterDay = TimeOfDay::startOfDay(day);
}

void SheetFlow::setInviteMode(InviteMode mode) {
    // The same invitation serves every mode: no new preview.
    if (actions_.setInviteMode) actions_.setInviteMode(mode);
}

void SheetFlow::setNewEmail(const std::string& email) {
    const bool wasValid = pendingPersonValid();
    const bool changed = email != person_.state().email;
    person_.setEmail(email);
    previewAfter(wasValid, changed);
}

void SheetFlow::previewAfter(bool wasValid, bool changed) {
    // A preview is loaded when the person has just become valid, or when the address or note
    // changed while valid. An unrelated update with a valid person, wasValid true and changed
    // false, loads nothing.
    if (!pendingPersonValid() || (wasValid && !changed)) return;
    if (actions_.loadInvitePreview) {
        actions_.loadInvitePreview(person_.trimmedEmail(), state_.note);
    }
}

std::string SheetFlow::sendTitle() const {
    return SheetModel::sendTitle(pendingPersonValid(), input_.inviteMode, state_.selected.size(),
                                 scheduleDict().has_value());
}

bool SheetFlow::sendEnabled() const {
    return SheetModel::sendEnabled(state_.selected.empty(), pendingPersonValid(),
                                   person_.state().busy, laterProblem());
}

void SheetFlow::toggle(const std::string& contactId) {
    // erase returns how many ids it removed, so 0 means the contact was not selected and is added
    // now.
    if (!state_.selected.erase(contactId)) state_.selected.insert(contactId);
}

void SheetFlow::remove(const Contact& contact) {
    // The user's own entry cannot be removed. Any other also leaves the selection, whose size goes
    // into the send title.
    if (contact.isSelf) return;
    actions_.removeContact(contact);
    state_.selected.erase(contact.id);
}

void SheetFlow::setPriority(const std::string& word) {
    const auto known =
        std::any_of(std::begin(SheetModel::kPriorities), std::end(SheetModel::kPriorities),
                    [&](const auto& choice) { return word == choice.word; });
    // An unknown word is ignored and the earlier priority stays.
    if (known) state_.priority = word;
}

void SheetFlow::setNote(const std::string& note) {
    const std::string kept = SheetModel::clampNote(note);
    // The clamped text is compared, so typing that leaves the kept note the same asks for no new
    // preview.
    const bool changed = kept != state_.note;
    state_.note = kept;
    previewAfter(true, changed);
}

void SheetFlow::openAddForm() {
    const bool wasValid = pendingPersonValid();
    person_.open();
    previewAfter(wasValid, false);
}

void SheetFlow::cancelAddForm() {
    person_.cancel();
}

void SheetFlow::addPressed() {
    using Kind = AddPersonFlow::Press::Kind;
    const auto press = person_.press(input_.contacts, KnownAddress::refuse);
    if (press.kind == Kind::refused && duplicateAddress) duplicateAddress();
    if (press.kind != Kind::send) return;
    std::weak_ptr<SheetFlow*> weak = self_;
    actions_.addContact(press.email, press.name,
                        [weak](std::optional<Contact> contact, std::optional<CommandError> error) {
                            // The weak pointer expires with the sheet, so a reply that comes later
                            // ends here without touching it.
                            const auto self = weak.lock();
                            if (!self) return;
                            SheetFlow& flow = **self;
                            flow.person_.replied(AddPersonFlow::addFailure(contact, error));
                            if (contact) flow.state_.selected.insert(contact->id);
                            flow.tell();
                        });
}

void SheetFlow::sendTapped() {
    using Kind = AddPersonFlow::Press::Kind;
    // Checked again at the tap, because the chosen time may have passed since the button was
    // drawn.
    if (!sendEnabled()) return;
    if (!pendingPersonValid()) {
        go(state_.selected);
        return;
    }
    const auto press = person_.press(input_.contacts, KnownAddress::choose);
    const std::string email = press.email;
    // An address already in the book needs no adding: its contact joins the selection and the send
    // goes on at once.
    if (press.kind == Kind::known) {
        state_.selected.insert(press.contactId);
        // The invitation is recorded only with the send that goes to this address.
        actions_.setInviteTarget(email);
        go(state_.selected);
        return;
    }
    if (press.kind != Kind::send) return;
    std::weak_ptr<SheetFlow*> weak = self_;
    actions_.addContact(
        email, press.name,
        [weak, email](std::optional<Contact> contact, std::optional<CommandError> error) {
            const auto self = weak.lock();
            if (!self) return;
            SheetFlow& flow = **self;
            flow.person_.replied(AddPersonFlow::addFailure(contact, error));
            // When adding fails nothing is sent and the selection stays as it was; the view is
            // told so that it can show the failure.
            if (!contact) {
                flow.tell();
                return;
            }
            flow.state_.selected.insert(contact->id);
            // The new contact is taken from the reply, since input_.contacts may not hold it yet,
            // and skipped in the loop so that it is not listed twice if it does. With A and B
            // selected and C added, chosen is A, B, C.
            std::vector<Contact> chosen;
            for (const auto& c : flow.input_.contacts) {
                if (flow.state_.selected.count(c.id) && c.id != contact->id) chosen.push_back(c);
            }
            chosen.push_back(*contact);
            flow.actions_.setInviteTarget(email);
            flow.confirm(chosen);
            flow.tell();
        });
}

void SheetFlow::go(const std::set<std::string>& ids) {
    confirm(SheetModel::recipients(ids, input_.contacts));
}

// Priority, note and schedule are read at this point. After an added contact they are therefore
// the values at the time of the reply, not of the tap.
void SheetFlow::confirm(const std::vector<Contact>& recipients) {
    actions_.requestConfirm(recipients, state_.priority, state_.separately, scheduleDict(),
                            state_.note);
}

void SheetFlow::cancel() {
    actions_.cancelIntent();
}

void SheetFlow::setIncludeHidden(bool included) {
    // Without an active intent there is nothing the choice could apply to, so it is dropped.
    if (input_.activeIntentId) actions_.setIncludeHidden(*input_.activeIntentId, included);
}

void SheetFlow::answerDuplicate(const std::string& answer) {
    actions_.answerDuplicate(answer);
}

void SheetFlow::back() {
    actions_.dismissDuplicate();
}

void SheetFlow::tell() {
    if (changed) changed();
}

}  // namespace omx
