// Operations on known transfers and scheduled sends: the exact request each sends and the
// error line each leaves on failure.
#include <fstream>

#include "StoreFixture.h"
#include "support/TempHome.h"

namespace omx::test {
namespace {

// Only the id is set. The requests built from such a transfer can therefore contain nothing else
// from it.
Transfer transfer(const std::string& id) {
    Transfer t;
    t.id = id;
    return t;
}

ScheduledJob job(const std::string& id) {
    ScheduledJob j;
    j.id = id;
    return j;
}

class TransferOpsTest : public StoreFixture {
protected:
    // Connecting makes the store send requests of its own. They are cleared away so that each test
    // starts with an empty record and can count what its operation sends.
    void SetUp() override {
        make();
        connect();
        link->takeCommands();
        link->sent.clear();
    }
};

// One row: the call to make, the exact request it must send, and the error line expected once the
// engine refuses.
struct OpCase {
    const char* name;
    std::function<void(PanelStore&)> op;
    Json request;
    // None when nothing waits for the reply.
    std::optional<std::string> failure;
};

TEST_F(TransferOpsTest, EachOperationSendsItsRequestAndNamesItsFailure) {
    const Transfer t = transfer("t1");
    // The window runs past midnight, from 22:00 to 06:00. The store is expected to pass the
    // schedule on as it is, so the same object appears in the expected request.
    const Json schedule = {{"startAt", 1.5e12}, {"window", {{"start", "22:00"}, {"end", "06:00"}}}};
    // The lambdas hold t and schedule by reference, so both have to be declared before the table
    // and live as long as it does.
    const std::vector<OpCase> cases = {
        {"pause",
         [&](PanelStore& s) { s.togglePause(t); },
         {{"cmd", "toggle_pause"}, {"id", "t1"}},
         std::nullopt},
        {"priority",
         [&](PanelStore& s) { s.setPriority(t, "high"); },
         {{"cmd", "priority"}, {"id", "t1"}, {"priority", "high"}},
         std::nullopt},
        {"send now",
         [&](PanelStore& s) { s.sendNow(t); },
         {{"cmd", "propose_change"}, {"id", "t1"}, {"kind", "now"}},
         "Could not ask to send now: boom"},
        {"reschedule",
         [&](PanelStore& s) { s.reschedule(t, schedule); },
         {{"cmd", "propose_change"}, {"id", "t1"}, {"kind", "reschedule"}, {"schedule", schedule}},
         "Could not ask to move it: boom"},
        {"take back",
         [&](PanelStore& s) { s.takeBackChange(t); },
         {{"cmd", "cancel_change"}, {"id", "t1"}},
         "Could not take it back: boom"},
        {"ask now",
         [&](PanelStore& s) { s.askToSendNow(t); },
         {{"cmd", "ask_now"}, {"id", "t1"}},
         "Could not ask: boom"},
        {"answer",
         [&](PanelStore& s) { s.answerAsk(t, false); },
         {{"cmd", "answer_ask"}, {"id", "t1"}, {"accept", false}},
         "Could not answer: boom"},
        {"retry",
         [&](PanelStore& s) { s.retry(t); },
         {{"cmd", "retry_transfer"}, {"id", "t1"}},
         "Could not retry: boom"},
        {"extend",
         [&](PanelStore& s) { s.extend(t); },
         {{"cmd", "extend_send"}, {"id", "t1"}},
         "Could not extend: boom"},
        {"stop",
         [&](PanelStore& s) { s.stop(t, true); },
         {{"cmd", "cancel"}, {"id", "t1"}, {"keepPartial", true}},
         "Could not stop: boom"},
        {"clear all",
         [&](PanelStore& s) { s.clearFinished(std::nullopt); },
         {{"cmd", "clear_finished"}},
         std::nullopt},
        {"clear one side",
         [&](PanelStore& s) { s.clearFinished("receive"); },
         {{"cmd", "clear_finished"}, {"direction", "receive"}},
         std::nullopt},
        {"resolve space",
         [&](PanelStore& s) { s.resolveSpace(t, "elsewhere", "/data"); },
         {{"cmd", "resolve_space"}, {"id", "t1"}, {"action", "elsewhere"}, {"destRoot", "/data"}},
         "boom"},
        {"retry space",
         [&](PanelStore& s) { s.resolveSpace(t, "retry", std::nullopt); },
         {{"cmd", "resolve_space"}, {"id", "t1"}, {"action", "retry"}},
         "boom"},
        {"clash",
         [&](PanelStore& s) { s.resolveCollision(t, "keep_both", std::nullopt, true); },
         {{"cmd", "resolve_collision"},
          {"id", "t1"},
          {"decision", "keep_both"},
          {"applyToAll", true}},
         "boom"},
        {"remote clash",
         [&](PanelStore& s) {
             // The clash is built from JSON and dereferenced directly, so clashJson() has to yield
             // a record that decodes. Only its key goes into the request; the device and the path
             // stay behind.
             s.answerRemoteCollision(*decode<RemoteCollision>(clashJson("k1", "Desk", "a/b")),
                                     "overwrite", false);
         },
         {{"cmd", "answer_remote_collision"},
          {"key", "k1"},
          {"decision", "overwrite"},
          {"applyToAll", false}},
         "boom"},
        {"invite by hub",
         [&](PanelStore& s) { s.inviteByHub(t); },
         {{"cmd", "invite_by_hub"}, {"id", "t1"}},
         "boom"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        link->sent.clear();
        // Every row starts from a known error. Several rows expect just "boom", and without this
        // line the text left by the row before could satisfy them.
        store->setLastError("old");
        c.op(*store);
        // This must be fatal: lastSent() reads the last element, which does not exist if nothing
        // was sent.
        ASSERT_EQ(link->sent.size(), 1u);
        EXPECT_EQ(lastSent(), c.request);
        // A row without a failure text also states that the request is sent without waiting for an
        // answer.
        EXPECT_EQ(link->sent.back().waits, c.failure.has_value());
        // With nobody waiting there is no reply to give, so those rows end here.
        if (!c.failure) continue;
        EXPECT_EQ(link->sent.back().timeoutSeconds, 30);
        // The engine's word is the same for every row, so any difference in the result comes from
        // the operation: retry gives "Could not retry: boom", while resolving space shows the bare
        // "boom".
        link->reply(lastSent()["cmd"], CommandResult::failure("boom"));
        clock.drain();
        EXPECT_EQ(store->lastError().get(), c.failure);
    }
}

TEST_F(TransferOpsTest, RetryClearsTheErrorTwiceExtendOnce) {
    const Transfer t = transfer("t1");
    store->setLastError("old");
    store->retry(t);
    EXPECT_EQ(store->lastError().get(), std::nullopt);
    // Stands for an error that turns up while the reply is still awaited. A successful retry wipes
    // it as well, because retry clears the line both when it is called and when it succeeds.
    store->setLastError("meanwhile");
    reply("retry_transfer", CommandResult::success(std::nullopt));
    EXPECT_EQ(store->lastError().get(), std::nullopt);

    store->setLastError("old");
    store->extend(t);
    EXPECT_EQ(store->lastError().get(), std::nullopt);
    store->setLastError("meanwhile");
    reply("extend_send", CommandResult::success(std::nullopt));
    // Extending clears the line only when it is called, so an error that came in between survives
    // the success.
    EXPECT_EQ(store->lastError().get(), "meanwhile");
}

TEST_F(TransferOpsTest, JobOperationsRefreshTheListWhateverTheOutcome) {
    // The list is fetched again after a refusal too, so both outcomes run through the same steps.
    for (const bool ok : {true, false}) {
        link->sent.clear();
        store->runJobNow(job("j1"));
        // Until the reply arrives, the operation itself is the last request. The refresh follows
        // the answer and does not go out together with the operation.
        EXPECT_EQ(lastSent(), (Json{{"cmd", "run_job_now"}, {"id", "j1"}}));
        reply("run_job_now",
              ok ? CommandResult::success(std::nullopt) : CommandResult::failure("no"));
        EXPECT_EQ(lastSent(), (Json{{"cmd", "list_jobs"}}));
        // The list request is left unanswered. That does not disturb the next step, because
        // reply() looks for a waiting request by its command.
        store->deleteJob(job("j2"));
        EXPECT_EQ(lastSent(), (Json{{"cmd", "delete_job"}, {"id", "j2"}}));
        reply("delete_job",
              ok ? CommandResult::success(std::nullopt) : CommandResult::failure("no"));
        EXPECT_EQ(lastSent(), (Json{{"cmd", "list_jobs"}}));
    }
}

TEST_F(TransferOpsTest, IsRepeatingNeedsAKnownJobWithARepeat) {
    store->refreshJobs();
    reply("list_jobs",
          CommandResult::success(
              Json::array({{{"id", "rep"},
                            {"email", "a@x"},
                            {"schedule", {{"repeat", {{"every", "day"}, {"at", "08:00"}}}}}},
                           {{"id", "once"}, {"email", "a@x"}, {"schedule", {{"startAt", 1.0}}}}})));
    // Both jobs must have been decoded; otherwise "once" would give false merely because it is
    // unknown.
    ASSERT_EQ(store->transfers().jobs.get().size(), 2u);
    Transfer t = transfer("t1");
    // No job id has been set yet, so there is nothing to look up and the answer is false.
    EXPECT_FALSE(store->isRepeating(t));
    // A repeat in the schedule gives true, a job with only a start time gives false, and so does
    // an id that is not in the list.
    for (const auto& [jobId, repeating] : std::vector<std::pair<std::string, bool>>{
             {"rep", true}, {"once", false}, {"gone", false}}) {
        t.jobId = jobId;
        EXPECT_EQ(store->isRepeating(t), repeating) << jobId;
    }
    // A failed list keeps the jobs.
    store->refreshJobs();
    reply("list_jobs", CommandResult::failure("no"));
    EXPECT_EQ(store->transfers().jobs.get().size(), 2u);
}

TEST_F(TransferOpsTest, KeepAsScheduledRemovesAtOnceAndRestoresAtTheEndOnRefusal) {
    event({{"type", "incoming_request"}, {"request", requestJson("r1")}});
    event({{"type", "incoming_request"}, {"request", requestJson("r2")}});
    // This is a copy, because keepAsScheduled() takes the entry out of the list it came from.
    const auto request = store->requests().incoming.get().front();
    store->chooseSaveTo("r1", "/picked");
    store->keepAsScheduled(request);
    EXPECT_EQ(lastSent(), (Json{{"cmd", "keep_request"}, {"requestId", "r1"}}));
    // The request is gone before the engine has answered. The list goes from r1, r2 to r2, and
    // after the refusal to r2, r1: the entry returns at the end, not to its old place.
    ASSERT_EQ(store->requests().incoming.get().size(), 1u);
    reply("keep_request", CommandResult::failure("refused"));
    EXPECT_EQ(store->lastError().get(), "refused");
    ASSERT_EQ(store->requests().incoming.get().size(), 2u);
    EXPECT_EQ(store->requests().incoming.get().back().requestId, "r1");
    // The folder picked for r1 is still known after the refusal, so the user need not choose it
    // again.
    EXPECT_EQ(store->saveTo().get().count("r1"), 1u);
}

class ShowInFinderTest : public TransferOpsTest {
protected:
    Transfer received(std::vector<std::string> names) {
        Transfer t = transfer("t1");
        t.destRoot = folder.string();
        t.topLevelNames = std::move(names);
        return t;
    }
    TempHome home;
    // Initialised from home, which must therefore be declared first. This only names the folder;
    // each test decides whether to create it.
    std::filesystem::path folder = home.path() / "Downloads";
};

TEST_F(ShowInFinderTest, OneItemIsRevealedSeveralOpenTheFolder) {
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // store looks for it.
    std::ofstream(folder / "a.txt") << "x";
    store->showInFinder(received({"a.txt"}));
    EXPECT_EQ(workspace.revealed, std::vector<std::filesystem::path>{folder / "a.txt"});
    // b.txt was never written, and still no error is expected. With several names the folder is
    // opened without complaint about a single item.
    store->showInFinder(received({"a.txt", "b.txt"}));
    EXPECT_EQ(workspace.folders, std::vector<std::filesystem::path>{folder});
    EXPECT_EQ(store->lastError().get(), std::nullopt);
}

TEST_F(ShowInFinderTest, AMissingItemOpensItsFolderAndExplains) {
    std::filesystem::create_directories(folder);
    // The folder exists but a.txt was never created in it, so opening the folder is the best that
    // is left, and the error line says why.
    store->showInFinder(received({"a.txt"}));
    EXPECT_TRUE(workspace.revealed.empty());
    EXPECT_EQ(workspace.folders, std::vector<std::filesystem::path>{folder});
    EXPECT_EQ(store->lastError().get(),
              "\"a.txt\" is no longer in that folder (moved or deleted). Opened the folder "
              "instead.");
}

TEST_F(ShowInFinderTest, AGoneFolderIsOnlyExplained) {
    store->showInFinder(received({"a.txt"}));
    EXPECT_EQ(store->lastError().get(), "\"a.txt\" and its folder are gone: " + folder.string());
    // Without any names the message speaks of the folder alone. In both cases nothing is opened or
    // revealed.
    store->showInFinder(received({}));
    EXPECT_EQ(store->lastError().get(), "That folder is gone: " + folder.string());
    EXPECT_TRUE(workspace.revealed.empty());
    EXPECT_TRUE(workspace.folders.empty());
}

// A name that would leave the folder is never joined to it.
TEST_F(ShowInFinderTest, NamesThatAreNotOneComponentCountAsMissing) {
    // With sub in place, "sub/.." and "../Downloads" both lead back to the folder itself and so do
    // exist. A mere check for existence would reveal them; they must be turned down for their
    // form, and the folder is opened instead.
    std::filesystem::create_directories(folder / "sub");
    for (const std::string name : {"..", ".", "sub/..", "../Downloads"}) {
        // The opened folders add up from call to call, so they are cleared for each name. The
        // revealed list is left alone, since it has to stay empty throughout.
        workspace.folders.clear();
        store->showInFinder(received({name}));
        EXPECT_TRUE(workspace.revealed.empty()) << name;
        EXPECT_EQ(workspace.folders, std::vector<std::filesystem::path>{folder}) << name;
    }
}

}  // namespace
}  // namespace omx::test
