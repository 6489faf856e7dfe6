#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/PendingCollision.h"
#include "engine/SendIntent.h"
#include "engine/Transfer.h"

// What the questions under a transfer row show: the name-clash, space and missing-drive
// prompts, the change card with its invitation help, and the expiry button's countdown.
namespace omx {

// The name-clash prompt.
struct CollisionFace {
    std::string headline;
    // What an answer for all clashes covers.
    std::vector<PendingCollision> clashes;
    std::int64_t total = 1;
};
CollisionFace collisionPrompt(const Transfer& t, const PendingCollision& pc);

// The space prompt: a missing target drive, no space here, or too little in the folder.
struct SpaceFace {
    std::string text;
    std::string folderLabel;
    std::string retryLabel;
    std::string abortLabel;
    // What the folder picker asks.
    std::string pickerMessage;
    bool operator==(const SpaceFace&) const = default;
};
SpaceFace spacePrompt(const Transfer& t, const PendingSpace& ps);
std::string missingDriveText(const std::string& drive);

// The change card's three parts; each is left out when it has nothing to show.
struct ChangeFace {
    // The user's own open request: "Asked … to move it…", with "Take back" on a send.
    std::optional<std::string> mine;
    bool takeBack = false;
    // The other side's request: "… asked for it now".
    std::optional<std::string> theirs;
    std::optional<std::string> note;
    bool invite = false;
    bool empty() const { return !mine && !theirs && !note && !invite; }
    bool operator==(const ChangeFace&) const = default;
};
ChangeFace changeCard(const Transfer& t, const std::string& otherName);

// "DD:HH:MM" left until the deadline (ms since 1970); never negative, and an absurd deadline
// is held to a bound instead of overflowing.
std::string expiryText(double answerBy, std::int64_t now);

namespace ExpiryText {
inline constexpr const char* extend = "Extend by 7 days";
std::string label(double answerBy, std::int64_t now);
std::string title(const std::string& otherName);
std::string body(double answerBy, std::int64_t now);
}  // namespace ExpiryText

// The invitation help for a recipient who has no account yet.
struct InviteHelpInput {
    InviteDraft draft;
    bool sentByHub = false;
    // Lower-cased addresses, and the instants (ms since 1970) of confirmations.
    std::set<std::string> started;
    std::set<std::string> autoCopied;
    std::map<std::string, std::int64_t> confirmed;
    // The service's address that invitations come from; unnamed when the deployment gives none.
    std::optional<std::string> sender;
};

struct InviteHelpFace {
    enum class Stage { notStarted, started, confirmed, sentByHub };
    Stage stage = Stage::notStarted;
    // The one line of the last two stages.
    std::string line;
    // The full help of the first two.
    std::optional<std::string> copiedLine;
    bool emailProminent = true;
    bool showSent = false;
    std::string hubLabel;
    std::string hint;
};
InviteHelpFace inviteHelp(const InviteHelpInput& input);
// Medium date and short time, in the default locale and time zone.
std::string inviteWhen(std::int64_t ms);

namespace InviteText {
inline constexpr const char* email = "Email them from my account";
inline constexpr const char* sent = "I have sent the email";
}  // namespace InviteText

namespace QuestionText {
inline constexpr const char* keepBoth = "Keep Both";
inline constexpr const char* overwrite = "Overwrite";
inline constexpr const char* elsewhere = "Save Elsewhere\u2026";
inline constexpr const char* decline = "Decline";
inline constexpr const char* applyAll = "Apply to all duplicates in this transfer";
inline constexpr const char* abort = "Abort transfer";
inline constexpr const char* takeBack = "Take back";
inline constexpr const char* sendNow = "Send now";
inline constexpr const char* keepScheduled = "Keep scheduled";
}  // namespace QuestionText

}  // namespace omx
