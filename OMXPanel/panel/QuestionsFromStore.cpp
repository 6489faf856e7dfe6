/*
 * Connects the row questions and the Scheduled tab to the store. Actions go straight through,
 * while reads gather the store's current values into the plain inputs the models work on. Nothing
 * is kept between calls, so a view has to ask again to see a change.
 */
#include "panel/QuestionsFromStore.h"

#include "store/PanelStore.h"

namespace omx::FromStore {

void resolveCollision(PanelStore& store, const Transfer& t, const std::string& decision,
                      bool applyToAll) {
    store.resolveCollision(t, decision, std::nullopt, applyToAll);
}

void resolveCollisionElsewhere(PanelStore& store, const Transfer& t, bool applyToAll) {
    store.resolveCollisionElsewhere(t, applyToAll);
}

void resolveSpace(PanelStore& store, const Transfer& t, const std::string& action,
                  const std::optional<std::string>& destRoot) {
    store.resolveSpace(t, action, destRoot);
}

void pickDestFolder(PanelStore& store, const std::string& message,
                    std::function<void(std::optional<std::string>)> done) {
    // The callback is moved on, so it must not be used here after this call.
    store.pickDestFolder(message, std::move(done));
}

void takeBackChange(PanelStore& store, const Transfer& t) {
    store.takeBackChange(t);
}

void answerAsk(PanelStore& store, const Transfer& t, bool accept) {
    store.answerAsk(t, accept);
}

void inviteByHub(PanelStore& store, const Transfer& t) {
    store.inviteByHub(t);
}

InviteHelpInput inviteHelp(PanelStore& store, const InviteDraft& draft, bool sentByHub,
                           const std::optional<std::string>& sender) {
    const Invitations& invitations = store.invitations();
    // Values are matched by position, so their order must follow InviteHelpInput. Take care with
    // started and autoCopied: both are later searched by address in the same way.
    return {draft,
            sentByHub,
            invitations.started.get(),
            invitations.autoCopied.get(),
            invitations.confirmed.get(),
            sender};
}

void openInviteMail(PanelStore& store, const InviteDraft& draft) {
    store.openInviteMail(draft);
}

void copyInviteText(PanelStore& store, const InviteDraft& draft) {
    store.copyInviteText(draft);
}

void inviteConfirm(PanelStore& store, const std::string& email) {
    store.inviteConfirm(email);
}

std::vector<ScheduledJob> scheduledJobs(PanelStore& store) {
    std::vector<ScheduledJob> jobs;
    // Jobs without a schedule are skipped and the rest are copied in order; the result is a
    // snapshot, empty when none qualifies.
    for (const auto& job : store.transfers().jobs.get()) {
        if (job.schedule) jobs.push_back(job);
    }
    return jobs;
}

ScheduledRowFace scheduledRow(PanelStore& store, const ScheduledJob& job, std::int64_t now) {
    // The row depends on the contacts, the transfer list and the selection as well as the job, so
    // a change in any of them can call for a new face.
    return scheduledRowModel(job, store.account().contacts.get(), store.transfers().list.get(),
                             store.selectedTransferId().get(), now);
}

void runJobNow(PanelStore& store, const ScheduledJob& job) {
    store.runJobNow(job);
}

void deleteJob(PanelStore& store, const ScheduledJob& job) {
    store.deleteJob(job);
}

}  // namespace omx::FromStore
