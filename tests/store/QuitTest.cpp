// Quitting: the alert while a transfer is active, the parked quit, and the shutdown's reply.
#include "store/StoreFixture.h"

namespace omx::test {
namespace {

// Positions in the alert's list of buttons, "Wait", "Quit Anyway", "Cancel". They have to change
// together with that list.
constexpr std::size_t kWait = 0;
constexpr std::size_t kQuitAnyway = 1;
constexpr std::size_t kCancel = 2;

// Quits are asked for through the store, and their outcome is read in two places: the completion's
// answers in replies, and the shutdown commands on the fake link.
class QuitTest : public StoreFixture {
protected:
    void SetUp() override {
        make();
        connect();
        // Discards the commands that connecting sent, so that the tests see only what a quit
        // sends.
        link->takeCommands();
    }
    // Reports the same transfer, "t1", each time. A later call with "complete" therefore ends the
    // transfer that an earlier one started.
    void active(const std::string& state = "running") {
        event({{"type", "updated"}, {"transfer", transferJson("t1", 1, state)}});
    }
    void quit() {
        store->requestQuit([this](bool terminate) {
            replies.push_back(terminate);
            // Milliseconds since the fake clock's start, so that tests can state the moment of the
            // answer as a small number.
            repliedAt.push_back(clock.now() - FakeScheduler::kDefaultStart);
        });
        clock.drain();
    }
    // Counting takes the commands off the link. A second call counts only the shutdowns sent since
    // the first, so a test must not call it twice for the same expectation.
    int shutdowns() {
        int n = 0;
        for (const auto& command : link->takeCommands()) {
            n += command == "shutdown";
        }
        return n;
    }

    // True lets the application go and false keeps it running; an empty list means that the quit
    // is still undecided.
    std::vector<bool> replies;
    std::vector<std::int64_t> repliedAt;
};

TEST_F(QuitTest, WithNothingActiveTheEngineIsToldAndTheApplicationGoesOnItsAnswer) {
    clock.advance(Millis{1000});
    quit();
    EXPECT_EQ(dialogs.alerts.size(), 0u);
    ASSERT_EQ(link->sent.back().request, (Json{{"cmd", "shutdown"}}));
    // The request may take 30 seconds, but the quit does not wait that long for it: it gives up
    // after one.
    EXPECT_EQ(link->sent.back().timeoutSeconds, 30);
    clock.advance(Millis{200});
    EXPECT_TRUE(replies.empty());
    link->reply("shutdown", CommandResult::success(std::nullopt));
    EXPECT_EQ(replies, std::vector<bool>{true});
    // Asked at 1000 and answered 200 later, the quit goes on at 1200, without waiting for the full
    // second.
    EXPECT_EQ(repliedAt, std::vector<std::int64_t>{1200});
    // A minute passes both the one-second limit and the request's time-out. Neither may call the
    // completion again.
    clock.advance(Millis{60000});
    EXPECT_EQ(replies.size(), 1u);
}

TEST_F(QuitTest, AnEngineThatDoesNotAnswerDelaysTheQuitBy1Second) {
    quit();
    // At 999 milliseconds the quit still waits; the next millisecond makes the full second and
    // lets it go.
    clock.advance(Millis{999});
    EXPECT_TRUE(replies.empty());
    clock.advance(Millis{1});
    EXPECT_EQ(replies, std::vector<bool>{true});
    clock.advance(Millis{30000});  // the request's own time-out
    EXPECT_EQ(replies.size(), 1u);
}

TEST_F(QuitTest, WithoutAConnectionTheImmediateFailureLetsTheApplicationGo) {
    disconnect();
    quit();
    // A failure counts as an answer too. The reply comes at 0 milliseconds, not after the second
    // that a silent engine would cost.
    link->reply("shutdown", CommandResult::failure("Not connected to the transfer service"));
    EXPECT_EQ(replies, std::vector<bool>{true});
    EXPECT_EQ(repliedAt, std::vector<std::int64_t>{0});
}

TEST_F(QuitTest, AnActiveTransferAsksFirst) {
    active();
    quit();
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    const auto& alert = dialogs.alerts[0];
    EXPECT_EQ(alert.message, "A transfer is still in progress");
    EXPECT_EQ(alert.informativeText,
              "Quitting now will interrupt it. You can wait for it to finish instead, or quit "
              "anyway.");
    EXPECT_EQ(alert.buttons, (std::vector<std::string>{"Wait", "Quit Anyway", "Cancel"}));
    EXPECT_EQ(alert.escapeButton, kCancel);
    EXPECT_TRUE(replies.empty());
    // As long as the question is open, the engine hears nothing of the quit.
    EXPECT_EQ(shutdowns(), 0);
}

// One way to close the alert and what must follow from it. No button means that the alert was
// closed without a choice, which has to come out the same as Cancel.
struct AnswerCase {
    std::string name;
    std::optional<std::size_t> button;
    std::vector<bool> replies;
    int shutdowns = 0;
    // True when the quit stays with the store until the transfers end.
    bool parked = false;
};

// GoogleTest finds this by its name and the argument's namespace, and prints the case's name in a
// failure in place of its raw bytes.
void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

// TEST_P needs both bases: the fixture for the store and the interface for GetParam().
class QuitAnswerTest : public QuitTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(QuitAnswerTest, TheAnswerDecides) {
    active("paused");
    quit();
    ASSERT_TRUE(dialogs.answerAlert(GetParam().button));
    // Nobody answers the shutdown in the "QuitAnyway" case, so its true comes only when the full
    // second is over. The other cases show that the same second brings them nothing more.
    clock.advance(Millis{1000});
    EXPECT_EQ(replies, GetParam().replies);
    EXPECT_EQ(shutdowns(), GetParam().shutdowns);
    EXPECT_EQ(store->hasPendingQuit(), GetParam().parked);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, QuitAnswerTest,
    ::testing::Values(AnswerCase{"Cancel", kCancel, {false}, 0, false},
                      AnswerCase{"ClosedWithoutAButton", std::nullopt, {false}, 0, false},
                      AnswerCase{"QuitAnyway", kQuitAnyway, {true}, 1, false},
                      // A paused transfer is still active.
                      AnswerCase{"Wait", kWait, {}, 0, true}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

TEST_F(QuitTest, WaitQuitsAfterTheEventThatLeavesNothingActive) {
    active();
    quit();
    dialogs.answerAlert(kWait);
    // An event that leaves the transfer active, though in another state, must not set off the
    // parked quit.
    active("paused");
    EXPECT_TRUE(store->hasPendingQuit());
    EXPECT_EQ(shutdowns(), 0);
    active("complete");
    EXPECT_FALSE(store->hasPendingQuit());
    EXPECT_EQ(shutdowns(), 1);
    clock.advance(Millis{1000});
    EXPECT_EQ(replies, std::vector<bool>{true});
    // The parked quit is used up. Another event with nothing active sends no second shutdown; the
    // 0 counts only commands since the last count.
    active("complete");
    clock.advance(Millis{1000});
    EXPECT_EQ(shutdowns(), 0);
    EXPECT_EQ(replies.size(), 1u);
}

// Events go on while the alert is open. When the last transfer ends meanwhile, no later event
// may ever come to end the wait: the quit goes ahead at once.
TEST_F(QuitTest, WaitWhenNothingIsActiveAnyMoreQuitsAtOnce) {
    active();
    quit();
    // The transfer ends before the alert is answered, when no quit is parked yet that the event
    // could set off.
    active("complete");
    dialogs.answerAlert(kWait);
    EXPECT_FALSE(store->hasPendingQuit());
    EXPECT_EQ(shutdowns(), 1);
    link->reply("shutdown", CommandResult::success(std::nullopt));
    EXPECT_EQ(replies, std::vector<bool>{true});
}

TEST_F(QuitTest, ASecondWaitReplacesTheFirst) {
    active();
    std::vector<std::string> answered;
    store->requestQuit([&](bool t) { answered.push_back(t ? "first true" : "first false"); });
    dialogs.answerAlert(kWait);
    store->requestQuit([&](bool t) { answered.push_back(t ? "second true" : "second false"); });
    dialogs.answerAlert(kWait);
    active("cancelled");
    clock.advance(Millis{5000});
    // The first completion is dropped without an answer, neither true nor false. Only the second
    // is told, and one shutdown serves for it.
    EXPECT_EQ(answered, std::vector<std::string>{"second true"});
    EXPECT_EQ(shutdowns(), 1);
}

TEST_F(QuitTest, AParkedQuitOfAStoreThatIsGoneDoesNothing) {
    active();
    quit();
    dialogs.answerAlert(kWait);
    // The link and the clock outlive the store. The event and the time that follow must not run
    // the parked completion or touch the destroyed store.
    store.reset();
    link->event({{"type", "updated"}, {"transfer", transferJson("t1", 2, "complete")}});
    clock.advance(Millis{5000});
    EXPECT_TRUE(replies.empty());
    EXPECT_EQ(shutdowns(), 0);
}

// A signal or the end of the session: nobody is there to answer, so an active transfer does not
// keep the application.
TEST_F(QuitTest, WithoutAskingTheEngineIsToldEvenWhileATransferIsActive) {
    active();
    store->quitWithoutAsking([this](bool terminate) { replies.push_back(terminate); });
    clock.drain();
    EXPECT_EQ(dialogs.alerts.size(), 0u);
    EXPECT_EQ(shutdowns(), 1);
    // The limit of one second for a silent engine holds on this way too.
    clock.advance(Millis{999});
    EXPECT_TRUE(replies.empty());
    clock.advance(Millis{1});
    EXPECT_EQ(replies, std::vector<bool>{true});
}

// A second quit while the alert is open only brings it to the front: the two could otherwise be
// answered differently.
TEST_F(QuitTest, OneAlertAtATimeAndAFurtherQuitRaisesIt) {
    active();
    std::vector<std::string> answered;
    store->requestQuit([&](bool t) { answered.push_back(t ? "first true" : "first false"); });
    // This completion is never called, not even with false. Only the quit that opened the alert
    // gets the answer.
    store->requestQuit([&](bool t) { answered.push_back(t ? "second true" : "second false"); });
    EXPECT_EQ(dialogs.openAlerts(), 1u);
    EXPECT_EQ(dialogs.raises, 1);
    dialogs.answerAlert(kCancel);
    clock.advance(Millis{5000});
    EXPECT_EQ(answered, std::vector<std::string>{"first false"});
    EXPECT_EQ(shutdowns(), 0);
    // Answered, the next quit asks again.
    quit();
    EXPECT_EQ(dialogs.openAlerts(), 1u);
}

}  // namespace
}  // namespace omx::test
