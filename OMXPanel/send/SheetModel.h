#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Contact.h"
#include "engine/SendIntent.h"

// What the send sheet shows for a state: its texts, its button's title and enabled rule, the
// pre-selection and the recipients of a send. Plain functions, so that every rule is tested
// without widgets.
namespace omx::SheetModel {

namespace Text {
inline constexpr const char* title = "Send to…";
inline constexpr const char* people = "PEOPLE";
inline constexpr const char* when = "WHEN";
inline constexpr const char* priority = "PRIORITY";
inline constexpr const char* message = "MESSAGE (OPTIONAL)";
inline constexpr const char* signInHint = "Sign in to send to people by email.";
inline constexpr const char* emptyHint =
    "No one here yet. Add the email address of the person you want to send to; they will be "
    "asked before anything arrives.";
inline constexpr const char* addPerson = "+ Add person";
inline constexpr const char* now = "Now";
inline constexpr const char* notePlaceholder =
    "A short note for them, e.g. the photos from Saturday";
inline constexpr const char* noteInfo =
    "Included in the email if they are not connected. Links are removed.";
inline constexpr const char* askedFirst =
    "Each person is asked first and must accept before anything is sent. If they are offline, "
    "the request waits for them.";
inline constexpr const char* cancel = "Cancel";
inline constexpr const char* close = "Close";
inline constexpr const char* removeFromList = "Remove from list";
inline constexpr const char* hiddenOn = "They will be sent with the folder.";
inline constexpr const char* hiddenOff =
    "Left out by default: hidden files are often passwords or private settings.";
inline constexpr const char* duplicateTitle = "You already have this going out";
inline constexpr const char* duplicateReached =
    "Which one do you want? If you use this one, the earlier is taken back and they are asked "
    "to accept the updated request.";
inline constexpr const char* duplicateUnseen =
    "Which one do you want? They have not seen the earlier one yet, so whichever you choose, "
    "nothing changes for them.";
inline constexpr const char* keepEarlier = "Keep the earlier one";
inline constexpr const char* useThisOne = "Use this one instead";
inline constexpr const char* back = "Back";
}  // namespace Text

inline constexpr std::size_t kNoteLimit = 140;
inline constexpr std::size_t kShownNames = 3;
inline constexpr std::size_t kShownWarnings = 4;
inline constexpr std::size_t kShownQueueLabels = 3;

// The priority picker's segments: the words sent and the titles shown.
struct PriorityChoice {
    const char* word;
    const char* title;
};
inline constexpr PriorityChoice kPriorities[] = {
    {"high", "High"}, {"default", "Default"}, {"low", "Low"}};

// Whether the trimmed address has the shape of an e-mail address: text, "@", text with a full
// stop that is neither its first nor its last character, no white space anywhere and a single
// "@".
bool isEmailLike(std::string_view address);
// Equal ignoring letter case (Unicode case folding).
bool sameIgnoringCase(std::string_view a, std::string_view b);

// The label when present and not empty, else the e-mail.
std::string displayName(const Contact& contact);
// The second line of a contact's row.
std::string addressLine(const Contact& contact);

// The summary box's lines.
struct Summary {
    std::string counts;
    std::string names;
    std::vector<std::string> warnings;
    std::optional<std::string> waiting;
    bool operator==(const Summary&) const = default;
};
Summary summary(const SourceSummary& files, const std::vector<QueuedIntent>& queue);

// The hint under "PEOPLE": its text and whether it is a notice (warn) rather than muted.
struct Hint {
    std::string text;
    bool notice = false;
    bool operator==(const Hint&) const = default;
};
std::optional<Hint> peopleHint(bool configured, bool noContacts, bool adding);

// The add form holds a usable address: open, signed in, and the trimmed address has the shape.
bool pendingPersonValid(bool adding, bool configured, std::string_view newEmail);

std::string sendTitle(bool pendingValid, InviteMode mode, std::size_t selectedCount,
                      bool scheduled);
bool sendEnabled(bool nobodySelected, bool pendingValid, bool addBusy,
                 const std::optional<std::string>& laterProblem);

// The contact to pre-select for the intent's recipient: the first whose display name or e-mail
// equals it exactly.
std::optional<std::string> preselection(const std::optional<std::string>& recipient,
                                        const std::vector<Contact>& contacts);
// The contacts whose ids are chosen, in the address book's order; ids without a contact drop.
std::vector<Contact> recipients(const std::set<std::string>& selected,
                                const std::vector<Contact>& contacts);

// The note as kept: at most 140 characters as the user sees them.
std::string clampNote(std::string_view note);

// The hidden-items card.
std::string hiddenTitle(std::int64_t total);
std::string hiddenNames(const HiddenItems& hidden);
std::string hiddenExplanation(bool included);

// The duplicate card.
std::string who(std::string_view email, const std::vector<Contact>& contacts);
std::string what(const DuplicateSend& earlier, const std::vector<Contact>& contacts);
std::string matchLine(const DuplicateSend& earlier, const std::vector<Contact>& contacts,
                      std::int64_t now);
std::string duplicateExplanation(const std::vector<DuplicateSend>& matches);

}  // namespace omx::SheetModel
