/*
 * Decodes the manager's statistics, where any part may be missing, and the questions about space
 * and name collisions, where a missing or mistyped required value fails the record. Fixtures cover
 * the full record and inline JSON the partial ones. Equality is checked down to the innermost
 * optional members.
 */
#include <gtest/gtest.h>

#include "engine/ManagerStats.h"
#include "engine/PendingCollision.h"
#include "records/Fixtures.h"

namespace omx::test {
namespace {

nlohmann::json parse(const char* text) {
    return nlohmann::json::parse(text, nullptr, false);
}

TEST(ManagerStats, FullFixtureAndAbsentParts) {
    const ManagerStats expected{ManagerStats::Count{2, 5}, ManagerStats::Count{1, 0}, 3145728.25,
                                ManagerStats::Link{LinkDirection{12500000, "measured", 10000000},
                                                   LinkDirection{50000000, "probe", std::nullopt}}};
    EXPECT_EQ(decode<ManagerStats>(fixture("ManagerStats", "/valid/0")), expected);
    // No key is required, so an empty object is a valid record equal to a default one.
    EXPECT_EQ(decode<ManagerStats>(parse("{}")), ManagerStats{});
    EXPECT_EQ(decode<ManagerStats>(parse(R"({"sending": {"running": 2, "queued": 5}})")),
              (ManagerStats{ManagerStats::Count{2, 5}, {}, {}, {}}));

    // An empty download object still counts as present, with none of its members set, while the
    // upload that is not mentioned stays absent.
    const auto downloadOnly = decode<ManagerStats>(parse(R"({"link": {"download": {}}})"));
    ASSERT_TRUE(downloadOnly && downloadOnly->link);
    EXPECT_FALSE(downloadOnly->link->upload);
    EXPECT_EQ(downloadOnly->link->download, LinkDirection{});
    const auto linkNull = decode<ManagerStats>(parse(R"({"link": null, "bytesPerSecond": 0})"));
    ASSERT_TRUE(linkNull);
    EXPECT_FALSE(linkNull->link);
}

TEST(ManagerStats, DiffersInADeepOptionalMember) {
    // The three records differ only in one optional two levels down, so an equality that stopped
    // at the presence of link or upload would call them equal.
    const auto a = decode<ManagerStats>(parse(R"({"link": {"upload": {"source": "measured"}}})"));
    const auto b = decode<ManagerStats>(parse(R"({"link": {"upload": {"source": "probe"}}})"));
    const auto c = decode<ManagerStats>(parse(R"({"link": {"upload": {}}})"));
    ASSERT_TRUE(a && b && c);
    EXPECT_NE(*a, *b);
    EXPECT_NE(*a, *c);  // absent equals only absent
}

TEST(TransferQuestions, DecodeStrictly) {
    // A missing drive is accepted and left unset, and an empty relativePath is a proper value.
    // Leaving out needed fails the record, and the size "1" is not converted from text.
    EXPECT_EQ(decode<PeerSpace>(parse(R"({"needed": 5000})")), (PeerSpace{5000, std::nullopt}));
    EXPECT_EQ(decode<PendingSpace>(parse(R"({"relativePath": "", "needed": 1, "destRoot": "/d"})")),
              (PendingSpace{std::nullopt, "", 1, "/d"}));
    EXPECT_FALSE(decode<PendingSpace>(
        parse(R"({"drive": "Backup", "relativePath": "", "destRoot": "/d"})")));
    EXPECT_FALSE(decode<PendingCollision>(
        parse(R"({"relativePath": "a", "existingSize": "1", "incomingSize": 2})")));
}

}  // namespace
}  // namespace omx::test
