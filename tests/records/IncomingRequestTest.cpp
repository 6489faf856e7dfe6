/*
 * Decodes incoming requests and name clashes, then checks what is worked out from them: whether a
 * request is late, which clashes are answered together, and the wording of the alert for a
 * replaced item. Fixture files supply the full and the smallest records, and inline JSON supplies
 * the variations. Lateness depends on a time that the caller passes in, taken here from a fake
 * scheduler. Absent and empty lists count as different throughout.
 */
#include <gtest/gtest.h>

#include "engine/IncomingRequest.h"
#include "records/Fixtures.h"
#include "support/FakeScheduler.h"

namespace omx::test {
namespace {

nlohmann::json parse(const char* text) {
    return nlohmann::json::parse(text, nullptr, false);
}

TEST(IncomingRequest, FullFixtureAndOptionalsAbsent) {
    IncomingRequest expected;
    expected.requestId = "req-1";
    expected.fromEmail = "ana@example.com";
    expected.entryCount = 3;
    expected.totalBytes = 1500000;
    expected.topLevelNames = {"Holiday", "notes.txt"};
    expected.scheduleText = "tomorrow at 09:00";
    expected.approvalOnly = true;
    expected.changed = false;
    expected.updated = true;
    expected.alreadyHere = std::vector<std::string>{"notes.txt"};
    expected.programs = std::vector<std::string>{"setup.sh"};
    expected.dueAt = 1768500000000;
    expected.canChooseWhen = true;
    expected.change = IncomingRequest::Change{"now", "sched-4"};
    expected.replacesText = "Friday at 18:00";
    expected.fromThisDevice = false;
    expected.fromDeviceId = "dev-ana-1";
    const auto decoded = decode<IncomingRequest>(fixture("IncomingRequest", "/valid/0"));
    EXPECT_EQ(decoded, expected);
    EXPECT_EQ(idOf(*decoded), "req-1");

    // Only the members set here are given values, and all others must come out of decode exactly
    // as a default-constructed request has them.
    IncomingRequest smallest;
    smallest.requestId = "req-0";
    smallest.fromEmail = "ana@example.com";
    smallest.entryCount = 1;
    smallest.totalBytes = 10;
    EXPECT_EQ(decode<IncomingRequest>(fixture("IncomingRequest", "/defaultsOnly")), smallest);
}

TEST(IncomingRequest, AnEmptyListIsNotAnAbsentOne) {
    auto json = fixture("IncomingRequest", "/defaultsOnly");
    const auto absent = decode<IncomingRequest>(json);
    // The smallest record has no such key, so the first decode leaves the optional unset while
    // this one holds an empty vector. Code that reads the two alike would lose that difference.
    json["alreadyHere"] = nlohmann::json::array();
    const auto empty = decode<IncomingRequest>(json);
    ASSERT_TRUE(absent && empty);
    EXPECT_NE(*absent, *empty);
}

TEST(IncomingRequest, IsLateOnlyWhenApprovalOnlyMayChooseAndIsDue) {
    const FakeScheduler clock;
    // The time is read once, so the due times built below and the isLate calls share the same
    // instant and the one-millisecond case stays exact.
    const auto now = clock.now();
    // The extra keys are merged over a base holding what a request requires, so every case decodes
    // and the result can be dereferenced. Keys left out of a case are truly absent.
    const auto request = [&](const char* extra) {
        auto json = parse(R"({"requestId": "r", "fromEmail": "a@b.c", "entryCount": 1,
                             "totalBytes": 1, "topLevelNames": []})");
        json.update(parse(extra));
        return *decode<IncomingRequest>(json);
    };
    struct Case {
        std::string extra;
        bool late;
    };
    // All three conditions must hold together. The limit is inclusive: a due time equal to now is
    // late, and now + 1 is not. A due time of 0 is a real time in the past, not a missing one,
    // while a request without dueAt is not late. Leaving out either flag acts like false.
    const std::vector<Case> cases{
        {R"({"approvalOnly": true, "canChooseWhen": true})", false},
        {R"({"approvalOnly": true, "canChooseWhen": true, "dueAt": )" + std::to_string(now) + "}",
         true},
        {R"({"approvalOnly": true, "canChooseWhen": true, "dueAt": )" + std::to_string(now + 1) +
             "}",
         false},
        {R"({"approvalOnly": true, "canChooseWhen": true, "dueAt": 0})", true},
        {R"({"approvalOnly": false, "canChooseWhen": true, "dueAt": 0})", false},
        {R"({"canChooseWhen": true, "dueAt": 0})", false},
        {R"({"approvalOnly": true, "dueAt": 0})", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(request(c.extra.c_str()).isLate(now), c.late) << c.extra;
}

TEST(RemoteCollision, ClashesToAnswerTogether) {
    const auto full = decode<RemoteCollision>(fixture("RemoteCollision", "/valid/0"));
    ASSERT_TRUE(full);
    // When the record carries a list of clashes, that list is returned unchanged.
    EXPECT_EQ(full->allClashes(), *full->clashes);
    EXPECT_EQ(full->totalClashes(), 5);
    EXPECT_EQ(idOf(*full), "clash-1");

    const auto alone = decode<RemoteCollision>(fixture("RemoteCollision", "/defaultsOnly"));
    ASSERT_TRUE(alone);
    // Without a list, the record's own clash is returned as a list of one and the total is 1, so
    // callers need no special case for a single clash.
    EXPECT_EQ(alone->allClashes(), (std::vector<PendingCollision>{{"a.txt", 1, 2}}));
    EXPECT_EQ(alone->totalClashes(), 1);
}

TEST(SettledAlert, TextsOfReplacedRequestsAndClashes) {
    const auto request = *decode<IncomingRequest>(fixture("IncomingRequest", "/valid/0"));
    auto replaced = SettledAlert::replacedRequest(request, "req-9");
    // The prefixes "r:" and "c:" keep the alert of a request apart from that of a clash, even if
    // both carry the same id.
    EXPECT_EQ(replaced.id, "r:req-1");
    EXPECT_EQ(replaced.replacedBy, "req-9");
    EXPECT_EQ(replaced.text(), "Replaced by a newer request from ana@example.com");
    // The text is put together at each call, so an outcome set after the alert was created still
    // appears, after a colon. Without an outcome the sentence ends at the address.
    replaced.outcome = "you accepted it";
    EXPECT_EQ(replaced.text(), "Replaced by a newer request from ana@example.com: you accepted it");

    const auto clash = *decode<RemoteCollision>(fixture("RemoteCollision", "/valid/0"));
    const auto settled = SettledAlert::replacedClash(clash);
    EXPECT_EQ(settled.id, "c:clash-1");
    EXPECT_FALSE(settled.replacedBy);
    EXPECT_EQ(settled.text(),
              "A newer name clash over \"IMG_0001.jpg\" on Studio Mac replaced this one");
}

}  // namespace
}  // namespace omx::test
