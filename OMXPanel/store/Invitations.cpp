// Inviting a recipient who has no account yet: the invitation chosen at confirmation is carried
// out once the engine reports the transfer with its draft.
#include <algorithm>

#include "engine/Commands.h"
#include "engine/Decode.h"
#include "engine/InviteActions.h"
#include "engine/Text.h"
#include "platform/Defaults.h"
#include "platform/Pasteboard.h"
#include "store/PanelStore.h"

namespace omx {

// Called after every handled event, so it returns at once when no invitation waits.
void PanelStore::runPendingInvites() {
    if (invitations_.pending.empty()) return;
    const std::int64_t now = scheduler_.now();
    // Invitations expire after 30 minutes: one of 1,799,999 ms is kept, one of 1,800,000 ms is
    // dropped. Expiry runs before matching, so a late transfer cannot set off an old choice.
    std::erase_if(invitations_.pending, [&](const auto& entry) {
        return now - entry.second.at >= Invitations::kPendingInviteMillis;
    });
    for (const auto& transfer : transfers_.list.get()) {
        if (!transfer->recipientNoAccount.value_or(false) || !transfer->inviteDraft) continue;
        const InviteDraft& draft = *transfer->inviteDraft;
        // Pending invitations are stored under the folded address, so the draft's address must be
        // folded the same way to match.
        const std::string key = caseFolded(draft.to);
        const auto pending = invitations_.pending.find(key);
        if (pending == invitations_.pending.end()) continue;
        const InviteMode mode = pending->second.mode;
        // Erased before acting, because the transfer keeps its draft in later events and the
        // invitation would be carried out again. The mode is copied first since the erase
        // invalidates the iterator.
        invitations_.pending.erase(pending);
        // Any mode other than copy and email uses up the pending entry without an action here.
        if (mode == InviteMode::copy) {
            if (pasteboard_) pasteboard_->setText(draft.body);
            invitations_.autoCopied.modify([&](auto& keys) { keys.insert(key); });
            invitations_.started.modify([&](auto& keys) { keys.insert(key); });
        } else if (mode == InviteMode::email) {
            if (workspace_) InviteActions::openMail(*workspace_, draft);
            invitations_.started.modify([&](auto& keys) { keys.insert(key); });
        }
    }
}

void PanelStore::inviteConfirm(const std::string& email) {
    const std::string key = caseFolded(email);
    invitations_.confirmed.modify([&](auto& confirmed) { confirmed[key] = scheduler_.now(); });
    // The map is ordered by address, so the entries are copied out and sorted by time; equal times
    // stay in address order. Only the stored copy is cut to the newest 200, the published map
    // keeps them all.
    std::vector<std::pair<std::string, std::int64_t>> newest(invitations_.confirmed.get().begin(),
                                                             invitations_.confirmed.get().end());
    std::stable_sort(newest.begin(), newest.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    if (newest.size() > Invitations::kMaxStoredConfirmations)
        newest.resize(Invitations::kMaxStoredConfirmations);
    Json stored = Json::object();
    for (const auto& [address, at] : newest) {
        // Stored as seconds with a fraction, so 1500 ms becomes 1.5; loading multiplies by 1000
        // and rounds.
        stored[address] = static_cast<double>(at) / 1000;
    }
    defaults_.setDictionary(Invitations::kInviteConfirmedKey, stored);
}

void PanelStore::loadInvitePreview(const std::string& email, const std::string& note) {
    const auto intent = activeIntent();
    if (!intent) return;
    // Each request takes the next number and its reply counts only while that is still the latest.
    // If request 5 goes out before the reply to 4 arrives, reply 4 is dropped and cannot overwrite
    // the newer preview.
    const std::uint64_t seq = ++invitations_.previewSeq;
    command(commands::invitePreview(intent->id, email, trimmed(note, Blanks::WhiteSpace)),
            [seq](PanelStore& self, const CommandResult& result) {
                if (self.invitations_.previewSeq != seq || !result.ok()) return;
                const auto& value = result.value();
                // A successful reply without a readable draft clears the preview, whereas a failed
                // one leaves it as it was.
                self.invitations_.preview.set(value ? decode<InviteDraft>(*value) : std::nullopt);
            });
}

void PanelStore::inviteByHub(const Transfer& t) {
    // An earlier error is cleared before sending, so a message seen afterwards does not stem from
    // a previous try.
    lastError_.set(std::nullopt);
    command(commands::inviteByHub(t.id), [](PanelStore& self, const CommandResult& result) {
        if (!result.ok()) self.lastError_.set(result.error().message);
    });
}

void PanelStore::openInviteMail(const InviteDraft& draft) {
    if (workspace_) InviteActions::openMail(*workspace_, draft);
    invitations_.started.modify([&](auto& keys) { keys.insert(caseFolded(draft.to)); });
}

void PanelStore::copyInviteText(const InviteDraft& draft) {
    if (pasteboard_) pasteboard_->setText(draft.body);
    invitations_.started.modify([&](auto& keys) { keys.insert(caseFolded(draft.to)); });
}

void PanelStore::setInviteMode(InviteMode mode) {
    invitations_.mode.set(mode);
}

void PanelStore::setInviteTarget(std::optional<std::string> email) {
    invitations_.target = std::move(email);
}

}  // namespace omx
