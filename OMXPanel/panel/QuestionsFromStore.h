#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ScheduledJob.h"
#include "engine/SendIntent.h"
#include "engine/Transfer.h"
#include "panel/RowQuestions.h"
#include "panel/ScheduledModel.h"

namespace omx {

class PanelStore;

// What the questions under a row and the Scheduled tab read and do of the application state;
// like FromStore.cpp, the one place these views meet the store.
namespace FromStore {

// "keep_both", "overwrite" or "decline".
void resolveCollision(PanelStore& store, const Transfer& t, const std::string& decision,
                      bool applyToAll);
void resolveCollisionElsewhere(PanelStore& store, const Transfer& t, bool applyToAll);
// "retry" without a folder, "elsewhere" with one.
void resolveSpace(PanelStore& store, const Transfer& t, const std::string& action,
                  const std::optional<std::string>& destRoot);
void pickDestFolder(PanelStore& store, const std::string& message,
                    std::function<void(std::optional<std::string>)> done);
void takeBackChange(PanelStore& store, const Transfer& t);
void answerAsk(PanelStore& store, const Transfer& t, bool accept);
void inviteByHub(PanelStore& store, const Transfer& t);

InviteHelpInput inviteHelp(PanelStore& store, const InviteDraft& draft, bool sentByHub,
                           const std::optional<std::string>& sender);
void openInviteMail(PanelStore& store, const InviteDraft& draft);
void copyInviteText(PanelStore& store, const InviteDraft& draft);
void inviteConfirm(PanelStore& store, const std::string& email);

// The Scheduled tab: the jobs that have a schedule, in the engine's order.
std::vector<ScheduledJob> scheduledJobs(PanelStore& store);
ScheduledRowFace scheduledRow(PanelStore& store, const ScheduledJob& job, std::int64_t now);
void runJobNow(PanelStore& store, const ScheduledJob& job);
void deleteJob(PanelStore& store, const ScheduledJob& job);

}  // namespace FromStore
}  // namespace omx
