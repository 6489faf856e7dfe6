// The road of one send from the sheet, against a scripted engine on a real socket: the claim,
// the sheet, Send, the check for earlier sends and the confirmation.
#include <gtest/gtest.h>

#include <QAbstractButton>

#include "SheetHost.h"
#include "engine/ControlClient.h"
#include "engine/DaemonLauncher.h"
#include "kit/qt/CheckToggle.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/TextField.h"
#include "kit/qt/TextLabel.h"
#include "platform/Home.h"
#include "send/qt/SheetCards.h"
#include "send/qt/SheetRows.h"
#include "support/ScriptedEngine.h"
#include "support/TempHome.h"

namespace omx::test {
namespace {

// Runs a real ControlClient and PanelStore against a ScriptedEngine on the socket of a temporary
// home. The handlers set up here answer the commands that every send needs; a test adds its own
// check_duplicates answer before it calls handOver. Once SetUp returns, the store is connected and
// signed in, but has no intent yet.
class SendRoadTest : public ::testing::Test, protected FakeStoreServices {
protected:
    void SetUp() override {
        // Set without the lock because the engine does not listen yet, so no handler can be
        // reading the list.
        contacts = Json::array({contactJson("c-ann", "ann@example.com", "Ann")});
        // The token is built from the intent's id, so "i1" gets "tok-i1". A test can then tell
        // that the confirmation carries the token of its own claim.
        engine.on("claim_intent", [](const Json& request) -> std::optional<Json> {
            const std::string id = request["intentId"];
            return ScriptedEngine::ok(
                {{"intent", intentJson(id, "claimed")}, {"claimToken", "tok-" + id}});
        });
        engine.on("check_hidden", [](const Json&) -> std::optional<Json> {
            return ScriptedEngine::ok({{"total", 2}, {"names", {".git", ".DS_Store"}}});
        });
        // Answers from the current list, so a contact stored by an add_contact handler is part of
        // the next answer. The lock pairs with the one in that handler.
        engine.on("contacts", [this](const Json&) -> std::optional<Json> {
            std::lock_guard lock(mutex);
            return ScriptedEngine::ok(contacts);
        });
        engine.on("resolve_intent",
                  [](const Json&) -> std::optional<Json> { return ScriptedEngine::ok(); });
        // All shared handlers are registered before the engine listens, so the client's first
        // request already finds its answer.
        ASSERT_TRUE(engine.listen());
        // The client takes the product's own socket path. It only reaches the scripted engine
        // because the tilde resolves to the temporary home.
        client = ControlClient::create(expandTilde(DaemonLauncher::kSocketPath), clock);
        store = PanelStore::create(services(std::make_shared<ClientLink>(client)));
        ASSERT_TRUE(clock.runUntil([&] { return store->health().connected.get(); }));
        // Events go to the connections the engine has taken in.
        ASSERT_TRUE(engine.waitForAccepted(1));
        ASSERT_TRUE(clock.runUntil([&] { return engine.openConnections() >= 1; }));
        // The snapshot carries the signed-in account. The wait after it matters because sending
        // the line does not mean that the store has read it.
        engine.sendLine({{"event", {{"type", "snapshot"}, {"hub", signedInHub()}}}});
        ASSERT_TRUE(clock.runUntil([&] { return store->account().hub.get().configured; }));
    }
    // Stops the client while the store, the engine and the clock still exist; the members are
    // destroyed only after this.
    void TearDown() override { client->stop(); }

    // The engine hands over an intent; the store claims it and learns its hidden items.
    void handOver(const std::string& id) {
        engine.sendLine(
            {{"event", {{"type", "send_intent"}, {"intent", intentJson(id, "pending")}}}});
        // Three separate results have to be in: the intent is the active one, its hidden items are
        // known and the contacts are loaded. chooseAnnAndSend looks up Ann's row without waiting,
        // so it relies on the last of these. Comparing the id makes a second hand-over wait for
        // the new intent instead of being satisfied by the old one.
        ASSERT_TRUE(clock.runUntil([&] {
            const auto active = store->activeIntent();
            return active && active->id == id && store->intents().hiddenItems.get().count(id) &&
                   !store->account().contacts.get().empty();
        }));
    }
    std::vector<Json> sent(const std::string& command) const {
        std::vector<Json> found;
        for (const auto& request : engine.requests()) {
            // A request without "cmd" reads as an empty string here and is passed over, where
            // indexing a const object by a missing key would not be allowed.
            if (request.value("cmd", "") == command) found.push_back(request);
        }
        return found;
    }
    bool waitFor(const std::string& command, std::size_t count = 1) {
        // Asks for at least the given count, so a surplus request does not make the wait fail. A
        // test that needs an exact number has to check it itself.
        return clock.runUntil([&] { return sent(command).size() >= count; });
    }
    // The order of the commands of interest, as the engine received them.
    std::vector<std::string> order(const std::vector<std::string>& commands) const {
        std::vector<std::string> seen;
        for (const auto& request : engine.requests()) {
            const std::string name = request.value("cmd", "");
            // Repeats are kept: a command sent twice appears twice, and the comparison with an
            // expected list then fails.
            if (std::find(commands.begin(), commands.end(), name) != commands.end())
                seen.push_back(name);
        }
        return seen;
    }
    // A failed ASSERT in this helper leaves only the helper; the calling test goes on with its
    // next line.
    void chooseAnnAndSend(RequestorSheet& sheet, bool includeHidden) {
        ASSERT_NE(sheet.row("c-ann"), nullptr);
        sheet.row("c-ann")->click();
        ASSERT_TRUE(sheet.row("c-ann")->selected());
        if (includeHidden) {
            // isVisibleTo asks whether the card would show if the sheet were shown, so the check
            // does not depend on a window on screen.
            ASSERT_TRUE(sheet.hiddenCard()->isVisibleTo(&sheet));
            sheet.hiddenCard()->toggle()->click();
            clock.drain();
            EXPECT_TRUE(sheet.hiddenCard()->toggle()->isChecked());
        }
        ASSERT_TRUE(sheet.sendButton()->isEnabled());
        EXPECT_EQ(sheet.sendButton()->label(), "Send");
        sheet.sendButton()->click();
    }

    // The order of these members matters. The engine reads its socket path from home while it is
    // constructed, and home is destroyed last, after the engine, the client and the store.
    TempHome home;
    ScriptedEngine engine{home.socketPath()};
    // Held by the handlers that read or change contacts.
    std::mutex mutex;
    Json contacts;
    std::shared_ptr<ControlClient> client;
    std::shared_ptr<PanelStore> store;
};

// The address is Ann's, so the card can name her instead of showing the address, and the status
// "sending" yields the words "going to Ann now".
const Json kEarlier = {{"jobId", "t-7"},      {"email", "ann@example.com"}, {"files", "Holiday"},
                       {"status", "sending"}, {"createdAt", 1.0},           {"reached", true}};

TEST_F(SendRoadTest, AnEarlierSendIsReplacedWithTheHiddenItemsTicked) {
    engine.on("check_duplicates", [](const Json&) -> std::optional<Json> {
        return ScriptedEngine::ok(Json::array({kEarlier}));
    });
    handOver("i1");
    SheetHost host(*store, clock);
    ASSERT_TRUE(host.sheet);
    chooseAnnAndSend(*host.sheet, true);
    ASSERT_TRUE(waitFor("check_duplicates"));
    const Json check = sent("check_duplicates").front();
    EXPECT_EQ(check.size(), 5u);  // the four keys and the envelope's request number
    // Leaves out the request number, which varies, so that the rest can be compared as a whole.
    // Together with the count of five above, this proves that no further key is sent.
    const Json keys = {{"cmd", check["cmd"]},
                       {"intentId", check["intentId"]},
                       {"emails", check["emails"]},
                       {"separately", check["separately"]}};
    EXPECT_EQ(keys, (Json{{"cmd", "check_duplicates"},
                          {"intentId", "i1"},
                          {"emails", {"ann@example.com"}},
                          {"separately", false}}));

    ASSERT_TRUE(
        clock.runUntil([&] { return host.sheet->duplicateCard()->isVisibleTo(host.sheet.get()); }));
    ASSERT_EQ(host.sheet->duplicateCard()->matchLines().size(), 1u);
    // rfind with position 0 can only match at the very start, so this is a "starts with" test. The
    // age after "started " is left open because it depends on the clock.
    EXPECT_EQ(host.sheet->duplicateCard()->matchLines()[0]->plainText().rfind(
                  "Holiday: going to Ann now, started ", 0),
              0u);
    // While the card waits for an answer, nothing may be confirmed yet.
    EXPECT_TRUE(sent("resolve_intent").empty());
    host.sheet->duplicateCard()->replaceButton()->click();
    ASSERT_TRUE(waitFor("resolve_intent"));
    const Json resolve = sent("resolve_intent").front();
    EXPECT_EQ(resolve["duplicates"], "replace");
    EXPECT_EQ(resolve["includeHidden"], true);
    EXPECT_EQ(resolve["claimToken"], "tok-i1");
    // The braces make an array holding one object. Ann's name fills both the label and the group.
    EXPECT_EQ(resolve["recipients"],
              (Json{{{"email", "ann@example.com"}, {"label", "Ann"}, {"group", "Ann"}}}));
    // The sheet was left on sending now, and the key is then absent rather than null.
    EXPECT_FALSE(resolve.contains("schedule"));
    EXPECT_TRUE(store->intents().queue.get().empty());
}

TEST_F(SendRoadTest, AFailedCheckConfirmsAtOnceWithoutADuplicatesAnswer) {
    // The check fails instead of finding nothing. Such a failure must not hold up the send or
    // bring up the card.
    engine.on("check_duplicates",
              [](const Json&) -> std::optional<Json> { return ScriptedEngine::fail("busy"); });
    handOver("i1");
    SheetHost host(*store, clock);
    chooseAnnAndSend(*host.sheet, false);
    ASSERT_TRUE(waitFor("resolve_intent"));
    const Json resolve = sent("resolve_intent").front();
    EXPECT_FALSE(resolve.contains("duplicates"));
    // The hidden items were on offer but not ticked; the request then omits the key instead of
    // sending false.
    EXPECT_FALSE(resolve.contains("includeHidden"));
    EXPECT_EQ(order({"check_duplicates", "resolve_intent"}),
              (std::vector<std::string>{"check_duplicates", "resolve_intent"}));
    EXPECT_FALSE(host.sheet->duplicateCard()->isVisibleTo(host.sheet.get()));
}

TEST_F(SendRoadTest, ANewAddressIsAddedFirstAndGoesLast) {
    engine.on("check_duplicates",
              [](const Json&) -> std::optional<Json> { return ScriptedEngine::ok(Json::array()); });
    // Stores the new contact as well as returning it, so a later "contacts" answer agrees with
    // this reply.
    engine.on("add_contact", [this](const Json& request) -> std::optional<Json> {
        const Json added = contactJson("c-new", request["email"], "", false);
        std::lock_guard lock(mutex);
        contacts.push_back(added);
        return ScriptedEngine::ok(added);
    });
    handOver("i1");
    SheetHost host(*store, clock);
    RequestorSheet& sheet = *host.sheet;
    sheet.row("c-ann")->click();
    sheet.addPersonButton()->click();
    ASSERT_TRUE(sheet.addForm()->isVisibleTo(&sheet));
    sheet.emailField()->setText(" new@example.org ");
    // Setting a line edit's text from code does not emit textEdited in Qt, so the signal is raised
    // by hand to stand for typing.
    emit sheet.emailField()->textEdited(sheet.emailField()->text());
    // Ann is chosen too, yet the typed address decides the button's text.
    EXPECT_EQ(sheet.sendButton()->label(), "Email them from my account");
    sheet.sendButton()->click();
    ASSERT_TRUE(waitFor("resolve_intent"));
    EXPECT_EQ(order({"add_contact", "check_duplicates", "resolve_intent"}),
              (std::vector<std::string>{"add_contact", "check_duplicates", "resolve_intent"}));
    // The blanks typed around the address are gone before it reaches the engine.
    EXPECT_EQ(sent("add_contact").front()["email"], "new@example.org");
    // No name was typed, so the request has no label key at all.
    EXPECT_FALSE(sent("add_contact").front().contains("label"));
    EXPECT_EQ(sent("check_duplicates").front()["emails"],
              (Json{"ann@example.com", "new@example.org"}));
    const Json resolve = sent("resolve_intent").front();
    ASSERT_EQ(resolve["recipients"].size(), 2u);
    EXPECT_EQ(resolve["recipients"][1]["email"], "new@example.org");
    EXPECT_EQ(resolve["inviteVia"], "own");
    EXPECT_EQ(store->invitations().pending.count("new@example.org"), 1u);
}

TEST_F(SendRoadTest, ASecondIntentWhileTheCardIsOpenClearsItAndConfirmsNothing) {
    engine.on("check_duplicates", [](const Json&) -> std::optional<Json> {
        return ScriptedEngine::ok(Json::array({kEarlier}));
    });
    handOver("i1");
    SheetHost host(*store, clock);
    chooseAnnAndSend(*host.sheet, false);
    ASSERT_TRUE(
        clock.runUntil([&] { return host.sheet->duplicateCard()->isVisibleTo(host.sheet.get()); }));
    // The card for "i1" is still unanswered when "i2" becomes the active intent.
    handOver("i2");
    ASSERT_TRUE(clock.runUntil(
        [&] { return !host.sheet->duplicateCard()->isVisibleTo(host.sheet.get()); }));
    EXPECT_EQ(store->duplicatePrompt().get(), std::nullopt);
    // The old sheet's card is gone; even an answer given now sends nothing.
    host.sheet->duplicateCard()->replaceButton()->click();
    // An absence cannot be waited for, so the clock is moved on to give a wrongly sent request the
    // time to arrive.
    clock.advance(Millis(100));
    EXPECT_TRUE(sent("resolve_intent").empty());
    // Neither intent was confirmed, so both are still queued.
    EXPECT_EQ(store->intents().queue.get().size(), 2u);
}

}  // namespace
}  // namespace omx::test
