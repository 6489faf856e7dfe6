#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/CommandResult.h"
#include "engine/HubStatus.h"
#include "panel/UpdateCardModel.h"

namespace omx {

class PanelStore;

// Where the panel's cards read and write the application state (see FromStore.h).
namespace FromStore {

double textScale(PanelStore& store);
void stepTextScale(PanelStore& store, int delta);
void openTextSize(PanelStore& store);
void closeTextSize(PanelStore& store);

UpdateCardInput updateCard(PanelStore& store);
// Runs what a button of the update card does.
void runUpdateAction(PanelStore& store, UpdateAction action);

std::optional<SignInRenewal> signInRenewal(PanelStore& store);
// The other sign-in with this id, as the store holds it now.
std::optional<OtherSignIn> otherSignIn(PanelStore& store, const std::string& id);
void dismissOtherSignIn(PanelStore& store, const OtherSignIn& other);
// The first review, when it is this person's.
std::optional<StandingReview> standingReview(PanelStore& store, const std::string& email);
// The review's answers: keep approving this person, or ask for approval again (done gets the
// command's error, if any).
void keepTrusted(PanelStore& store, const std::string& email);
void askApprovalAgain(PanelStore& store, const std::string& email,
                      std::function<void(std::optional<CommandError>)> done);

}  // namespace FromStore
}  // namespace omx
