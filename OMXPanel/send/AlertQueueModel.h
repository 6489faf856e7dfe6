#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/IncomingRequest.h"

namespace omx::alerts {

// One thing from outside that waits for the user's answer.
struct Alert {
    std::variant<IncomingRequest, RemoteCollision> item;

    // "r:" and the request id, or "c:" and the clash key: the key the store numbers arrivals by.
    std::string id() const;
    const IncomingRequest* request() const { return std::get_if<IncomingRequest>(&item); }
    const RemoteCollision* collision() const { return std::get_if<RemoteCollision>(&item); }
};

std::string requestId(const std::string& requestId);
std::string collisionId(const std::string& key);

// The arrival number of an identity; none when the store never numbered it.
using ArrivalNumber = std::function<std::optional<std::int64_t>(const std::string&)>;

// Newest first: requests, then clashes, sorted stably by arrival number (none counts as 0).
std::vector<Alert> build(const std::vector<IncomingRequest>& incoming,
                         const std::vector<RemoteCollision>& collisions,
                         const ArrivalNumber& arrival);

// The queue folds back whenever the number of alerts changes to one or none.
bool expandedAfter(bool expanded, std::size_t countBefore, std::size_t countNow);

// What the folded or unfolded queue shows.
struct Layout {
    std::size_t banners = 0;  // the first this many alerts
    bool toggle = false;
    std::string toggleText;
    bool toggleUp = false;  // chevron up while unfolded
};

Layout layout(std::size_t count, bool expanded);

}  // namespace omx::alerts
