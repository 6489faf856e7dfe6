// The order of the alert queue and its folding.
#include <gtest/gtest.h>

#include <map>

#include "send/AlertQueueModel.h"

namespace omx::test {
namespace {

// Feeds small tables to three functions in the alerts namespace and compares plain results, with
// no store or widgets involved. The helpers build requests and clashes from bare ids, and an
// arrival lookup made for each row gives the number that decides their place. Queue ids carry a
// prefix, "r:" for a request and "c:" for a clash, and the lookup is keyed by that prefixed id.
// The later tests take just counts and the open flag.
IncomingRequest request(const std::string& id) {
    IncomingRequest r;
    r.requestId = id;
    r.fromEmail = id + "@example.com";
    return r;
}

RemoteCollision clash(const std::string& key) {
    RemoteCollision c;
    c.key = key;
    return c;
}

std::vector<std::string> ids(const std::vector<alerts::Alert>& list) {
    std::vector<std::string> out;
    for (const auto& a : list)
        out.push_back(a.id());
    return out;
}

// The order is by arrival number, highest first. On a tie, requests come before clashes and both
// keep the order they were passed in, so four alerts numbered 5 come out as r:a, r:b, c:k, c:j.
TEST(AlertQueueModel, NewestArrivalFirstMissingNumbersLastTiesKeepKindAndStoreOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> requests;
        std::vector<std::string> clashes;
        std::map<std::string, std::int64_t> arrival;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"by number",
         {"a", "b", "c"},
         {},
         {{"r:a", 3}, {"r:b", 1}, {"r:c", 2}},
         {"r:a", "r:c", "r:b"}},
        {"a clash newer than the requests",
         {"a", "b"},
         {"k"},
         {{"r:a", 1}, {"r:b", 2}, {"c:k", 3}},
         {"c:k", "r:b", "r:a"}},
        {"no number counts as 0", {"a", "b"}, {}, {{"r:b", 1}}, {"r:b", "r:a"}},
        {"both without a number: the request first", {"a"}, {"k"}, {}, {"r:a", "c:k"}},
        {"equal numbers keep store order",
         {"a", "b"},
         {"k", "j"},
         {{"r:a", 5}, {"r:b", 5}, {"c:k", 5}, {"c:j", 5}},
         {"r:a", "r:b", "c:k", "c:j"}},
    };
    for (const auto& c : cases) {
        std::vector<IncomingRequest> incoming;
        for (const auto& id : c.requests)
            incoming.push_back(request(id));
        std::vector<RemoteCollision> clashes;
        for (const auto& key : c.clashes)
            clashes.push_back(clash(key));
        // An id missing from the map gives nullopt, so build has to place it. With r:b at 1 and no
        // number for r:a, r:a counts as 0 and falls behind.
        const auto arrival = [&](const std::string& id) -> std::optional<std::int64_t> {
            const auto it = c.arrival.find(id);
            if (it == c.arrival.end()) return std::nullopt;
            return it->second;
        };
        EXPECT_EQ(ids(alerts::build(incoming, clashes, arrival)), c.expected) << c.name;
    }
}

// Folding needs both a drop in the count and one or none left: 2 to 1 folds, 3 to 2 does not, and
// 1 to 1 leaves an open queue open.
TEST(AlertQueueModel, FoldsBackWhenTheCountDropsToOneOrNone) {
    struct Case {
        bool expanded;
        std::size_t before;
        std::size_t now;
        bool expected;
    };
    const std::vector<Case> cases = {
        {true, 3, 2, true},   // two still waiting: stays open
        {true, 2, 1, false},  // one left
        {true, 1, 0, false},  // none left
        {true, 1, 1, true},   // no change of count: as it was
        {true, 2, 5, true},   // more arrive while open
        {false, 1, 3, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(alerts::expandedAfter(c.expanded, c.before, c.now), c.expected)
            << c.before << " -> " << c.now;
    }
}

TEST(AlertQueueModel, ToggleCountsTheOthersAndShowsAllOnlyWhileOpen) {
    EXPECT_FALSE(alerts::layout(0, false).toggle);
    EXPECT_EQ(alerts::layout(0, false).banners, 0u);
    EXPECT_FALSE(alerts::layout(1, false).toggle);
    EXPECT_EQ(alerts::layout(1, false).banners, 1u);

    // Folded, three alerts show one banner, and the toggle counts the two that are hidden.
    const auto folded = alerts::layout(3, false);
    EXPECT_EQ(folded.banners, 1u);
    EXPECT_TRUE(folded.toggle);
    EXPECT_EQ(folded.toggleText, "2 more waiting");
    EXPECT_FALSE(folded.toggleUp);

    const auto open = alerts::layout(3, true);
    EXPECT_EQ(open.banners, 3u);
    EXPECT_EQ(open.toggleText, "Show fewer");
    EXPECT_TRUE(open.toggleUp);
}

}  // namespace
}  // namespace omx::test
