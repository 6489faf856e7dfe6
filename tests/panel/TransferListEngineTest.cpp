// The transfer lists with the real control client against the scripted engine.
#include <gtest/gtest.h>

#include <thread>

#include "engine/ControlClient.h"
#include "kit/qt/PressButton.h"
#include "panel/qt/DirectionSection.h"
#include "panel/qt/TransferRow.h"
#include "store/EngineLink.h"
#include "support/ScriptedEngine.h"
#include "support/TempHome.h"
#include "support/qt/PanelHarness.h"

namespace omx::test {
namespace {

using Json = nlohmann::json;

// Runs the panel with a real ControlClient against a scripted engine on a socket in a temporary
// home, and checks that a row survives being moved by an update. The engine first sends a snapshot
// with two sends, the test expands the older one, then an update makes it the newest. Messages
// arrive asynchronously, so each step waits on a condition before it goes on.
Json transfer(const std::string& id, double createdAt) {
    return {{"id", id},        {"direction", "send"},    {"state", "running"},
            {"peer", "a@b.c"}, {"totalBytes", 100},      {"bytesDone", 10},
            {"label", id},     {"createdAt", createdAt}, {"updatedAt", createdAt}};
}

TEST(TransferListEngineTest, ARefreshThatReordersRowsKeepsAnExpandedRowExpanded) {
    TempHome home;
    ScriptedEngine engine(home.socketPath());
    engine.setGreeting(ScriptedEngine::greetingWithOwnPid());
    engine.on("subscribe", [](const Json&) { return ScriptedEngine::ok(); });
    engine.on("ping", [](const Json&) { return ScriptedEngine::ok(); });
    // The greeting and the replies are set before listening, so they are in place when the client
    // connects.
    ASSERT_TRUE(engine.listen());
    std::shared_ptr<ControlClient> client;
    auto harness =
        std::make_unique<PanelHarness>(PanelHarness::clientLink(home.socketPath(), client));
    harness->build();
    const auto until = [&](const std::function<bool()>& predicate) {
        return harness->until(predicate);
    };
    // A first request proves that the client is connected; only then is there someone to receive
    // the snapshot.
    ASSERT_TRUE(until([&] { return !engine.requests().empty(); }));
    engine.sendLine({{"event",
                      {{"type", "snapshot"},
                       {"hub", {{"configured", true}, {"online", true}, {"email", "me@b.c"}}},
                       {"transfers", Json::array({transfer("old", 100), transfer("new", 200)})}}}});
    // Looked up anew on each call, since the list does not exist until the panel has built it.
    const auto section = [&] {
        return dynamic_cast<DirectionSection*>(harness->view().listWidget("tab:send:newest"));
    };
    ASSERT_TRUE(until([&] { return section() && section()->row("old"); }));
    TransferRow* old = section()->row("old");
    old->expandButton()->click();
    EXPECT_EQ(section()->entries()[2].text, "new");

    // Time 300 passes the 200 of "new", so "old" takes over index 2.
    engine.sendLine({{"event", {{"type", "updated"}, {"transfer", transfer("old", 300)}}}});
    ASSERT_TRUE(until([&] { return section()->entries()[2].text == "old"; }));
    // The same pointer shows that the widget was moved, not rebuilt.
    EXPECT_EQ(section()->row("old"), old);
    EXPECT_TRUE(old->local().expanded);
    EXPECT_TRUE(old->details()->isVisibleTo(old));

    client->stop();
    harness.reset();
}

}  // namespace
}  // namespace omx::test
