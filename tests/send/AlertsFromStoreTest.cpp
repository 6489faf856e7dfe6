// The alert queue's reads and answers on the store: a refused acceptance keeps the user's
// choices, the folder picked for one request, standing approval, and answers to remote clashes.
#include "send/AlertsFromStore.h"
#include "store/StoreFixture.h"

namespace omx::test {
namespace {

// Exercises the functions that turn store state into the alert queue and turn user answers into
// commands. Two requests are waiting before a test begins, r1 and then r2, and the list of sent
// commands is empty. A test calls an answer function, plays the link's reply or the dialog's
// result, and then reads the store again. Choices made for a request live in the store under its
// id, which is how they can outlast a refused acceptance.
class AlertsFromStoreTest : public StoreFixture {
protected:
    void SetUp() override {
        make();
        connect();
        event({{"type", "incoming_request"}, {"request", requestJson("r1", "new@example.com")}});
        event({{"type", "incoming_request"}, {"request", requestJson("r2", "bo@example.com")}});
        link->sent.clear();
    }
    // Returns a copy. ASSERT macros cannot be used in a function that returns a value, so a
    // missing id records a failure and an empty request is returned.
    IncomingRequest byId(const std::string& id) const {
        for (const auto& r : store->requests().incoming.get()) {
            if (r.requestId == id) return r;
        }
        ADD_FAILURE() << id << " is not waiting";
        return {};
    }
    std::vector<std::string> queueIds() {
        std::vector<std::string> out;
        for (const auto& a : AlertsFromStore::queue(*store).alerts)
            out.push_back(a.id());
        return out;
    }
    // Finds the oldest match, so tests that repeat a command clear the sent list in between.
    const Json* sent(const std::string& name) const {
        for (const auto& s : link->sent) {
            if (s.request.value("cmd", "") == name) return &s.request;
        }
        return nullptr;
    }
};

TEST_F(AlertsFromStoreTest, TheQueueShowsTheNewestArrivalFirstRightAfterItsEvent) {
    // r2 arrived after r1 and therefore stands first; the clash that follows goes ahead of both.
    EXPECT_EQ(queueIds(), (std::vector<std::string>{"r:r2", "r:r1"}));
    event({{"type", "remote_collision"}, {"collision", clashJson("k1", "Studio", "a.jpg")}});
    EXPECT_EQ(queueIds(), (std::vector<std::string>{"c:k1", "r:r2", "r:r1"}));
}

// The banner that comes back after a refusal still saves where the user chose and still
// leaves out the sender the user unticked.
TEST_F(AlertsFromStoreTest, ARefusedAcceptanceComesBackWithItsFolderAndItsCheckbox) {
    struct Case {
        const char* name;
        std::function<void(const IncomingRequest&)> accept;
    };
    const std::vector<Case> cases = {
        {"accept here",
         [&](const IncomingRequest& r) {
             AlertsFromStore::answer(*store, r, banner::Answer::accept);
         }},
        {"accept later",
         [&](const IncomingRequest& r) { AlertsFromStore::acceptLater(*store, r, 5e12); }},
        {"accept on another computer",
         [&](const IncomingRequest& r) {
             AlertsFromStore::acceptOn(*store, r, DeviceEntry{"d1", "Laptop", "linux", false});
         }},
    };
    for (const auto& c : cases) {
        // Both choices are set anew in each round, so the three ways of accepting start from the
        // same state.
        store->chooseSaveTo("r1", "/picked");
        AlertsFromStore::setAddSender(*store, "r1", false);
        c.accept(byId("r1"));
        // The folder entry leaves the store as soon as the acceptance is given, before any reply,
        // so finding it later proves that the refusal put it back.
        EXPECT_EQ(store->saveTo().get().count("r1"), 0u) << c.name;
        reply("accept_request", CommandResult::failure("The sender withdrew it"));
        EXPECT_EQ(store->lastError().get(), "The sender withdrew it") << c.name;
        // The restored request keeps its old place behind r2; it is not treated as a new arrival.
        EXPECT_EQ(queueIds(), (std::vector<std::string>{"r:r2", "r:r1"})) << c.name;
        EXPECT_EQ(store->saveTo().get(), (std::map<std::string, std::string>{{"r1", "/picked"}}))
            << c.name;
        // False means the user's unticked box survived. No contact may have been added on the way
        // either.
        EXPECT_FALSE(AlertsFromStore::addSender(*store, "r1")) << c.name;
        EXPECT_EQ(sent("add_contact"), nullptr) << c.name;
        link->sent.clear();
    }
    // Accepted at last: the entries go.
    AlertsFromStore::answer(*store, byId("r1"), banner::Answer::accept);
    // A successful reply is final: the folder and the checkbox entry are both dropped, so nothing
    // piles up for answered requests.
    reply("accept_request", CommandResult::success(std::nullopt));
    EXPECT_TRUE(store->saveTo().get().empty());
    EXPECT_TRUE(store->addSender().get().empty());
}

TEST_F(AlertsFromStoreTest, AFolderForOneRequestIsKeptOnlyWhileTheRequestStillWaits) {
    AlertsFromStore::chooseFolder(*store, byId("r1"));
    ASSERT_EQ(dialogs.folders.size(), 1u);
    EXPECT_EQ(dialogs.folders[0].message, "Where should this transfer be saved?");
    dialogs.answerPicker(std::filesystem::path("/data/in"));
    // The picker's answer is handled in queued work, so the clock has to be drained before the
    // store is read.
    clock.drain();
    EXPECT_EQ(store->saveTo().get(), (std::map<std::string, std::string>{{"r1", "/data/in"}}));
    // Picking a folder is a local choice and sends no command.
    EXPECT_TRUE(link->sent.empty());

    AlertsFromStore::chooseFolder(*store, byId("r2"));
    // An empty answer is a cancelled picker and must leave no entry behind.
    dialogs.answerPicker(std::nullopt);
    clock.drain();
    EXPECT_EQ(store->saveTo().get().count("r2"), 0u);

    AlertsFromStore::chooseFolder(*store, byId("r2"));
    // The request is settled while the picker is still open. The folder that comes afterwards has
    // no waiting request to belong to, so it must not be stored.
    event({{"type", "incoming_resolved"}, {"requestId", "r2"}, {"decision", "decline"}});
    dialogs.answerPicker(std::filesystem::path("/data/late"));
    clock.drain();
    EXPECT_EQ(store->saveTo().get().count("r2"), 0u) << "answered elsewhere meanwhile";
}

TEST_F(AlertsFromStoreTest, AlwaysAcceptAsksForTheReceiveFolderFirst) {
    AlertsFromStore::alwaysAccept(*store, byId("r1"));
    ASSERT_EQ(dialogs.openPickers(), 1u);
    dialogs.answerPicker(std::nullopt);
    clock.drain();
    // Cancelling the folder question gives up the standing approval too; nothing reaches the link.
    EXPECT_TRUE(link->sent.empty());

    AlertsFromStore::alwaysAccept(*store, byId("r1"));
    dialogs.answerPicker(std::filesystem::path("/recv"));
    clock.drain();
    ASSERT_NE(sent("set_standing_approval"), nullptr);
    EXPECT_EQ(*sent("set_standing_approval"),
              (Json{{"cmd", "set_standing_approval"}, {"email", "new@example.com"}, {"on", true}}));
    reply("set_standing_approval", CommandResult::failure("no"));
    // The list was empty after the cancelled try, so this query belongs to the second one: the
    // standing approvals are fetched again instead of being assumed.
    EXPECT_NE(sent("standing_approvals"), nullptr);
    // Standing approval does not accept the request it was started from.
    EXPECT_EQ(store->requests().incoming.get().size(), 2u) << "the request still waits";
}

TEST_F(AlertsFromStoreTest, AClashAnswerSendsFourKeysAndTheClashStaysUntilResolved) {
    event({{"type", "remote_collision"}, {"collision", clashJson("k1", "Studio", "a.jpg")}});
    // A copy, so it stays usable for the second answer whatever happens to the store's list.
    const RemoteCollision clash = store->requests().remoteCollisions.get().front();
    link->sent.clear();
    AlertsFromStore::answerClash(*store, clash, "overwrite", true);
    EXPECT_EQ(lastSent(), (Json{{"cmd", "answer_remote_collision"},
                                {"key", "k1"},
                                {"decision", "overwrite"},
                                {"applyToAll", true}}));
    EXPECT_EQ(link->sent.back().timeoutSeconds, 30);
    reply("answer_remote_collision", CommandResult::failure("Studio is offline"));
    EXPECT_EQ(store->lastError().get(), "Studio is offline");
    EXPECT_EQ(store->requests().remoteCollisions.get().size(), 1u);
    AlertsFromStore::answerClash(*store, clash, "keep_both", false);
    reply("answer_remote_collision", CommandResult::success(std::nullopt));
    // Even a successful reply leaves the clash in the queue. It goes when the resolved event with
    // its key arrives.
    EXPECT_EQ(store->requests().remoteCollisions.get().size(), 1u);
    event({{"type", "remote_collision_resolved"}, {"key", "k1"}});
    EXPECT_TRUE(store->requests().remoteCollisions.get().empty());
}

}  // namespace
}  // namespace omx::test
