/*
 * Drives a running engine through its account commands: sign-in by e-mailed code, device names,
 * the address book, standing approvals and sign-in notices. Each test sends a command through an
 * EngineSession, checks the result or error text, and where a change is announced also waits for
 * the event that reports it. The engine keeps state between commands, so the order within a test
 * matters: a code must be asked for before it is verified, and a contact must be added before it
 * can clash. The last test starts its own engine on the record fixtures, because it needs notices
 * that are already there.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "EngineSession.h"
#include "engine/Contact.h"
#include "engine/HubStatus.h"

namespace omx::test {
namespace {

using nlohmann::json;

// googletest builds a new fixture object for each test, so each one has its own engine_ and starts
// signed out with an empty address book.
class AccountCommandsTest : public ::testing::Test {
protected:
    // A fatal failure here skips the test body, so no command is sent to an engine that did not
    // come up; the log says why.
    void SetUp() override { ASSERT_TRUE(engine_.ready()) << engine_.log(); }

    EngineSession engine_;
};

// The rows are one conversation with one engine and can't be reordered. Verifying first fails
// because no code was asked for; after the valid auth_request the missing and the wrong code get
// their own errors, while another address is still told to ask first. In the same way the first
// valid add_contact is what makes the upper-case spelling a duplicate.
TEST_F(AccountCommandsTest, RefusesBadRequestsWithAClearError) {
    const std::vector<std::pair<json, std::string>> cases{
        {command("auth_request"), "missing \"email\""},
        {command("auth_request", {{"email", "me"}}), "not an e-mail address: me"},
        {command("auth_request", {{"email", "me @example.com"}}),
         "not an e-mail address: me @example.com"},
        {command("auth_verify", {{"email", "me@example.com"}, {"code", "123456"}}),
         "ask for a code for me@example.com first"},
        {command("auth_request", {{"email", "me@example.com"}}), ""},
        {command("auth_verify", {{"email", "me@example.com"}}), "missing \"code\""},
        {command("auth_verify", {{"email", "me@example.com"}, {"code", "654321"}}),
         "that code is not right"},
        {command("auth_verify", {{"email", "you@example.com"}, {"code", "123456"}}),
         "ask for a code for you@example.com first"},
        {command("add_contact", {{"email", "ana"}}), "not an e-mail address: ana"},
        {command("add_contact", {{"email", "ana@example.com"}, {"label", 3}}),
         "\"label\" must be a text"},
        {command("add_contact", {{"email", "ana@example.com"}}), ""},
        {command("add_contact", {{"email", "ANA@example.com"}}),
         "ANA@example.com is in the address book already"},
        {command("update_contact", {{"id", "nope"}, {"email", "a@b.c"}}), "no such contact: nope"},
        {command("remove_contact"), "missing \"id\""},
        {command("set_standing_approval", {{"email", "ana@example.com"}}), "missing \"on\""},
        {command("keep_standing_approval", {{"email", "ana@example.com"}}),
         "no standing approval of ana@example.com is up for review"},
        {command("devices"), "not signed in"},
        {command("set_device_name", {{"name", " \t"}}), "the name must not be empty"},
        {command("dismiss_other_sign_in", {{"deviceId", "dev-2"}, {"endsAt", "soon"}}),
         "\"endsAt\" must be a number"},
        {command("dismiss_other_sign_in", {{"deviceId", "dev-2"}, {"endsAt", 1}}),
         "no such sign-in notice"},
    };
    for (const auto& [request, error] : cases)
        EXPECT_EQ(engine_.error(request), error) << request.dump();
}

// The code is asked for with capitals in the address and verified in lower case, so the two
// spellings must count as one account; the status then shows the lower-case form.
TEST_F(AccountCommandsTest, SignsInWithTheCodeAndOut) {
    EXPECT_EQ(engine_.snapshot()["hub"], json({{"configured", false}, {"online", false}}));
    // Success without data is a JSON null inside the optional. An empty optional does not equal
    // it, so a refused command can't pass here.
    ASSERT_EQ(engine_.result(command("auth_request", {{"email", "Me@Example.com"}})), json());
    const auto status =
        engine_.result(command("auth_verify", {{"email", "me@example.com"}, {"code", "123456"}}));
    ASSERT_TRUE(status);
    const auto hub = decode<HubStatus>(*status);
    ASSERT_TRUE(hub) << status->dump();
    EXPECT_TRUE(hub->configured);
    EXPECT_TRUE(hub->online);
    EXPECT_EQ(hub->email, "me@example.com");
    ASSERT_TRUE(hub->deviceName);
    EXPECT_EQ(engine_.waitEvent("hub"), json({{"type", "hub"}, {"status", *status}}));
    // A code is good for one sign-in.
    EXPECT_EQ(
        engine_.error(command("auth_verify", {{"email", "me@example.com"}, {"code", "123456"}})),
        "ask for a code for me@example.com first");

    const auto devices = engine_.result(command("devices"));
    ASSERT_TRUE(devices);
    EXPECT_EQ(decodeEach<DeviceEntry>(*devices),
              (std::vector<DeviceEntry>{{"this-computer", *hub->deviceName, "linux", true}}));
    // The blanks around the name are trimmed, and the reply gives the name as stored. The event
    // and the device list below must both show that same form.
    ASSERT_EQ(engine_.result(command("set_device_name", {{"name", "  Desk  "}})),
              json({{"name", "Desk"}}));
    EXPECT_EQ(engine_.waitEvent("hub")->at("status").at("deviceName"), "Desk");
    EXPECT_EQ(engine_.result(command("devices"))->at(0).at("name"), "Desk");

    // Signing out returns to exactly the status seen before signing in: two fields, with no e-mail
    // or device name left behind.
    const auto out = engine_.result(command("sign_out"));
    EXPECT_EQ(out, json({{"configured", false}, {"online", false}}));
    EXPECT_EQ(engine_.waitEvent("hub"), json({{"type", "hub"}, {"status", *out}}));
    EXPECT_EQ(engine_.error(command("devices")), "not signed in");
}

TEST_F(AccountCommandsTest, TheAddressBookIsKeptAndEveryChangeReported) {
    const auto added =
        engine_.result(command("add_contact", {{"email", "ana@example.com"}, {"label", "Ana"}}));
    ASSERT_TRUE(added);
    const auto ana = decode<Contact>(*added);
    ASSERT_TRUE(ana) << added->dump();
    EXPECT_EQ(ana->label, "Ana");
    EXPECT_FALSE(ana->verified);
    EXPECT_TRUE(engine_.waitEvent("contacts_changed"));
    const auto bo = decode<Contact>(
        *engine_.result(command("add_contact", {{"email", "bo@example.com"}, {"label", ""}})));
    ASSERT_TRUE(bo);
    // An empty label is stored as no label at all, not as an empty text.
    EXPECT_FALSE(bo->label);
    EXPECT_NE(bo->id, ana->id);
    EXPECT_EQ(decodeEach<Contact>(*engine_.result(command("contacts"))),
              (std::vector<Contact>{*ana, *bo}));

    ASSERT_EQ(engine_.result(
                  command("update_contact", {{"id", ana->id}, {"email", "ana.lima@example.com"}})),
              json());
    // The new address differs from the other contact's only in case, so the update is refused and
    // the contact keeps what the update before gave it.
    EXPECT_EQ(
        engine_.error(command("update_contact", {{"id", ana->id}, {"email", "BO@example.com"}})),
        "BO@example.com is in the address book already");
    ASSERT_EQ(engine_.result(command("remove_contact", {{"id", bo->id}})), json());
    Contact renamed = *ana;
    renamed.email = "ana.lima@example.com";
    // That update sent no label, which clears the old one instead of keeping it.
    renamed.label.reset();
    EXPECT_EQ(decodeEach<Contact>(*engine_.result(command("contacts"))),
              std::vector<Contact>{renamed});
    EXPECT_EQ(engine_.error(command("remove_contact", {{"id", bo->id}})),
              "no such contact: " + bo->id);
    // The round trip gives events sent ahead of this reply time to be read before they are
    // counted.
    engine_.result(command("ping"));
    // Four commands changed the book: two adds, one update and one removal. The first event was
    // taken by waitEvent above, so 4 - 1 = 3 remain, and the refused update and removal must add
    // none.
    std::size_t changes = 0;
    for (const auto& event : engine_.takeEvents())
        changes += event["type"] == "contacts_changed";
    EXPECT_EQ(changes, 3u);
}

TEST_F(AccountCommandsTest, StandingApprovalsAreKeptOncePerAddress) {
    // The second spelling names the same address as the first, so three calls leave two entries.
    for (const char* email : {"ana@example.com", "Ana@Example.com", "bo@example.com"}) {
        ASSERT_EQ(
            engine_.result(command("set_standing_approval", {{"email", email}, {"on", true}})),
            json());
    }
    EXPECT_EQ(engine_.result(command("standing_approvals")),
              json({"ana@example.com", "bo@example.com"}));
    ASSERT_EQ(engine_.result(
                  command("set_standing_approval", {{"email", "ANA@example.com"}, {"on", false}})),
              json());
    EXPECT_EQ(engine_.result(command("standing_approvals")), json({"bo@example.com"}));
}

TEST(AccountNoticesTest, NoticesOnTheAccountCanBeHiddenAndReviewsSettled) {
    EngineSession engine({std::string("OMX_DEV_FIXTURES=") + std::getenv("OMX_TEST_FIXTURES")});
    ASSERT_TRUE(engine.ready()) << engine.log();
    // A notice is named by device and endsAt together. The number may have a fraction; .75 is held
    // exactly by a double of this size.
    ASSERT_EQ(engine.result(command("dismiss_other_sign_in",
                                    {{"deviceId", "dev-2"}, {"endsAt", 1769100000000.75}})),
              json());
    const auto dismissed = engine.waitEvent("hub");
    ASSERT_TRUE(dismissed);
    const auto hub = decode<HubStatus>((*dismissed)["status"]);
    ASSERT_TRUE(hub && hub->otherSignIns);
    ASSERT_EQ(hub->otherSignIns->size(), 1u);
    EXPECT_EQ(hub->otherSignIns->at(0).deviceId, "dev-3");

    ASSERT_EQ(engine.result(command("keep_standing_approval", {{"email", "ana@example.com"}})),
              json());
    const auto kept = decode<HubStatus>(engine.waitEvent("hub")->at("status"));
    ASSERT_TRUE(kept);
    // The optional must hold an empty list: settling the last entry leaves the field present, and
    // an absent field would not compare equal.
    EXPECT_EQ(kept->standingReviews, std::vector<StandingReview>());
    EXPECT_EQ(kept->otherSignIns, hub->otherSignIns);
}

}  // namespace
}  // namespace omx::test
