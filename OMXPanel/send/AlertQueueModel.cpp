/*
 * Merges requests and clashes into one queue and works out how much of it shows. build() sorts by
 * the arrival number found under each item's prefixed id; layout() and expandedAfter() need only
 * counts.
 */
#include "send/AlertQueueModel.h"

#include <algorithm>

#include "engine/Text.h"

namespace omx::alerts {

// The prefix keeps equal texts apart: "7" gives "r:7" here and "c:7" for a clash.
std::string requestId(const std::string& id) {
    return "r:" + id;
}

std::string collisionId(const std::string& key) {
    return "c:" + key;
}

std::string Alert::id() const {
    if (const auto* r = request()) return requestId(r->requestId);
    return collisionId(collision()->key);
}

std::vector<Alert> build(const std::vector<IncomingRequest>& incoming,
                         const std::vector<RemoteCollision>& collisions,
                         const ArrivalNumber& arrival) {
    std::vector<std::pair<std::int64_t, Alert>> numbered;
    numbered.reserve(incoming.size() + collisions.size());
    const auto number = [&](const std::string& id) {
        return arrival ? arrival(id).value_or(0) : 0;
    };
    for (const auto& r : incoming) {
        numbered.emplace_back(number(requestId(r.requestId)), Alert{r});
    }
    for (const auto& c : collisions) {
        numbered.emplace_back(number(collisionId(c.key)), Alert{c});
    }
    // Requests numbered 3 and 5 and a clash numbered 5 come out as request 5, clash 5, request 3.
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Alert> alerts;
    alerts.reserve(numbered.size());
    for (auto& [n, alert] : numbered) {
        alerts.push_back(std::move(alert));
    }
    return alerts;
}

bool expandedAfter(bool expanded, std::size_t countBefore, std::size_t countNow) {
    // Going from 3 to 1 folds the queue; going from 3 to 2 keeps it as it was.
    if (countNow != countBefore && countNow <= 1) return false;
    return expanded;
}

Layout layout(std::size_t count, bool expanded) {
    Layout shown;
    // Three folded alerts give one banner and "2 more waiting"; unfolded, they give three banners
    // and "Show fewer".
    shown.banners = expanded ? count : std::min<std::size_t>(count, 1);
    shown.toggle = count >= 2;
    shown.toggleUp = expanded;
    if (shown.toggle) {
        shown.toggleText = expanded
                               ? std::string("Show fewer")
                               : decimal(static_cast<std::int64_t>(count) - 1) + " more waiting";
    }
    return shown;
}

}  // namespace omx::alerts
