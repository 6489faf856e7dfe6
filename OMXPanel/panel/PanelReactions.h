#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "store/PanelStore.h"

namespace omx {

// The panel's reactions to changes of the application state: the tab it switches to, the
// cards it closes and the short window after a sign-in in which waiting requests switch it to
// Receive. Each reaction runs when its observed value changes, not for the first value seen.
class PanelReactions {
public:
    static constexpr std::int64_t kPickWindowMillis = 10000;

    struct Observed {
        bool configured = false;
        std::size_t incomingCount = 0;
        std::optional<std::string> activeIntentId;
        bool sharedEnabled = false;
        std::optional<std::string> pendingCollisionDirection;
        std::int64_t updateCheckTick = 0;
        bool operator==(const Observed&) const = default;
    };

    // What the reactions may change; read before and written back after.
    struct State {
        TransferTab activeTab = TransferTab::send;
        std::optional<std::int64_t> signInPickUntil;
        bool showTextSize = false;
        bool showAddressBook = false;
        bool operator==(const State&) const = default;
    };

    struct Outcome {
        State state;
        // The main list scrolls the update card to its top on the next turn.
        bool scrollToUpdateCard = false;
    };

    // now: ms since 1970.
    Outcome react(const Observed& observed, State state, std::int64_t now);

    // The pick-window check.
    static void pickReceiveIfWaiting(State& state, std::size_t incomingCount, std::int64_t now);

private:
    std::optional<Observed> last_;
};

}  // namespace omx
