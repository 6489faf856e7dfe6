#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Contact.h"
#include "engine/SharedPeers.h"
#include "kit/Tokens.h"

namespace omx {

namespace PairingText {
inline constexpr const char* pairCaption = "PAIR COMPUTERS";
inline constexpr const char* pairExplanation =
    "Pairing connects your own computers once, so they can see and copy the files in each "
    "other\u2019s shared folders while you travel. You pair each computer one time, using a code "
    "that works once. After that, every shared folder still asks for its own PIN or password each "
    "time you open it from another computer. Without the code or the PIN nothing can be reached.";
inline constexpr const char* hostsCaption = "PAIRED WITH THIS COMPUTER";
inline constexpr const char* online = "Online";
inline constexpr const char* notOnline = "Not online";
inline constexpr const char* remove = "Remove";
inline constexpr const char* pairComputer = "+ Pair a computer\u2026";
inline constexpr const char* computer = "Computer";
inline constexpr const char* whereCode =
    "On that computer: gear menu \u2192 Shared Folders \u2192 Pair computers \u2192 Show a code. "
    "Type the code here.";
inline constexpr const char* codePlaceholder = "Code, like B4TW8-N3JPL";
inline constexpr const char* eachFolder = "Each folder still asks for its own PIN or password.";
inline constexpr const char* noComputer =
    "None of your other computers is online. Open Ombrix on it, switch on OM-Share, and try "
    "again.";
inline constexpr const char* pair = "Pair this computer";
inline constexpr const char* pairing = "Pairing\u2026";
inline constexpr const char* cancel = "Cancel";
inline constexpr const char* showCaption = "SHOW A CODE ON THIS COMPUTER";
inline constexpr const char* showExplanation =
    "To pair another of your computers with this one, show a code here and type it on that "
    "computer under \u201cPair a computer\u201d. Computers already paired and allowed to reach "
    "this one are listed below.";
inline constexpr const char* showCode = "Show a code";
inline constexpr const char* codeNotice =
    "Type this on your other computer within 5 minutes. It works once.";
inline constexpr const char* cancelCode = "Cancel the code";
inline constexpr const char* networkCaption = "THIS NETWORK";
inline constexpr const char* networkExplanation =
    "Check whether this network lets your computers connect directly. Worth doing before you "
    "travel, and again at the hotel.";
inline constexpr const char* checkNetwork = "Check this network";
inline constexpr const char* checking = "Checking\u2026";
inline constexpr const char* removeHost =
    "You will no longer be able to reach its shared folders from this computer.";
inline constexpr const char* removeVisitor =
    "It will no longer be able to reach your shared folders, and anything it has open ends now.";
}  // namespace PairingText

inline constexpr std::size_t kPairingCodeMax = 12;
inline constexpr std::size_t kPairingCodeMin = 10;
inline constexpr std::int64_t kPeersRefreshMs = 2000;

// A typed or pasted code as the field keeps it: upper-cased, only letters, digits and "-",
// at most 12 characters (code points).
std::string filterPairingCode(std::string_view text);
std::size_t codeLength(std::string_view code);
bool canPair(bool busy, std::string_view code, std::string_view deviceId);

// The account's other computers that are not yet this computer's hosts, in their order.
std::vector<DeviceEntry> pairingCandidates(const std::vector<DeviceEntry>& devices,
                                           const std::optional<SharedPeers>& peers);
// "Also let <name> reach folders shared on this computer".
std::string bothLabel(const std::vector<DeviceEntry>& candidates, std::string_view deviceId);
// "Remove “name”?"
std::string removePeerMessage(std::string_view name);
DynamicColor networkColor(const NetCheckResult& result);

// The pairing section's own state.
struct PairingState {
    bool adding = false;
    std::string deviceId;
    std::string code;
    std::optional<std::string> error;
    bool busy = false;
    bool both = true;
    std::optional<InviteCode> invite;
    // The engine has reported the code as offered since it was made.
    bool inviteSeen = false;
    // Why the last "Show a code" failed, shown beside it.
    std::optional<std::string> inviteError;
    std::optional<NetCheckResult> network;
    bool checking = false;

    // Opens the add form, choosing the first candidate as it is now.
    void startAdd(const std::vector<DeviceEntry>& candidates);
    void setCode(std::string_view typed) { code = filterPairingCode(typed); }
    bool pairEnabled() const { return canPair(busy, code, deviceId); }
    void submitted();
    void enrolled(const std::optional<std::string>& failure);
    // A new code replaces the one shown.
    void inviteMade(const std::optional<InviteCode>& made,
                    const std::optional<std::string>& failure);
    void inviteCancelled() {
        invite.reset();
        inviteSeen = false;
    }
    // The peers as the engine last reported them: a code the engine no longer offers is
    // dropped for good, so that it cannot come back.
    void peersChanged(const std::optional<SharedPeers>& peers);
    // The code is shown only while the engine offers that very code.
    bool codeShown(const std::optional<SharedPeers>& peers) const;
};

}  // namespace omx
