#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/SendIntent.h"
#include "platform/Published.h"

namespace omx {

// Inviting a recipient who has no account yet.
struct Invitations {
    static inline const std::string kInviteConfirmedKey = "inviteConfirmed";
    static constexpr std::int64_t kPendingInviteMillis = 1800 * 1000;
    static constexpr std::size_t kMaxStoredConfirmations = 200;

    struct PendingInvite {
        InviteMode mode = InviteMode::email;
        std::int64_t at = 0;  // ms since 1970
    };

    Invitations(CoalescedSignal& changes, std::map<std::string, std::int64_t> storedConfirmed)
        : mode(changes, InviteMode::email)
        , started(changes)
        , autoCopied(changes)
        , confirmed(changes, std::move(storedConfirmed))
        , preview(changes) {}

    // Set by the send sheet: how the recipient is invited, and the new recipient's address.
    Published<InviteMode> mode;
    std::optional<std::string> target;
    // By lower-cased address: carried out once the engine reports the send to it.
    std::map<std::string, PendingInvite> pending;
    // Lower-cased addresses.
    Published<std::set<std::string>> started;
    Published<std::set<std::string>> autoCopied;
    // E-mail to the instant (ms since 1970) its invitation was confirmed as sent.
    Published<std::map<std::string, std::int64_t>> confirmed;
    Published<std::optional<InviteDraft>> preview;
    std::uint64_t previewSeq = 0;
};

}  // namespace omx
