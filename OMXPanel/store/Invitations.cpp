// Inviting a recipient who has no account yet: the invitation chosen at confirmation is carried
// out once the engine reports the transfer with its draft.
#include <algorithm>

#include "engine/Decode.h"
#include "engine/InviteActions.h"
#include "engine/Text.h"
#include "platform/Defaults.h"
#include "platform/Pasteboard.h"
#include "store/PanelStore.h"

namespace omx {

void PanelStore::runPendingInvites() {
    if (pendingInvites_.empty()) return;
    const std::int64_t now = scheduler_.now();
    std::erase_if(pendingInvites_,
                  [&](const auto& entry) { return now - entry.second.at >= kPendingInviteMillis; });
    for (const auto& transfer : transfers_.get()) {
        if (!transfer->recipientNoAccount.value_or(false) || !transfer->inviteDraft) continue;
        const InviteDraft& draft = *transfer->inviteDraft;
        const std::string key = caseFolded(draft.to);
        const auto pending = pendingInvites_.find(key);
        if (pending == pendingInvites_.end()) continue;
        const InviteMode mode = pending->second.mode;
        pendingInvites_.erase(pending);
        if (mode == InviteMode::copy) {
            if (pasteboard_) pasteboard_->setText(draft.body);
            inviteAutoCopied_.modify([&](auto& keys) { keys.insert(key); });
            inviteStarted_.modify([&](auto& keys) { keys.insert(key); });
        } else if (mode == InviteMode::email) {
            if (workspace_) InviteActions::openMail(*workspace_, draft);
            inviteStarted_.modify([&](auto& keys) { keys.insert(key); });
        }
    }
}

void PanelStore::inviteConfirm(const std::string& email) {
    const std::string key = caseFolded(email);
    inviteConfirmed_.modify([&](auto& confirmed) { confirmed[key] = scheduler_.now(); });
    std::vector<std::pair<std::string, std::int64_t>> newest(inviteConfirmed_.get().begin(),
                                                             inviteConfirmed_.get().end());
    std::stable_sort(newest.begin(), newest.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    if (newest.size() > kMaxStoredConfirmations) newest.resize(kMaxStoredConfirmations);
    Json stored = Json::object();
    for (const auto& [address, at] : newest) {
        stored[address] = static_cast<double>(at) / 1000;
    }
    defaults_.setDictionary(kInviteConfirmedKey, stored);
}

void PanelStore::loadInvitePreview(const std::string& email, const std::string& note) {
    const auto intent = activeIntent();
    if (!intent) return;
    const std::uint64_t seq = ++invitePreviewSeq_;
    command({{"cmd", "invite_preview"},
             {"intentId", intent->id},
             {"email", email},
             {"note", trimmedWhiteSpace(note)}},
            [seq](PanelStore& self, const CommandResult& result) {
                if (self.invitePreviewSeq_ != seq || !result.ok()) return;
                const auto& value = result.value();
                self.invitePreview_.set(value ? decode<InviteDraft>(*value) : std::nullopt);
            });
}

void PanelStore::inviteByHub(const Transfer& t) {
    lastError_.set(std::nullopt);
    command({{"cmd", "invite_by_hub"}, {"id", t.id}},
            [](PanelStore& self, const CommandResult& result) {
                if (!result.ok()) self.lastError_.set(result.error().message);
            });
}

}  // namespace omx
