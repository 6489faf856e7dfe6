/*
 * Turns plain values into the sheet's texts and decisions, without widgets, stored state or a
 * clock of its own. The small helpers for counting, joining and naming people are shared, so the
 * summary, hidden-items and duplicate texts follow the same forms. The title and the enabled rule
 * of the send button both take the result of pendingPersonValid(), and must be given the same one
 * to agree with each other.
 */
#include "send/SheetModel.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>

#include "engine/Text.h"
#include "kit/Fmt.h"

namespace omx::SheetModel {

namespace {

icu::UnicodeString unicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

// Only 1 takes the singular: "1 file", but "0 files" and "2 files".
std::string counted(std::int64_t n, std::string_view noun) {
    return decimal(n) + " " + std::string(noun) + (n == 1 ? "" : "s");
}

// Joins at most count parts; a count above the number of parts joins them all.
std::string joined(const std::vector<std::string>& parts, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < parts.size() && i < count; ++i) {
        if (i) out += ", ";
        out += parts[i];
    }
    return out;
}

}  // namespace

bool isEmailLike(std::string_view address) {
    // A hand-written check: a regular expression engine that recurses per character could
    // overflow the stack on a long pasted text.
    const icu::UnicodeString text = unicode(address);
    // Both are positions in UTF-16 units, and -1 means not found yet.
    int32_t at = -1;
    int32_t lastDot = -1;
    // Steps by whole code points, so a character stored as a surrogate pair is read once and not
    // as two halves.
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        const UChar32 c = text.char32At(i);
        if (u_isUWhiteSpace(c)) return false;
        if (c == '@') {
            if (at >= 0) return false;
            at = i;
        } else if (c == '.' && at >= 0) {
            lastDot = i;
        }
    }
    // Text before the "@", text between it and the last full stop, text after that.
    return at > 0 && lastDot > at + 1 && lastDot < text.length() - 1;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    // Full case folding can change the length, so "Straße" equals "STRASSE"; comparing byte by
    // byte after lowering the letters would miss that.
    return unicode(a).caseCompare(unicode(b), U_FOLD_CASE_DEFAULT) == 0;
}

std::string displayName(const Contact& contact) {
    return contact.label && !contact.label->empty() ? *contact.label : contact.email;
}

std::string addressLine(const Contact& contact) {
    // Tested before verified, so the user's own entry never reads as not accepted.
    if (contact.isSelf) return contact.email + " · your other computers";
    if (contact.verified) return contact.email;
    return contact.email + " · not accepted yet";
}

// The front of the queue is taken as the request on show, and everything behind it as waiting.
Summary summary(const SourceSummary& files, const std::vector<QueuedIntent>& queue) {
    Summary out;
    out.counts = counted(files.totalFiles, "file") + " · " + Fmt::bytes(files.totalBytes);
    std::vector<std::string> names;
    for (const auto& item : files.items)
        names.push_back(item.name);
    out.names = joined(names, kShownNames);
    // Five files show three names and then " and 2 more"; exactly three show no such ending.
    if (names.size() > kShownNames) {
        out.names +=
            " and " + decimal(static_cast<std::int64_t>(names.size() - kShownNames)) + " more";
    }
    // The application's own notes first: the engine's warnings may fill the lines shown.
    if (!queue.empty()) out.warnings = queue.front().notes;
    // The limit counts the engine's warnings alone: two notes and six warnings give six lines.
    for (std::size_t i = 0; i < files.warnings.size() && i < kShownWarnings; ++i)
        out.warnings.push_back(files.warnings[i].message);
    if (queue.size() >= 2) {
        std::vector<std::string> labels;
        // Starts at 1 to leave out the request on show. A queue of five gives four labels, so the
        // line says "4 more waiting after this one: " with three labels and "…".
        for (std::size_t i = 1; i < queue.size(); ++i) {
            const auto& items = queue[i].intent.summary.items;
            // front() on an empty list is undefined, so a request without items gets a general
            // word.
            labels.push_back(items.empty() ? "files" : items.front().name);
        }
        out.waiting = decimal(static_cast<std::int64_t>(labels.size())) +
                      " more waiting after this one: " + joined(labels, kShownQueueLabels) +
                      (labels.size() > kShownQueueLabels ? "…" : "");
    }
    return out;
}

std::optional<Hint> peopleHint(bool configured, bool noContacts, bool adding) {
    // Being signed out comes first: the hint about an empty list asks for an address, which cannot
    // be used before signing in.
    if (!configured) return Hint{Text::signInHint, true};
    if (noContacts && !adding) return Hint{Text::emptyHint, false};
    return std::nullopt;
}

bool pendingPersonValid(bool adding, bool configured, std::string_view newEmail) {
    // Trimmed first, because isEmailLike() refuses white space anywhere, even a pasted space at
    // the end.
    return adding && configured && isEmailLike(trimmed(newEmail, Blanks::SpacesAndTabs));
}

std::string sendTitle(bool pendingValid, InviteMode mode, std::size_t selectedCount,
                      bool scheduled) {
    // A valid address in the form decides the title before any counting, so in these two modes
    // neither the selected people nor the schedule shows in it.
    if (pendingValid && mode == InviteMode::email) return "Email them from my account";
    if (pendingValid && mode == InviteMode::copy) return "Copy text";
    const std::size_t people = selectedCount + (pendingValid ? 1 : 0);
    const std::string verb = scheduled ? "Schedule" : "Send";
    // One person or none gives the bare verb; three selected give "Send to 3 people", or "Schedule
    // for 3 people" with a schedule.
    if (people < 2) return verb;
    return verb + (scheduled ? " for " : " to ") + decimal(static_cast<std::int64_t>(people)) +
           " people";
}

bool sendEnabled(bool nobodySelected, bool pendingValid, bool addBusy,
                 const std::optional<std::string>& laterProblem) {
    // A valid address in the form stands in for a selection, but nothing makes up for a running
    // add or a time problem. The problem blocks by being present, whatever its text.
    return !(nobodySelected && !pendingValid) && !addBusy && !laterProblem;
}

std::optional<std::string> preselection(const std::optional<std::string>& recipient,
                                        const std::vector<Contact>& contacts) {
    if (!recipient) return std::nullopt;
    for (const auto& contact : contacts) {
        // Label and e-mail are tested together for each contact, so an earlier contact whose label
        // matches wins over a later one whose e-mail does.
        if (displayName(contact) == *recipient || contact.email == *recipient) return contact.id;
    }
    return std::nullopt;
}

std::vector<Contact> recipients(const std::set<std::string>& selected,
                                const std::vector<Contact>& contacts) {
    std::vector<Contact> out;
    for (const auto& contact : contacts) {
        if (selected.count(contact.id)) out.push_back(contact);
    }
    return out;
}

std::string clampNote(std::string_view note) {
    return firstCharacters(note, kNoteLimit);
}

std::string hiddenTitle(std::int64_t total) {
    return "Include " + counted(total, "hidden item");
}

std::string hiddenNames(const HiddenItems& hidden) {
    std::string out = joined(hidden.names, hidden.names.size());
    const auto shown = static_cast<std::int64_t>(hidden.names.size());
    // The list of names may be shorter than the total: 20 names of 25 items end in " and 5 more".
    // When the total is not larger, nothing is added.
    if (shown < hidden.total) out += " and " + decimal(hidden.total - shown) + " more";
    return out;
}

std::string hiddenExplanation(bool included) {
    return included ? Text::hiddenOn : Text::hiddenOff;
}

std::string who(std::string_view email, const std::vector<Contact>& contacts) {
    for (const auto& contact : contacts) {
        // The address must match exactly; one that belongs to no contact is shown as it is.
        if (contact.email == email) return displayName(contact);
    }
    return std::string(email);
}

std::string what(const DuplicateSend& earlier, const std::vector<Contact>& contacts) {
    const std::string person = who(earlier.email, contacts);
    // Two states have their own wording, and every other status falls through to waiting for an
    // answer.
    if (earlier.status == "sending") return "going to " + person + " now";
    if (earlier.status == "scheduled") {
        std::string out = "scheduled for " + person;
        if (earlier.scheduleText) out += " (" + *earlier.scheduleText + ")";
        return out;
    }
    return "waiting for " + person + " to answer";
}

std::string matchLine(const DuplicateSend& earlier, const std::vector<Contact>& contacts,
                      std::int64_t now) {
    return earlier.files + ": " + what(earlier, contacts) + ", started " +
           Fmt::ago(earlier.createdAt, now);
}

std::string duplicateExplanation(const std::vector<DuplicateSend>& matches) {
    // One match that has reached its recipient is enough for the stronger text; an empty list
    // gives the unseen one.
    const bool reached = std::any_of(matches.begin(), matches.end(),
                                     [](const DuplicateSend& d) { return d.reached; });
    return reached ? Text::duplicateReached : Text::duplicateUnseen;
}

}  // namespace omx::SheetModel
