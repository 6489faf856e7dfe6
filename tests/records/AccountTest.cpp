// The account, device and contact records.
#include <gtest/gtest.h>

#include <unordered_set>

#include "engine/Contact.h"
#include "engine/HubStatus.h"
#include "records/Fixtures.h"

namespace omx::test {
namespace {

// Parsing runs with exceptions off, so malformed text gives a discarded value instead of a throw
// and a typo in a literal reaches decode as something that is not an object.
nlohmann::json parse(const char* text) {
    return nlohmann::json::parse(text, nullptr, false);
}

TEST(HubStatus, FullFixture) {
    HubStatus expected;
    expected.configured = true;
    expected.online = true;
    expected.email = "me@example.com";
    expected.deviceName = "Desk";
    expected.signInExpired = false;
    expected.signInExpiredEmail = "old@example.com";
    expected.signInRenewal = SignInRenewal{1769000000000, 6, 2, 3600000};
    expected.otherSignIns =
        std::vector<OtherSignIn>{{"dev-2", "Phone", "ios", 1769100000000.75, 1, false},
                                 {"dev-3", "Old laptop", "linux", 1768000000000, 0, true}};
    expected.standingReviews = std::vector<StandingReview>{{"ana@example.com", 90}};
    EXPECT_EQ(decode<HubStatus>(fixture("HubStatus", "/valid/0")), expected);

    // An explicit null and a missing key have to give equal records. The ASSERT comes before the
    // comparison because both optionals are dereferenced there.
    const auto renewalNull =
        decode<HubStatus>(parse(R"({"configured": true, "online": false, "signInRenewal": null})"));
    const auto renewalMissing =
        decode<HubStatus>(parse(R"({"configured": true, "online": false})"));
    ASSERT_TRUE(renewalNull && renewalMissing);
    EXPECT_EQ(*renewalNull, *renewalMissing);
    EXPECT_FALSE(renewalNull->signInRenewal);
}

TEST(OtherSignIn, IdTruncatesTheEndAndNeverFails) {
    struct Case {
        double endsAt;
        const char* id;
    };
    // The id is the device id, a colon and the end time cut toward zero: -1.5 becomes -1, and
    // -0.25 becomes 0 without a minus sign. The last two values lie outside the signed 64-bit
    // range, where a plain cast to an integer would be undefined, so the id has to print the whole
    // part of the double itself.
    const std::vector<Case> cases{
        {1769100000000.75, "dev:1769100000000"},
        {1769100000000, "dev:1769100000000"},
        {-1.5, "dev:-1"},
        {-0.25, "dev:0"},
        {1e30, "dev:1000000000000000019884624838656"},
        {-1e19, "dev:-10000000000000000000"},
    };
    for (const auto& c : cases) {
        OtherSignIn notice{"dev", "Phone", "ios", c.endsAt, 1, false};
        EXPECT_EQ(notice.id(), c.id) << c.endsAt;
        EXPECT_EQ(idOf(notice), c.id);
    }
    // Two notices of one device with ends 1 and 2 must keep separate ids, so the end time has to
    // stay part of the id.
    EXPECT_NE((OtherSignIn{"dev", "", "", 1, 0, false}.id()),
              (OtherSignIn{"dev", "", "", 2, 0, false}.id()));
}

TEST(DeviceEntry, SelfComesFromTheKeySelf) {
    const auto self = decode<DeviceEntry>(fixture("DeviceEntry", "/valid/0"));
    EXPECT_EQ(self, (DeviceEntry{"dev-1", "Desk", "linux", true}));
    EXPECT_EQ(idOf(*self), "dev-1");
    // The key "self" is required, and a record that carries "isSelf" in its place must fail rather
    // than decode with a false flag.
    EXPECT_FALSE(decode<DeviceEntry>(fixture("DeviceEntry", "/failures/isSelfInsteadOfSelf")));
}

TEST(Contact, LenientAfterIdAndEmail) {
    // Three values have the wrong type here, and each falls back alone: the label and the time
    // become absent and verified becomes false. Only a bad id or email fails the contact.
    const auto contact = decode<Contact>(
        parse(R"({"id": "c", "email": "ana@example.com", "label": 5, "verified": "yes",
                 "lastAcceptedAt": "today"})"));
    EXPECT_EQ(contact, (Contact{"c", "ana@example.com", std::nullopt, false, std::nullopt, false}));
    EXPECT_EQ(decode<Contact>(fixture("Contact", "/valid/0")),
              (Contact{"c-1", "ana@example.com", "Ana Lima", true, 1768400000000, false}));
    EXPECT_EQ(decode<Contact>(fixture("Contact", "/valid/1")),
              (Contact{"c-2", "me@example.com", std::nullopt, true, std::nullopt, true}));
    EXPECT_FALSE(decode<Contact>(fixture("Contact", "/failures/emailMissing")));
}

TEST(Contact, Initials) {
    struct Case {
        std::optional<std::string> label;
        const char* email;
        const char* initials;
    };
    const std::vector<Case> cases{
        {"Ana Lima", "x@example.com", "AN"},
        {"", "bo@example.com", "BO"},
        {std::nullopt, "q@example.com", "Q@"},
        {"\u00e9va", "x@example.com", "\u00c9V"},
        {"e\u0301va", "x@example.com", "E\u0301V"},  // a combining accent stays with its letter
        {"z", "x@example.com", "Z"},
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467 family", "x@example.com",
         "\U0001F468\u200D\U0001F469\u200D\U0001F467 "},
        {"\u00dfen", "x@example.com", "SSE"},  // full case mapping
    };
    for (const auto& c : cases) {
        const Contact contact{"id", c.email, c.label, false, std::nullopt, false};
        EXPECT_EQ(contact.initials(), c.initials) << c.label.value_or("(none)");
    }
}

TEST(Contact, EqualContactsHashAlike) {
    const auto a = *decode<Contact>(fixture("Contact", "/valid/0"));
    auto b = a;
    EXPECT_EQ(std::hash<Contact>{}(a), std::hash<Contact>{}(b));
    // With the label gone, b no longer equals a, so the set below keeps both and drops only the
    // repeated a.
    b.label.reset();
    std::unordered_set<Contact> set{a, b, a};
    EXPECT_EQ(set.size(), 2u);
}

}  // namespace
}  // namespace omx::test
