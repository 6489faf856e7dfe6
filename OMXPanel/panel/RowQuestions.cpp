/*
 * Builds the wording and choices of the questions a transfer row can raise: name clashes, missing
 * space or drives, requested changes, deadlines and invitations. Each function works from the
 * values passed in and keeps no state, so a face is simply built again when they change. Deadlines
 * are in milliseconds and the caller supplies the current time.
 */
#include "panel/RowQuestions.h"

#include <cmath>
#include <cstdio>

#include "engine/Text.h"
#include "kit/Fmt.h"
#include "panel/TransferRowModel.h"

namespace omx {

namespace {

constexpr const char* kOpen = "\u201C";
constexpr const char* kClose = "\u201D";

std::string quoted(const std::string& text) {
    return kOpen + text + kClose;
}

// Starts with the full stop that ends the sentence it is appended to, so the lines built before it
// must not bring their own.
constexpr const char* kQueued =
    ". Your file is queued and is offered to them the moment they sign up (held for 3 days).";

}  // namespace

CollisionFace collisionPrompt(const Transfer& t, const PendingCollision& pc) {
    CollisionFace face;
    // Shows the last path component only: docs/2024/plan.txt is named as plan.txt.
    face.headline = kOpen + lastPathComponent(pc.relativePath) + kClose + " already exists here (" +
                    Fmt::bytes(pc.existingSize) + " vs. " + Fmt::bytes(pc.incomingSize) +
                    " incoming)";
    // Without a list on the transfer, the given clash becomes a list of one. The total is read
    // from a separate field and need not equal the length of that list.
    face.clashes = t.pendingClashes ? *t.pendingClashes : std::vector<PendingCollision>{pc};
    face.total = t.pendingClashCount.value_or(1);
    return face;
}

SpaceFace spacePrompt(const Transfer& t, const PendingSpace& ps) {
    SpaceFace face;
    // A named drive means the destination is unplugged rather than full, so the path and the size
    // needed are not used.
    if (ps.drive) {
        face.text = "The drive " + quoted(*ps.drive) +
                    " is not plugged in. Plug it in and this carries on, or choose a different "
                    "folder. Nothing is lost.";
        face.folderLabel = "Choose another folder\u2026";
        face.retryLabel = "I plugged it in";
        face.abortLabel = QuestionText::abort;
    } else {
        // With a path, one file ran out of room partway through the send. An empty path means the
        // send as a whole does not fit, and the text says nothing has been saved.
        if (!ps.relativePath.empty()) {
            face.text = "This computer is out of space. " +
                        quoted(lastPathComponent(ps.relativePath)) + " needs " +
                        Fmt::bytes(ps.needed) + " more. The send is paused, nothing is lost.";
        } else {
            face.text = "There isn't enough space in this folder for this send: it needs " +
                        Fmt::bytes(ps.needed) + " more than is free. Nothing has been saved yet.";
        }
        face.folderLabel = "Save the rest elsewhere\u2026";
        face.retryLabel = "I made space, continue";
        face.abortLabel = "Cancel";
    }
    // Read from the transfer itself, as the picker opens for it.
    face.pickerMessage = !t.pendingSpace || !t.pendingSpace->drive
                             ? "This computer is out of space. Where should the rest of this "
                               "send be saved?"
                             : "Where should this send be saved instead?";
    return face;
}

// For the sending side, where the drive holds the source files; spacePrompt covers a drive that is
// the destination.
std::string missingDriveText(const std::string& drive) {
    return "Plug in the drive " + quoted(drive) +
           ". The files you are sending are on it. The send carries on by itself, nothing is "
           "lost.";
}

// The parts are filled independently: a note or an invitation can appear without a change, and an
// empty note counts as none.
ChangeFace changeCard(const Transfer& t, const std::string& otherName) {
    ChangeFace face;
    if (t.change) {
        if (t.change->by == "me") {
            face.mine =
                "Asked " + otherName +
                (t.change->kind == "reschedule" ? " to move it\u2026" : " to send it now\u2026");
            // Taking back is offered for outgoing transfers only, while the "Asked" line appears
            // for both directions.
            face.takeBack = !isReceive(t);
        } else {
            // Anyone but "me" counts as the other side, and the kind of change is not looked at.
            face.theirs = otherName + " asked for it now";
        }
    }
    if (t.changeNote && !t.changeNote->empty()) face.note = *t.changeNote;
    // Needs both the missing account and a draft to send; an unset account flag counts as false.
    face.invite = t.recipientNoAccount.value_or(false) && t.inviteDraft.has_value();
    return face;
}

std::string expiryText(double answerBy, std::int64_t now) {
    // About 2700 years of minutes: fits an int, and no deadline is that far.
    constexpr double kMaxMinutes = 1440.0 * 999999;
    // Whole minutes, rounded towards zero. A deadline 93784 seconds ahead is 1563 minutes: 1 day,
    // then 123 left over, giving "01:02:03". In the last minute it reads "00:00:00".
    double minutes = std::trunc((answerBy / 1000 - static_cast<double>(now) / 1000) / 60);
    if (!(minutes > 0)) minutes = 0;  // the past, and NaN
    // The limit has to come before the cast, since converting a double outside the range of int is
    // undefined. It also keeps the days to six digits, well within the buffer.
    if (minutes > kMaxMinutes) minutes = kMaxMinutes;
    const int whole = static_cast<int>(minutes);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", whole / 1440, (whole % 1440) / 60,
                  whole % 60);
    return text;
}

namespace ExpiryText {

std::string label(double answerBy, std::int64_t now) {
    return "Expires in " + expiryText(answerBy, now);
}

std::string title(const std::string& otherName) {
    return otherName + " has not answered yet.";
}

std::string body(double answerBy, std::int64_t now) {
    return "This request ends in " + expiryText(answerBy, now) +
           " (days:hours:minutes). Extend adds 7 days to that.";
}

}  // namespace ExpiryText

std::string inviteWhen(std::int64_t ms) {
    return Fmt::dateTime(static_cast<double>(ms));
}

InviteHelpFace inviteHelp(const InviteHelpInput& input) {
    InviteHelpFace face;
    const std::string& to = input.draft.to;
    // The lookups below use the case-folded address, so the stored keys must be folded the same
    // way. The texts keep the address as written.
    const std::string key = caseFolded(to);
    face.hubLabel = "Or have Ombrix email them";
    if (input.sender) face.hubLabel += " (" + *input.sender + ")";
    // Stages are tested from most to least complete, and the first match wins: an invitation sent
    // by the hub hides a confirmed one, which hides a started one. The hub label is set before
    // this, so every stage has it.
    if (input.sentByHub) {
        face.stage = InviteHelpFace::Stage::sentByHub;
        face.line = "Invitation emailed to " + to;
        if (input.sender) face.line += " from " + *input.sender;
        face.line += kQueued;
        return face;
    }
    if (const auto at = input.confirmed.find(key); at != input.confirmed.end()) {
        face.stage = InviteHelpFace::Stage::confirmed;
        face.line = "You emailed " + to + " an invitation from your own account on " +
                    inviteWhen(at->second) + kQueued;
        return face;
    }
    const bool started = input.started.contains(key);
    face.stage = started ? InviteHelpFace::Stage::started : InviteHelpFace::Stage::notStarted;
    // Independent of the stage: copying is reported whether or not the invitation counts as
    // started.
    if (input.autoCopied.contains(key)) {
        face.copiedLine = "Copied to your clipboard. Paste it into a new email to " + to + ".";
    }
    // Exactly one of these is true: emphasis is on writing the email until it is started, then the
    // button to confirm sending appears.
    face.emailProminent = !started;
    face.showSent = started;
    face.hint = started ? "Send the email in your mail app, then press I have sent the email."
                        : "Email them from my account opens your email app with " + to +
                              " already filled in. Copy text is for Gmail: paste it into a new "
                              "email.";
    return face;
}

}  // namespace omx
