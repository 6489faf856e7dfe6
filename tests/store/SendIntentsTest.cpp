// Composing, claiming and cancelling send intents.
#include <algorithm>

#include "StoreFixture.h"

namespace omx::test {
namespace {

// totalFiles and totalBytes stay 1 and 3 whatever names holds, so a case must not read them as a
// count of the items. An empty names gives an empty items list, which a case below uses to queue
// an entry without a first name.
Json intentJson(const std::string& id, const std::string& state,
                std::vector<std::string> names = {"a.txt"}, const std::string& source = "drop") {
    Json items = Json::array();
    for (const auto& name : names) {
        items.push_back({{"path", "/h/" + name}, {"name", name}, {"kind", "file"}});
    }
    return {{"id", id},
            {"source", source},
            {"summary",
             {{"items", items}, {"totalFiles", 1}, {"totalBytes", 3}, {"warnings", Json::array()}}},
            {"state", state}};
}

// Each case starts on a connected store with an empty record of sent commands, which is why
// link->sent[0] below is the first command of the case and not one from connecting. claim() plays
// the engine's side of the exchange that fills the queue.
class SendIntentsTest : public StoreFixture {
protected:
    void SetUp() override {
        make();
        connect();
        link->sent.clear();
    }
    // Announces an intent and answers its claim with a token.
    void claim(const std::string& id, std::vector<std::string> names = {"a.txt"},
               const std::string& source = "drop") {
        // The announcement makes the store send claim_intent, so it has to come before the reply.
        // names is copied here and moved into the claimed intent afterwards; the other way round
        // an emptied list would be announced.
        event({{"type", "send_intent"}, {"intent", intentJson(id, "pending", names, source)}});
        reply("claim_intent", CommandResult::success(Json{
                                  {"intent", intentJson(id, "claimed", std::move(names), source)},
                                  {"claimToken", "tok-" + id}}));
    }
    // Front first, so the newest claim leads: claiming i1 and then i2 gives i2, i1.
    std::vector<std::string> queuedIds() const {
        std::vector<std::string> ids;
        for (const auto& q : store->intents().queue.get())
            ids.push_back(q.intent.id);
        return ids;
    }
};

TEST_F(SendIntentsTest, ComposeSendsThePathsAndShowsAFailureUnchanged) {
    store->compose({"/h/a.txt", "/h/b"}, "drop");
    EXPECT_EQ(lastSent(),
              (Json{{"cmd", "compose_send"}, {"paths", {"/h/a.txt", "/h/b"}}, {"source", "drop"}}));
    EXPECT_EQ(link->sent.back().timeoutSeconds, 30);
    reply("compose_send", CommandResult::failure("No such file"));
    EXPECT_EQ(store->lastError().get(), "No such file");
}

TEST_F(SendIntentsTest, ComposeWhenReadyWaitsForTheConnection) {
    disconnect();
    link->sent.clear();
    store->composeWhenReady({"/h/a"}, "finder");
    EXPECT_TRUE(link->commands().empty());
    // The second without a connection spans four tries of 250 ms that send nothing. Connecting
    // does not send the request by itself; the next try, 250 ms later, does, and the count of one
    // shows that the earlier tries did not pile up.
    clock.advance(Millis(1000));
    connect();
    EXPECT_NE(lastSent()["cmd"], "compose_send");
    clock.advance(Millis(250));
    const auto sent = link->commands();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "compose_send"), 1);
    EXPECT_EQ(lastSent(),
              (Json{{"cmd", "compose_send"}, {"paths", {"/h/a"}}, {"source", "finder"}}));
}

TEST_F(SendIntentsTest, ComposeWhenReadyGivesUpAfter240Retries) {
    disconnect();
    link->sent.clear();
    store->composeWhenReady({"/h/a"}, "finder");
    // 239 tries end at 59750 ms without an error; the 240th, at 60000 ms, reports
    // kEngineNeverStarted. The further 10 s show that the tries end there and no command follows.
    clock.advance(Millis(250 * 239));
    EXPECT_EQ(store->lastError().get(), std::nullopt);
    clock.advance(Millis(250));
    EXPECT_EQ(store->lastError().get(), Intents::kEngineNeverStarted);
    clock.advance(Millis(10000));
    EXPECT_TRUE(link->commands().empty());
}

TEST_F(SendIntentsTest, AClaimQueuesAtTheFrontChecksHiddenItemsAndOpensThePanel) {
    claim("i1");
    EXPECT_EQ(link->sent[0].request, (Json{{"cmd", "claim_intent"}, {"intentId", "i1"}}));
    EXPECT_EQ(link->commands(),
              (std::vector<std::string>{"claim_intent", "check_hidden", "contacts"}));
    EXPECT_EQ(link->sent[1].request, (Json{{"cmd", "check_hidden"}, {"intentId", "i1"}}));
    EXPECT_EQ(posted, std::vector<std::string>{PanelStore::kWantsPanelOpen});
    reply("check_hidden",
          CommandResult::success(Json{{"total", 2}, {"names", {".git", ".DS_Store"}}}));
    EXPECT_EQ(store->intents().hiddenItems.get().at("i1").total, 2);

    // In simple mode a claim posts kWantsSimpleSend instead of kWantsPanelOpen. posted still holds
    // the first claim's notice, hence back() below.
    store->showSimpleMode(true);
    claim("i2");
    EXPECT_EQ(posted.back(), PanelStore::kWantsSimpleSend);
    reply("check_hidden", CommandResult::success(Json{{"total", 0}, {"names", Json::array()}}));
    EXPECT_EQ(store->intents().hiddenItems.get().count("i2"), 0u);
    EXPECT_EQ(queuedIds(), (std::vector<std::string>{"i2", "i1"}));
    EXPECT_EQ(store->activeIntent()->id, "i2");
    EXPECT_EQ(store->claimToken(), "tok-i2");
}

// Items the application left out of a send URL are told in the sheet of the rest.
TEST_F(SendIntentsTest, ANoteGoesWithTheNextSendFromTheFileManagerOnly) {
    store->noteNextFinderSend("1 item could not be added");
    // The drop comes first to show that it does not use up the note. f1 takes it and f2 finds none
    // left; with the newest at the front, queue[0] is f2, queue[1] is f1 and queue[2] is d1.
    claim("d1");
    claim("f1", {"a.txt"}, "finder");
    claim("f2", {"a.txt"}, "finder");
    const auto& queue = store->intents().queue.get();
    ASSERT_EQ(queue.size(), 3u);
    EXPECT_EQ(queue[0].notes, std::vector<std::string>{});
    EXPECT_EQ(queue[1].notes, std::vector<std::string>{"1 item could not be added"});
    EXPECT_EQ(queue[2].notes, std::vector<std::string>{});
}

// A send sheet waiting for the user marks the status icon like a request does.
TEST_F(SendIntentsTest, AnActiveIntentNeedsAttentionUntilItIsCancelled) {
    EXPECT_FALSE(store->needsAttention());
    claim("i1");
    EXPECT_TRUE(store->needsAttention());
    store->cancelIntent();
    EXPECT_FALSE(store->needsAttention());
}

TEST_F(SendIntentsTest, AnIntentIsClaimedAtMostOnce) {
    event({{"type", "send_intent"}, {"intent", intentJson("i1", "pending")}});
    event({{"type", "send_intent"}, {"intent", intentJson("i1", "pending")}});
    EXPECT_EQ(link->commands(), std::vector<std::string>{"claim_intent"});
    // A refused claim is silent, and the id stays spent: a later report of i1 as pending sends no
    // second claim_intent.
    reply("claim_intent", CommandResult::failure("gone"));
    EXPECT_EQ(store->lastError().get(), std::nullopt);
    event({{"type", "intent_updated"}, {"intent", intentJson("i1", "pending")}});
    EXPECT_EQ(link->commands(), std::vector<std::string>{"claim_intent"});
    EXPECT_TRUE(store->intents().queue.get().empty());
}

TEST_F(SendIntentsTest, IncompleteClaimRepliesQueueNothing) {
    // In order: no token, a token that is a number, an intent with nothing but its id, and a reply
    // that is not an object. Each round announces a new id, because one announced before would not
    // be claimed again.
    const std::vector<Json> replies = {
        Json{{"intent", intentJson("i1", "claimed")}},
        Json{{"intent", intentJson("i1", "claimed")}, {"claimToken", 5}},
        Json{{"intent", {{"id", "i1"}}}, {"claimToken", "t"}}, Json::array()};
    int n = 0;
    for (const auto& r : replies) {
        const std::string id = "i" + std::to_string(++n);
        event({{"type", "send_intent"}, {"intent", intentJson(id, "pending")}});
        reply("claim_intent", CommandResult::success(r));
    }
    EXPECT_TRUE(store->intents().queue.get().empty());
    EXPECT_TRUE(posted.empty());
}

TEST_F(SendIntentsTest, LaterReportsLeaveClaimedIntentsAndRemoveTheRest) {
    claim("i1");
    claim("i2");
    claim("i3");
    event({{"type", "intent_updated"}, {"intent", intentJson("i1", "claimed", {"changed"})}});
    // back() is i1, the oldest entry. A report in state claimed leaves the entry's own summary in
    // place, so the name stays a.txt.
    EXPECT_EQ(store->intents().queue.get().back().intent.summary.items[0].name, "a.txt");
    event({{"type", "intent_updated"}, {"intent", intentJson("i2", "sent")}});
    EXPECT_EQ(queuedIds(), (std::vector<std::string>{"i3", "i1"}));
    EXPECT_EQ(store->lastError().get(), std::nullopt);
    event({{"type", "intent_updated"}, {"intent", intentJson("i3", "expired")}});
    EXPECT_EQ(store->lastError().get(),
              "A file you chose earlier waited too long and was dropped: a.txt. Right-click it "
              "again to send.");
    // The text names the queued entry's first item, not the report's.
    claim("i4", {});
    // i4 was queued without items, so the text falls back to the word "it" although this report
    // carries a.txt. An expired intent in a snapshot is handled like one in an intent_updated
    // event.
    event({{"type", "snapshot"}, {"intents", {intentJson("i4", "expired")}}});
    EXPECT_EQ(store->lastError().get(),
              "A file you chose earlier waited too long and was dropped: it. Right-click it "
              "again to send.");
    EXPECT_EQ(queuedIds(), std::vector<std::string>{"i1"});
}

TEST_F(SendIntentsTest, CancelSendsTheActiveTokenAndMakesTheNextActive) {
    claim("i1");
    claim("i2");
    store->setInviteMode(InviteMode::copy);
    store->setInviteTarget("x@y");
    link->sent.clear();
    store->cancelIntent();
    ASSERT_EQ(link->sent.size(), 1u);
    EXPECT_EQ(lastSent(),
              (Json{{"cmd", "cancel_intent"}, {"intentId", "i2"}, {"claimToken", "tok-i2"}}));
    EXPECT_FALSE(link->sent.back().waits);
    EXPECT_EQ(store->activeIntent()->id, "i1");
    // Mode and target go back to email and none together with the cancelled intent, so the next
    // one does not start with the previous recipient.
    EXPECT_EQ(store->inviteMode().get(), InviteMode::email);
    EXPECT_EQ(store->inviteTarget(), std::nullopt);

    store->cancelIntent();
    link->sent.clear();
    store->setInviteTarget("x@y");
    // The queue is empty by now: there is no token to send, but the target is still cleared.
    store->cancelIntent();
    EXPECT_TRUE(link->sent.empty());
    EXPECT_EQ(store->inviteTarget(), std::nullopt);
}

}  // namespace
}  // namespace omx::test
