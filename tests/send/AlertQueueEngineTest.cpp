// The alert queue in the panel, with the real control client against the scripted engine:
// the order of the banners and the toggle, the command each answer sends, and a refused
// acceptance.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QMenu>
#include <QToolButton>
#include <thread>

#include "engine/ControlClient.h"
#include "kit/qt/CheckToggle.h"
#include "kit/qt/PressButton.h"
#include "kit/qt/StyledButton.h"
#include "send/qt/AlertQueue.h"
#include "send/qt/IncomingBanner.h"
#include "send/qt/RemoteCollisionBanner.h"
#include "store/EngineLink.h"
#include "support/ScriptedEngine.h"
#include "support/TempHome.h"
#include "support/qt/PanelHarness.h"

namespace omx::test {
namespace {

using Json = nlohmann::json;

// A plain offer of two files. It carries none of the optional keys (approvalOnly, change,
// fromThisDevice) that the tests add to get other buttons.
Json requestJson(const std::string& id, const std::string& from = "ann@example.com") {
    return {{"requestId", id},
            {"fromEmail", from},
            {"entryCount", 2},
            {"totalBytes", 2048},
            {"topLevelNames", {"a.txt", "b.txt"}}};
}

// Events pushed by the scripted engine travel through the socket, the real client and the store to
// the panel's banners; a click on a banner travels back as a command that sent() reads. Both ways
// are asynchronous, so tests wait with until() before they check.
class AlertQueueEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<ScriptedEngine>(home.socketPath());
        engine->setGreeting(ScriptedEngine::greetingWithOwnPid());
        // The handlers are registered before listen(), so the client's first questions already
        // find their answers. These commands need no more than a plain ok.
        for (const char* ok : {"subscribe", "ping", "decline_request", "keep_request",
                               "answer_remote_collision", "add_contact", "set_standing_approval"}) {
            engine->on(ok, [](const Json&) { return ScriptedEngine::ok(); });
        }
        // A folder counts as configured here, and the plain answers are later expected to raise no
        // folder question.
        engine->on("settings", [](const Json&) {
            return ScriptedEngine::ok({{"destRoot", "/home/u/Incoming"},
                                       {"defaultDestRoot", "/home/u/Downloads"},
                                       {"destRootConfigured", true}});
        });
        // One of the three devices is this computer, which leaves the two others that the tests
        // wait for in otherDevices. The ampersand in a name is there because Qt menus read a
        // single one as a shortcut mark.
        engine->on("devices", [](const Json&) {
            return ScriptedEngine::ok(Json::array(
                {{{"deviceId", "d-this"}, {"name", "Desk"}, {"platform", "linux"}, {"self", true}},
                 {{"deviceId", "d1"},
                  {"name", "Laptop & Co"},
                  {"platform", "linux"},
                  {"self", false}},
                 {{"deviceId", "d2"},
                  {"name", "Studio"},
                  {"platform", "linux"},
                  {"self", false}}}));
        });
        engine->on("contacts", [](const Json&) { return ScriptedEngine::ok(Json::array()); });
        engine->on("standing_approvals",
                   [](const Json&) { return ScriptedEngine::ok(Json::array()); });
        // Reads the refused id at the moment a request arrives, so a test can turn the refusal on
        // and off between two clicks.
        engine->on("accept_request", [this](const Json& request) {
            if (request.value("requestId", "") == refused) {
                return ScriptedEngine::fail("The sender withdrew the offer");
            }
            return ScriptedEngine::ok();
        });
        ASSERT_TRUE(engine->listen());
        // The client is handed over here for the link; the fixture's own pointer is kept so that
        // TearDown can stop it.
        harness =
            std::make_unique<PanelHarness>(PanelHarness::clientLink(home.socketPath(), client));
        harness->build();
        // The status goes out only after the subscription has arrived, as an event sent before the
        // client connects would reach nobody.
        ASSERT_TRUE(until([&] { return !sent("subscribe").empty(); }));
        engine->sendLine({{"event",
                           {{"type", "hub"},
                            {"status",
                             {{"configured", true},
                              {"online", true},
                              {"email", "me@example.com"},
                              {"deviceName", "Desk"}}}}}});
        // The main list shows up once the status has passed through client, store and view, so
        // every test starts with a signed-in panel.
        ASSERT_TRUE(until([&] { return harness->view().mainList() != nullptr; }));
    }
    void TearDown() override {
        // The client is stopped while the panel still exists. The null check covers a SetUp that
        // ended at a failed assertion, after which Google Test still calls TearDown.
        if (client) client->stop();
        harness.reset();
    }

    bool until(const std::function<bool()>& predicate) { return harness->until(predicate); }
    std::vector<Json> sent(const std::string& command) const {
        std::vector<Json> found;
        for (auto request : engine->requests()) {
            if (request.value("cmd", "") != command) continue;
            // The reqId is taken off this copy so that tests can compare whole objects, which also
            // catches a key too many.
            request.erase("reqId");
            found.push_back(request);
        }
        return found;
    }
    // Looked up afresh on each call; the result is null while the panel has no such widget, so
    // callers that may run early test it first.
    AlertQueue* queue() const {
        return dynamic_cast<AlertQueue*>(harness->view().listWidget("alertQueue"));
    }
    void push(const Json& event) { engine->sendLine({{"event", event}}); }
    // Takes the count before pushing and waits for it to grow, so the request is in the store on
    // return. A failed assertion ends this helper only, not the test that called it.
    void pushRequest(const Json& request) {
        const auto before = harness->store->requests().incoming.get().size();
        push({{"type", "incoming_request"}, {"request", request}});
        ASSERT_TRUE(
            until([&] { return harness->store->requests().incoming.get().size() > before; }));
    }
    // Banner ids carry a prefix, "r:" for requests and "c:" for clashes. Null means no queue or no
    // such banner, which lets tests wait for a banner to appear or to go.
    IncomingBanner* incoming(const std::string& id) const {
        return queue() ? dynamic_cast<IncomingBanner*>(queue()->banner("r:" + id)) : nullptr;
    }

    // Members are destroyed in reverse order, so the home with the socket path goes last, after
    // the engine that listens there.
    TempHome home;
    std::unique_ptr<ScriptedEngine> engine;
    std::shared_ptr<ControlClient> client;
    std::unique_ptr<PanelHarness> harness;
    // The request id whose acceptance fails; while empty it matches none of the ids used here.
    std::string refused;
};

TEST_F(AlertQueueEngineTest, TheNewestBannerComesFirstAndTheOthersWaitBehindTheToggle) {
    ASSERT_NE(queue(), nullptr);
    EXPECT_FALSE(queue()->isVisible()) << "nothing waits: no room taken";
    pushRequest(requestJson("r1"));
    EXPECT_TRUE(queue()->isVisible());
    EXPECT_FALSE(queue()->toggle()->isVisible());
    pushRequest(requestJson("r2", "bo@example.com"));
    pushRequest(requestJson("r3", "cy@example.com"));
    push({{"type", "remote_collision"},
          {"collision",
           {{"key", "k1"},
            {"deviceName", "Studio"},
            {"relativePath", "photos/a.jpg"},
            {"existingSize", 10},
            {"incomingSize", 20}}}});
    // Unlike pushRequest, a bare push does not wait, so the test has to.
    ASSERT_TRUE(until([&] { return !harness->store->requests().remoteCollisions.get().empty(); }));

    // Requests and clashes share one queue: the clash came last and hides r1 to r3, hence "3 more
    // waiting" for four alerts.
    EXPECT_EQ(queue()->shownBanners(), std::vector<std::string>{"c:k1"});
    ASSERT_TRUE(queue()->toggle()->isVisible());
    EXPECT_EQ(queue()->toggleText(), "3 more waiting");
    EXPECT_EQ(queue()->toggle()->accessibleName().toStdString(), "3 more waiting");
    queue()->toggle()->click();
    harness->settle();
    EXPECT_EQ(queue()->shownBanners(), (std::vector<std::string>{"c:k1", "r:r3", "r:r2", "r:r1"}));
    EXPECT_EQ(queue()->toggleText(), "Show fewer");

    // Answered elsewhere, one by one: at one left the queue folds.
    push({{"type", "remote_collision_resolved"}, {"key", "k1"}});
    // Both events are sent before the wait, which therefore looks for the final size: four alerts
    // less two leaves two, still enough to stay expanded.
    push({{"type", "incoming_resolved"}, {"requestId", "r3"}, {"decision", "decline"}});
    ASSERT_TRUE(until([&] { return queue()->alerts().size() == 2; }));
    EXPECT_TRUE(queue()->expanded());
    push({{"type", "incoming_resolved"}, {"requestId", "r2"}, {"decision", "decline"}});
    ASSERT_TRUE(until([&] { return queue()->alerts().size() == 1; }));
    EXPECT_FALSE(queue()->expanded());
    // New arrivals do not unfold the queue again: r1, r4 and r5 are waiting, r5 is shown and two
    // are counted.
    pushRequest(requestJson("r4"));
    pushRequest(requestJson("r5"));
    EXPECT_EQ(queue()->shownBanners(), std::vector<std::string>{"r:r5"});
    EXPECT_EQ(queue()->toggleText(), "2 more waiting");
}

TEST_F(AlertQueueEngineTest, EachAnswerSendsExactlyItsCommand) {
    using Act = std::function<void(IncomingBanner&)>;
    // The label is checked inside the returned action, when the banner exists. A missing button
    // ends the action alone; the wait for the command then fails with the case's name.
    const auto click = [](const std::string& label) -> Act {
        return [label](IncomingBanner& b) {
            ASSERT_NE(b.button(label), nullptr) << label;
            b.button(label)->click();
        };
    };
    const auto menu = [](const std::string& item) -> Act {
        return [item](IncomingBanner& b) {
            ASSERT_NE(b.receiveOnButton(), nullptr);
            for (QAction* action : b.receiveOnButton()->menu()->actions()) {
                // Item texts hold a doubled ampersand so that Qt shows one; "Laptop && Co" is
                // turned back into "Laptop & Co" before the comparison.
                if (action->text().replace("&&", "&").toStdString() == item) {
                    action->trigger();
                    return;
                }
            }
            FAIL() << "no item " << item;
        };
    };
    // Together these keys offer the choice between "Send now" and "Wait for next window".
    const auto late = [](Json r) {
        r["approvalOnly"] = true;
        r["canChooseWhen"] = true;
        r["dueAt"] = 1000;
        return r;
    };
    // The kind picks the pair of buttons: "now" gives "Receive now" and "Keep scheduled", "later"
    // gives "Accept new time" and "Keep old time".
    const auto change = [](Json r, const std::string& kind) {
        r["change"] = {{"kind", kind}};
        return r;
    };
    // An offer from the signed-in account itself: it is called off with "Cancel" instead of
    // "Decline".
    const auto own = [](Json r) {
        r["fromThisDevice"] = true;
        r["fromEmail"] = "me@example.com";
        return r;
    };
    // One row per answer: shape alters the plain offer, act presses something on its banner, and
    // expected lists just the keys beyond the two that the loop fills in.
    struct Case {
        const char* name;
        std::function<Json(Json)> shape;
        Act act;
        std::string command;
        Json expected;  // without "cmd" and "requestId"
    };
    // Many rows share accept_request and differ only in what goes with it: "This computer" sends
    // no deviceId, while "Laptop & Co" sends d1.
    const std::vector<Case> cases = {
        {"Accept", nullptr, click("Accept"), "accept_request", Json::object()},
        {"Accept for later",
         [](Json r) {
             r["approvalOnly"] = true;
             return r;
         },
         click("Accept for later"), "accept_request", Json::object()},
        {"Send now", late, click("Send now"), "accept_request", {{"when", "now"}}},
        {"Wait for next window",
         late,
         click("Wait for next window"),
         "accept_request",
         {{"when", "next"}}},
        {"Receive now",
         [&](Json r) { return change(r, "now"); },
         click("Receive now"),
         "accept_request",
         {{"when", "now"}}},
        {"Accept new time", [&](Json r) { return change(r, "later"); }, click("Accept new time"),
         "accept_request", Json::object()},
        {"Keep scheduled", [&](Json r) { return change(r, "now"); }, click("Keep scheduled"),
         "keep_request", Json::object()},
        {"Keep old time", [&](Json r) { return change(r, "later"); }, click("Keep old time"),
         "keep_request", Json::object()},
        {"This computer", nullptr, menu("This computer"), "accept_request", Json::object()},
        {"another computer", nullptr, menu("Laptop & Co"), "accept_request", {{"deviceId", "d1"}}},
        {"own request on a computer", own, menu("Studio"), "accept_request", {{"deviceId", "d2"}}},
        {"Decline", nullptr, click("Decline"), "decline_request", Json::object()},
        {"Cancel own request", own, click("Cancel"), "decline_request", Json::object()},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A fresh id per row, q1 onwards, so that no earlier banner or command can pass for this
        // one.
        const std::string id = "q" + std::to_string(++n);
        Json request = requestJson(id);
        // A row with nullptr has an empty function and keeps the plain offer.
        if (c.shape) request = c.shape(request);
        pushRequest(request);
        ASSERT_TRUE(until([&] { return incoming(id) != nullptr; })) << c.name;
        // The devices arrive after the banner is drawn.
        ASSERT_TRUE(
            until([&] { return harness->store->account().otherDevices.get().size() == 2; }));
        harness->settle();
        // Commands repeat across rows, so the wait is for one more than before, and back() is then
        // this row's.
        const std::size_t before = sent(c.command).size();
        c.act(*incoming(id));
        ASSERT_TRUE(until([&] { return sent(c.command).size() > before; })) << c.name;
        // For the third row this makes accept_request with requestId q3 and "when": "now". The
        // comparison is exact, so a stray destRoot or deviceId would fail it.
        Json expected = c.expected;
        expected["cmd"] = c.command;
        expected["requestId"] = id;
        EXPECT_EQ(sent(c.command).back(), expected) << c.name;
        // The banner leaves on the engine's plain ok, without a resolved event.
        ASSERT_TRUE(until([&] { return incoming(id) == nullptr; })) << c.name;
    }
    // Nothing else went out for these answers: no folder question, no other answer.
    EXPECT_EQ(harness->dialogs.folders.size(), 0u);
}

TEST_F(AlertQueueEngineTest, ARefusedAcceptReturnsTheBannerToItsPlaceWithItsChoices) {
    // Pushed in this order, r1 is the newer one and stands first, with r2 folded behind it.
    pushRequest(requestJson("r2", "bo@example.com"));
    pushRequest(requestJson("r1", "new@example.com"));
    const auto order = [&] {
        std::vector<std::string> ids;
        for (const auto& a : queue()->alerts())
            ids.push_back(a.id());
        return ids;
    };
    ASSERT_EQ(order(), (std::vector<std::string>{"r:r1", "r:r2"}));
    ASSERT_EQ(queue()->shownBanners(), std::vector<std::string>{"r:r1"});

    IncomingBanner* banner = incoming("r1");
    ASSERT_NE(banner->contextMenu(), nullptr);
    ASSERT_EQ(banner->contextMenu()->actions().size(), 1);
    EXPECT_EQ(banner->contextMenu()->actions()[0]->text().toStdString(), "Save to Folder…");
    // The menu entry opens a picker that stays open until the test answers it, and the path then
    // belongs to this one request.
    banner->contextMenu()->actions()[0]->trigger();
    ASSERT_EQ(harness->dialogs.openPickers(), 1u);
    harness->dialogs.answerPicker(std::filesystem::path("/data/For Ann"));
    harness->settle();
    // Fetched again after the panel has settled instead of relying on the earlier pointer.
    banner = incoming("r1");
    ASSERT_NE(banner->addSenderBox(), nullptr);
    EXPECT_TRUE(banner->addSenderBox()->isChecked());
    // The box starts ticked, so unticking it is a choice that a rebuilt banner with default values
    // would lose.
    banner->addSenderBox()->click();
    harness->settle();
    EXPECT_EQ(banner->model().lines.back().text, "Will save to /data/For Ann");

    // Set before the click, because the handler compares the id when the command arrives.
    refused = "r1";
    banner->button("Accept")->click();
    ASSERT_TRUE(until([&] { return !sent("accept_request").empty(); }));
    EXPECT_EQ(
        sent("accept_request").back(),
        (Json{{"cmd", "accept_request"}, {"requestId", "r1"}, {"destRoot", "/data/For Ann"}}));
    // The refusal shows in two places, the store's error and the returning banner, and each gets
    // its own wait.
    ASSERT_TRUE(until([&] { return harness->store->lastError().get().has_value(); }));
    EXPECT_EQ(harness->store->lastError().get(), "The sender withdrew the offer");
    ASSERT_TRUE(until([&] { return incoming("r1") != nullptr; }));
    // Back at the end of the store's list, but in its old place, first.
    EXPECT_EQ(harness->store->requests().incoming.get().back().requestId, "r1");
    EXPECT_EQ(order(), (std::vector<std::string>{"r:r1", "r:r2"}));
    EXPECT_EQ(queue()->shownBanners(), std::vector<std::string>{"r:r1"});
    // The banner that came back must still hold both choices: the picked folder and the unticked
    // box.
    banner = incoming("r1");
    EXPECT_EQ(banner->model().lines.back().text, "Will save to /data/For Ann");
    EXPECT_FALSE(banner->addSenderBox()->isChecked());
    EXPECT_TRUE(sent("add_contact").empty());

    // With the refusal lifted, the same button sends a second acceptance, and the folder goes
    // along without being picked again.
    refused.clear();
    banner->button("Accept")->click();
    ASSERT_TRUE(until([&] { return sent("accept_request").size() == 2; }));
    EXPECT_EQ(sent("accept_request").back()["destRoot"], "/data/For Ann");
    EXPECT_TRUE(sent("add_contact").empty()) << "unticked stays unticked";
}

TEST_F(AlertQueueEngineTest, AClashAnswerSendsFourKeysAndTheBannerWaitsForTheEngine) {
    push({{"type", "remote_collision"},
          {"collision",
           {{"key", "k1"},
            {"deviceName", "Studio"},
            {"relativePath", "photos/2024/a.jpg"},
            {"existingSize", 10},
            {"incomingSize", 20},
            {"clashCount", 3}}}});
    // The queue itself is tested first, since the wait may run before there is one.
    ASSERT_TRUE(until([&] { return queue() && queue()->banner("c:k1"); }));
    // This one pointer serves both answers below, as answering does not take a clash banner down.
    auto* banner = dynamic_cast<RemoteCollisionBanner*>(queue()->banner("c:k1"));
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->clashList(), nullptr);
    banner->button("Keep Both")->click();
    ASSERT_TRUE(until([&] { return sent("answer_remote_collision").size() == 1; }));
    // applyToAll is sent even when false, so the engine gets all four keys with each answer.
    EXPECT_EQ(sent("answer_remote_collision")[0], (Json{{"cmd", "answer_remote_collision"},
                                                        {"key", "k1"},
                                                        {"decision", "keep_both"},
                                                        {"applyToAll", false}}));
    // Ticking the box is what brings up the list of clashes, which was absent until now.
    banner->applyAllBox()->click();
    harness->settle();
    ASSERT_NE(banner->clashList(), nullptr);
    // The same clash can be answered again while its banner waits; this second command carries the
    // new decision and the ticked box.
    banner->button("Overwrite")->click();
    ASSERT_TRUE(until([&] { return sent("answer_remote_collision").size() == 2; }));
    EXPECT_EQ(sent("answer_remote_collision")[1]["applyToAll"], true);
    EXPECT_EQ(sent("answer_remote_collision")[1]["decision"], "overwrite");
    // Gives the panel time to drop the banner, without which the next check would prove little.
    harness->settle();
    EXPECT_NE(queue()->banner("c:k1"), nullptr) << "stays until the engine says it was answered";
    // The resolved event with the same key is what removes the banner.
    push({{"type", "remote_collision_resolved"}, {"key", "k1"}});
    ASSERT_TRUE(until([&] { return queue()->banner("c:k1") == nullptr; }));
}

}  // namespace
}  // namespace omx::test
