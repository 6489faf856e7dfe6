// The connection test's model and the self-diagnosis, driven through the store.
#include "StoreFixture.h"

namespace omx::test {
namespace {

using Mode = ConnectionTest::Mode;

// Tests tell reports apart by the request id alone, so the other parts stay the same for each id.
// The verdict, the details and both people are filled in so that the report parses with its own
// values rather than defaults.
Json report(const std::string& id, bool ok = true) {
    return {{"requestId", id},
            {"verdict", {{"ok", ok}, {"summary", "Direct connection works"}}},
            {"details", "udp ok"},
            {"tester", {{"email", "ann@x.com"}}},
            {"tested", {{"email", "bo@x.com"}}}};
}

class ConnectionTestTest : public StoreFixture {
protected:
    // Connecting sends commands of its own, "subscribe" among them. They are cleared here so that
    // a test can expect link->sent to be empty or to hold just what the connection test sent.
    void SetUp() override {
        make();
        connect();
        link->sent.clear();
    }
    const ConnectionTest& t() { return store->connectionTest(); }
    // Progress carries the request id at the top level of the event, while an ask nests its fields
    // under "probe" and a finished test nests its report under "report". The store has to find the
    // id in all three places.
    void progress(const std::string& id, const std::string& step) {
        event({{"type", "probe_progress"}, {"requestId", id}, {"step", step}});
    }
    void done(const Json& r) { event({{"type", "probe_done"}, {"report", r}}); }
    void ask(const std::string& id) {
        event({{"type", "probe_incoming"},
               {"probe", {{"requestId", id}, {"fromEmail", "cy@x.com"}}}});
    }
};

// Reading is lenient about everything but the identity: without a text request id there is no
// result at all, while a missing or mistyped verdict, text or person falls back to the default of
// its field.
TEST_F(ConnectionTestTest, ReportsAreReadWithTheirDefaults) {
    struct Case {
        const char* name;
        Json value;
        std::optional<ProbeResult> expected;
    };
    // Expected values start from a default ProbeResult, so a case names just the fields that
    // differ. If a default changes, these cases follow it without an edit.
    const auto with = [](auto change) {
        ProbeResult r;
        r.requestId = "r1";
        change(r);
        return r;
    };
    const std::vector<Case> cases{
        {"not an object", Json::array(), std::nullopt},
        {"no request id", Json{{"verdict", {{"ok", true}}}}, std::nullopt},
        {"a request id that is not text", Json{{"requestId", 4}}, std::nullopt},
        {"no verdict", Json{{"requestId", "r1"}}, with([](ProbeResult&) {})},
        {"a verdict that is not an object", Json{{"requestId", "r1"}, {"verdict", true}},
         with([](ProbeResult&) {})},
        {"an empty summary stays empty",
         Json{{"requestId", "r1"}, {"verdict", {{"ok", true}, {"summary", ""}, {"nextStep", "x"}}}},
         with([](ProbeResult& r) {
             // The summary is present and empty, so it must come through as "" and not be taken
             // for a missing one. It is assigned here because the default from ProbeResult would
             // otherwise be expected.
             r.ok = true;
             r.summary = "";
             r.nextStep = "x";
         })},
        {"mistyped parts take their defaults",
         Json{{"requestId", "r1"},
              {"verdict", {{"ok", "yes"}, {"summary", 3}}},
              {"details", 5},
              {"tester", "ann@x.com"},
              {"tested", {{"email", "bo@x.com"}}}},
         with([](ProbeResult& r) { r.testedEmail = "bo@x.com"; })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = ProbeResult::from(c.value);
        ASSERT_EQ(read.has_value(), c.expected.has_value());
        // Rejected values have nothing more to compare; the line above has already checked that
        // the rejection was expected.
        if (!read) continue;
        // raw is the whole object; its bytes are the writer's, so it is compared parsed.
        EXPECT_EQ(Json::parse(read->raw), c.value);
        // The expected results are built without raw. It has just been checked by itself, so it is
        // emptied here to let the comparison below cover the remaining fields.
        read->raw.clear();
        EXPECT_EQ(*read, *c.expected);
    }
    // An ask needs both its request id and the sender's address. The name is optional: the number
    // 3 in its place is read as no name and does not cost the whole ask, whereas the missing
    // address below does.
    const auto askRead =
        ProbeAsk::from(Json{{"requestId", "q"}, {"fromEmail", "a@b"}, {"testerName", 3}});
    ASSERT_TRUE(askRead);
    EXPECT_EQ(askRead->testerName, std::nullopt);
    EXPECT_FALSE(ProbeAsk::from(Json{{"requestId", "q"}}));
}

TEST_F(ConnectionTestTest, StartTrimsAndChecksOnlyForAnAtSign) {
    // The input is refused before anything changes: no command goes out and the page stays at
    // pick, so the user can correct the address in place.
    store->startConnectionTest("nobody");
    EXPECT_EQ(store->lastError().get(), "Type the email address of the person to test with.");
    EXPECT_EQ(t().mode.get(), Mode::pick);
    EXPECT_TRUE(link->sent.empty());

    // Trimming has to cover the no-break space, which often comes along with pasted text, as well
    // as the plain space and the newline. The escape takes exactly four hex digits, so the "b" of
    // the address is not swallowed by it.
    store->startConnectionTest(" \u00A0bo@x.com \n");
    EXPECT_EQ(lastSent(), (Json{{"cmd", "probe"}, {"email", "bo@x.com"}}));
    EXPECT_EQ(t().runningTo.get(), "bo@x.com");
    // "asking" is the store's own word for the time before the first progress event, when the test
    // has no id yet.
    EXPECT_EQ(t().step.get(), "asking");
    EXPECT_EQ(t().mode.get(), Mode::running);

    // A failure while running falls back to the pick page with the plain message.
    reply("probe", CommandResult::failure("Not connected to the transfer service"));
    EXPECT_EQ(store->lastError().get(), "Not connected to the transfer service");
    EXPECT_EQ(t().mode.get(), Mode::pick);

    // A lone "@" passes, which shows that nothing beyond the presence of the sign is checked here.
    // Whether the address exists is left for the reply to tell.
    store->startConnectionTest("@");
    EXPECT_EQ(lastSent(), (Json{{"cmd", "probe"}, {"email", "@"}}));
}

TEST_F(ConnectionTestTest, ReportsAreShownOnceHeldWhileAnotherRunsAndAdoptedIds) {
    store->startConnectionTest("bo@x.com");
    // Progress outside a running test is ignored; the first one names the test.
    progress("t1", "connecting");
    // The id is not known when the test starts. The first progress event supplies it, and from
    // then on events are matched against it, so the progress for "other" below leaves the step at
    // "connecting".
    EXPECT_EQ(t().runningId, "t1");
    EXPECT_EQ(t().step.get(), "connecting");
    progress("other", "measuring");
    EXPECT_EQ(t().step.get(), "connecting");
    // Progress without a step still belongs to the running test. It empties the step instead of
    // keeping the old "connecting" on the page.
    event({{"type", "probe_progress"}, {"requestId", "t1"}});
    EXPECT_EQ(t().step.get(), "");

    // Two reports for other requests: only the later is held.
    done(report("x1"));
    done(report("x2"));
    // Because the running test already has the id t1, a report with another id cannot be its own.
    // It is put aside without disturbing the page, and x2 takes the place of x1 in the single held
    // slot.
    EXPECT_EQ(t().mode.get(), Mode::running);
    ASSERT_TRUE(t().held);
    EXPECT_EQ(t().held->requestId, "x2");

    // The test's own report, by reply and by event, is shown once.
    posted.clear();
    // The same report can arrive twice, as the reply to "probe" and as an event. The first arrival
    // ends the run and asks for the panel; the second must change nothing, which is why posted
    // holds one entry below and not two.
    reply("probe", CommandResult::success(report("t1")));
    done(report("t1"));
    EXPECT_EQ(t().mode.get(), Mode::result);
    EXPECT_EQ(t().result.get()->requestId, "t1");
    EXPECT_EQ(posted, std::vector<std::string>{PanelStore::kWantsPanelOpen});
    EXPECT_FALSE(t().runningTo.get());

    // "Done" shows the held report at once; the next "Done" closes without asks.
    store->finishReadingConnectionTest();
    // Finishing the first report takes the held one out and shows it, so the mode goes from result
    // to result. With nothing held and no asks waiting, the second call has nothing left to show
    // and closes the sheet.
    EXPECT_EQ(t().mode.get(), Mode::result);
    EXPECT_EQ(t().result.get()->requestId, "x2");
    store->finishReadingConnectionTest();
    EXPECT_EQ(t().mode.get(), Mode::pick);
    EXPECT_FALSE(t().showing.get());
    // Progress that trails in after the end must not bring the finished test back to life: with no
    // test running, its id is not adopted again.
    progress("t1", "late");
    EXPECT_EQ(t().mode.get(), Mode::pick);
}

TEST_F(ConnectionTestTest, AReportBeforeTheFirstProgressIsShownAndTheTestDropped) {
    // No progress has come yet, so the store has no id to compare the report with. It cannot hold
    // x1 as a stranger's and takes it as the outcome, unlike the previous test, where t1 was known
    // and x1 was held.
    store->startConnectionTest("bo@x.com");
    done(report("x1"));
    EXPECT_EQ(t().mode.get(), Mode::result);
    EXPECT_EQ(t().result.get()->requestId, "x1");
    // A successful "probe" without a report leaves the page as it is.
    reply("probe", CommandResult::success(Json{{"pending", true}}));
    EXPECT_EQ(t().mode.get(), Mode::result);
    // The menu after a result opens the pick page.
    store->openConnectionTest();
    // Opening from the menu leaves the old result behind instead of showing it again, and the
    // sheet is visible.
    EXPECT_EQ(t().mode.get(), Mode::pick);
    EXPECT_TRUE(t().showing.get());
}

TEST_F(ConnectionTestTest, AStopBeforeTheIdIsSentWhenTheIdArrives) {
    store->startConnectionTest("bo@x.com");
    link->sent.clear();
    // Cancelling needs the request id, which is not there yet. The wish to stop is remembered, the
    // page says "stopping" at once, and no command is sent.
    store->stopConnectionTest();
    EXPECT_EQ(t().step.get(), "stopping");
    EXPECT_TRUE(link->sent.empty());
    progress("t1", "connecting");
    // The first progress brings the id t1, and the remembered stop is sent with it. The step stays
    // at "stopping" although the event said "connecting", so the user does not see the request
    // undone.
    ASSERT_EQ(link->sent.size(), 1u);
    EXPECT_EQ(link->sent[0].request, (Json{{"cmd", "probe_cancel"}, {"requestId", "t1"}}));
    EXPECT_EQ(t().step.get(), "stopping");
    // Once only: later progress replaces the word and sends nothing more.
    progress("t1", "measuring");
    EXPECT_EQ(t().step.get(), "measuring");
    EXPECT_EQ(link->sent.size(), 1u);
}

TEST_F(ConnectionTestTest, AsksAreListedOnceAndAnsweredAtOnce) {
    // The first ask opens the sheet and asks for the panel. Both effects are cleared away before
    // the repeats, so that anything seen later comes from a new ask.
    ask("q1");
    posted.clear();
    store->closeConnectionTest();
    // Again by event and by the list after a snapshot: listed once, the sheet stays closed.
    ask("q1");
    link->sent.clear();
    // A snapshot makes the store fetch the waiting asks with "probes", which is the command
    // answered next. Asks that arrived while the panel was not connected are found this way.
    event({{"type", "snapshot"}});
    reply("probes",
          CommandResult::success(Json{{{"requestId", "q1"}, {"fromEmail", "cy@x.com"}},
                                      {{"requestId", "q2"}},
                                      {{"requestId", "q3"}, {"fromEmail", "dee@x.com"}}}));
    // Of the three in the reply, q1 is already listed and q2 has no sender's address, so q3 alone
    // is added: q1 and q3 make two. The one posted entry and the opened sheet are therefore q3's
    // doing.
    ASSERT_EQ(t().asks.get().size(), 2u);
    EXPECT_EQ(t().asks.get()[1].requestId, "q3");
    EXPECT_EQ(posted, std::vector<std::string>{PanelStore::kWantsPanelOpen});
    EXPECT_TRUE(t().showing.get());

    // An ask can be settled without an answer from this panel. The event takes it off the list,
    // leaving q1.
    event({{"type", "probe_resolved"}, {"requestId", "q3"}});
    EXPECT_EQ(t().asks.get().size(), 1u);

    // The ask leaves the list before any reply arrives, so it cannot be answered twice. Its id is
    // already known, so the test is followed as q1 from the start, with "connecting" as its step
    // instead of "asking".
    store->answerConnectionTest(t().asks.get()[0], true);
    EXPECT_TRUE(t().asks.get().empty());
    EXPECT_EQ(lastSent(), (Json{{"cmd", "probe_answer"}, {"requestId", "q1"}, {"accept", true}}));
    EXPECT_EQ(t().mode.get(), Mode::running);
    EXPECT_EQ(t().runningId, "q1");
    EXPECT_EQ(t().step.get(), "connecting");
    EXPECT_EQ(t().runningTo.get(), "cy@x.com");

    // Allowed while another test runs: not followed.
    ask("q4");
    // The answer is still given, but the page follows one test at a time and stays with q1.
    store->answerConnectionTest(t().asks.get()[0], true);
    EXPECT_EQ(t().runningId, "q1");
}

TEST_F(ConnectionTestTest, AFailedAllowReturnsToThePickStep) {
    ask("q1");
    store->answerConnectionTest(t().asks.get()[0], true);
    // Allowing had already moved the page to running. The failure has to take back the id and the
    // address as well as the mode, or later events for q1 would still match. The ask itself does
    // not return to the list.
    reply("probe_answer", CommandResult::failure("Connection lost"));
    EXPECT_EQ(store->lastError().get(), "Connection lost");
    EXPECT_EQ(t().mode.get(), Mode::pick);
    EXPECT_FALSE(t().runningId);
    EXPECT_FALSE(t().runningTo.get());
    EXPECT_TRUE(t().asks.get().empty());
    EXPECT_TRUE(store->quietEnough() || t().showing.get());

    // A failed answer for a test that is not followed leaves the followed one alone.
    store->startConnectionTest("bo@x.com");
    progress("t1", "connecting");
    ask("q2");
    // The ask q2 is allowed while t1 is followed, so its failure carries no weight for the page:
    // mode and id still belong to t1.
    store->answerConnectionTest(t().asks.get()[0], true);
    reply("probe_answer", CommandResult::failure("Connection lost"));
    EXPECT_EQ(t().mode.get(), Mode::running);
    EXPECT_EQ(t().runningId, "t1");
}

TEST_F(ConnectionTestTest, AWatchdogEndsATestWhoseReportNeverCame) {
    store->startConnectionTest("bo@x.com");
    // "pending" means that the report will follow as an event. The run goes on after this reply,
    // and without the watchdog a lost event would leave it running for ever and quietEnough false
    // with it.
    reply("probe", CommandResult::success(Json{{"pending", true}}));
    EXPECT_EQ(t().mode.get(), Mode::running);
    EXPECT_FALSE(store->quietEnough());
    // The two steps pin the limit to the millisecond: still running at kWatchdogMs - 1, ended at
    // kWatchdogMs.
    clock.advance(Millis(ConnectionTest::kWatchdogMs - 1));
    EXPECT_EQ(t().mode.get(), Mode::running);
    clock.advance(Millis(1));
    EXPECT_EQ(t().mode.get(), Mode::pick);
    EXPECT_EQ(store->lastError().get(), "The test ended without a result.");

    // A test whose report came is not touched by its watchdog, nor is a newer test.
    store->startConnectionTest("bo@x.com");
    clock.advance(Millis(1000));
    store->startConnectionTest("cy@x.com");
    reply("probe", CommandResult::success(std::nullopt));
    reply("probe", CommandResult::success(std::nullopt));
    // The clock now stands kWatchdogMs after the first start but 1000 ms short of that after the
    // second. A watchdog that did not check which test it was set for would end the newer one
    // here.
    clock.advance(Millis(ConnectionTest::kWatchdogMs - 1000));
    EXPECT_EQ(t().mode.get(), Mode::running);
    EXPECT_EQ(t().runningTo.get(), "cy@x.com");
}

TEST_F(ConnectionTestTest, QuietEnoughWaitsForBothSheetsAndARunningTest) {
    ASSERT_TRUE(store->quietEnough());
    store->openConnectionTest();
    EXPECT_FALSE(store->quietEnough());
    store->closeConnectionTest();
    store->startConnectionTest("bo@x.com");
    EXPECT_FALSE(store->quietEnough());
    // No progress was sent, so this report is shown straight away and ends the run. Finishing it
    // closes the sheet, and with neither a sheet nor a test left the store is quiet again.
    done(report("t1"));
    store->finishReadingConnectionTest();
    EXPECT_TRUE(store->quietEnough());
    store->openDiagnosis();
    EXPECT_FALSE(store->quietEnough());
}

TEST_F(ConnectionTestTest, DiagnosisFindingsAreReadOneByOne) {
    struct Case {
        const char* name;
        Json items;
        std::vector<DiagnoseItem> expected;
    };
    // Braces decide the JSON type: a list of pairs that each begin with a text becomes an object,
    // and one more pair of braces makes a list holding that object. The last case has the outer
    // list left out and is therefore a single object.
    const std::vector<Case> cases{
        {"defaults for title, detail and fix",
         Json{{{"id", "router"}, {"status", "warn"}}},
         {{.id = "router",
           .status = "warn",
           .title = "router",
           .detail = "",
           .fix = std::nullopt}}},
        {"all parts",
         Json{{{"id", "fw"},
               {"status", "bad"},
               {"title", "Firewall"},
               {"detail", "d"},
               {"fix", "f"}}},
         {{.id = "fw", .status = "bad", .title = "Firewall", .detail = "d", .fix = "f"}}},
        {"no text id or status is left out",
         Json{{{"status", "ok"}},
              {{"id", 3}, {"status", "ok"}},
              {{"id", "a"}},
              {{"id", "b"}, {"status", "ok"}}},
         {{.id = "b", .status = "ok", .title = "b", .detail = "", .fix = std::nullopt}}},
        {"one element that is not an object drops them all",
         Json{{{"id", "a"}, {"status", "ok"}}, "text"},
         {}},
        {"not a list", Json{{"id", "a"}}, {}},
    };
    // The list is passed by pointer so that a reply without "items" can be told from one with an
    // empty list; the null case after the loop gives no findings.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DiagnoseItem::findings(&c.items), c.expected);
    }
    EXPECT_TRUE(DiagnoseItem::findings(nullptr).empty());
}

TEST_F(ConnectionTestTest, ADiagnosisShowsItsReplyAndOnlyTheLatestRunCounts) {
    const Diagnosis& d = store->diagnose();
    // Opening the sheet also starts a run, so the "diagnose_self" answered next is already
    // waiting.
    store->openDiagnosis();
    EXPECT_EQ(d.mode.get(), Diagnosis::Mode::running);
    reply("diagnose_self",
          CommandResult::success(Json{{"items", {{{"id", "net"}, {"status", "ok"}}}},
                                      {"summary", "All good"},
                                      {"details", "report"}}));
    EXPECT_EQ(d.mode.get(), Diagnosis::Mode::result);
    EXPECT_EQ(d.items.get().size(), 1u);
    EXPECT_EQ(d.summary.get(), "All good");
    EXPECT_FALSE(d.ok.get());  // no "ok": not in order
    EXPECT_EQ(d.details.get(), "report");

    // Two runs: the first one's late failure is dropped, the second's reply shown.
    store->runDiagnosis();
    store->runDiagnosis();
    // Replies are given to the waiting commands in order, so this one belongs to the first of the
    // two runs. The second run has replaced it, hence the sheet stays open and no error is shown.
    reply("diagnose_self", CommandResult::failure("old"));
    EXPECT_TRUE(d.showing.get());
    EXPECT_EQ(store->lastError().get(), std::nullopt);
    reply("diagnose_self", CommandResult::success(
                               Json{{"items", Json::array()}, {"ok", true}, {"summary", "Fine"}}));
    // The new result replaces the old one as a whole: the empty list removes the earlier "net"
    // finding instead of leaving it beside the new summary.
    EXPECT_TRUE(d.items.get().empty());
    EXPECT_TRUE(d.ok.get());

    // A failure closes the sheet with the plain message; the earlier result stays.
    store->runDiagnosis();
    reply("diagnose_self",
          CommandResult::failure("The transfer service isn't responding. Try again in a moment."));
    EXPECT_FALSE(d.showing.get());
    EXPECT_EQ(store->lastError().get(),
              "The transfer service isn't responding. Try again in a moment.");
    // The failure closes the sheet without touching the last result. The mode stays at running
    // because no new result came to change it; opening the sheet starts another run anyway.
    EXPECT_EQ(d.summary.get(), "Fine");
    EXPECT_EQ(d.mode.get(), Diagnosis::Mode::running);

    // A reply that is not an object is a failure, not a running screen for good.
    store->openDiagnosis();
    // The command succeeded, but a bare text holds no findings or summary. Treating it as a
    // failure closes the sheet, where waiting for a better reply would never end.
    reply("diagnose_self", CommandResult::success(Json("done")));
    EXPECT_FALSE(d.showing.get());
    EXPECT_EQ(store->lastError().get(), "Unexpected reply from the service");
}

}  // namespace
}  // namespace omx::test
