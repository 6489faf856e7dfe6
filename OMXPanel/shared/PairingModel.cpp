/*
 * Holds the rules for pairing computers: which characters a code keeps, when it can be submitted,
 * which devices are offered, and how the form and the shown code change. The add form goes through
 * startAdd, submitted and enrolled. A code shown here starts with inviteMade and is then checked
 * against each report given to peersChanged. Nothing here calls the engine; callers pass in its
 * answers.
 */
#include "shared/PairingModel.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>

#include "engine/Text.h"

namespace omx {

std::string filterPairingCode(std::string_view text) {
    const std::string upper = upperCased(text);
    std::string kept;
    std::size_t count = 0;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(upper.data());
    const auto length = static_cast<std::int32_t>(upper.size());
    std::int32_t at = 0;
    // The limit counts kept characters, so "ab 12" gives "AB12" and the space takes no place.
    while (at < length && count < kPairingCodeMax) {
        const std::int32_t start = at;
        UChar32 c = 0;
        // U8_NEXT moves at forward even over malformed bytes, so the loop ends, and start to at
        // spans one whole character.
        U8_NEXT(bytes, at, length, c);
        if (c < 0) continue;  // not UTF-8
        const bool keep = c == '-' || (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
        if (!keep) continue;
        kept.append(upper, static_cast<std::size_t>(start), static_cast<std::size_t>(at - start));
        ++count;
    }
    return kept;
}

std::size_t codeLength(std::string_view code) {
    std::size_t count = 0;
    for (const char c : code) {
        // UTF-8 continuation bytes look like 10xxxxxx; skipping them counts code points, so a
        // two-byte letter counts once.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    }
    return count;
}

bool canPair(bool busy, std::string_view code, std::string_view deviceId) {
    return !busy && codeLength(code) >= kPairingCodeMin && !deviceId.empty();
}

std::vector<DeviceEntry> pairingCandidates(const std::vector<DeviceEntry>& devices,
                                           const std::optional<SharedPeers>& peers) {
    std::vector<DeviceEntry> out;
    for (const auto& device : devices) {
        // Without a peers report no host is known, and all devices stay candidates.
        const bool host = peers && std::any_of(peers->hosts.begin(), peers->hosts.end(),
                                               [&](const SharedPeer& h) {
                                                   return h.deviceId == device.deviceId;
                                               });
        if (!host) out.push_back(device);
    }
    return out;
}

std::string bothLabel(const std::vector<DeviceEntry>& candidates, std::string_view deviceId) {
    std::string name = "that computer";
    for (const auto& c : candidates) {
        if (c.deviceId == deviceId) {
            name = c.name;
            break;
        }
    }
    return "Also let " + name + " reach folders shared on this computer";
}

std::string removePeerMessage(std::string_view name) {
    return "Remove \u201c" + std::string(name) + "\u201d?";
}

DynamicColor networkColor(const NetCheckResult& result) {
    return result.kind == "open" ? Tokens::good : Tokens::warn;
}

void PairingState::startAdd(const std::vector<DeviceEntry>& candidates) {
    adding = true;
    code.clear();
    error.reset();
    both = true;
    // With no candidate the id is empty, which keeps canPair false.
    deviceId = candidates.empty() ? std::string() : candidates.front().deviceId;
}

void PairingState::submitted() {
    busy = true;
    error.reset();
}

void PairingState::enrolled(const std::optional<std::string>& failure) {
    busy = false;
    if (failure) {
        // After a failure the form stays open with its code, ready to be corrected and sent again.
        error = *failure;
    } else {
        adding = false;
        code.clear();
    }
}

void PairingState::inviteMade(const std::optional<InviteCode>& made,
                              const std::optional<std::string>& failure) {
    // Reset for each new code: a true left from the last one would let an older report drop this
    // one at once.
    inviteSeen = false;
    if (made) {
        invite = made;
        inviteError.reset();
    } else {
        invite.reset();
        // An empty text still marks the attempt as failed when no reason was given.
        inviteError = failure.value_or("");
    }
}

void PairingState::peersChanged(const std::optional<SharedPeers>& peers) {
    if (!invite || !peers) return;
    if (codeShown(peers)) {
        inviteSeen = true;
        return;
    }
    // Used, expired or cancelled once offered, or another code offered instead. Before the
    // engine has offered it, an older report may still arrive and changes nothing.
    if (inviteSeen) {
        invite.reset();
        inviteSeen = false;
    }
}

bool PairingState::codeShown(const std::optional<SharedPeers>& peers) const {
    if (!invite || !peers || !peers->invite.active) return false;
    const auto& expires = peers->invite.expiresMs;
    // The expiry time tells one code from another; a report without one is taken to mean this
    // code.
    return !expires || *expires == invite->expiresMs;
}

}  // namespace omx
