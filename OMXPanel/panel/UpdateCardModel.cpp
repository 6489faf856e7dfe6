/*
 * Picks the single state of the self-update that the card shows and fills in its text and buttons.
 * The branches are tried in order of precedence, so installing hides everything else, and an
 * update on offer hides a running check. When no branch holds, the model keeps its default
 * variant, none, with no buttons.
 */
#include "panel/UpdateCardModel.h"

namespace omx {
namespace {

// The file is needed too: a "ready" state without one counts as no update to offer.
bool ready(const UpdateInfo& update) {
    return update.state == "ready" && update.file.has_value();
}

}  // namespace

UpdateCardModel updateCardModel(const UpdateCardInput& input) {
    UpdateCardModel model;
    const std::string version = input.update.version.value_or("");
    if (input.installing) {
        model.variant = UpdateVariant::installing;
        model.headline = "Updating Ombrix to " +
                         input.update.version.value_or("the latest version") +
                         "\u2026 it will reopen in a moment.";
    } else if (ready(input.update) && input.whenQuiet) {
        model.variant = UpdateVariant::waiting;
        model.headline = "Version " + version + " will install when your transfers finish.";
        model.buttons = {{"Cancel", false, UpdateAction::stopWaiting}};
    } else if (ready(input.update) && !input.deferred) {
        // With whenQuiet false, a deferred update falls past this branch so that a check or a note
        // can show: deferred and checking both true give the checking variant.
        model.variant = UpdateVariant::ready;
        model.headline = "Version " + version + " is ready. Update now?";
        if (input.update.notes && !input.update.notes->empty()) model.notes = input.update.notes;
        model.explanation = input.quietEnough ? UpdateText::quiet : UpdateText::busy;
        model.problem = input.note;
        model.buttons = {{"Update now", true, UpdateAction::updateNow}};
        if (!input.quietEnough) {
            model.buttons.push_back(
                {"When transfers finish", false, UpdateAction::installWhenQuiet});
        }
        model.buttons.push_back({"Later", false, UpdateAction::later});
    } else if (input.checking) {
        model.variant = UpdateVariant::checking;
        model.buttons = {{"Cancel", false, UpdateAction::cancelCheck}};
    } else if (input.note) {
        model.variant = UpdateVariant::note;
        model.headline = *input.note;
        model.buttons = {{"OK", false, UpdateAction::dismissNote}};
    }
    return model;
}

}  // namespace omx
