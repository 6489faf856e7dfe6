#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Decode.h"
#include "engine/PendingCollision.h"

namespace omx {

// Another person, or another of the user's computers, wants to send files here.
struct IncomingRequest {
    // A change the sender proposes to a send the user already agreed to.
    struct Change {
        std::string kind;  // "now", or any other value for another time
        std::optional<std::string> replaces;

        bool operator==(const Change&) const = default;

        static constexpr auto fields() {
            using namespace wire;
            return std::tuple{
                required("kind", &Change::kind),
                optional("replaces", &Change::replaces),
            };
        }
    };

    std::string requestId;
    std::string fromEmail;
    std::int64_t entryCount = 0;
    double totalBytes = 0;
    std::vector<std::string> topLevelNames;
    std::optional<std::string> scheduleText;
    std::optional<bool> approvalOnly;
    std::optional<bool> changed;
    std::optional<bool> updated;
    std::optional<std::vector<std::string>> alreadyHere;
    std::optional<std::vector<std::string>> programs;
    std::optional<double> dueAt;
    std::optional<bool> canChooseWhen;
    std::optional<Change> change;
    std::optional<std::string> replacesText;
    std::optional<bool> fromThisDevice;
    std::optional<std::string> fromDeviceId;

    const std::string& id() const { return requestId; }

    // True when the send of an approval-only request whose time may still be chosen is
    // due; now is the current time in ms since 1970.
    bool isLate(std::int64_t now) const;

    bool operator==(const IncomingRequest&) const = default;

    static constexpr auto fields() {
        using namespace wire;
        using R = IncomingRequest;
        return std::tuple{
            required("requestId", &R::requestId),
            required("fromEmail", &R::fromEmail),
            required("entryCount", &R::entryCount),
            required("totalBytes", &R::totalBytes),
            required("topLevelNames", &R::topLevelNames),
            optional("scheduleText", &R::scheduleText),
            optional("approvalOnly", &R::approvalOnly),
            optional("changed", &R::changed),
            optional("updated", &R::updated),
            optional("alreadyHere", &R::alreadyHere),
            optional("programs", &R::programs),
            optional("dueAt", &R::dueAt),
            optional("canChooseWhen", &R::canChooseWhen),
            optional("change", &R::change),
            optional("replacesText", &R::replacesText),
            optional("fromThisDevice", &R::fromThisDevice),
            optional("fromDeviceId", &R::fromDeviceId),
        };
    }
};

// A name clash that another of the user's computers met while receiving.
struct RemoteCollision {
    std::string key;
    std::string deviceName;
    std::string relativePath;
    double existingSize = 0;
    double incomingSize = 0;
    std::optional<std::string> peer;
    std::optional<std::vector<PendingCollision>> clashes;
    std::optional<std::int64_t> clashCount;

    const std::string& id() const { return key; }

    // Every clash of the transfer, answered together: clashes, or this clash alone.
    std::vector<PendingCollision> allClashes() const;
    // How many clashes the transfer has in all; 1 when the engine does not say.
    std::int64_t totalClashes() const { return clashCount.value_or(1); }

    bool operator==(const RemoteCollision&) const = default;

    static constexpr auto fields() {
        using namespace wire;
        using C = RemoteCollision;
        return std::tuple{
            required("key", &C::key),
            required("deviceName", &C::deviceName),
            required("relativePath", &C::relativePath),
            required("existingSize", &C::existingSize),
            required("incomingSize", &C::incomingSize),
            optional("peer", &C::peer),
            optional("clashes", &C::clashes),
            optional("clashCount", &C::clashCount),
        };
    }
};

// A notice the store makes when a request or clash it showed is replaced by a newer one.
struct SettledAlert {
    std::string id;  // "r:" and the request id, or "c:" and the clash key
    std::optional<std::string> replacedBy;
    std::string base;
    std::optional<std::string> outcome;  // "you accepted it" or "you declined it"

    static SettledAlert replacedRequest(const IncomingRequest& old, std::string newRequestId);
    static SettledAlert replacedClash(const RemoteCollision& old);

    // What the notice reads.
    std::string text() const;

    bool operator==(const SettledAlert&) const = default;
};

}  // namespace omx
