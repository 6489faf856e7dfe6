// This computer's sharing state and the shared-folder records of other computers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/SharedPeers.h"
#include "engine/SharedStatus.h"
#include "engine/UpdateInfo.h"
#include "records/Fixtures.h"

namespace omx::test {
namespace {

// The last argument turns exceptions off, so malformed text gives a discarded value instead of
// throwing out of the test.
nlohmann::json parse(const char* text) {
    return nlohmann::json::parse(text, nullptr, false);
}

TEST(SharedStatus, FullFixture) {
    const auto status = decode<SharedStatus>(fixture("SharedStatus", "/valid/0"));
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->enabled);
    EXPECT_FALSE(status->lockAll());
    // An optional compared with a plain value is equal only when it is filled, so this also proves
    // that the list is present.
    EXPECT_EQ(status->blocked, (std::vector<LockedDevice>{{"dev-8", std::nullopt, std::nullopt,
                                                           std::nullopt, std::nullopt}}));
    // Asserted rather than expected because both shares are read by index below.
    ASSERT_EQ(status->shares.size(), 2u);
    const SharedFolder projects{
        "share-1",
        "Projects",
        "/home/me/Projects",
        "readwrite",
        "pin",
        true,
        60000,
        false,
        false,
        std::vector<LockedDevice>{{"dev-9", "Tablet", 30000, true, 1768471000000}},
        "The drive is not plugged in"};
    EXPECT_EQ(status->shares[0], projects);
    EXPECT_EQ(
        status->shares[1],
        (SharedFolder{
            "share-2", "Music", "/home/me/Music", "read", "password", false, {}, {}, {}, {}, {}}));
}

// The default is the strict one: a missing lockAllOnLockout reads as true, and an explicit false
// is needed to turn it off. A null list of blocked devices decodes like a missing one and does not
// fail the record.
TEST(SharedStatus, LockAllIsOnUnlessSaidOffAndBlockedNullIsNone) {
    const auto absent = decode<SharedStatus>(parse(R"({"enabled": true, "shares": []})"));
    const auto off = decode<SharedStatus>(
        parse(R"({"enabled": true, "shares": [], "lockAllOnLockout": false, "blocked": null})"));
    ASSERT_TRUE(absent && off);
    EXPECT_TRUE(absent->lockAll());
    EXPECT_FALSE(off->lockAll());
    EXPECT_FALSE(off->blocked);
}

TEST(LockedDevice, NameAndRemainingTime) {
    const auto manual = decode<LockedDevice>(
        parse(R"({"deviceId": "d", "manual": true, "retryAfterMs": 30000, "name": ""})"));
    ASSERT_TRUE(manual);
    EXPECT_EQ(manual->manual, true);
    EXPECT_EQ(manual->retryAfterMs, 30000);
    // An empty name counts as no name and gives way to the general wording.
    EXPECT_EQ(manual->displayName(), "Another computer");
    // The argument is taken off retryAfterMs: 30000 - 10000 leaves 20000. With 45000 the result
    // would be -15000, and it is cut to 0.
    EXPECT_EQ(manual->remainingMs(10000), 20000);
    EXPECT_EQ(manual->remainingMs(45000), 0);
    EXPECT_EQ(idOf(*manual), "d");
    const LockedDevice none{"d", "Tablet", std::nullopt, std::nullopt, std::nullopt};
    EXPECT_EQ(none.displayName(), "Tablet");
    // Without a retry time there is nothing left to wait for, so the answer is 0 even at time 0.
    EXPECT_EQ(none.remainingMs(0), 0);
}

TEST(SharedRecords, DecodeStrictly) {
    const auto remote = decode<RemoteShares>(fixture("RemoteShares", "/valid/0"));
    ASSERT_TRUE(remote);
    const RemoteShare music{"rs-2", "Music", "read", "password", false, true, {}, {}, {}, {}, {}};
    EXPECT_EQ(remote->shares[1], music);  // "lockedAll": null is absent

    const auto peers = decode<SharedPeers>(fixture("SharedPeers", "/valid/0"));
    ASSERT_TRUE(peers);
    EXPECT_EQ(
        peers->hosts,
        (std::vector<SharedPeer>{{"peer-2", "Laptop", "linux", 1768000000000, {}, {}, false}}));
    EXPECT_EQ(peers->invite, (SharedInvite{true, 1768471800000}));

    const auto job = decode<DownloadJobInfo>(fixture("DownloadJobInfo", "/valid/1"));
    // The optional itself is compared, so a failed decode fails here too and needs no assertion of
    // its own.
    EXPECT_EQ(job, (DownloadJobInfo{"dl-2", "Laptop", "disk full", std::nullopt, "No space left",
                                    std::nullopt, 3, 2}));
    const auto listing = decode<Listing>(fixture("SharedListing", "/valid/0"));
    ASSERT_TRUE(listing);
    EXPECT_EQ(listing->total, 250);
    EXPECT_EQ(idOf(listing->entries[1]), "Old");

    const auto a = *decode<UnlockRequest>(fixture("UnlockRequest", "/valid/0"));
    auto b = a;
    // One millisecond is the sole difference between the copies, which shows that equality takes
    // atMs into account.
    b.atMs += 1;
    EXPECT_NE(a, b);
}

TEST(LockClockText, DaysHoursMinutesSeconds) {
    struct Case {
        // A double, so that the table can hold NaN, infinity and values far outside the integer
        // range.
        double ms;
        const char* text;
    };
    // Part seconds round up, so the clock shows zero only when no time is left: 1 ms gives 1
    // second, 1001 ms gives 2, and 899999 ms gives a full 15 minutes. 90061000 ms is 86400 + 3600
    // + 60 + 1 seconds, one of each unit. Days are padded to two digits but may grow longer.
    // Negative values and NaN show zero. Huge values stop at the largest signed 64-bit count of
    // seconds, 9223372036854775807, which is 106751991167300 days and 55807 seconds, or 15:30:07.
    const std::vector<Case> cases{
        {0, "00:00:00:00"},
        {1, "00:00:00:01"},
        {999, "00:00:00:01"},
        {1000, "00:00:00:01"},
        {1001, "00:00:00:02"},
        {15 * 60000 - 1, "00:00:15:00"},
        {90061000, "01:01:01:01"},
        {100 * 86400000.0, "100:00:00:00"},
        {-5, "00:00:00:00"},
        {-1e300, "00:00:00:00"},
        {std::numeric_limits<double>::quiet_NaN(), "00:00:00:00"},
        {std::numeric_limits<double>::infinity(), "106751991167300:15:30:07"},
        {1e300, "106751991167300:15:30:07"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lockClockText(c.ms), c.text) << c.ms;
}

TEST(UpdateInfo, DefaultValueAndDecoding) {
    // A default-constructed value must already be usable: the state is a real word and not an
    // empty text, and the version is 0.
    const UpdateInfo initial;
    EXPECT_EQ(initial.state, "disabled");
    EXPECT_EQ(initial.current, 0);
    EXPECT_EQ(initial, (UpdateInfo{"disabled", 0, {}, {}, {}, {}, {}}));
    EXPECT_EQ(decode<UpdateInfo>(fixture("UpdateInfo", "/defaultsOnly")),
              (UpdateInfo{"ready", 12, {}, {}, {}, {}, {}}));
    // The last field stays empty even in the full record, while the other optional ones are
    // filled.
    EXPECT_EQ(decode<UpdateInfo>(fixture("UpdateInfo", "/valid/0")),
              (UpdateInfo{"ready", 12, 14, "1.4", "Faster sends",
                          "/home/me/.omx/updates/Ombrix-14.zip", std::nullopt}));
}

}  // namespace
}  // namespace omx::test
