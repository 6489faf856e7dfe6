// The panel with the real control client against the scripted engine on a real socket.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <thread>

#include "engine/ControlClient.h"
#include "kit/qt/CodeBoxes.h"
#include "kit/qt/StyledButton.h"
#include "panel/qt/OfflineView.h"
#include "panel/qt/OnboardingView.h"
#include "store/EngineLink.h"
#include "support/ScriptedEngine.h"
#include "support/TempHome.h"
#include "support/qt/PanelHarness.h"

namespace omx::test {
namespace {

using Json = nlohmann::json;

// Creates a client on the socket path inside the test's temporary home, the same path the scripted
// engine uses, so the two meet without touching a real service.
std::shared_ptr<ControlClient> quickClient(const TempHome& home, Scheduler& scheduler) {
    ControlClient::Options options;
    // Reconnects without the real back-off, so a test does not wait for it.
    options.sleep = [](Millis) { std::this_thread::sleep_for(std::chrono::milliseconds(10)); };
    return ControlClient::create(home.socketPath().string(), scheduler, options);
}

// Puts a scripted engine at one end of a socket and the panel with its client at the other. SetUp
// only prepares the replies: nothing listens until a test calls engine->listen(), so a test
// decides whether the engine is there before the panel, and may swap the engine first. make() then
// builds the client and the panel.
class PanelEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<ScriptedEngine>(home.socketPath());
        engine->setGreeting(ScriptedEngine::greetingWithOwnPid());
        engine->on("subscribe", [](const Json&) { return ScriptedEngine::ok(); });
        engine->on("ping", [](const Json&) { return ScriptedEngine::ok(); });
        engine->on("settings", [](const Json&) { return ScriptedEngine::ok(Json::object()); });
        engine->on("auth_request", [](const Json&) { return ScriptedEngine::ok(); });
        // The one reply that depends on its request. Any code but 123456 is refused, and a missing
        // code reads as "" and is refused too, so a test can go through a failure and then a
        // success with the same script.
        engine->on("auth_verify", [](const Json& request) {
            if (request.value("code", "") != "123456") {
                return ScriptedEngine::fail("That code is not right.");
            }
            return ScriptedEngine::ok(
                {{"configured", true}, {"online", true}, {"email", request.value("email", "")}});
        });
        engine->on("compose_send", [](const Json&) { return ScriptedEngine::ok(); });
    }
    void TearDown() override {
        // The client was created with the scheduler the harness handed over, so it is stopped
        // before the harness is destroyed. The check covers a test that ends before make().
        if (client) client->stop();
        harness.reset();
    }

    PanelHarness& make() {
        // The harness calls this factory with its scheduler. The client is kept in the fixture as
        // well as in the link, because TearDown needs it to call stop().
        harness = std::make_unique<PanelHarness>([this](Scheduler& scheduler) {
            client = quickClient(home, scheduler);
            return std::make_shared<ClientLink>(client);
        });
        harness->build();
        return *harness;
    }
    bool until(const std::function<bool()>& predicate) { return harness->until(predicate); }
    // Filters the engine's recorded requests afresh on each call, so it can be polled from
    // until(). A request without a "cmd" reads as "" and is left out.
    std::vector<Json> requests(const std::string& command) const {
        std::vector<Json> found;
        for (const auto& request : engine->requests()) {
            if (request.value("cmd", "") == command) found.push_back(request);
        }
        return found;
    }

    // Members are destroyed in reverse order, so the temporary home with the socket path outlives
    // the engine and the client.
    TempHome home;
    std::unique_ptr<ScriptedEngine> engine;
    std::shared_ptr<ControlClient> client;
    std::unique_ptr<PanelHarness> harness;
};

TEST_F(PanelEngineTest, SigningInWithTheCodeEndsOnTheMainList) {
    ASSERT_TRUE(engine->listen());
    make();
    // The replies travel over a real socket, so each step waits for its effect. A failed wait ends
    // the test here, before the null view could be used.
    ASSERT_TRUE(until([&] { return harness->view().onboardingView() != nullptr; }));
    OnboardingView* signIn = harness->view().onboardingView();
    QTest::keyClicks(signIn->emailField(), "ann@example.com");
    signIn->mainButton()->click();
    ASSERT_TRUE(until([&] { return signIn->model().stage() == OnboardingModel::Stage::code; }));
    // Filling in six digits is enough to send them: the main button is not pressed again after the
    // first stage.
    signIn->codeBoxes()->setCode("000000");
    ASSERT_TRUE(until([&] { return signIn->codeBoxes()->isInvalid(); }));
    signIn->codeBoxes()->setCode("");
    signIn->codeBoxes()->setCode("123456");
    // This test pushes no hub event, so the move to the main list comes from the auth_verify reply
    // alone.
    ASSERT_TRUE(until([&] { return harness->view().mainList() != nullptr; }));

    ASSERT_EQ(requests("auth_request").size(), 1u);
    EXPECT_EQ(requests("auth_request")[0]["email"], "ann@example.com");
    const auto verifies = requests("auth_verify");
    // One request for 000000 and one for 123456. Emptying the boxes in between sent nothing.
    ASSERT_EQ(verifies.size(), 2u);
    EXPECT_EQ(verifies[1]["email"], "ann@example.com");
    EXPECT_EQ(verifies[1]["code"], "123456");
}

TEST_F(PanelEngineTest, ADropSendsComposeWithTheExactPaths) {
    ASSERT_TRUE(engine->listen());
    make();
    // Waiting for the view alone is not enough: the event below is pushed to the client, so its
    // subscribe request must have arrived first.
    ASSERT_TRUE(until([&] {
        return harness->view().onboardingView() != nullptr && !requests("subscribe").empty();
    }));
    // Signs in through a pushed status, which is shorter than going through the code stage again.
    engine->sendLine(
        {{"event",
          {{"type", "hub"},
           {"status", {{"configured", true}, {"online", true}, {"email", "a@b.c"}}}}}});
    ASSERT_TRUE(until([&] { return harness->view().mainList() != nullptr; }));

    QMimeData data;
    // The names hold a space, an umlaut and an ampersand, which must arrive unescaped. The ftp
    // address has no local path and must be dropped from the list.
    data.setUrls({QUrl::fromLocalFile("/home/ann/Report 2026.pdf"),
                  QUrl::fromLocalFile("/home/ann/Fotos/Ä&ö"), QUrl("ftp://example.com/x")});
    // Enter comes before drop, as in a real drag. Both events go straight to the panel's view, so
    // no drag of the window system is needed.
    QDragEnterEvent enter(QPoint(50, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&harness->view(), &enter);
    QDropEvent drop(QPointF(50, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&harness->view(), &drop);
    ASSERT_TRUE(until([&] { return !requests("compose_send").empty(); }));
    const auto composes = requests("compose_send");
    // The wait above ends with the first request, and the count then shows that both files travel
    // in that one request.
    ASSERT_EQ(composes.size(), 1u);
    EXPECT_EQ(composes[0]["paths"], Json({"/home/ann/Report 2026.pdf", "/home/ann/Fotos/Ä&ö"}));
    EXPECT_EQ(composes[0]["source"], "drop");
}

// An engine that takes the connection but never answers, or answers only garbage and half
// lines, has said nothing about the account: the panel says it is not answering instead of
// offering to sign in, until it answers.
TEST_F(PanelEngineTest, AnEngineThatDoesNotAnswerIsNotTakenForSignedOut) {
    // Replaces the engine from SetUp together with its scripted replies. This has to happen before
    // listen() and make(), so that the panel only ever meets the silent one.
    engine = std::make_unique<ScriptedEngine>(home.socketPath());
    engine->setGreeting(std::nullopt);
    ASSERT_TRUE(engine->listen());
    make();
    // A settings request on the engine's side proves that the client is connected, so what follows
    // is about silence and not about a missing connection.
    ASSERT_TRUE(until([&] { return !requests("settings").empty(); }));
    // Sends a line that is not JSON, an object with nothing but a reqId, an array, and the start
    // of an event that breaks off inside "hub" with no line end.
    engine->sendRaw("garbage\n{\"reqId\": \"x\"}\n[1,2]\n{\"event\":{\"type\":\"hu");
    // Moves the test clock by one health period, so the ping falls due without real waiting.
    harness->clock.advance(EngineHealth::kHealthPeriod);
    ASSERT_TRUE(until([&] { return !requests("ping").empty(); }));
    // Lets the panel work off what has arrived, because a missing sign-in view proves nothing
    // while events are still pending.
    harness->settle();
    EXPECT_EQ(harness->view().onboardingView(), nullptr);
    OfflineView* offline = harness->view().offlineView();
    ASSERT_NE(offline, nullptr);
    EXPECT_EQ(offline->face().title, "The transfer service is not answering");
    EXPECT_FALSE(offline->face().button);

    // The rest of the half line, and the engine has answered.
    engine->sendRaw("b\",\"status\":{\"configured\":false}}}\n");
    // Joined with the kept half, "hu" and "b" make one complete hub event with configured false.
    // Only now is it known that nobody is signed in, so the sign-in view appears.
    ASSERT_TRUE(until([&] { return harness->view().onboardingView() != nullptr; }));
}

TEST_F(PanelEngineTest, StartServiceStartsTheEngineAndThePanelConnects) {
    make();
    // Nobody listens on the socket yet. Moving the clock to the end of the starting phase makes
    // the offline view stop saying that the service is starting, and the button can be used.
    harness->clock.advance(EngineHealth::kStartingServiceEnd);
    harness->settle();
    OfflineView* offline = harness->view().offlineView();
    ASSERT_NE(offline, nullptr);
    ASSERT_FALSE(offline->face().starting);
    // Set before the click, which runs it. A failed ASSERT inside the lambda leaves only the
    // lambda, and the wait for the sign-in view below would then fail as well.
    harness->context->startService = [&] { ASSERT_TRUE(engine->listen()); };
    offline->findChild<AccentButton*>("StartService")->click();
    EXPECT_TRUE(harness->store->startingService().get());
    // Nothing tells the client to connect again: its own retries, 10 ms apart here, find the
    // socket once the engine listens.
    ASSERT_TRUE(until([&] { return harness->view().onboardingView() != nullptr; }));
    EXPECT_TRUE(harness->store->health().connected.get());
}

}  // namespace
}  // namespace omx::test
