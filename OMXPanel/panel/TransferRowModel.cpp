/*
 * Derives everything a transfer row shows from the transfer, the contacts and the current time:
 * its texts, colours, menus and expanded details. transferRowModel fills the face from small
 * helpers, rowMenu and its relatives list the actions on offer, and detailFields builds the longer
 * list under an expanded row. Most helpers are chains of tests in which the first match wins, so
 * the order of the tests is part of the behaviour. Nothing is changed or sent here; a chosen
 * action is carried out elsewhere.
 */
#include "panel/TransferRowModel.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "kit/Fmt.h"
#include "panel/TransferListModel.h"

namespace omx {

namespace {

// The result points into the caller's vector and is valid only while that vector lives unchanged.
// It is null for a missing or empty peer as well as for an unknown one.
const Contact* contactFor(const Transfer& t, const std::vector<Contact>& contacts) {
    if (!t.peer || t.peer->empty()) return nullptr;
    const auto found = std::find_if(contacts.begin(), contacts.end(),
                                    [&](const Contact& c) { return c.email == *t.peer; });
    return found == contacts.end() ? nullptr : &*found;
}

bool hasText(const std::optional<std::string>& text) {
    return text && !text->empty();
}

// Each blank-separated word with its first letter in upper case and the rest in lower case;
// bytes outside ASCII are kept as they are.
std::string capitalised(const std::string& text) {
    std::string out = text;
    bool start = true;
    for (char& c : out) {
        // The character functions accept only unsigned char values or EOF; a plain char above
        // ASCII may be negative, which would be undefined behaviour.
        const auto u = static_cast<unsigned char>(c);
        if (std::isspace(u)) {
            start = true;
            continue;
        }
        // Only the first character of a word is raised, so "hIGH" becomes "High".
        if (u < 0x80) c = static_cast<char>(start ? std::toupper(u) : std::tolower(u));
        start = false;
    }
    return out;
}

// Gives the short text beside the state. The first matching case wins, so moving a test changes
// what is shown when several apply, such as a queued transfer that is also paused.
std::string detailText(const Transfer& t, const std::string& other, std::int64_t now) {
    const bool receive = isReceive(t);
    if (t.state == TransferState::preparing && t.prepareDone && t.prepareTotal &&
        *t.prepareTotal > 0) {
        return "checking " + Fmt::bytes(*t.prepareDone) + " of " + Fmt::bytes(*t.prepareTotal);
    }
    // Stands before the failed case: a failed transfer that can resume promises to continue
    // instead of showing its error.
    if (t.resumable) return "continues when " + other + " is back";
    if (t.state == TransferState::failed && t.error) return *t.error;
    if (t.state == TransferState::cancelled && t.cancelledBy) {
        return *t.cancelledBy == "me" ? "by you" : "by " + other;
    }
    if (t.state == TransferState::rejected) return receive ? "by you" : "by " + other;
    // Ends the finished cases, among them complete and a failure without an error text. Everything
    // below can rely on the transfer still going.
    if (t.isFinal()) return "";
    if (isPaused(t)) return Fmt::pausedText(t, other);
    if (t.state == TransferState::queued && t.scheduledFor) {
        const std::string when = Fmt::when(*t.scheduledFor, now);
        const bool accepted = t.scheduleAccepted.value_or(false);
        // The sender's line is always built from the time. On the receiving side a schedule text,
        // if there is one, replaces it, and an accepted send "arrives" where the sender reads
        // "sending".
        if (!receive) return (accepted ? "sending " : "starts ") + when;
        if (hasText(t.scheduleText)) return *t.scheduleText;
        return (accepted ? "arrives " : "starts ") + when;
    }
    if (t.state == TransferState::queued && t.queuePosition) {
        return "#" + std::to_string(*t.queuePosition) + " in line";
    }
    if ((t.state == TransferState::preparing || t.state == TransferState::negotiating) &&
        hasText(t.peer)) {
        return "by " + other;
    }
    // Without a measured speed there is no rate and no time left, and the detail stays empty.
    if (t.bytesPerSecond > 0) {
        std::string rate = Fmt::bytes(t.bytesPerSecond) + "/s";
        if (auto eta = Fmt::eta(t)) rate += " \u00B7 " + *eta;
        return rate;
    }
    return "";
}

DynamicColor chipColorOf(const Transfer& t) {
    if (t.state == TransferState::complete)
        return t.notReceivedTotal < 1 ? Tokens::good : Tokens::warn;
    // Must come before the general failed test below, which would paint a transfer that will
    // continue by itself as critical.
    if (t.state == TransferState::failed && t.resumable) return Tokens::muted;
    if (t.state == TransferState::cancelled || t.state == TransferState::failed ||
        t.state == TransferState::rejected) {
        return Tokens::crit;
    }
    if ((t.state == TransferState::running || t.state == TransferState::verifying) && !isPaused(t))
        return Tokens::accent;
    return Tokens::muted;
}

double clamped(double value) {
    // A negative count from the engine would otherwise paint a negative width.
    return std::clamp(value, 0.0, 1.0);
}

// While files are being checked the bar follows the checking, and afterwards the bytes moved, so
// it can fall back when sending starts. The tests for a total above zero also prevent a division
// by zero. A done count beyond its total is held at 1.
double progressOf(const Transfer& t) {
    if (t.state == TransferState::preparing && t.prepareDone && t.prepareTotal &&
        *t.prepareTotal > 0) {
        return clamped(*t.prepareDone / *t.prepareTotal);
    }
    if (t.totalBytes > 0) return clamped(t.bytesDone / t.totalBytes);
    return 0;
}

// Only the sender sees this text, as it concerns the other computer. A named drive takes
// precedence over the lack of space, and the amount in brackets is left out when the needed size
// is not above zero.
std::optional<std::string> peerSpaceTextOf(const Transfer& t, const std::string& other) {
    if (isReceive(t) || !t.peerSpace) return std::nullopt;
    const PeerSpace& space = *t.peerSpace;
    if (space.drive) {
        return "The drive \"" + *space.drive + "\" that " + other +
               " is saving to is not plugged in. The send is paused until they plug it in or "
               "choose another folder.";
    }
    std::string text = other + "'s computer is out of space";
    if (space.needed > 0) text += " (it needs " + Fmt::bytes(space.needed) + " more)";
    return text +
           ". The send is paused until they make room or choose a new folder to save into on "
           "their computer.";
}

// The other person as the details name them: the label alone, the address alone, or both.
std::string peerLine(const Transfer& t, const std::vector<Contact>& contacts) {
    if (!hasText(t.peer)) return "Unknown";
    const Contact* contact = contactFor(t, contacts);
    if (!contact) return *t.peer;
    const std::string name = hasText(contact->label) ? *contact->label : contact->email;
    // A label that merely repeats the address would otherwise show the address twice.
    if (name == *t.peer) return *t.peer;
    return name + " (" + *t.peer + ")";
}

std::string otherPerson(const Transfer& t, const std::vector<Contact>& contacts) {
    if (!hasText(t.peer)) return "them";
    const Contact* contact = contactFor(t, contacts);
    if (!contact) return *t.peer;
    return hasText(contact->label) ? *contact->label : contact->email;
}

// The leading space is part of the result, because detailFields appends it directly to the state
// label; other states add nothing.
std::string endedBy(const Transfer& t, const std::vector<Contact>& contacts) {
    if (t.state == TransferState::cancelled && t.cancelledBy) {
        return *t.cancelledBy == "me" ? " by you" : " by " + otherPerson(t, contacts);
    }
    if (t.state == TransferState::rejected)
        return isReceive(t) ? " by you" : " by " + otherPerson(t, contacts);
    return "";
}

std::string filesLine(const Transfer& t) {
    if (t.fileCount == 1) return "1 file";
    std::string line = std::to_string(t.fileCount) + " files";
    if (t.fileCount >= 2 && t.fileIndex && !t.isFinal()) {
        // The index counts from zero, so index 2 of 5 files reads "5 files · on file 3".
        line += " \u00B7 on file " + std::to_string(*t.fileIndex + 1);
    }
    return line;
}

}  // namespace

bool isReceive(const Transfer& t) {
    return !t.isSend();
}

// The flags can hold a transfer whose state is not paused, so the colours, the detail line and the
// priority line ask this function instead of comparing the state alone.
bool isPaused(const Transfer& t) {
    return t.pausedLocal || t.pausedRemote || t.pausedSignIn || t.state == TransferState::paused;
}

// The chip's tip, the context menu and the details' Finder button all depend on this one test,
// which keeps them in step.
bool completedReceiveWithFolder(const Transfer& t) {
    return t.state == TransferState::complete && isReceive(t) && t.destRoot.has_value();
}

// Prefers the contact's label, then the bare address, then "them", so sentences built around the
// name still read well without a peer.
std::string otherName(const Transfer& t, const std::vector<Contact>& contacts) {
    if (!hasText(t.peer)) return "them";
    const Contact* contact = contactFor(t, contacts);
    if (contact && hasText(contact->label)) return *contact->label;
    return *t.peer;
}

// Fills the whole face in one pass. The name is set first because the detail, the space text and
// the programs warning are worded with it. Optional parts stay unset when they do not apply.
TransferRowFace transferRowModel(const Transfer& t, const std::vector<Contact>& contacts,
                                 const RowLocal& local,
                                 const std::optional<std::string>& selectedId, std::int64_t now) {
    TransferRowFace face;
    const bool terminal = t.isFinal();
    const bool send = !isReceive(t);
    face.otherName = otherName(t, contacts);
    face.name = t.displayName();
    face.size = Fmt::bytes(t.totalBytes);
    // A finished send has no deadline left to extend, as its menu already knows.
    face.showExpiry = t.answerBy.has_value() && send && !terminal;
    // A completed transfer keeps its bar, in the good colour; the three other endings lose it.
    face.showBar = t.state != TransferState::cancelled && t.state != TransferState::rejected &&
                   t.state != TransferState::failed;
    face.progress = progressOf(t);
    face.barTint = t.state == TransferState::complete ? Tokens::good
                   : isPaused(t)                      ? Tokens::muted
                                                      : Tokens::accent;
    face.chipText = Fmt::stateLabel(t);
    face.chipColor = chipColorOf(t);
    face.completedReceiveWithFolder = completedReceiveWithFolder(t);
    // Showing the file in Finder wins over the details tip, although such a transfer is finished
    // too. One that is still going gets no tip.
    if (face.completedReceiveWithFolder) {
        face.chipTip = RowText::showInFinder;
    } else if (terminal) {
        face.chipTip = local.expanded ? RowText::hideDetails : RowText::showDetails;
    }
    // Limited to a send that is still negotiating. The three pause flags rule it out, since a
    // pause then explains the wait.
    face.receiverOffline = send && t.state == TransferState::negotiating &&
                           t.recipientOnline == false && !t.pausedLocal && !t.pausedRemote &&
                           !t.pausedSignIn;
    face.detail = detailText(t, face.otherName, now);
    face.showPill = !terminal;
    face.failedSendButtons = send && t.state == TransferState::failed;
    // The choice rests on the wording of the error: only a text containing the renew phrase
    // changes the label.
    face.retryLabel =
        t.error && t.error->find(RowText::renewPhrase) != std::string::npos ? "Renew" : "Retry";
    face.stopMenu = !send && t.resumable;
    face.pauseButton = !terminal;
    // Its detail line says "Press Continue"; the button says so too.
    face.pauseShowsContinue = t.pausedLocal || t.pausedDrive;
    face.rowMenu = !terminal;
    face.expanded = local.expanded;
    face.selected = selectedId && *selectedId == t.id;
    face.collisionPrompt = t.pendingCollision.has_value();
    face.spacePrompt = t.pendingSpace.has_value();
    face.missingDrivePrompt = t.missingDrive.has_value() && !terminal;
    face.peerSpaceText = peerSpaceTextOf(t, face.otherName);
    if (!send) {
        face.programsText =
            Fmt::programsWarning(t.programFiles, t.programTotal, face.otherName, false);
    }
    return face;
}

// Returns one of three menus. A scheduled and accepted send, and its receiving counterpart, return
// early with their own short lists, while all other transfers get the extend, skip and stop items.
// An item that is disabled stays visible; one that cannot apply is left out.
std::vector<RowMenuItem> rowMenu(const Transfer& t, const std::string& other, bool repeating) {
    const bool send = !isReceive(t);
    const bool accepted = t.scheduleAccepted.value_or(false);
    std::vector<RowMenuItem> items;
    if (send && t.state == TransferState::queued && accepted && t.scheduledFor) {
        // The user's own open request disables sending now and rescheduling, so a second one
        // cannot be started from this menu. A request by the other side leaves both enabled.
        const bool asked = t.change && t.change->by == "me";
        items.push_back({"Send now", RowAction::sendNow, !asked, false});
        if (!repeating) items.push_back({"Reschedule\u2026", RowAction::openReschedule, !asked});
        items.push_back({"Cancel scheduled send", RowAction::stopKeep, true, true});
        return items;
    }
    if (!send && t.state == TransferState::queued && accepted) {
        // Here an open request from either side disables the item, unlike in the sender's menu.
        items.push_back(
            {"Ask " + other + " to send now", RowAction::askToSendNow, !t.change.has_value()});
        items.push_back({"Cancel scheduled receive", RowAction::stopKeep, true, true});
        return items;
    }
    // Carries the wish for a separator to whichever item follows Extend. If Skip is present it
    // takes the divider and Stop gets none; if not, Stop takes it. Without Extend no divider
    // appears.
    bool divider = false;
    if (send && t.answerBy) {
        items.push_back({"Extend (add 7 days)", RowAction::extend});
        divider = true;
    }
    // With a single file, skipping is not offered.
    if (t.fileCount >= 2 && t.fileIndex) {
        items.push_back({"Skip current file", RowAction::skip, true, divider});
        divider = false;
    }
    items.push_back({"Stop, keep partial data", RowAction::stopKeep, true, divider});
    items.push_back({"Stop and discard", RowAction::stopDiscard});
    return items;
}

std::vector<RowMenuItem> stopMenu() {
    return {{"Stop, keep partial data", RowAction::stopKeep},
            {"Stop and discard", RowAction::stopDiscard}};
}

std::vector<RowMenuItem> priorityMenu() {
    return {{"High", RowAction::priorityHigh},
            {"Default", RowAction::priorityDefault},
            {"Low", RowAction::priorityLow}};
}

std::vector<RowMenuItem> contextMenu(const Transfer& t) {
    if (!completedReceiveWithFolder(t)) return {};
    return {{RowText::showInFinder, RowAction::showInFinder}};
}

std::string priorityLevel(RowAction action) {
    switch (action) {
        case RowAction::priorityHigh:
            return "high";
        case RowAction::priorityLow:
            return "low";
        // Covers priorityDefault and also any action that is no priority, so callers must pass
        // only priority actions to get a meaningful level.
        default:
            return "default";
    }
}

std::string priorityText(const Transfer& t) {
    std::string text = capitalised(t.priorityLevel);
    // The other side's level appears only when it differs: "high" here and "low" there give "High
    // (other side: Low)".
    if (t.remotePriorityLevel && *t.remotePriorityLevel != t.priorityLevel) {
        text += " (other side: " + capitalised(*t.remotePriorityLevel) + ")";
    }
    return text;
}

std::string priorityAccessibleName(const Transfer& t) {
    return "Priority " + t.priorityLevel + ". Change";
}

bool priorityHigh(const Transfer& t) {
    return t.priorityLevel == "high";
}

// The fields are pushed in display order, and those without a value are left out instead of being
// shown empty. STATE, the peer, FILES, PRIORITY, LAST CHANGE and ID are always there.
std::vector<DetailFieldText> detailFields(const Transfer& t, const std::vector<Contact>& contacts,
                                          std::int64_t now) {
    std::vector<DetailFieldText> fields;
    const bool terminal = t.isFinal();
    const std::string peer = peerLine(t, contacts);
    if (t.state == TransferState::preparing && t.prepareDone && t.prepareTotal &&
        *t.prepareTotal > 0) {
        fields.push_back(
            {"STATE", Fmt::stateLabel(t) + " \u00B7 reading your files to check them: " +
                          Fmt::bytes(*t.prepareDone) + " of " + Fmt::bytes(*t.prepareTotal) +
                          ". Sending starts when this is done."});
    } else {
        fields.push_back({"STATE", Fmt::stateLabel(t) + endedBy(t, contacts) + " \u00B7 " +
                                       Fmt::bytes(t.bytesDone) + " of " +
                                       Fmt::bytes(t.totalBytes)});
    }
    // A transfer that can resume gets a reassuring explanation in place of its error, even if it
    // has an error text.
    if (t.resumable) {
        fields.push_back({"WHAT'S HAPPENING",
                          peer + " went offline. This continues by itself when they are back. "
                                 "Nothing needs to be sent again."});
    } else if (hasText(t.error)) {
        fields.push_back({"PROBLEM", *t.error});
    }
    fields.push_back({isReceive(t) ? "FROM" : "TO", peer});
    if (t.state == TransferState::cancelled && t.cancelledBy) {
        fields.push_back({"CANCELLED BY", *t.cancelledBy == "me" ? "You" : peer});
    }
    fields.push_back({"FILES", filesLine(t)});
    if (auto text = Fmt::notReceivedText(t)) fields.push_back({"NOT RECEIVED", *text});
    if (auto text = Fmt::hiddenText(t)) fields.push_back({"HIDDEN FILES", *text});
    if (!t.topLevelNames.empty()) {
        std::string names;
        // At most 30 names are listed: 42 give 30 lines and then "and 12 more", while exactly 30
        // give no extra line.
        const std::size_t shown = std::min<std::size_t>(t.topLevelNames.size(), 30);
        for (std::size_t i = 0; i < shown; ++i) {
            if (i > 0) names += "\n";
            names += t.topLevelNames[i];
        }
        if (t.topLevelNames.size() > 30) {
            names += "\nand " + std::to_string(t.topLevelNames.size() - 30) + " more";
        }
        fields.push_back({"CONTENTS", names});
    }
    if (isReceive(t) && hasText(t.destRoot)) fields.push_back({"SAVED TO", *t.destRoot});
    // The current file, speed and schedule are withheld once a transfer has ended, so values still
    // set on it are not presented as current.
    if (hasText(t.currentFile) && !terminal) fields.push_back({"NOW", *t.currentFile});
    if (t.bytesPerSecond > 0 && !terminal) {
        std::string speed = Fmt::bytes(t.bytesPerSecond) + "/s";
        if (auto eta = Fmt::eta(t)) speed += " \u00B7 " + *eta;
        fields.push_back({"SPEED", speed});
    }
    if (t.scheduledFor && !terminal) {
        fields.push_back({"SCHEDULE", Fmt::when(*t.scheduledFor, now)});
    }
    fields.push_back({"PRIORITY", priorityText(t) + (isPaused(t) ? " \u00B7 paused" : "")});
    fields.push_back({"LAST CHANGE", Fmt::ago(t.updatedAt, now)});
    fields.push_back({"ID", t.id});
    return fields;
}

bool detailsFinderButton(const Transfer& t) {
    return completedReceiveWithFolder(t);
}

std::string hhmm(int hour, int minute) {
    // "07:05" takes five characters and a terminator, so hours and minutes of two digits fit;
    // snprintf cuts off anything longer instead of writing past the end.
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
    return text;
}

nlohmann::json rescheduleSchedule(double startAtMs, bool useWindow, const std::string& start,
                                  const std::string& end) {
    nlohmann::json schedule{{"startAt", startAtMs}};
    // Without a window the key is absent, not null, and start and end are ignored.
    if (useWindow) schedule["window"] = {{"start", start}, {"end", end}};
    return schedule;
}

std::optional<nlohmann::json> skipCommand(const Transfer& t) {
    if (!t.fileIndex) return std::nullopt;
    // The index goes out as stored, counting from zero, though filesLine shows it one higher.
    // Naming the file ties the skip to the one that was current when the command was built.
    return nlohmann::json{{"cmd", "skip"}, {"id", t.id}, {"fileIndex", *t.fileIndex}};
}

}  // namespace omx
