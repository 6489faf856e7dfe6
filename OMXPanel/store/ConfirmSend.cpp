// Confirming the active intent: the check for earlier sends of the same files, the user's
// answer to it, and "resolve_intent".
#include <algorithm>

#include "engine/Commands.h"
#include "engine/Decode.h"
#include "engine/Text.h"
#include "platform/JsonParse.h"
#include "store/PanelStore.h"

namespace omx {

namespace {

using Json = nlohmann::json;

// The whole list, or none when it is not a list or any element fails.
std::optional<std::vector<DuplicateSend>> duplicatesIn(const std::optional<Json>& value) {
    // An empty array gives an empty list, not none. requestConfirm treats both as nothing to ask
    // about.
    if (!value || !value->is_array()) return std::nullopt;
    std::vector<DuplicateSend> matches;
    for (const auto& element : *value) {
        auto match = decode<DuplicateSend>(element);
        if (!match) return std::nullopt;
        matches.push_back(std::move(*match));
    }
    return matches;
}

}  // namespace

// First half of a send: asks the engine about earlier sends of the same files. The reply leads
// either straight to confirmIntent or to a prompt, from which answerDuplicate goes on.
void PanelStore::requestConfirm(const std::vector<Contact>& recipients, const std::string& priority,
                                bool separately, const std::optional<Json>& schedule,
                                const std::string& note) {
    const auto intent = activeIntent();
    // The flag stays up until the reply, so a second confirmation in the meantime does nothing.
    if (!intent || intents_.checkingDuplicates) return;
    intents_.checkingDuplicates = true;
    // Keeps what answerDuplicate needs to resume after the prompt: recipients as bare addresses
    // and the schedule as text.
    ConfirmParams params;
    params.priority = priority;
    params.separately = separately;
    params.note = note;
    for (const auto& contact : recipients) {
        params.emails.push_back(contact.email);
    }
    // Compact, on one line. With the replace handler, invalid UTF-8 in a string becomes the
    // replacement character; the default handler would throw.
    if (schedule) params.schedule = schedule->dump(-1, ' ', false, Json::error_handler_t::replace);
    const std::string id = intent->id;
    command(commands::checkDuplicates(id, params.emails, separately), [id, params, recipients,
                                                                       schedule](
                                                                          PanelStore& self,
                                                                          const CommandResult&
                                                                              result) {
        // Lowered before the early returns below; otherwise a reply for an intent no longer active
        // would block later confirmations.
        self.intents_.checkingDuplicates = false;
        const auto active = self.activeIntent();
        // confirmIntent acts on whichever intent is active, so a reply to the check for another
        // one must stop here.
        if (!active || active->id != id) return;
        if (result.ok()) {
            auto matches = duplicatesIn(result.value());
            if (matches && !matches->empty()) {
                self.intents_.duplicatePrompt.set(DuplicatePrompt{std::move(*matches), params, id});
                return;
            }
        }
        // Reached when there are no earlier sends, and also when the check failed or its answer
        // was unreadable: the check does not hold up the send. None for duplicates says that the
        // user was not asked.
        self.confirmIntent(recipients, params.priority, params.separately, schedule, params.note,
                           std::nullopt);
    });
}

void PanelStore::answerDuplicate(const std::string& answer) {
    if (!intents_.duplicatePrompt.get()) return;
    // Copied out first, because clearing the prompt destroys them.
    const ConfirmParams params = intents_.duplicatePrompt.get()->params;
    const std::string intentId = intents_.duplicatePrompt.get()->intentId;
    intents_.duplicatePrompt.set(std::nullopt);
    // A prompt asked for another send must not confirm the one in front now.
    const auto intent = activeIntent();
    if (!intent || intent->id != intentId) return;
    // The prompt kept addresses, so the contacts are looked up again in the book as it is now. If
    // one of two has been removed since, the send goes to the other; if both have, the check below
    // ends it with an error.
    std::vector<Contact> recipients;
    for (const auto& contact : account_.contacts.get()) {
        if (std::find(params.emails.begin(), params.emails.end(), contact.email) !=
            params.emails.end()) {
            recipients.push_back(contact);
        }
    }
    // Sending to nobody would use up the intent for nothing.
    if (recipients.empty() && !params.emails.empty()) {
        lastError_.set(Intents::kNoRecipientsLeft);
        return;
    }
    std::optional<Json> schedule;
    if (params.schedule) {
        auto parsed = parseJson(*params.schedule);
        if (parsed && parsed->is_object()) schedule = std::move(*parsed);
    }
    confirmIntent(recipients, params.priority, params.separately, schedule, params.note, answer);
}

// Sends the decision and moves on without waiting: the invitation choice is reset and the intent
// leaves the queue at once, and a failure comes back later as the last error.
void PanelStore::confirmIntent(const std::vector<Contact>& recipients, const std::string& priority,
                               bool separately, const std::optional<Json>& schedule,
                               const std::string& note,
                               const std::optional<std::string>& duplicates) {
    const auto intent = activeIntent();
    const auto token = claimToken();
    // Without an intent or a claim token nothing is sent and no state changes.
    if (!intent || !token) return;
    commands::ResolveIntent resolve{
        .intentId = intent->id,
        .claimToken = *token,
        .priority = priority,
        .separately = separately,
        .schedule = schedule,
        .duplicates = duplicates,
        .includeHidden = intents_.includeHidden.get().count(intent->id) > 0,
        .inviteVia = invitations_.mode.get() == InviteMode::hub ? "hub" : "own"};
    for (const auto& contact : recipients) {
        const std::string label =
            contact.label && !contact.label->empty() ? *contact.label : contact.email;
        resolve.recipients.push_back({.email = contact.email, .label = label, .group = label});
    }
    // A note of blanks alone is left out of the command.
    if (auto trimmedNote = trimmed(note, Blanks::WhiteSpace); !trimmedNote.empty()) {
        resolve.note = std::move(trimmedNote);
    }
    // Remembers the chosen way of inviting and the time under the folded address. It has to read
    // the mode and target before they are reset below.
    if (invitations_.target && invitations_.mode.get() != InviteMode::hub) {
        invitations_.pending[caseFolded(*invitations_.target)] = {invitations_.mode.get(),
                                                                  scheduler_.now()};
    }
    // The choice counts for one send; resolve has already taken the mode for inviteVia.
    invitations_.mode.set(InviteMode::email);
    invitations_.target.reset();
    const bool scheduled = schedule.has_value();
    const bool simple = view_.simpleMode.get() == true;
    command(commands::resolveIntent(resolve),
            [scheduled, simple, id = intent->id](PanelStore& self, const CommandResult& result) {
                if (!result.ok()) {
                    self.lastError_.set(result.error().message);
                    if (simple) self.sentFailed(id, result.error().message);
                    return;
                }
                // Only a scheduled send needs the later refresh of the jobs. The timer handle is
                // kept in the store, and the timer holds the store weakly.
                if (!scheduled) return;
                std::weak_ptr<PanelStore> weak = self.weak_from_this();
                self.intents_.scheduledRefresh =
                    self.scheduler_.after(Intents::kScheduledRefreshDelay, [weak] {
                        if (auto store = weak.lock()) store->refreshJobs();
                    });
            });
    transfers_.signInPickUntil.reset();
    transfers_.activeTab.set(TransferTab::send);
    // Shown before the engine has answered; if it refuses, sentFailed is given the same intent id.
    if (simple) pushSentNotice(*intent, recipients);
    intents_.queue.modify([](auto& queue) {
        if (!queue.empty()) queue.erase(queue.begin());
    });
}

}  // namespace omx
