#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/SendIntent.h"
#include "platform/Published.h"
#include "platform/Scheduler.h"

namespace omx {

// Files to send: the claimed intents, newest first, whose first entry the send sheet works
// on, and the confirmation of that one.
struct Intents {
    static inline const std::string kEngineNeverStarted =
        "The transfer service didn't start, so Ombrix couldn't open the send sheet.";
    static inline const std::string kExpiredPrefix =
        "A file you chose earlier waited too long and was dropped: ";
    static inline const std::string kExpiredSuffix = ". Right-click it again to send.";
    static inline const std::string kNoRecipientsLeft =
        "Nothing was sent: the people you chose are no longer in your address book.";
    static constexpr Millis kComposeRetry{250};
    static constexpr int kComposeAttempts = 240;
    static constexpr Millis kScheduledRefreshDelay{500};

    explicit Intents(CoalescedSignal& changes)
        : queue(changes), hiddenItems(changes), duplicatePrompt(changes), includeHidden(changes) {}

    // Newest claim first; the first entry is the active intent.
    Published<std::vector<QueuedIntent>> queue;
    // Every intent a claim was sent for; never emptied, so each is claimed once.
    std::set<std::string> claiming;
    Published<std::map<std::string, HiddenItems>> hiddenItems;

    // Confirming a send. The prompt and the intents whose hidden items go too are set by
    // the send sheet as well.
    bool checkingDuplicates = false;
    Published<std::optional<DuplicatePrompt>> duplicatePrompt;
    Published<std::set<std::string>> includeHidden;
    TimerHandle scheduledRefresh;
    // Said of the next intent composed from the file manager, once it is claimed.
    std::optional<std::string> finderNote;
};

}  // namespace omx
