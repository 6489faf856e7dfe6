#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/CommandResult.h"
#include "engine/SendIntent.h"
#include "panel/HeaderModel.h"
#include "panel/OnboardingModel.h"
#include "panel/PanelModel.h"
#include "panel/PanelReactions.h"
#include "platform/Subscription.h"

namespace omx {

class Defaults;
class HoverTipState;
class PanelStore;
class Scheduler;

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

// The store for work that may end after the view is gone: held only while the store lives.
std::weak_ptr<PanelStore> weak(PanelStore& store);
// changed runs after every change of the application state, while the subscription lives.
Subscription observe(PanelStore& store, std::function<void()> changed);
// The hover tips' own state, which the tip widgets drive as the pointer moves.
HoverTipState& tips(PanelStore& store);
// The send the send sheet is for, while one is being prepared.
std::optional<SendIntent> activeIntent(PanelStore& store);
// Files dropped on the panel start a send of them.
void sendDropped(PanelStore& store, const std::vector<std::string>& paths);
bool connectionTestShowing(PanelStore& store);
bool diagnoseShowing(PanelStore& store);

// The settings menu's commands.
void chooseDestFolder(PanelStore& store);
void showAddressBook(PanelStore& store);
void setSharingOn(PanelStore& store, bool on);
void showSharedFolders(PanelStore& store);
void setHoverTips(PanelStore& store, bool on);
// Opens the diagnosis and runs it.
void diagnoseConnection(PanelStore& store);
void openConnectionTest(PanelStore& store);
void setSimpleMode(PanelStore& store, bool on);
void checkForUpdates(PanelStore& store);
std::string deviceName(PanelStore& store);
// Names this computer; a failure shows on the error line, on the next turn of the scheduler.
void renameComputer(PanelStore& store, Scheduler& scheduler, const std::string& name);
std::optional<std::string> signedInEmail(PanelStore& store);
void signOut(PanelStore& store);

// Sign-in: done gets the command's error, if any.
using Done = std::function<void(std::optional<CommandError>)>;
void requestCode(PanelStore& store, const std::string& email, Done done);
void verifyCode(PanelStore& store, const std::string& email, const std::string& code, Done done);

}  // namespace FromStore
}  // namespace omx
