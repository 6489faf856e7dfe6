/*
 * Drives a development engine through its JSON commands and checks the refusals, results and
 * events that come back. A test starts an EngineSession with entries that pick the demo data or a
 * fixture folder, finds a transfer's id in the snapshot, sends commands and reads what the engine
 * then reports about that transfer. Reports are read in the order of the commands that cause them,
 * so a step added in the middle has to consume its own report as well. Sessions are not shared
 * between tests, so a command that cancels, clears or deletes cannot disturb another test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "EngineSession.h"
#include "engine/ScheduledJob.h"
#include "engine/Transfer.h"

namespace omx::test {
namespace {

using nlohmann::json;

// Keeps the demo from moving on by itself while a test runs, so that a report can be put down to
// the command before it. The tests that wait for a transfer to complete, or for the other side to
// agree, leave this entry out.
const std::string kStill = "OMX_DEV_TICK_MS=60000";
const std::string kDemo = "OMX_DEV_DEMO=1";

// The demo's transfer whose "label" is given, or the first in that state.
std::string transferId(const EngineSession& engine, const std::string& labelOrState) {
    // Label and state share one argument and the first match in snapshot order wins, so "complete"
    // finds the first transfer that has either that state or that label.
    for (const auto& transfer : engine.snapshot()["transfers"]) {
        if (field(transfer, "label") == labelOrState || field(transfer, "state") == labelOrState) {
            return transfer["id"];
        }
    }
    // No match gives an empty id and does not stop the test. A renamed demo label therefore shows
    // up later, as a refused command or a missing report.
    return "";
}

TEST(TransferCommandsTest, RefusesBadRequestsWithAClearError) {
    EngineSession engine({kDemo, kStill});
    ASSERT_TRUE(engine.ready()) << engine.log();
    const std::string running = transferId(engine, "Holiday");
    const std::string complete = transferId(engine, "complete");
    const std::string waiting = transferId(engine, "report.ods");
    // The pairs hold a request and the full text of its refusal. They also fix the order of the
    // checks: a missing key is reported before the state of the transfer is looked at, so
    // "answer_ask" without "accept" complains about the key although nothing was asked about that
    // transfer.
    const std::vector<std::pair<json, std::string>> cases{
        {command("toggle_pause"), "missing \"id\""},
        {command("toggle_pause", {{"id", 5}}), "\"id\" must be a text"},
        {command("toggle_pause", {{"id", "nope"}}), "no such transfer: nope"},
        {command("toggle_pause", {{"id", complete}}), "that transfer has ended"},
        {command("priority", {{"id", running}, {"priority", "urgent"}}),
         "\"priority\" must be one of \"high\", \"default\", \"low\""},
        {command("propose_change", {{"id", running}, {"kind", "now"}}),
         "only a transfer that waits can change its time"},
        {command("propose_change", {{"id", waiting}, {"kind", "later"}}),
         "\"kind\" must be one of \"now\", \"reschedule\""},
        {command("propose_change", {{"id", waiting}, {"kind", "reschedule"}}),
         "missing \"schedule\""},
        {command("propose_change",
                 {{"id", waiting},
                  {"kind", "reschedule"},
                  {"schedule", {{"repeat", {{"every", "day"}, {"at", "10:00"}}}}}}),
         "a new time needs \"startAt\""},
        {command("cancel_change", {{"id", waiting}}), "there is no change to take back"},
        {command("ask_now", {{"id", running}}), "only a transfer that waits can change its time"},
        {command("answer_ask", {{"id", waiting}}), "missing \"accept\""},
        {command("answer_ask", {{"id", waiting}, {"accept", true}}),
         "nothing was asked about that transfer"},
        {command("retry_transfer", {{"id", running}}), "only a failed transfer can be retried"},
        {command("extend_send", {{"id", running}}), "that send has no time limit to extend"},
        {command("cancel", {{"id", running}}), "missing \"keepPartial\""},
        {command("cancel", {{"id", complete}, {"keepPartial", false}}), "that transfer has ended"},
        {command("clear_finished", {{"direction", "inbox"}}),
         "\"direction\" must be one of \"send\", \"receive\""},
        {command("invite_by_hub", {{"id", running}}), "that recipient already has an account"},
        {command("run_job_now", {{"id", "nope"}}), "no such scheduled send: nope"},
        {command("delete_job"), "missing \"id\""},
    };
    // One session serves the whole table, so a refused request must leave the transfers as they
    // were. If one of the refused "propose_change" requests had stored a change, the later
    // "cancel_change" row would find something to take back and fail.
    for (const auto& [request, error] : cases)
        EXPECT_EQ(engine.error(request), error) << request.dump();
}

TEST(TransferCommandsTest, PauseResumesWhereTheTransferWas) {
    EngineSession engine({kDemo, kStill});
    ASSERT_TRUE(engine.ready()) << engine.log();
    // The states expected after the first and the second toggle. "Videos" begins paused, so its
    // first toggle resumes it. "report.ods" goes back to "queued" and not to "running", because
    // resuming must return a waiting transfer to its wait.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
        {transferId(engine, "Holiday"), {"paused", "running"}},
        {transferId(engine, "Videos"), {"running", "paused"}},
        {transferId(engine, "report.ods"), {"paused", "queued"}},
    };
    for (const auto& [id, states] : cases) {
        for (const auto& state : states) {
            // A command with nothing to hand back answers with a null result, which is what the
            // empty json stands for. The effect is seen in the report that follows.
            ASSERT_EQ(engine.result(command("toggle_pause", {{"id", id}})), json());
            const auto transfer = nextReport(engine, id);
            ASSERT_TRUE(transfer) << id;
            EXPECT_EQ(transfer->state.text(), state) << id;
            // The pause comes from this side, so the flag has to rise and fall together with the
            // "paused" state.
            EXPECT_EQ(transfer->pausedLocal, state == "paused") << id;
        }
    }
}

TEST(TransferCommandsTest, ChangesToOneTransferAreReported) {
    EngineSession engine({kDemo, kStill});
    ASSERT_TRUE(engine.ready()) << engine.log();
    const std::string running = transferId(engine, "Holiday");
    const std::string waiting = transferId(engine, "report.ods");
    const std::string failed = transferId(engine, "notes.txt");

    ASSERT_EQ(engine.result(command("priority", {{"id", running}, {"priority", "low"}})), json());
    // Read before the next command, so that this report is not left over for the later check on
    // the same transfer.
    EXPECT_EQ(nextReport(engine, running)->priorityLevel, "low");

    ASSERT_EQ(engine.result(command("propose_change", {{"id", waiting}, {"kind", "now"}})), json());
    const auto proposed = nextReport(engine, waiting);
    // Both parts are needed before the fields are read: the report must have come, and it must
    // carry a pending change.
    ASSERT_TRUE(proposed && proposed->change);
    EXPECT_EQ(proposed->change->by, "me");
    EXPECT_EQ(proposed->change->kind, "now");
    ASSERT_EQ(engine.result(command("cancel_change", {{"id", waiting}})), json());
    // Taking the change back empties the field, which leaves the transfer free for the next
    // proposal.
    EXPECT_FALSE(nextReport(engine, waiting)->change);
    ASSERT_EQ(
        engine.result(command(
            "propose_change",
            {{"id", waiting}, {"kind", "reschedule"}, {"schedule", {{"startAt", 4102444800000}}}})),
        json());
    EXPECT_EQ(nextReport(engine, waiting)->change->at, 4102444800000);
    // Sent while the reschedule is still pending. The new request replaces it, so the kind turns
    // to "now" without a "cancel_change" in between.
    ASSERT_EQ(engine.result(command("ask_now", {{"id", waiting}})), json());
    EXPECT_EQ(nextReport(engine, waiting)->change->kind, "now");

    ASSERT_EQ(engine.result(command("retry_transfer", {{"id", failed}})), json());
    const auto retried = nextReport(engine, failed);
    ASSERT_TRUE(retried);
    // A retry reuses the same transfer: it returns to the queue under its old id, loses its error
    // and counts its first retry.
    EXPECT_EQ(retried->state, TransferState::queued);
    EXPECT_FALSE(retried->error);
    EXPECT_EQ(retried->retryNumber, 1);

    // The transfer is cancelled from here on, so a new check that needs it running belongs above
    // this step.
    ASSERT_EQ(engine.result(command("cancel", {{"id", running}, {"keepPartial", true}})), json());
    const auto stopped = nextReport(engine, running);
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->state, TransferState::cancelled);
    EXPECT_EQ(stopped->cancelledBy, "me");
    // The running send was the only one that moves; the preparing and the waiting sends stay.
    EXPECT_TRUE(engine.waitEvent([](const json& e) {
        // The type is tested first because indexing a const json with a key it lacks is undefined.
        // The short circuit keeps events without "stats" away from the second half.
        return field(e, "type") == "stats" && e["stats"]["sending"]["running"] == 2;
    }));
}

TEST(TransferCommandsTest, AnAnsweredAskMovesTheTransfer) {
    // The test run has to set OMX_TEST_FIXTURES, since the result of getenv goes straight into the
    // string. The id used below belongs to the data in that folder.
    EngineSession engine({std::string("OMX_DEV_FIXTURES=") + std::getenv("OMX_TEST_FIXTURES")});
    ASSERT_TRUE(engine.ready()) << engine.log();
    // The fixture's first transfer carries a change asked for by the other side.
    ASSERT_EQ(engine.result(command("answer_ask", {{"id", "t-3f9a2c71"}, {"accept", true}})),
              json());
    const auto answered = nextReport(engine, "t-3f9a2c71");
    ASSERT_TRUE(answered);
    // Accepting uses the change up: the pending entry is gone and a note takes its place. The
    // command itself names no time, so the new time must come from the change that was asked for.
    EXPECT_FALSE(answered->change);
    EXPECT_EQ(answered->scheduledFor, 1768550000000);
    EXPECT_EQ(answered->changeNote, "You agreed to the change");
}

TEST(TransferCommandsTest, TheOtherSideAgreesToAChangeOfTime) {
    // Runs without kStill, because the agreement comes from the simulated other side and needs the
    // engine to move on.
    EngineSession engine({kDemo});
    ASSERT_TRUE(engine.ready()) << engine.log();
    const std::string waiting = transferId(engine, "report.ods");
    ASSERT_EQ(
        engine.result(command(
            "propose_change",
            {{"id", waiting}, {"kind", "reschedule"}, {"schedule", {{"startAt", 4102444800000}}}})),
        json());
    // The report that merely shows the proposal has no note yet. Waiting for a "changeNote" that
    // is a string passes over it and stops at the answer of the other side.
    const auto moved = engine.waitEvent([&](const json& e) {
        const json transfer = field(e, "transfer");
        return field(transfer, "id") == waiting && field(transfer, "changeNote").is_string();
    });
    ASSERT_TRUE(moved);
    const auto transfer = decode<Transfer>((*moved)["transfer"]);
    // Agreement moves the time and clears the proposal but does not start the transfer, which
    // stays queued until its new time.
    EXPECT_FALSE(transfer->change);
    EXPECT_EQ(transfer->scheduledFor, 4102444800000);
    EXPECT_EQ(transfer->state, TransferState::queued);
    // A second change follows the settled one, and once it is agreed to the transfer starts
    // although its scheduled time has not come.
    ASSERT_EQ(engine.result(command("propose_change", {{"id", waiting}, {"kind", "now"}})), json());
    EXPECT_TRUE(engine.waitTransfer(waiting, "running"));
}

TEST(TransferCommandsTest, ClearFinishedRemovesTheEndedTransfersOfADirection) {
    // The first part holds the extra keys of the command, the second the directions it must clear.
    // Without a "direction" key both are cleared.
    const std::vector<std::pair<json, std::vector<std::string>>> cases{
        {json::object(), {"send", "receive"}},
        {{{"direction", "send"}}, {"send"}},
        {{{"direction", "receive"}}, {"receive"}},
    };
    // The states that count as ended. A transfer in another state, such as paused or queued, must
    // survive the command, so a new final state has to be added here too.
    const std::vector<std::string> finals{"complete", "cancelled", "failed", "rejected"};
    for (const auto& [keys, directions] : cases) {
        // A new engine for each case, since clearing removes the transfers that the next case has
        // to find.
        EngineSession engine({kDemo, kStill});
        ASSERT_TRUE(engine.ready()) << engine.log();
        // The expected events are worked out from the snapshot before the command is sent, and in
        // snapshot order. The comparison below is between vectors, so the engine must report the
        // removals in that order as well.
        std::vector<json> expected;
        for (const auto& transfer : engine.snapshot()["transfers"]) {
            const bool ended =
                std::find(finals.begin(), finals.end(), field(transfer, "state")) != finals.end();
            const bool inDirection = std::find(directions.begin(), directions.end(),
                                               field(transfer, "direction")) != directions.end();
            if (ended && inDirection)
                expected.push_back({{"type", "removed"}, {"id", transfer["id"]}});
        }
        // Guards against a pass on nothing: with no ended transfer in the demo, an empty list
        // would equal an empty list of events.
        ASSERT_GE(expected.size(), directions.size());
        ASSERT_EQ(engine.result(command("clear_finished", keys)), json());
        // The round trip of a ping comes after the command, so the removals have time to arrive
        // before the events are taken.
        ASSERT_TRUE(engine.result(command("ping")));
        // Exact equality also rules out extra events, which is why this test needs the still
        // engine.
        EXPECT_EQ(engine.takeEvents(), expected) << keys.dump();
    }
}

TEST(TransferCommandsTest, ARecipientWithoutAnAccountCanBeInvitedByTheServiceAndGivenMoreTime) {
    EngineSession engine(
        {std::string("OMX_DEV_FIXTURES=") + std::getenv("OMX_TEST_FIXTURES"), kStill});
    ASSERT_TRUE(engine.ready()) << engine.log();
    makeFile(engine.home().path() / "a.txt", 3);
    // A send takes several steps: composing raises an intent, claiming the intent yields a token,
    // and resolving it with that token and the recipients creates the transfer that "added"
    // announces.
    ASSERT_TRUE(engine.result({{"cmd", "compose_send"},
                               {"paths", {(engine.home().path() / "a.txt").string()}},
                               {"source", "drop"}}));
    const std::string intent = (*engine.waitEvent("send_intent"))["intent"]["id"];
    // The token in this answer has to go into "resolve_intent", so the claim must succeed before
    // the rest can be tried.
    const auto claim = engine.result({{"cmd", "claim_intent"}, {"intentId", intent}});
    ASSERT_TRUE(claim);
    ASSERT_TRUE(engine.result({{"cmd", "resolve_intent"},
                               {"intentId", intent},
                               {"claimToken", (*claim)["claimToken"]},
                               {"recipients", {{{"email", "nobody@example.com"}}}},
                               {"priority", "default"}}));
    const auto added = engine.waitEvent("added");
    ASSERT_TRUE(added);
    const auto sent = decode<Transfer>((*added)["transfer"]);
    // A recipient without an account gives the send a time limit to answer by. Its value is kept
    // here as the base for the extension check.
    ASSERT_TRUE(sent && sent->answerBy);

    ASSERT_EQ(engine.result(command("invite_by_hub", {{"id", sent->id}})), json());
    EXPECT_EQ(nextReport(engine, sent->id)->inviteSentByHub, true);
    ASSERT_EQ(engine.result(command("extend_send", {{"id", sent->id}})), json());
    // The extension counts from the old limit and not from the present: 7 * 24 * 3600 is 604800
    // seconds, times 1000 gives 604800000 milliseconds more.
    EXPECT_EQ(nextReport(engine, sent->id)->answerBy, *sent->answerBy + 7 * 24 * 3600 * 1000.0);
}

TEST(TransferCommandsTest, ARepeatingJobQueuesItsNextRunWhenOneEnds) {
    EngineSession engine({kDemo});
    ASSERT_TRUE(engine.ready()) << engine.log();
    const auto listed = engine.result(command("list_jobs"));
    ASSERT_TRUE(listed);
    const auto jobs = decodeEach<ScheduledJob>(*listed);
    ASSERT_EQ(jobs.size(), 1u) << listed->dump();
    // A copy from before the run, against which the job's counter is compared at the end.
    const ScheduledJob job = jobs[0];
    ASSERT_TRUE(job.schedule && job.schedule->repeat && job.nextRunAt);
    const std::string run = transferId(engine, "report.ods");
    // The begin and end iterators come from separate calls, so snapshot() has to give the same
    // object both times, and that object must outlive the iterator used below.
    const auto queued =
        std::find_if(engine.snapshot()["transfers"].begin(), engine.snapshot()["transfers"].end(),
                     [&](const json& t) { return t["id"] == run; });
    // A waiting job is also present as an ordinary queued transfer. The two are tied by the job's
    // id and must agree on the time of the next run.
    EXPECT_EQ((*queued)["jobId"], job.id);
    EXPECT_EQ((*queued)["scheduledFor"], *job.nextRunAt);

    // Starts the run that is already queued instead of adding another, so the wait below can use
    // the id found earlier.
    ASSERT_EQ(engine.result(command("run_job_now", {{"id", job.id}})), json());
    ASSERT_TRUE(engine.waitTransfer(run, "complete"));
    const auto next = engine.waitEvent("added");
    ASSERT_TRUE(next);
    const auto nextRun = decode<Transfer>((*next)["transfer"]);
    ASSERT_TRUE(nextRun);
    EXPECT_EQ(nextRun->jobId, job.id);
    EXPECT_EQ(nextRun->state, TransferState::queued);
    // A run without a time counts as 0 and fails, so this also proves that the next run was given
    // one, and that it lies after its creation.
    EXPECT_GT(nextRun->scheduledFor.value_or(0), nextRun->createdAt);
    const auto after = decodeEach<ScheduledJob>(*engine.result(command("list_jobs")));
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].runs, job.runs + 1);
    EXPECT_TRUE(after[0].lastRunAt);
    // The job and its newly queued run must again name the same time, as they did before the run.
    EXPECT_EQ(after[0].nextRunAt, nextRun->scheduledFor);
    EXPECT_FALSE(after[0].running);
}

TEST(TransferCommandsTest, AOneTimeScheduledSendRunsOnceAndIsGone) {
    EngineSession engine({std::string("OMX_DEV_FIXTURES=") + std::getenv("OMX_TEST_FIXTURES")});
    ASSERT_TRUE(engine.ready()) << engine.log();
    makeFile(engine.home().path() / "a.txt", 3);
    ASSERT_TRUE(engine.result({{"cmd", "compose_send"},
                               {"paths", {(engine.home().path() / "a.txt").string()}},
                               {"source", "drop"}}));
    const std::string intent = (*engine.waitEvent("send_intent"))["intent"]["id"];
    const auto claim = engine.result({{"cmd", "claim_intent"}, {"intentId", intent}});
    ASSERT_TRUE(claim);
    // There is no "repeat" key, which makes this a job for a single run. The daily window must not
    // shift the given start: both the transfer and the job are expected to show "startAt"
    // unchanged.
    const json schedule = {{"startAt", 4102444800000},
                           {"window", {{"start", "08:00"}, {"end", "18:00"}}}};
    ASSERT_TRUE(engine.result({{"cmd", "resolve_intent"},
                               {"intentId", intent},
                               {"claimToken", (*claim)["claimToken"]},
                               {"recipients", {{{"email", "ana@example.com"}, {"label", "Ana"}}}},
                               {"priority", "default"},
                               {"schedule", schedule}}));
    const auto added = engine.waitEvent("added");
    ASSERT_TRUE(added);
    const auto run = decode<Transfer>((*added)["transfer"]);
    // Resolving with a schedule creates a job beside the transfer, and the transfer points to it.
    ASSERT_TRUE(run && run->jobId);
    EXPECT_EQ(run->scheduledFor, 4102444800000);
    const auto jobs = decodeEach<ScheduledJob>(*engine.result(command("list_jobs")));
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].id, *run->jobId);
    EXPECT_EQ(jobs[0].email, "ana@example.com");
    EXPECT_EQ(jobs[0].nextRunAt, 4102444800000);
    EXPECT_EQ(jobs[0].files, "a.txt");
    // Both sides are compared as decoded values, so the window has to come back along with the
    // start time.
    EXPECT_EQ(jobs[0].schedule, decode<ScheduleInfo>(schedule));

    ASSERT_EQ(engine.result(command("run_job_now", {{"id", jobs[0].id}})), json());
    ASSERT_TRUE(engine.waitTransfer(run->id, "complete"));
    // With no further run to queue, the job leaves the list when its run completes, unlike a
    // repeating job, which stays and gets a new one.
    EXPECT_EQ(engine.result(command("list_jobs")), json::array());
}

TEST(TransferCommandsTest, DeletingAJobStopsItsWaitingRun) {
    EngineSession engine({kDemo, kStill});
    ASSERT_TRUE(engine.ready()) << engine.log();
    const std::string run = transferId(engine, "report.ods");
    const auto jobs = engine.result(command("list_jobs"));
    // The size is checked first because the next step takes the id of element 0.
    ASSERT_TRUE(jobs && jobs->size() == 1);
    ASSERT_EQ(engine.result(command("delete_job", {{"id", (*jobs)[0]["id"]}})), json());
    // The queued run must not outlive its job, or it would still start at its time.
    EXPECT_EQ(nextReport(engine, run)->state, TransferState::cancelled);
    EXPECT_EQ(engine.result(command("list_jobs")), json::array());
}

TEST(TransferCommandsTest, SkipMovesToTheNextFileAndContinueEndsAPauseAfterAStop) {
    EngineSession engine({kDemo, kStill});
    ASSERT_TRUE(engine.ready()) << engine.log();
    const std::string music = transferId(engine, "Music");
    const std::string backup = transferId(engine, "Backup");
    // A missing index, a fraction and an index past the last file are refused. They must not count
    // as skips, or the total of 1 checked below would be higher.
    const std::vector<std::pair<json, std::string>> refused{
        {command("skip", {{"id", music}}), "\"fileIndex\" must be a whole number"},
        {command("skip", {{"id", music}, {"fileIndex", 1.5}}),
         "\"fileIndex\" must be a whole number"},
        {command("skip", {{"id", music}, {"fileIndex", 120}}), "no such file in that transfer"},
    };
    for (const auto& [request, message] : refused) {
        EXPECT_EQ(engine.error(request), message) << request.dump();
    }
    ASSERT_EQ(engine.result(command("skip", {{"id", music}, {"fileIndex", 89}})), json());
    const auto skipped = nextReport(engine, music);
    ASSERT_TRUE(skipped);
    // Skipping file 89 puts the transfer on 89 + 1 = 90, and the file left out is counted as not
    // received.
    EXPECT_EQ(skipped->fileIndex, 90);
    EXPECT_EQ(skipped->notReceivedTotal, 1);

    // This transfer starts out paused with the drive flag set, so a single toggle continues it and
    // must clear that flag too.
    ASSERT_EQ(engine.result(command("toggle_pause", {{"id", backup}})), json());
    const auto continued = nextReport(engine, backup);
    ASSERT_TRUE(continued);
    EXPECT_EQ(continued->state, TransferState::running);
    EXPECT_FALSE(continued->pausedDrive);
}

}  // namespace
}  // namespace omx::test
