// The account, the address book, standing approvals and computers.
#include <fstream>
#include <sstream>

#include "StoreFixture.h"
#include "engine/PanelLog.h"
#include "support/TempHome.h"

namespace omx::test {
namespace {

// Checks the store's account, address book, approval and device calls by comparing the JSON they
// send and then scripting the engine's reply. SetUp connects a store, signs in through a hub event
// and clears the link's log, so tests see only their own traffic. Results come back through a
// callback, such as the one from record(), or show in the store's observable state. The status
// built here serves both as a hub event and as the reply to the sign-in commands; without an
// address the email key is left out, which means nobody is signed in.
Json hubJson(std::optional<std::string> email, bool online = true) {
    Json hub{{"configured", true}, {"online", online}};
    if (email) hub["email"] = *email;
    return hub;
}

class AccountOpsTest : public StoreFixture {
protected:
    void SetUp() override {
        make();
        connect();
        event({{"type", "hub"}, {"status", hubJson("Ann@X.com")}});
        link->sent.clear();
    }
    std::optional<CommandError> outcome;
    // Needed beside outcome, whose empty value can mean either success or that no callback has run
    // yet.
    bool told = false;
    // The callback writes through this, so it may run only while the fixture lives. Nothing resets
    // the fields between calls; they hold the latest result.
    PanelStore::Done record() {
        return [this](std::optional<CommandError> error) {
            told = true;
            outcome = std::move(error);
        };
    }
};

TEST_F(AccountOpsTest, AnAccountChangeIsADifferentAddressIgnoringCase) {
    EXPECT_EQ(defaults.text(Account::kLastSignedInEmailKey), "Ann@X.com");
    event({{"type", "hub"}, {"status", hubJson("ann@x.COM")}});
    EXPECT_EQ(link->commands(), std::vector<std::string>{});
    event({{"type", "hub"}, {"status", hubJson(std::nullopt)}});
    EXPECT_EQ(link->commands(),
              (std::vector<std::string>{"shared_status", "shared_unlock_requests"}));
    // The second event saved the new spelling although the account was the same, and signing out
    // does not clear it.
    EXPECT_EQ(defaults.text(Account::kLastSignedInEmailKey), "ann@x.COM");
    EXPECT_FALSE(store->shared().enabled.get());
}

// The replies to auth_verify and sign_out carry the full hub status, and the account takes it from
// there without waiting for a hub event.
TEST_F(AccountOpsTest, SignInWithACodeTakesTheNewStatus) {
    store->requestCode("bo@x.com", record());
    EXPECT_EQ(lastSent(), (Json{{"cmd", "auth_request"}, {"email", "bo@x.com"}}));
    reply("auth_request", CommandResult::failure("Too many codes"));
    EXPECT_TRUE(told);
    EXPECT_EQ(outcome, CommandError{"Too many codes"});
    store->verifyCode("bo@x.com", "123456", record());
    EXPECT_EQ(lastSent(),
              (Json{{"cmd", "auth_verify"}, {"email", "bo@x.com"}, {"code", "123456"}}));
    reply("auth_verify", CommandResult::success(hubJson("bo@x.com")));
    // The failed request above left an error in outcome, so an empty value here shows that the
    // callback ran again and reported success.
    EXPECT_EQ(outcome, std::nullopt);
    EXPECT_EQ(store->account().hub.get().email, "bo@x.com");
    store->signOut();
    EXPECT_EQ(lastSent(), (Json{{"cmd", "sign_out"}}));
    reply("sign_out", CommandResult::success(hubJson(std::nullopt)));
    EXPECT_EQ(store->account().hub.get().email, std::nullopt);
}

// Builds its own store because the log has to be passed in with the services at creation. It signs
// out twice, refused and then accepted, so the file must tell of four steps in order.
TEST(AccountSignOut, TheLogTellsTheSignOutAndItsOutcome) {
    TempHome home;
    FakeStoreServices fakes;
    PanelLog log(fakes.clock, home.path());
    auto link = std::make_shared<FakeEngineLink>(&fakes.clock);
    auto store = PanelStore::create(fakes.services(link, "/opt/Ombrix", std::nullopt, &log));
    store->signOut();
    link->reply("sign_out", CommandResult::failure("offline"));
    store->signOut();
    link->reply("sign_out", CommandResult::success(Json{{"configured", true}, {"online", false}}));
    // Written lines must be in the file before it is opened for reading.
    log.flush();
    std::ifstream file(log.file());
    std::stringstream text;
    text << file.rdbuf();
    const std::string written = text.str();
    // Each search starts where the line before was found, so the order is checked too. A miss
    // gives npos, and a search from npos finds nothing, so the one ASSERT below covers the first
    // three lines.
    const auto at = [&](const std::string& line, std::size_t from) {
        return written.find(line, from);
    };
    const auto confirmed = at("sign-out confirmed", 0);
    const auto failed = at("sign-out failed: offline", confirmed);
    const auto again = at("sign-out confirmed", failed);
    ASSERT_NE(again, std::string::npos) << written;
    EXPECT_NE(at("sign-out done", again), std::string::npos) << written;
}

// The notice is taken out before the engine answers and is not put back when the engine refuses;
// the refusal shows only in lastError.
TEST_F(AccountOpsTest, ADismissedNoticeGoesAtOnceAndStaysGoneWhenRefused) {
    Json hub = hubJson("Ann@X.com");
    const Json notice{{"deviceId", "d1"},  {"name", "Old"}, {"platform", "linux"},
                      {"endsAt", 1700.75}, {"daysLeft", 2}, {"ended", false}};
    Json other = notice;
    other["deviceId"] = "d2";
    // d1 is listed twice, so going from three entries to one shows that both copies are removed
    // and d2 is kept.
    hub["otherSignIns"] = {notice, other, notice};
    event({{"type", "hub"}, {"status", hub}});
    store->dismissOtherSignIn(*decode<OtherSignIn>(notice));
    ASSERT_EQ(store->account().hub.get().otherSignIns->size(), 1u);
    EXPECT_EQ(store->account().hub.get().otherSignIns->front().deviceId, "d2");
    // endsAt goes back with its fraction, 1700.75, as it came.
    EXPECT_EQ(lastSent(),
              (Json{{"cmd", "dismiss_other_sign_in"}, {"deviceId", "d1"}, {"endsAt", 1700.75}}));
    reply("dismiss_other_sign_in", CommandResult::failure("offline"));
    EXPECT_EQ(store->lastError().get(), "Could not hide that notice: offline");
    EXPECT_EQ(store->account().hub.get().otherSignIns->size(), 1u);
}

TEST_F(AccountOpsTest, ContactsAreAddedChangedAndRemovedThenReloaded) {
    std::optional<Contact> added;
    std::optional<CommandError> error;
    const auto done = [&](std::optional<Contact> c, std::optional<CommandError> e) {
        added = std::move(c);
        error = std::move(e);
    };
    store->addContact("cy@x.com", "", done);
    // An empty label is left out of the command rather than sent as an empty string.
    EXPECT_EQ(lastSent(), (Json{{"cmd", "add_contact"}, {"email", "cy@x.com"}}));
    reply("add_contact", CommandResult::success(Json{{"ok", true}}));
    // A success that cannot be read as a contact is reported to the caller as an error.
    EXPECT_EQ(error, CommandError{"Unexpected reply from the service"});
    store->addContact("cy@x.com", "Cy", done);
    EXPECT_EQ(lastSent(), (Json{{"cmd", "add_contact"}, {"email", "cy@x.com"}, {"label", "Cy"}}));
    reply("add_contact",
          CommandResult::success(Json{{"id", "c3"}, {"email", "cy@x.com"}, {"label", "Cy"}}));
    EXPECT_EQ(added->id, "c3");
    EXPECT_EQ(lastSent(), (Json{{"cmd", "contacts"}}));
    reply("contacts", CommandResult::success(
                          Json::array({{{"id", "c3"}, {"email", "Cy@x.com"}, {"label", "Cy"}},
                                       {{"id", "c4"}, {"email", "Dee@x.com"}, {"label", ""}},
                                       {{"id", 5}}})));
    // The third entry has a number for its id and no address, so it is skipped and the two good
    // ones are kept.
    EXPECT_EQ(store->account().contacts.get().size(), 2u);
    // The name falls back step by step: the label, then the book's spelling of the address if the
    // label is empty, then the address as asked for, then "They" when there is none.
    EXPECT_EQ(store->nameFor("cy@X.com"), "Cy");
    EXPECT_EQ(store->nameFor("dee@x.com"), "Dee@x.com");
    EXPECT_EQ(store->nameFor("who@x.com"), "who@x.com");
    EXPECT_EQ(store->nameFor(""), "They");
    EXPECT_EQ(store->nameFor(std::nullopt), "They");

    store->updateContact(store->account().contacts.get()[1], "dee@y.com", "Dee", record());
    EXPECT_EQ(
        lastSent(),
        (Json{{"cmd", "update_contact"}, {"id", "c4"}, {"email", "dee@y.com"}, {"label", "Dee"}}));
    reply("update_contact", CommandResult::failure("taken"));
    EXPECT_EQ(outcome, CommandError{"taken"});
    // The book is loaded again even after a refusal, so what is shown follows the engine and not
    // the attempted change. Removing a contact does the same.
    EXPECT_EQ(lastSent(), (Json{{"cmd", "contacts"}}));
    store->removeContact(store->account().contacts.get()[0]);
    EXPECT_EQ(lastSent(), (Json{{"cmd", "remove_contact"}, {"id", "c3"}}));
    reply("remove_contact", CommandResult::failure("no"));
    EXPECT_EQ(lastSent(), (Json{{"cmd", "contacts"}}));
}

// A change is followed by a fresh request for the list whether it was refused or accepted, and the
// list shown is the one that comes back.
TEST_F(AccountOpsTest, StandingApprovalsReloadAfterEveryChange) {
    store->setTrusted("ann@x.com", true);
    EXPECT_EQ(lastSent(),
              (Json{{"cmd", "set_standing_approval"}, {"email", "ann@x.com"}, {"on", true}}));
    reply("set_standing_approval", CommandResult::failure("no"));
    EXPECT_EQ(lastSent(), (Json{{"cmd", "standing_approvals"}}));
    reply("standing_approvals", CommandResult::success(Json{"ann@x.com", "bo@x.com"}));
    EXPECT_EQ(store->account().trusted.get(), (std::vector<std::string>{"ann@x.com", "bo@x.com"}));
    store->keepTrusted("bo@x.com");
    EXPECT_EQ(lastSent(), (Json{{"cmd", "keep_standing_approval"}, {"email", "bo@x.com"}}));
    reply("keep_standing_approval", CommandResult::success(std::nullopt));
    // One element that is not a string voids the whole reply: the list ends up empty, not with Ann
    // alone. The address book, in contrast, skips single bad entries.
    reply("standing_approvals", CommandResult::success(Json{"ann@x.com", 3}));
    EXPECT_TRUE(store->account().trusted.get().empty());
}

TEST_F(AccountOpsTest, DevicesAreAskedForOnlyOnline) {
    store->refreshDevices();
    EXPECT_EQ(lastSent(), (Json{{"cmd", "devices"}}));
    reply("devices",
          CommandResult::success(Json::array(
              {{{"deviceId", "me"}, {"name", "This"}, {"platform", "linux"}, {"self", true}},
               {{"deviceId", "d2"}, {"name", "Desk"}, {"platform", "linux"}, {"self", false}}})));
    // The entry marked self is this computer and is left out, so two devices give one.
    ASSERT_EQ(store->account().otherDevices.get().size(), 1u);
    store->refreshDevices();
    reply("devices", CommandResult::failure("no"));
    // A failed request empties the list instead of keeping the old entries.
    EXPECT_TRUE(store->account().otherDevices.get().empty());
    event({{"type", "hub"}, {"status", hubJson("Ann@X.com", false)}});
    link->sent.clear();
    store->refreshDevices();
    EXPECT_TRUE(link->sent.empty());
}

// A success without a name means the name was taken as sent. If the reply has one, it wins, so
// "Studio" can come back as "Studio 2".
TEST_F(AccountOpsTest, ADeviceNameReplyWithoutANameReportsTheOneSent) {
    std::optional<std::string> named;
    const auto done = [&](std::optional<std::string> n, std::optional<CommandError>) { named = n; };
    store->setDeviceName("Studio", done);
    EXPECT_EQ(lastSent(), (Json{{"cmd", "set_device_name"}, {"name", "Studio"}}));
    reply("set_device_name", CommandResult::success(Json{{"ok", true}}));
    EXPECT_EQ(named, "Studio");
    store->setDeviceName("Studio", done);
    reply("set_device_name", CommandResult::success(Json{{"name", "Studio 2"}}));
    EXPECT_EQ(named, "Studio 2");
}

TEST_F(AccountOpsTest, AddressesMatchWhateverTheLetterCaseBeyondAscii) {
    event({{"type", "hub"}, {"status", hubJson("ÉMILE@X.com")}});
    link->sent.clear();
    event({{"type", "hub"}, {"status", hubJson("émile@x.com")}});
    // The same account: the shared-folder state stays.
    EXPECT_EQ(link->commands(), std::vector<std::string>{});
    store->refreshContacts();
    reply("contacts", CommandResult::success(
                          Json::array({{{"id", "c1"}, {"email", "ÇA@x.com"}, {"label", "Ça"}},
                                       {{"id", "c2"}, {"email", "Straße@x.de"}}})));
    EXPECT_EQ(store->nameFor("ça@X.com"), "Ça");
    EXPECT_EQ(store->nameFor("STRASSE@x.de"), "Straße@x.de");
}

TEST_F(AccountOpsTest, ACodeRequestAnsweredAfterTheStoreIsGoneTellsNobody) {
    store->requestCode("bo@x.com", record());
    // The store goes away while its request is open, but the link lives on and still delivers the
    // reply. That late reply must not run the caller's callback.
    store.reset();
    link->reply("auth_request", CommandResult::success(std::nullopt));
    // Runs whatever the late reply may have queued, so that told is checked after it and not
    // before.
    clock.drain();
    EXPECT_FALSE(told);
}

}  // namespace
}  // namespace omx::test
