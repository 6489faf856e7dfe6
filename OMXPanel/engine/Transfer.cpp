/*
 * Fills the fields of a Transfer whose value depends on another key or on a nested object, and
 * derives its title and whether it has ended. The apply functions are named in fields(), and those
 * that fall back on another field need that field decoded first.
 */
#include "engine/Transfer.h"

#include "engine/Text.h"

namespace omx {

void Transfer::applyPaused(Transfer& t, std::optional<Paused> paused) {
    // A "paused" object that fails leaves every flag off and no missing drive.
    if (!paused) return;
    t.pausedLocal = paused->local.value_or(false);
    t.pausedRemote = paused->remote.value_or(false);
    t.pausedSignIn = paused->signIn.value_or(false);
    t.pausedDrive = paused->drive.value_or(false);
    t.missingDrive = paused->missingDrive;
}

void Transfer::applyPrepare(Transfer& t, std::optional<Prepare> prepare) {
    if (!prepare) return;
    t.prepareDone = prepare->done;
    t.prepareTotal = prepare->total;
}

void Transfer::applyNotReceivedTotal(Transfer& t, std::optional<std::int64_t> total) {
    // Without a total the list just decoded is counted: three entries give 3.
    t.notReceivedTotal = total.value_or(static_cast<std::int64_t>(t.notReceived.size()));
}

void Transfer::applyProgramTotal(Transfer& t, std::optional<std::int64_t> total) {
    t.programTotal = total.value_or(static_cast<std::int64_t>(t.programFiles.size()));
}

void Transfer::applyCreatedAt(Transfer& t, std::optional<double> createdAt) {
    t.createdAt = createdAt.value_or(t.updatedAt);
}

bool Transfer::isFinal() const {
    switch (state.value()) {
        case TransferState::complete:
        case TransferState::cancelled:
        case TransferState::failed:
        case TransferState::rejected:
            return true;
        default:
            return false;
    }
}

std::string Transfer::displayName() const {
    // An empty label counts as none. With fileCount 0 or 1 and currentFile "a/b.txt" the title is
    // "b.txt"; with 12 files it is "12 files".
    if (label && !label->empty()) return *label;
    if (fileCount < 2) {
        if (currentFile && !currentFile->empty()) return lastPathComponent(*currentFile);
        return "Transfer " + firstCharacters(id, 6);
    }
    return decimal(fileCount) + " files";
}

}  // namespace omx
