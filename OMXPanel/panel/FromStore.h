#pragma once

#include "panel/HeaderModel.h"
#include "panel/OnboardingModel.h"
#include "panel/PanelModel.h"
#include "panel/PanelReactions.h"

namespace omx {

class Defaults;
class PanelStore;

// The one place where the panel's views read and write the application state: each view's
// input is filled here, so that a change in the store's shape is met here alone.
namespace FromStore {

// dragging: whether a file drag hovers over this panel.
PanelInput panel(PanelStore& store, bool dragging);
// The requests to unlock a folder that this computer shares, in the store's order; a request
// for a folder it does not share is not offered.
std::vector<UnlockRequest> shownUnlockRequests(PanelStore& store);
std::optional<UnlockRequest> unlockRequest(PanelStore& store, const std::string& id);
PanelReactions::Observed observed(PanelStore& store);
PanelReactions::State reactionState(PanelStore& store);
// Writes what changed, so that an unchanged value does not announce a change.
void writeReactionState(PanelStore& store, const PanelReactions::State& state);

HeaderInput header(PanelStore& store, bool pinned);
MenuInput menu(PanelStore& store, bool loginItemOn);
std::size_t transfersInProgress(PanelStore& store);

OnboardingInput onboarding(PanelStore& store);
bool startingService(PanelStore& store);
// Connected to an engine that has not answered yet.
bool engineNotAnswering(PanelStore& store);
// Why no engine could be started.
std::optional<std::string> engineFolderProblem(PanelStore& store);
void setStartingService(PanelStore& store, bool starting);

void clearLastError(PanelStore& store);
// The restart card's buttons: the offer is gone for this run.
void dismissFinderRestart(PanelStore& store);
void setLastError(PanelStore& store, const std::string& text);
void setNewestFirst(PanelStore& store, Defaults& defaults, bool newestFirst);

}  // namespace FromStore
}  // namespace omx
