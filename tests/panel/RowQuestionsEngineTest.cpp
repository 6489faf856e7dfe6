// The questions under a row with the real control client against the scripted engine: what
// reaches the engine's socket is exactly each answer's command, and a refusal shows.
#include <gtest/gtest.h>

#include <thread>

#include "engine/ControlClient.h"
#include "kit/qt/CheckToggle.h"
#include "kit/qt/StyledButton.h"
#include "panel/qt/DirectionSection.h"
#include "panel/qt/RowQuestions.h"
#include "panel/qt/TransferRow.h"
#include "store/EngineLink.h"
#include "support/ScriptedEngine.h"
#include "support/TempHome.h"
#include "support/qt/PanelHarness.h"

namespace omx::test {
namespace {

using Json = nlohmann::json;

// A running transfer at 10 of 100 bytes. The extra fields are merged last, so they add the
// question and could also replace a default such as the state.
Json receive(const std::string& id, Json more) {
    Json t{{"id", id},        {"direction", "receive"}, {"state", "running"},
           {"peer", "a@b.c"}, {"totalBytes", 100},      {"bytesDone", 10},
           {"label", id},     {"createdAt", 100},       {"updatedAt", 100}};
    t.update(more);
    return t;
}

TEST(RowQuestionsEngineTest, EachAnswerReachesTheEngineAsExactlyItsCommand) {
    TempHome home;
    ScriptedEngine engine(home.socketPath());
    engine.setGreeting(ScriptedEngine::greetingWithOwnPid());
    // The handlers are in place before listen(), so the client's first requests already find an
    // answer. Clashes are refused on purpose, while space questions succeed.
    for (const char* command : {"subscribe", "ping", "resolve_space"})
        engine.on(command, [](const Json&) { return ScriptedEngine::ok(); });
    engine.on("resolve_collision",
              [](const Json&) { return ScriptedEngine::fail("that clash was answered already"); });
    ASSERT_TRUE(engine.listen());
    std::shared_ptr<ControlClient> client;
    // Held by pointer so that the test can end the panel itself, after the client has stopped and
    // while the scripted engine and the temporary home still exist.
    auto harness =
        std::make_unique<PanelHarness>(PanelHarness::clientLink(home.socketPath(), client));
    harness->build();
    const auto until = [&](const std::function<bool()>& predicate) {
        return harness->until(predicate);
    };
    // The first request proves that the client is connected. A snapshot sent earlier would have no
    // one to receive it.
    ASSERT_TRUE(until([&] { return !engine.requests().empty(); }));
    const Json clash = {{"relativePath", "a/b.jpg"}, {"existingSize", 10}, {"incomingSize", 20}};
    const Json space = {{"relativePath", ""}, {"needed", 5000}, {"destRoot", "/d"}};
    engine.sendLine({{"event",
                      {{"type", "snapshot"},
                       {"hub", {{"configured", true}, {"online", true}, {"email", "me@b.c"}}},
                       {"transfers", Json::array({receive("c1", {{"pendingCollision", clash}}),
                                                  receive("s1", {{"pendingSpace", space}})})}}}});
    const auto row = [&](const std::string& id) -> TransferRow* {
        auto* section =
            dynamic_cast<DirectionSection*>(harness->view().listWidget("tab:receive:newest"));
        return section ? section->row(id) : nullptr;
    };
    harness->store->setActiveTab(TransferTab::receive);
    ASSERT_TRUE(until([&] { return row("c1") && row("s1"); }));
    // The last request of this command, without the envelope's number.
    const auto lastOf = [&](const std::string& command) {
        Json found;
        for (const auto& request : engine.requests()) {
            if (request.value("cmd", "") == command) found = request;
        }
        // Without a match, found is still null, and erasing a key from null throws in
        // nlohmann::json. Null also counts as empty, which the wait for resolve_space below relies
        // on.
        if (found.is_object()) found.erase("reqId");
        return found;
    };

    CollisionPrompt* prompt = row("c1")->collisionPrompt();
    ASSERT_NE(prompt, nullptr);
    // The toggle is set before the answer, so it has to travel with "Decline" as applyToAll in the
    // same command.
    prompt->applyAllToggle()->click();
    prompt->button("Decline")->click();
    // The error can appear only after the engine has refused, so by then the request is on record
    // and can be compared in full.
    ASSERT_TRUE(until([&] { return harness->store->lastError().get().has_value(); }));
    EXPECT_EQ(lastOf("resolve_collision"), (Json{{"cmd", "resolve_collision"},
                                                 {"id", "c1"},
                                                 {"decision", "decline"},
                                                 {"applyToAll", true}}));
    EXPECT_EQ(harness->store->lastError().get(), "that clash was answered already");
    // A refusal leaves the question open: the row keeps the very same prompt and does not build a
    // new one.
    EXPECT_EQ(row("c1")->collisionPrompt(), prompt);

    row("s1")->spacePrompt()->retryButton()->click();
    // Comparing the whole object means that an extra field in the command would fail the test as
    // well as an absent one.
    ASSERT_TRUE(until([&] { return !lastOf("resolve_space").empty(); }));
    EXPECT_EQ(lastOf("resolve_space"),
              (Json{{"cmd", "resolve_space"}, {"id", "s1"}, {"action", "retry"}}));

    client->stop();
    harness.reset();
}

}  // namespace
}  // namespace omx::test
