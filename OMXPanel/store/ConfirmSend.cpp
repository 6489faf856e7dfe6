// Confirming the active intent: the check for earlier sends of the same files, the user's
// answer to it, and "resolve_intent".
#include <algorithm>

#include "engine/Decode.h"
#include "engine/Text.h"
#include "store/PanelStore.h"

namespace omx {

namespace {

using Json = nlohmann::json;

// The whole list, or none when it is not a list or any element fails.
std::optional<std::vector<DuplicateSend>> duplicatesIn(const std::optional<Json>& value) {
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

void PanelStore::requestConfirm(const std::vector<Contact>& recipients, const std::string& priority,
                                bool separately, const std::optional<Json>& schedule,
                                const std::string& note) {
    const auto intent = activeIntent();
    if (!intent || checkingDuplicates_) return;
    checkingDuplicates_ = true;
    ConfirmParams params;
    params.priority = priority;
    params.separately = separately;
    params.note = note;
    for (const auto& contact : recipients) {
        params.emails.push_back(contact.email);
    }
    if (schedule) params.schedule = schedule->dump(-1, ' ', false, Json::error_handler_t::replace);
    const std::string id = intent->id;
    command({{"cmd", "check_duplicates"},
             {"intentId", id},
             {"emails", params.emails},
             {"separately", separately}},
            [id, params, recipients, schedule](PanelStore& self, const CommandResult& result) {
                self.checkingDuplicates_ = false;
                const auto active = self.activeIntent();
                if (!active || active->id != id) return;
                if (result.ok()) {
                    auto matches = duplicatesIn(result.value());
                    if (matches && !matches->empty()) {
                        self.duplicatePrompt_.set(DuplicatePrompt{std::move(*matches), params});
                        return;
                    }
                }
                self.confirmIntent(recipients, params.priority, params.separately, schedule,
                                   params.note, std::nullopt);
            });
}

void PanelStore::answerDuplicate(const std::string& answer) {
    if (!duplicatePrompt_.get()) return;
    const ConfirmParams params = duplicatePrompt_.get()->params;
    duplicatePrompt_.set(std::nullopt);
    std::vector<Contact> recipients;
    for (const auto& contact : contacts_.get()) {
        if (std::find(params.emails.begin(), params.emails.end(), contact.email) !=
            params.emails.end()) {
            recipients.push_back(contact);
        }
    }
    // Sending to nobody would use up the intent for nothing.
    if (recipients.empty() && !params.emails.empty()) {
        lastError_.set(kNoRecipientsLeft);
        return;
    }
    std::optional<Json> schedule;
    if (params.schedule) {
        Json parsed = Json::parse(*params.schedule, nullptr, false);
        if (parsed.is_object()) schedule = std::move(parsed);
    }
    confirmIntent(recipients, params.priority, params.separately, schedule, params.note, answer);
}

void PanelStore::confirmIntent(const std::vector<Contact>& recipients, const std::string& priority,
                               bool separately, const std::optional<Json>& schedule,
                               const std::string& note,
                               const std::optional<std::string>& duplicates) {
    const auto intent = activeIntent();
    const auto token = claimToken();
    if (!intent || !token) return;
    Json list = Json::array();
    for (const auto& contact : recipients) {
        const std::string label =
            contact.label && !contact.label->empty() ? *contact.label : contact.email;
        list.push_back({{"email", contact.email}, {"label", label}, {"group", label}});
    }
    Json request{{"cmd", "resolve_intent"}, {"intentId", intent->id}, {"claimToken", *token},
                 {"recipients", list},      {"priority", priority},   {"separately", separately}};
    if (schedule) request["schedule"] = *schedule;
    if (const auto trimmedNote = trimmedWhiteSpace(note); !trimmedNote.empty()) {
        request["note"] = trimmedNote;
    }
    if (duplicates) request["duplicates"] = *duplicates;
    if (includeHidden_.get().count(intent->id)) request["includeHidden"] = true;
    request["inviteVia"] = inviteMode_.get() == InviteMode::hub ? "hub" : "own";
    if (inviteTarget_ && inviteMode_.get() != InviteMode::hub) {
        pendingInvites_[caseFolded(*inviteTarget_)] = {inviteMode_.get(), scheduler_.now()};
    }
    inviteMode_.set(InviteMode::email);
    inviteTarget_.reset();
    const bool scheduled = schedule.has_value();
    command(std::move(request), [scheduled](PanelStore& self, const CommandResult& result) {
        if (!result.ok()) {
            self.lastError_.set(result.error().message);
            return;
        }
        if (!scheduled) return;
        std::weak_ptr<PanelStore> weak = self.weak_from_this();
        self.scheduledRefresh_ = self.scheduler_.after(kScheduledRefreshDelay, [weak] {
            if (auto store = weak.lock()) store->refreshJobs();
        });
    });
    signInPickUntil_.reset();
    activeTab_.set(TransferTab::send);
    intentQueue_.modify([](auto& queue) {
        if (!queue.empty()) queue.erase(queue.begin());
    });
}

}  // namespace omx
