// The engine's update state, the user's check, when a ready build installs by itself, and the
// staging that prepares the swap at quit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "StoreFixture.h"
#include "install/BundleSignature.h"
#include "install/SelfUpdate.h"
#include "support/FakeProcesses.h"
#include "support/TempHome.h"
#include "update/TestFolders.h"

namespace omx::test {
namespace {

namespace fs = std::filesystem;

// The base offer: build 42 for a copy running 41. Tests change or erase one field of it to get a
// variant. The number 42 also stands in the failed-build checks and in the stage folder's name, so
// they have to change together.
Json readyUpdate() {
    return {{"state", "ready"}, {"current", 41}, {"build", 42}, {"file", "/tmp/update.zip"}};
}

class UpdateTest : public StoreFixture {
protected:
    // The store exists before each test body runs. A test that needs another running path calls
    // make() again with that path.
    void SetUp() override { make(); }

    // A ready update that the user chose to install when transfers finish.
    void readyAndWhenQuiet(const Json& update = readyUpdate()) {
        // The choice has to be set before the event, since the event itself may start the
        // installation. Tests that expect staging straight after this helper rely on that order.
        store->setUpdateWhenQuiet(true);
        event({{"type", "update"}, {"update", update}});
    }
    // Staging was started: its work waits on the background.
    bool staging() const { return background.queued() > 0; }
    // The reply only reaches the store's state once the clock's queue is drained. A failed ASSERT
    // here leaves this helper, not the calling test.
    void answerCheck(const CommandResult& result) {
        ASSERT_TRUE(link->reply("update_check", result));
        clock.drain();
    }
};

// One reason to hold an automatic installation back. It lies either in the change or in the
// update, and the other half stays harmless, so a failing case points to a single condition.
struct Gate {
    std::string name;
    // Made before the update arrives; events go through the link.
    std::function<void(PanelStore&, FakeEngineLink&)> change;
    Json update = readyUpdate();
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const Gate& gate, std::ostream* out) {
    *out << gate.name;
}

class UpdateGate : public UpdateTest, public ::testing::WithParamInterface<Gate> {};

TEST_P(UpdateGate, HoldsTheAutomaticInstallationBack) {
    // The blocker must be in place before the update arrives, because in a quiet store the update
    // event installs at once.
    GetParam().change(*store, *link);
    readyAndWhenQuiet(GetParam().update);
    // The event was the first chance to install and the periodic timer is the second. A full
    // period followed by a drain shows that the blocker stops both.
    clock.advance(Updates::kUpdatePeriod);
    clock.drain();
    EXPECT_FALSE(staging());
    EXPECT_FALSE(store->updates().installing.get());
}

// For the cases where the update itself is what blocks, so the store stays as quiet as it was
// made.
const auto nothing = [](PanelStore&, FakeEngineLink&) {};

Json withState(const std::string& state) {
    auto update = readyUpdate();
    update["state"] = state;
    return update;
}

Json withoutFile() {
    auto update = readyUpdate();
    update.erase("file");
    return update;
}

// The last argument turns each gate's name into part of the test name, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Blockers, UpdateGate,
    ::testing::Values(
        Gate{"NotReady", nothing, withState("idle")}, Gate{"NoFile", nothing, withoutFile()},
        Gate{"ActiveTransfer",
             [](PanelStore&, FakeEngineLink& link) {
                 link.event({{"type", "added"}, {"transfer", transferJson("t1", 1, "active")}});
             }},
        Gate{"IncomingRequest",
             [](PanelStore&, FakeEngineLink& link) {
                 link.event({{"type", "incoming_request"}, {"request", requestJson("r1")}});
             }},
        Gate{"RemoteCollision",
             [](PanelStore&, FakeEngineLink& link) {
                 link.event({{"type", "remote_collision"},
                             {"collision", clashJson("k1", "Mac", "a.txt")}});
             }},
        Gate{"AddressBookOpen",
             [](PanelStore& store, FakeEngineLink&) { store.setShowAddressBook(true); }}),
    [](const auto& info) { return info.param.name; });

TEST_F(UpdateTest, ReadyUpdateNotChosenForQuietIsNeverInstalled) {
    // The event comes without setUpdateWhenQuiet(true), and three periods pass, so neither the
    // event nor repeated timer ticks may stage the build.
    event({{"type", "update"}, {"update", readyUpdate()}});
    clock.advance(Updates::kUpdatePeriod * 3);
    EXPECT_FALSE(staging());
}

TEST_F(UpdateTest, QuietWithEverythingIdle) {
    EXPECT_TRUE(store->quietEnough());
    // A finished transfer stays in the list but does not count as activity, unlike the "active"
    // one among the blockers.
    event({{"type", "added"}, {"transfer", transferJson("t1", 1, "complete")}});
    EXPECT_TRUE(store->quietEnough());
}

TEST_F(UpdateTest, UpdateEventInstallsAtOnceWhenQuiet) {
    readyAndWhenQuiet();
    EXPECT_EQ(store->updates().info.get().build, 42);
    // The clock was not moved, so the event alone has started the staging.
    EXPECT_TRUE(staging());
    EXPECT_TRUE(store->updates().installing.get());
}

TEST_F(UpdateTest, AnotherInstallationUnderWayIsNotStartedAgain) {
    readyAndWhenQuiet();
    // The background work is left unrun on purpose, which keeps the first installation under way.
    // The timer and a second event then both try again, and the queue must stay at one job.
    ASSERT_EQ(background.queued(), 1u);
    clock.advance(Updates::kUpdatePeriod);
    event({{"type", "update"}, {"update", readyUpdate()}});
    EXPECT_EQ(background.queued(), 1u);
}

TEST_F(UpdateTest, TimerInstallsOnceTheLastBlockerGoes) {
    event({{"type", "incoming_request"}, {"request", requestJson("r1")}});
    readyAndWhenQuiet();
    ASSERT_FALSE(staging());
    // Removing the last blocker starts nothing by itself. The update waits for the next tick of
    // the period, which is why staging is still false here and true after the advance.
    event({{"type", "incoming_resolved"}, {"requestId", "r1"}});
    EXPECT_FALSE(staging());
    clock.advance(Updates::kUpdatePeriod);
    clock.drain();
    EXPECT_TRUE(staging());
}

TEST_F(UpdateTest, StatusReplySetsTheStateAndInstalls) {
    // Set before connecting, so that the reply to the status request can install without any
    // update event.
    store->setUpdateWhenQuiet(true);
    connect();
    // Looked up by content rather than position, so other commands sent on connecting do not
    // disturb the test.
    const auto asked = std::find_if(link->sent.begin(), link->sent.end(), [](const auto& sent) {
        return sent.request == Json{{"cmd", "update_status"}};
    });
    ASSERT_NE(asked, link->sent.end());
    EXPECT_TRUE(asked->waits);
    EXPECT_EQ(asked->timeoutSeconds, PanelStore::kCommandTimeout);
    link->reply("update_status", CommandResult::success(readyUpdate()));
    clock.drain();
    EXPECT_EQ(store->updates().info.get().file, "/tmp/update.zip");
    EXPECT_TRUE(staging());
}

TEST_F(UpdateTest, StatusFailuresAndUndecodableRepliesChangeNothing) {
    // Gives the store a state that differs from an empty UpdateInfo, so a bad reply that reset it
    // would be noticed as well as one that overwrote it.
    event({{"type", "update"}, {"update", withState("idle")}});
    const UpdateInfo before = store->updates().info.get();
    // In turn: a failed command, a success without a body, a body that is a string, and an object
    // without "current".
    for (const auto& result : {CommandResult::failure("down"), CommandResult::success(std::nullopt),
                               CommandResult::success(Json("ready")),
                               CommandResult::success(Json{{"state", "ready"}})}) {
        connect();
        ASSERT_TRUE(link->reply("update_status", result));
        clock.drain();
        EXPECT_EQ(store->updates().info.get(), before);
        // The request is sent on connecting, so each round needs a fresh connection to be asked
        // again.
        disconnect();
    }
    // The user did not ask for this status request, so its failures leave no note, unlike those of
    // checkForUpdates().
    EXPECT_FALSE(store->updates().note.get());
}

TEST_F(UpdateTest, UndecodableUpdateEventIsIgnored) {
    // Here "current" is a string instead of a number. The whole event is dropped, including its
    // valid "state", and the info stays at its default.
    event({{"type", "update"}, {"update", {{"state", "ready"}, {"current", "41"}}}});
    EXPECT_EQ(store->updates().info.get(), UpdateInfo{});
}

// One answer to a user's check and what it leaves behind. An empty note means that nothing is
// shown, and updateTaken says whether the answer replaced the default info.
struct Outcome {
    std::string name;
    CommandResult result;
    std::optional<std::string> note;
    bool updateTaken;
};

void PrintTo(const Outcome& outcome, std::ostream* out) {
    *out << outcome.name;
}

class CheckOutcome : public UpdateTest, public ::testing::WithParamInterface<Outcome> {};

TEST_P(CheckOutcome, GivesItsNote) {
    // Both settings are on so that the test can see the check leave them alone or act on them:
    // with updates chosen for quiet times, a ready answer could otherwise install at once.
    store->setUpdateDeferred(true);
    store->setUpdateWhenQuiet(true);
    store->checkForUpdates();
    ASSERT_EQ(link->sent.back().request, Json({{"cmd", "update_check"}}));
    EXPECT_EQ(link->sent.back().timeoutSeconds, Updates::kUpdateCheckTimeout);
    EXPECT_TRUE(store->updates().checking.get());
    answerCheck(GetParam().result);
    EXPECT_FALSE(store->updates().checking.get());
    EXPECT_EQ(store->updates().note.get(), GetParam().note);
    EXPECT_EQ(store->updates().info.get() != UpdateInfo{}, GetParam().updateTaken);
    // A user check never installs by itself, and only a ready build is offered again.
    EXPECT_FALSE(staging());
    // The expectation hangs on the case's name: only the one called "Ready" clears the deferral.
    // Renaming that case changes what is tested.
    EXPECT_EQ(store->updateDeferred().get(), GetParam().name != "Ready");
}

// The smallest object that is taken as an update: "state" and "current". The "NoCurrent" case
// shows that "state" alone is not enough.
Json record(const std::string& state) {
    return {{"state", state}, {"current", 41}};
}

// Whether an answer is taken and whether it gives a note are separate matters. "Disabled" and both
// error cases are stored and also explained, "Ready" is stored without a note, and undecodable
// answers do neither.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, CheckOutcome,
    ::testing::Values(
        Outcome{"Failed", CommandResult::failure("no network"), "Could not check: no network",
                false},
        Outcome{"NoResult", CommandResult::success(std::nullopt), std::nullopt, false},
        Outcome{"NotAnObject", CommandResult::success(Json::array()), std::nullopt, false},
        Outcome{"NoCurrent", CommandResult::success(Json{{"state", "idle"}}), std::nullopt, false},
        Outcome{"Disabled", CommandResult::success(Json{{"state", "disabled"}, {"current", 41}}),
                "Updates are not available in this copy.", true},
        Outcome{"ErrorWithoutText", CommandResult::success(record("error")),
                "Could not check for updates: unknown error", true},
        Outcome{"ErrorWithText",
                CommandResult::success(Json{
                    {"state", "error"}, {"current", 41}, {"error", "feed unreachable"}}),
                "Could not check for updates: feed unreachable", true},
        Outcome{"Ready", CommandResult::success(readyUpdate()), std::nullopt, true},
        Outcome{"Idle", CommandResult::success(record("idle")), "Ombrix is up to date.", true}),
    [](const auto& info) { return info.param.name; });

TEST_F(UpdateTest, CheckTimesOutAfterTwoMinutes) {
    store->checkForUpdates();
    // 119 s is one second short of the limit, and the further 1 s makes 120 s. The timeout then
    // arrives as a failed command and gets the same "Could not check: " prefix as other failures.
    clock.advance(Millis{119000});
    EXPECT_TRUE(store->updates().checking.get());
    clock.advance(Millis{1000});
    clock.drain();
    EXPECT_FALSE(store->updates().checking.get());
    EXPECT_EQ(store->updates().note.get(), "Could not check: " + FakeEngineLink::kNotResponding);
}

TEST_F(UpdateTest, OnlyTheLatestCheckCounts) {
    store->checkForUpdates();
    store->checkForUpdates();
    EXPECT_EQ(store->updates().checkToken, 2);
    EXPECT_EQ(store->updates().checkTick.get(), 2);
    // Two checks are open, so the first answer belongs to one that has been replaced. It must
    // change nothing: still checking, no note, no info. Only the second answer ends the check.
    answerCheck(CommandResult::success(record("idle")));
    EXPECT_TRUE(store->updates().checking.get());
    EXPECT_FALSE(store->updates().note.get());
    EXPECT_EQ(store->updates().info.get(), UpdateInfo{});
    answerCheck(CommandResult::success(record("disabled")));
    EXPECT_FALSE(store->updates().checking.get());
    EXPECT_EQ(store->updates().note.get(), Updates::kUpdatesDisabledNote);
}

TEST_F(UpdateTest, NewCheckClearsTheLastNote) {
    store->checkForUpdates();
    answerCheck(CommandResult::success(record("idle")));
    ASSERT_TRUE(store->updates().note.get());
    // The note from the idle answer has to go when the new check starts, before any reply, so an
    // old result is not shown beside a running check.
    store->checkForUpdates();
    EXPECT_FALSE(store->updates().note.get());
}

TEST_F(UpdateTest, CopyThatCannotUpdateItselfSaysSoOnlyWhenAsked) {
    // Makes the store again as a copy running from this path, which cannot replace itself.
    make("/media/usb/Ombrix");
    event({{"type", "update"}, {"update", readyUpdate()}});
    // The argument says whether the user asked. Without a request the refusal is silent, with one
    // it sets the note, and neither call stages anything.
    store->installUpdate(false);
    EXPECT_FALSE(store->updates().note.get());
    store->installUpdate(true);
    EXPECT_EQ(store->updates().note.get(), Updates::kCannotUpdateNote);
    EXPECT_FALSE(staging());
}

TEST_F(UpdateTest, ReadyStateWithoutBuildNeverInstalls) {
    auto update = readyUpdate();
    update.erase("build");
    event({{"type", "update"}, {"update", update}});
    // Even a direct request is refused, because the ready state carries no build number.
    store->installUpdate(true);
    EXPECT_FALSE(staging());
    EXPECT_FALSE(store->updates().installing.get());
}

TEST_F(UpdateTest, FailedBuildIsRetriedOnlyWhenAsked) {
    // Build 42 is marked as failed before the same build is offered. The event and
    // installUpdate(false) both skip it, while a user's request stages it and removes the mark.
    defaults.setInteger(Updates::kUpdateFailedBuildKey, 42);
    readyAndWhenQuiet();
    store->installUpdate(false);
    EXPECT_FALSE(staging());
    store->installUpdate(true);
    EXPECT_TRUE(staging());
    EXPECT_FALSE(defaults.integer(Updates::kUpdateFailedBuildKey));
}

// A running copy signed by the developer in a writable folder, and a released build 42.
class StagingTest : public StoreFixture {
protected:
    // The running folder must be complete before make() is given its path. BundleSignature::sign
    // returns an error when it fails, so a false result means success.
    void SetUp() override {
        makeApplicationFolder(running, info("41"));
        ASSERT_FALSE(BundleSignature::sign(running, developer));
        addStageHelper(running);
        make(running);
    }

    // Both the running copy and the released one list the release public key, the counterpart of
    // the key that signs the archive's content.
    nlohmann::json info(const std::string& version) const {
        return {{"CFBundleIdentifier", kIdentifier},
                {"CFBundleVersion", version},
                {"OMXTrustedReleaseKeys", {BundleSignature::hex(release.publicKey)}}};
    }
    // The developer's signature is made first and the release signature added to it, then the
    // folder is packed under the top name "Ombrix", the name expected inside the stage folder. The
    // checks are EXPECT because GoogleTest's ASSERT macros cannot be used in a function that
    // returns a value.
    fs::path releasedArchive() {
        const auto folder = home.path() / "work" / "Ombrix";
        makeApplicationFolder(folder, info("42"));
        EXPECT_FALSE(BundleSignature::sign(folder, developer));
        EXPECT_FALSE(BundleSignature::addReleaseSignature(folder, release));
        const auto zip = home.path() / "work" / "update.zip";
        writeZip(zip, entriesOf(folder, "Ombrix"));
        return zip;
    }
    // Only makes the update known. Installing when quiet is not chosen in these tests, so nothing
    // is staged until stage() asks for it.
    void offer(const fs::path& zip) {
        auto update = readyUpdate();
        update["file"] = zip.string();
        event({{"type", "update"}, {"update", update}});
    }
    // Runs one attempt to its end: the request queues the work, runAll() does it, and drain()
    // brings the result back to the store.
    void stage() {
        store->installUpdate(true);
        background.runAll();
        clock.drain();
    }
    // A hidden sibling of the running copy, named after the build: Apps/.Ombrix-update-42 beside
    // Apps/Ombrix.
    fs::path stageFolder() const { return running.parent_path() / ".Ombrix-update-42"; }

    // Must stay declared before running, whose initializer uses it: members are initialized in the
    // order of declaration.
    TempHome home;
    fs::path running = home.path() / "Apps" / "Ombrix";
    SigningKey developer = BundleSignature::generateKey();
    SigningKey release = BundleSignature::generateKey();
    // Each staged build asks the shell to quit.
    const int& terminations = shell->quitRequests;
};

TEST_F(StagingTest, RefusedBuildIsRememberedAndExplained) {
    offer(home.path() / "missing.zip");
    stage();
    EXPECT_FALSE(store->updates().installing.get());
    EXPECT_EQ(store->updates().note.get(),
              "Could not install the update: " + SelfUpdate::kNotUnpacked);
    // The refused build is remembered by number, which keeps automatic installation from trying it
    // again.
    EXPECT_EQ(defaults.integer(Updates::kUpdateFailedBuildKey), 42);
    EXPECT_FALSE(store->updates().pendingSwap);
    EXPECT_EQ(terminations, 0);
    EXPECT_FALSE(fs::exists(stageFolder()));
}

TEST_F(StagingTest, StagedBuildPreparesTheSwapAndQuits) {
    offer(releasedArchive());
    stage();
    // A staged build still counts as installing, since the swap itself waits for the quit.
    EXPECT_TRUE(store->updates().installing.get());
    EXPECT_FALSE(store->updates().note.get());
    ASSERT_EQ(store->updates().pendingStage, (stageFolder() / "Ombrix").string());
    EXPECT_TRUE(store->updates().pendingSwap);
    EXPECT_EQ(terminations, 1);
    // Staging only prepares the swap. No process may start before runPendingUpdateSwap().
    EXPECT_TRUE(processes.starts.empty());

    // Called twice to show that the first call uses the pending swap up: one process is started,
    // not two.
    store->runPendingUpdateSwap();
    store->runPendingUpdateSwap();
    ASSERT_EQ(processes.starts.size(), 1u);
    const auto& arguments = processes.starts[0].arguments;
    // Guards the indexing below, which relies on fixed positions for the process id, the running
    // copy and the staged copy.
    ASSERT_GE(arguments.size(), 5u);
    EXPECT_EQ(arguments[1], "PID=" + std::to_string(::getpid()));
    EXPECT_EQ(arguments[2], "OLD=" + running.string());
    EXPECT_EQ(arguments[3], "NEW=" + (stageFolder() / "Ombrix").string());
    EXPECT_FALSE(store->updates().pendingSwap);
}

TEST_F(StagingTest, CancelledQuitDropsTheStageAndAllowsAnotherTry) {
    offer(releasedArchive());
    stage();
    ASSERT_TRUE(fs::exists(stageFolder()));
    store->cancelPendingUpdate();
    EXPECT_FALSE(fs::exists(stageFolder()));
    EXPECT_FALSE(store->updates().pendingSwap);
    EXPECT_FALSE(store->updates().pendingStage);
    EXPECT_FALSE(store->updates().installing.get());
    // With the pending swap gone, a later quit must start no process.
    store->runPendingUpdateSwap();
    EXPECT_TRUE(processes.starts.empty());

    // The offer was not repeated: cancelling keeps the known update, so it can be staged again.
    // The quit count of 2 covers both attempts.
    stage();
    EXPECT_TRUE(fs::exists(stageFolder() / "Ombrix"));
    EXPECT_EQ(terminations, 2);
}

TEST_F(StagingTest, CancelWithoutStagedSwapChangesNothing) {
    offer(home.path() / "missing.zip");
    // The background work is not run, so an installation is under way but no swap is staged yet.
    // Cancelling at this point must not clear the installing flag.
    store->installUpdate(true);
    store->cancelPendingUpdate();
    EXPECT_TRUE(store->updates().installing.get());
}

}  // namespace
}  // namespace omx::test
