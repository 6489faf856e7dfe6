// The store's shared folders: every command's wire form, the reply handlers, the lock-out
// plan on the virtual clock, unlock requests, copy jobs and the account reset.
#include <functional>

#include "StoreFixture.h"
#include "engine/Commands.h"
#include "engine/SharedCommands.h"

namespace omx::test {
namespace {

// A folder record that decodes as it stands; cases add waits and lock marks to it. id serves as
// the name and as the last part of root too, so one word identifies a folder.
Json folderJson(const std::string& id, bool locked = false) {
    return {{"id", id},       {"name", id},    {"root", "/home/ann/" + id},
            {"mode", "read"}, {"kind", "pin"}, {"locked", locked}};
}

// The shares as a vector: a braced Json of one Json is that Json under clang, a list under g++.
Json statusJson(std::vector<Json> shares = {}) {
    return {{"enabled", true}, {"shares", Json(std::move(shares))}};
}

// savedCount is needed for decoding: a case below erases it to get a job that is rejected.
Json jobJson(const std::string& id, const std::string& state = "running") {
    return {
        {"id", id}, {"hostName", "Desk"}, {"state", state}, {"savedCount", 0}, {"skippedCount", 0}};
}

// atMs lets a case put two differing requests with the same id in one list.
Json unlockJson(const std::string& id, double atMs = 1) {
    return {{"id", id},
            {"shareId", "s1"},
            {"shareName", "Photos"},
            {"fromName", "Desk"},
            {"atMs", atMs}};
}

// settle() fails the waiting requests so that no old reply reaches the next step, while forget()
// leaves them waiting and only moves the mark that takeCommands() reads from. After SetUp nothing
// waits and the mark is at the end, so the first takeCommands() in a case returns just what the
// case caused.
class SharingTest : public StoreFixture {
protected:
    void SetUp() override {
        make();
        connect();
        // Answer what connecting asked for, so that each case starts with nothing waiting.
        settle();
        link->takeCommands();
    }

    std::optional<CommandError> error;
    int told = 0;
    // The calls are counted besides keeping the error, because an empty error alone would not show
    // whether done ran once, twice or not at all.
    PanelStore::Done record() {
        return [this](std::optional<CommandError> e) {
            ++told;
            error = std::move(e);
        };
    }
    // Fails whatever still waits, so that a case starts with nothing waiting.
    void settle() {
        // The failures go first; drain() then lets the work they set off run before the case goes
        // on.
        link->failWaiting("x");
        clock.drain();
    }
    // Moves the mark of what was sent to the end and answers nothing.
    void forget() { link->takeCommands(); }
    // The shared-folder commands sent since the mark; timers send others as time passes.
    std::vector<std::string> sharedSince() {
        auto names = link->takeCommands();
        // rfind with position 0 can match only at the start, so this is a prefix test:
        // shared_status stays, probes goes.
        std::erase_if(names, [](const std::string& n) { return n.rfind("shared_", 0) != 0; });
        return names;
    }
};

TEST_F(SharingTest, EveryCommandHasItsKeysAndTimeOut) {
    // These records are decoded from JSON like the engine's own, and the dereference relies on the
    // JSON being complete: a needed field left out here would give an empty optional.
    const SharedFolder folder = *decode<SharedFolder>(folderJson("f1"));
    const LockedDevice device = *decode<LockedDevice>(Json{{"deviceId", "d9"}});
    const SharedPeer peer = *decode<SharedPeer>(Json{
        {"id", "p1"}, {"name", "Desk"}, {"platform", "linux"}, {"addedMs", 1}, {"online", true}});
    const UnlockRequest request = *decode<UnlockRequest>(unlockJson("u1"));
    const auto noRecord = [](auto, auto) {};
    const auto noListing = [](auto, auto, auto) {};
    const auto nothing = [](auto) {};
    // timeout is compared only where waits is true. The 0 in the remoteLock row is therefore no
    // time-out but a filler for a command sent without a completion.
    struct Case {
        std::function<void(PanelStore&)> call;
        Json request;
        double timeout;
        bool waits = true;
    };
    // The requests' wire form is the builders' (tests/engine/CommandsTest.cpp); here each
    // operation sends the one it should, with its time-out.
    const std::vector<Case> cases{
        {[](PanelStore& s) { s.refreshShared(); }, commands::sharedStatus(), 30},
        {[](PanelStore& s) { s.refreshUnlockRequests(); }, commands::sharedUnlockRequests(), 30},
        {[](PanelStore& s) { s.setSharedEnabled(true); }, commands::sharedEnable(true), 30},
        {[&](PanelStore& s) { s.checkSharedSecret("pin", "482913", nothing); },
         commands::sharedCheckSecret("pin", "482913"), 30},
        {[&](PanelStore& s) {
             s.addSharedFolder("/home/ann/Photos", "pin", "482913", "read", "", nothing);
         },
         commands::sharedAdd("/home/ann/Photos", "pin", "482913", "read", ""), 30},
        {[&](PanelStore& s) {
             s.addSharedFolder("/p", "password", "pw", "readwrite", "Pics", nothing);
         },
         commands::sharedAdd("/p", "password", "pw", "readwrite", "Pics"), 30},
        {[&](PanelStore& s) { s.changeSharedSecret("f1", "111111", "pin", "222222", nothing); },
         commands::sharedChangeSecret("f1", "111111", "pin", "222222"), 30},
        {[&](PanelStore& s) { s.lockSharedFolder(folder); }, commands::sharedLock("f1"), 30},
        {[&](PanelStore& s) { s.removeSharedFolder(folder); }, commands::sharedRemove("f1"), 30},
        {[&](PanelStore& s) { s.resetLockedDevice(device); }, commands::sharedResetDevice("d9"),
         30},
        {[](PanelStore& s) { s.setLockAllOnLockout(false); }, commands::sharedLockAll(false), 30},
        {[&](PanelStore& s) { s.browseShared("f1", "a/b", noListing); },
         commands::sharedBrowse("f1", "a/b"), 30},
        {[&](PanelStore& s) { s.answerUnlockRequest(request); }, commands::sharedUnlockAnswer("u1"),
         30},
        {[&](PanelStore& s) { s.dismissUnlockRequest(request); },
         commands::sharedUnlockDismiss("u1"), 30},
        {[](PanelStore& s) { s.refreshPeers(); }, commands::sharedPeers(), 30},
        {[&](PanelStore& s) { s.makeInviteCode(noRecord); }, commands::sharedInvite(), 30},
        {[](PanelStore& s) { s.cancelInviteCode(); }, commands::sharedInviteCancel(), 30},
        {[&](PanelStore& s) { s.removePeer(peer, "visitor"); },
         commands::sharedPeerRemove("visitor", "p1"), 30},
        {[&](PanelStore& s) { s.enrolComputer("dev2", "B4TW8-N3JPL", true, nothing); },
         commands::sharedEnrol("dev2", "B4TW8-N3JPL", true), 45},
        {[&](PanelStore& s) { s.netCheck(noRecord); }, commands::sharedNetCheck(), 20},
        {[&](PanelStore& s) { s.remoteShares("p1", noRecord); }, commands::sharedRemoteShares("p1"),
         45},
        {[&](PanelStore& s) { s.remoteBrowse("p1", "s1", "", noListing); },
         commands::sharedRemoteBrowse("p1", "s1", ""), 45},
        {[&](PanelStore& s) { s.remoteUnlock("p1", "s1", "secret words", nothing); },
         commands::sharedRemoteUnlock("p1", "s1", "secret words"), 45},
        {[&](PanelStore& s) { s.remoteRequestUnlock("p1", "s1", noRecord); },
         commands::sharedRemoteRequestUnlock("p1", "s1"), 45},
        {[](PanelStore& s) { s.remoteLock("p1", "s1"); }, commands::sharedRemoteLock("p1", "s1"), 0,
         false},
        {[&](PanelStore& s) {
             s.remoteDownload("p1", "s1", {{"b/z.txt", "file"}, {"a", "folder"}}, nothing);
         },
         commands::sharedRemoteDownload("p1", "s1", {{"b/z.txt", "file"}, {"a", "folder"}}), 45},
        {[](PanelStore& s) { s.refreshRemoteJobs(); }, commands::sharedRemoteJobs(), 30},
        {[](PanelStore& s) { s.cancelRemoteJob("j1"); }, commands::sharedRemoteCancel("j1"), 30},
        {[](PanelStore& s) { s.startConnectionTest(" bo@x.com\n"); }, commands::probe("bo@x.com"),
         600},
        {[](PanelStore& s) {
             s.answerConnectionTest({"q1", "cy@x.com", std::nullopt}, false);
         },
         commands::probeAnswer("q1", false), 600},
        {[](PanelStore& s) { s.runDiagnosis(); }, commands::diagnoseSelf(), 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request.dump());
        // The size before the call is the index of the first command the call sends. Some
        // operations send more than one: refreshShared sends shared_status and then
        // shared_unlock_requests, and the row compares only the first. That is why the check is
        // for growth and not for exactly one more.
        const auto before = link->sent.size();
        c.call(*store);
        ASSERT_GT(link->sent.size(), before);
        const auto& sent = link->sent[before];
        EXPECT_EQ(sent.request, c.request);
        EXPECT_EQ(sent.waits, c.waits);
        if (c.waits) {
            EXPECT_EQ(sent.timeoutSeconds, c.timeout);
        }
    }

    // "probe_cancel" goes without a completion, once the engine named the test.
    event({{"type", "probe_progress"}, {"requestId", "t7"}, {"step", "connecting"}});
    const auto before = link->sent.size();
    store->stopConnectionTest();
    ASSERT_EQ(link->sent.size(), before + 1);
    EXPECT_EQ(link->sent.back().request, commands::probeCancel("t7"));
    EXPECT_FALSE(link->sent.back().waits);
    // "probes" after every snapshot.
    const auto beforeSnapshot = static_cast<std::ptrdiff_t>(link->sent.size());
    event({{"type", "snapshot"}});
    const auto& sent = link->sent;
    // Searched from the mark on and not expected at a fixed place, because a snapshot may set off
    // other commands too.
    const auto probes = std::find_if(sent.begin() + beforeSnapshot, sent.end(),
                                     [](const auto& s) { return s.request == commands::probes(); });
    ASSERT_NE(probes, sent.end());
    EXPECT_EQ(probes->timeoutSeconds, 30);
}

// Each status is applied; the lock-out refresh comes 1 s after the shortest wait that ends
// by itself, on the virtual clock.
TEST_F(SharingTest, TheLockoutRefreshFollowsTheShortestWait) {
    // The folder's own 5 s do not count, because the owner's lock does not end by itself. The wait
    // of the computer locked out of it does: 45000 ms plus the 1 s margin gives 46000.
    Json ownerLocked = folderJson("owner", true);
    ownerLocked["retryAfterMs"] = 5000;
    ownerLocked["lockedByOwner"] = true;
    ownerLocked["lockedDevices"] = {{{"deviceId", "d1"}, {"retryAfterMs", 45000}}};
    // These 4 s would be the shortest wait in their case; as the lock is manual they are passed
    // over.
    Json manualFolder = folderJson("manual", true);
    manualFolder["retryAfterMs"] = 4000;
    manualFolder["lockedManually"] = true;
    Json slow = folderJson("slow", true);
    slow["retryAfterMs"] = 90000;
    // Not locked, so its 2 s plan nothing.
    Json openWithWait = folderJson("open");
    openWithWait["retryAfterMs"] = 2000;
    struct Case {
        const char* name;
        Json status;
        // Milliseconds from applying the status to the refresh; empty means that no refresh is
        // planned.
        std::optional<std::int64_t> dueMs;
    };
    // A blocked computer counts like a locked folder, and the shorter of 90 s and 30 s wins: 30000
    // + 1000 = 31000.
    Json withBlocked = statusJson({slow});
    withBlocked["blocked"] = {{{"deviceId", "d2"}, {"retryAfterMs", 30000}}};
    Json manualBlocked = statusJson();
    // Four entries that must not count: a manual block, a wait of zero, a negative one and none at
    // all. Taken as waits, the first three would bring a refresh within 2 s.
    manualBlocked["blocked"] = {{{"deviceId", "d3"}, {"retryAfterMs", 1000}, {"manual", true}},
                                {{"deviceId", "d4"}, {"retryAfterMs", 0}},
                                {{"deviceId", "d5"}, {"retryAfterMs", -500}},
                                {{"deviceId", "d6"}}};
    const std::vector<Case> cases{
        {"nothing locked", statusJson(), std::nullopt},
        {"folder 90 s and blocked computer 30 s", withBlocked, 31000},
        {"owner's lock and manual lock count only their computers",
         statusJson({ownerLocked, manualFolder}), 46000},
        {"manual, zero, negative and missing waits never count", manualBlocked, std::nullopt},
        {"an unlocked folder's wait does not count", statusJson({openWithWait}), std::nullopt},
        {"a fraction of a millisecond", statusJson({[] {
             Json f = folderJson("f", true);
             // 1500.5 + 1000 is 2500.5, and the refresh is due at 2501: the fraction is rounded
             // up, so the refresh does not come before the wait has ended.
             f["retryAfterMs"] = 1500.5;
             return f;
         }()}),
         2501},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A plan left from an earlier status is replaced by the new one.
        Json earlier = statusJson({[] {
            Json f = folderJson("e", true);
            // Plans a refresh 4000 ms after this status. The case's own status is applied 1000 ms
            // later, with 3000 ms still to go; if the old plan stayed, its commands would show in
            // the longer quiet spans below.
            f["retryAfterMs"] = 3000;
            return f;
        }()});
        store->refreshShared();
        reply("shared_status", CommandResult::success(earlier));
        clock.advance(Millis(1000));
        store->refreshShared();
        reply("shared_status", CommandResult::success(c.status));
        // The refresh also asked for the unlock requests. Failing that request now keeps it from
        // mixing with the one the plan sends later.
        settle();
        forget();
        if (!c.dueMs) {
            // Longer than the longest wait in the table plus its margin, 91 s, so a plan made from
            // any of these waits would have fired.
            clock.advance(Millis(200000));
            EXPECT_EQ(sharedSince(), std::vector<std::string>{});
            continue;
        }
        // One millisecond short must be quiet and the next must bring both commands, which pins
        // the moment: for 31000, nothing up to 30999.
        clock.advance(Millis(*c.dueMs - 1));
        EXPECT_EQ(sharedSince(), std::vector<std::string>{});
        clock.advance(Millis(1));
        EXPECT_EQ(sharedSince(),
                  (std::vector<std::string>{"shared_status", "shared_unlock_requests"}));
        // A status without locks leaves no plan behind for the next round.
        reply("shared_status", CommandResult::success(statusJson()));
        link->reply("shared_unlock_requests", CommandResult::failure("x"));
        clock.drain();
    }
}

TEST_F(SharingTest, AppliedStatusWritesEveryFieldAndItsMoment) {
    Json status = statusJson({folderJson("f1")});
    status["blocked"] = {{{"deviceId", "d1"}, {"manual", true}}};
    status["lockAllOnLockout"] = false;
    // Moves the clock off its start, so that asOf can match now() only if it was written with this
    // status.
    clock.advance(Millis(5000));
    store->refreshShared();
    reply("shared_status", CommandResult::success(status));
    EXPECT_TRUE(store->shared().enabled.get());
    ASSERT_EQ(store->shared().folders.get().size(), 1u);
    EXPECT_EQ(store->shared().blockedDevices.get().size(), 1u);
    EXPECT_FALSE(store->shared().lockAllOnLockout.get());
    EXPECT_EQ(store->shared().asOf, clock.now());

    // Without "blocked" and "lockAllOnLockout": none blocked, lock-all on.
    store->refreshShared();
    reply("shared_status", CommandResult::success(statusJson()));
    EXPECT_TRUE(store->shared().blockedDevices.get().empty());
    EXPECT_TRUE(store->shared().lockAllOnLockout.get());

    // A status that does not decode changes nothing, as a failure does.
    store->refreshShared();
    // shares is missing, so the status is dropped as a whole: enabled stays true and the readable
    // false is not taken over.
    reply("shared_status", CommandResult::success(Json{{"enabled", false}}));
    store->refreshShared();
    reply("shared_status", CommandResult::failure("down"));
    EXPECT_TRUE(store->shared().enabled.get());
    // A refresh that fails stays quiet: neither the undecodable reply nor the failure reaches
    // lastError.
    EXPECT_EQ(store->lastError().get(), std::nullopt);
}

TEST_F(SharingTest, FolderCommandsApplyTheirReplyOrAskForTheStatus) {
    struct Case {
        const char* name;
        CommandResult reply;
        // What the reply causes to be sent. A reply with a usable status saves a round trip;
        // without one the store does not know the folders' new state and asks for it, even after a
        // success.
        std::vector<std::string> then;
        std::optional<CommandError> error;
        bool applied;
    };
    const std::vector<Case> cases{
        {"a reply with shares is applied",
         CommandResult::success(statusJson({folderJson("n")})),
         {},
         std::nullopt,
         true},
        {"a reply without shares costs one status",
         CommandResult::success(Json{{"ok", true}}),
         {"shared_status", "shared_unlock_requests"},
         std::nullopt,
         false},
        {"no value costs one status",
         CommandResult::success(std::nullopt),
         {"shared_status", "shared_unlock_requests"},
         std::nullopt,
         false},
        {"a failure costs one status and passes the error on",
         CommandResult::failure("Bad PIN"),
         {"shared_status", "shared_unlock_requests"},
         CommandError{"Bad PIN"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts from an empty list of folders, so that a folder found at the end can
        // come only from this round's reply.
        store->refreshShared();
        reply("shared_status", CommandResult::success(statusJson()));
        link->reply("shared_unlock_requests", CommandResult::failure("x"));
        forget();
        told = 0;
        store->addSharedFolder("/p", "pin", "123456", "read", "", record());
        // Takes shared_add itself off the record; takeCommands() below then returns only what the
        // reply set off.
        forget();
        reply("shared_add", c.reply);
        EXPECT_EQ(told, 1);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(link->takeCommands(), c.then);
        EXPECT_EQ(store->shared().folders.get().size(), c.applied ? 1u : 0u);
        settle();
    }

    // Gone before the reply: done is not called.
    told = 0;
    store->changeSharedSecret("f1", "1", "pin", "2", record());
    // The command still waits in link when the store goes. Its late reply must neither touch the
    // store nor call the caller's done, which may refer to things that are gone as well, so told
    // stays 0.
    store.reset();
    link->reply("shared_change_secret", CommandResult::failure("x"));
    clock.drain();
    EXPECT_EQ(told, 0);
}

TEST_F(SharingTest, SwitchingSharingOffHidesTheSheetEvenWhenItFails) {
    store->setShowShared(true);
    store->refreshShared();
    reply("shared_status", CommandResult::success(statusJson({folderJson("f1")})));
    store->setSharedEnabled(false);
    // The sheet closes on the request and does not wait for the engine to agree. The sharing state
    // does wait: after a failure enabled and the folders stand as before.
    reply("shared_enable", CommandResult::failure("Not connected to the transfer service"));
    EXPECT_FALSE(store->showShared().get());
    EXPECT_TRUE(store->shared().enabled.get());
    EXPECT_EQ(store->shared().folders.get().size(), 1u);

    // Switching on does not touch the sheet; its status is applied.
    store->setSharedEnabled(true);
    // The reply says off to a request for on, which shows that enabled is taken from the reply and
    // not from what was asked for.
    Json off = statusJson();
    off["enabled"] = false;
    reply("shared_enable", CommandResult::success(off));
    EXPECT_FALSE(store->shared().enabled.get());
}

TEST_F(SharingTest, ASecretCheckGivesNothingOrTheReasonToShow) {
    struct Case {
        CommandResult reply;
        // Empty means the secret can be used, otherwise this is the text to show. Only a boolean
        // true in ok is acceptance: the string "yes" and replies that are no object get the
        // general text, while a given reason or a failure's message is passed on unchanged.
        std::optional<std::string> shown;
    };
    const std::vector<Case> cases{
        {CommandResult::success(Json{{"ok", true}}), std::nullopt},
        {CommandResult::success(Json{{"ok", false}}), "That cannot be used."},
        {CommandResult::success(Json{{"ok", false}, {"reason", "Too easy to guess"}}),
         "Too easy to guess"},
        {CommandResult::success(Json{{"ok", "yes"}}), "That cannot be used."},
        {CommandResult::success(Json::array()), "That cannot be used."},
        {CommandResult::success(std::nullopt), "That cannot be used."},
        {CommandResult::failure("Connection lost"), "Connection lost"},
    };
    for (const auto& c : cases) {
        // A new outer optional in each round proves that the callback ran; with a single one an
        // accepted secret would look the same as no answer.
        std::optional<std::optional<std::string>> got;
        store->checkSharedSecret("pin", "111111", [&](std::optional<std::string> r) { got = r; });
        reply("shared_check_secret", c.reply);
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, c.shown);
    }
    // One command per row and nothing else: a check alters no folder, so unlike the folder
    // commands it does not ask for the status afterwards, even when it fails.
    EXPECT_TRUE(link->takeCommands() == std::vector<std::string>(7, "shared_check_secret"));
}

TEST_F(SharingTest, RecordRepliesDecodeWholeOrFailWithOneMessage) {
    struct Case {
        const char* name;
        CommandResult reply;
        bool decodes;
        std::optional<std::string> message;
    };
    // An element that decodes. The failing row puts it beside one with nothing but an id, to show
    // that a good element does not save the list.
    const Json share = {{"id", "s1"},    {"name", "Photos"}, {"mode", "read"},
                        {"kind", "pin"}, {"locked", true},   {"open", false}};
    const std::vector<Case> cases{
        {"a whole record", CommandResult::success(Json{{"enabled", true}, {"shares", {share}}}),
         true, std::nullopt},
        {"one element that fails fails the list",
         CommandResult::success(Json{{"enabled", true}, {"shares", {share, {{"id", "s2"}}}}}),
         false, "Unexpected reply from the service"},
        {"not an object", CommandResult::success(Json("shares")), false,
         "Unexpected reply from the service"},
        {"no value", CommandResult::success(std::nullopt), false,
         "Unexpected reply from the service"},
        {"the client's error unchanged", CommandResult::failure("Connection lost"), false,
         "Connection lost"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<RemoteShares> got;
        std::optional<CommandError> failed;
        store->remoteShares("p1", [&](auto r, auto e) {
            got = r;
            failed = e;
        });
        reply("shared_remote_shares", c.reply);
        EXPECT_EQ(got.has_value(), c.decodes);
        EXPECT_EQ(failed ? std::optional(failed->message) : std::nullopt, c.message);
    }

    // A listing is handed on as its entries and total; one bad entry fails it whole.
    std::vector<SharedEntry> entries;
    std::int64_t total = -1;
    std::optional<CommandError> failed;
    const auto listing = [&](std::vector<SharedEntry> e, std::int64_t t, auto err) {
        entries = std::move(e);
        total = t;
        failed = err;
    };
    const Json entry = {{"name", "a.jpg"}, {"kind", "file"}, {"size", 3}, {"modifiedMs", 1}};
    store->browseShared("f1", "", listing);
    // One entry and a total of 40: the total is the engine's figure and not the number of entries
    // handed over.
    reply("shared_browse", CommandResult::success(Json{{"entries", {entry}}, {"total", 40}}));
    EXPECT_EQ(entries.size(), 1u);
    EXPECT_EQ(total, 40);
    EXPECT_FALSE(failed);
    store->remoteBrowse("p1", "s1", "x", listing);
    // The entry b lacks modifiedMs. entries still holds the earlier listing, so finding it empty
    // shows that the callback was handed nothing of the failed one, not even its good first entry.
    reply("shared_remote_browse",
          CommandResult::success(Json{
              {"entries", {entry, {{"name", "b"}, {"kind", "file"}, {"size", 1}}}}, {"total", 2}}));
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(failed, CommandError{"Unexpected reply from the service"});
}

TEST_F(SharingTest, PeerChangesRefreshThePeersWhateverTheReply) {
    const Json peers = {
        {"visitors", Json::array()}, {"hosts", Json::array()}, {"invite", {{"active", false}}}};
    // Counts writes from the subscription on. The first reply came before it, so the one write is
    // the second reply, equal in content; the third, without invite, adds none.
    int published = 0;
    store->refreshPeers();
    reply("shared_peers", CommandResult::success(peers));
    ASSERT_TRUE(store->shared().peers.get());
    // Equal content is still written.
    auto sub = store->shared().peers.sink([&](const auto&) { ++published; });
    store->refreshPeers();
    reply("shared_peers", CommandResult::success(peers));
    EXPECT_EQ(published, 1);
    // Without "invite" the reply is ignored.
    store->refreshPeers();
    reply("shared_peers",
          CommandResult::success(Json{{"visitors", Json::array()}, {"hosts", Json::array()}}));
    EXPECT_EQ(published, 1);

    std::optional<InviteCode> code;
    std::optional<CommandError> failed;
    std::vector<std::string> order;
    store->makeInviteCode([&](auto c, auto e) {
        // Notes the last command sent at the moment the callback runs. shared_peers there means
        // that the list was asked for before the caller heard the result, here a failure.
        order.push_back(link->commands().back());
        code = c;
        failed = e;
    });
    forget();
    reply("shared_invite", CommandResult::failure("No account"));
    EXPECT_EQ(order, std::vector<std::string>{"shared_peers"});
    EXPECT_EQ(failed, CommandError{"No account"});

    const std::vector<std::pair<std::function<void()>, std::string>> refreshing{
        {[&] { store->cancelInviteCode(); }, "shared_invite_cancel"},
        {[&] {
             store->removePeer(*decode<SharedPeer>(Json{{"id", "p1"},
                                                        {"name", "D"},
                                                        {"platform", "l"},
                                                        {"addedMs", 1},
                                                        {"online", true}}),
                               "host");
         },
         "shared_peer_remove"},
        {[&] { store->enrolComputer("d", "CODE-1", false, [](auto) {}); }, "shared_enrol"},
    };
    for (const auto& [call, name] : refreshing) {
        // Success without a value and failure lead to the same refresh, so the list comes from the
        // engine whether or not the command took effect.
        for (const auto& result :
             {CommandResult::success(std::nullopt), CommandResult::failure("x")}) {
            call();
            forget();
            reply(name, result);
            EXPECT_EQ(link->takeCommands(), std::vector<std::string>{"shared_peers"}) << name;
            // Answers the refresh, so that no shared_peers is left waiting when the next round
            // sends its own.
            link->reply("shared_peers", CommandResult::failure("x"));
        }
    }
}

TEST_F(SharingTest, UnlockRequestsLeaveAtOnceAndComeBackFromTheEngine) {
    store->refreshUnlockRequests();
    // u1 is there twice with different times, and both are kept. Answering one of them takes out
    // every entry with that id, so the list goes from three to one and u2 is left.
    reply("shared_unlock_requests",
          CommandResult::success(Json{unlockJson("u1"), unlockJson("u2"), unlockJson("u1", 5)}));
    ASSERT_EQ(store->shared().unlockRequests.get().size(), 3u);
    const auto first = store->shared().unlockRequests.get()[0];

    store->answerUnlockRequest(first);
    ASSERT_EQ(store->shared().unlockRequests.get().size(), 1u);
    EXPECT_EQ(store->shared().unlockRequests.get()[0].id, "u2");
    forget();
    // The entries were removed before this reply. The failure makes the store ask for the status
    // and the requests again, and the engine's list then brings u1 back.
    reply("shared_unlock_answer", CommandResult::failure("Not connected to the transfer service"));
    EXPECT_EQ(link->takeCommands(),
              (std::vector<std::string>{"shared_status", "shared_unlock_requests"}));
    reply("shared_unlock_requests",
          CommandResult::success(Json{unlockJson("u1"), unlockJson("u2")}));
    EXPECT_EQ(store->shared().unlockRequests.get().size(), 2u);

    // A list with one bad element is ignored as a whole.
    store->refreshUnlockRequests();
    // u4 has only an id, so u3 is not taken either and the two earlier entries stay.
    reply("shared_unlock_requests", CommandResult::success(Json{unlockJson("u3"), {{"id", "u4"}}}));
    EXPECT_EQ(store->shared().unlockRequests.get().size(), 2u);

    store->dismissUnlockRequest(store->shared().unlockRequests.get()[1]);
    forget();
    // A successful dismissal asks for nothing, since the entry has already left the list.
    reply("shared_unlock_dismiss", CommandResult::success(std::nullopt));
    EXPECT_EQ(link->takeCommands(), std::vector<std::string>{});
    EXPECT_EQ(store->shared().unlockRequests.get().size(), 1u);

    // Unlocking a folder asks for the requests as well.
    forget();
    store->unlockSharedFolder(*decode<SharedFolder>(folderJson("f1", true)));
    EXPECT_EQ(link->takeCommands(),
              (std::vector<std::string>{"shared_unlock", "shared_unlock_requests"}));
}

TEST_F(SharingTest, CopyJobsDecodeOneByOneAndEventsMergeInPlace) {
    Json bad = jobJson("j2");
    // Without savedCount the job does not decode. In a list it is skipped, like the number 7
    // below, and the others are kept; the unlock requests are stricter and drop the whole list.
    bad.erase("savedCount");
    store->refreshRemoteJobs();
    reply("shared_remote_jobs", CommandResult::success(Json{jobJson("j1"), bad, jobJson("j3"), 7}));
    // Reads the jobs anew at each call, so every ids() shows the order of that moment.
    const auto ids = [&] {
        std::vector<std::string> out;
        for (const auto& j : store->shared().remoteJobs.get())
            out.push_back(j.id);
        return out;
    };
    EXPECT_EQ(ids(), (std::vector<std::string>{"j1", "j3"}));

    // Failures and non-lists change nothing; an empty list empties.
    for (const auto& result :
         {CommandResult::failure("x"), CommandResult::success(Json{{"jobs", 1}}),
          CommandResult::success(std::nullopt)}) {
        store->refreshRemoteJobs();
        reply("shared_remote_jobs", result);
        EXPECT_EQ(ids().size(), 2u);
    }

    // A known id is replaced where it stands: j3 stays second and takes the new state. An unknown
    // one, j4 below, goes to the front.
    event({{"type", "shared_job"}, {"job", jobJson("j3", "done")}});
    EXPECT_EQ(ids(), (std::vector<std::string>{"j1", "j3"}));
    EXPECT_EQ(store->shared().remoteJobs.get()[1].state, "done");
    event({{"type", "shared_job"}, {"job", jobJson("j4")}});
    EXPECT_EQ(ids(), (std::vector<std::string>{"j4", "j1", "j3"}));
    // j2 is not in the list and its job does not decode, so it is not added and the list keeps its
    // three.
    event({{"type", "shared_job"}, {"job", bad}});
    EXPECT_EQ(ids().size(), 3u);

    store->cancelRemoteJob("j4");
    forget();
    reply("shared_remote_cancel", CommandResult::failure("gone"));
    EXPECT_EQ(link->takeCommands(), std::vector<std::string>{"shared_remote_jobs"});
    // An empty list is a valid answer and clears the jobs, unlike the failures and non-lists
    // above, which left them.
    reply("shared_remote_jobs", CommandResult::success(Json::array()));
    EXPECT_TRUE(ids().empty());

    // A copy asks for the jobs after its reply, whatever it was.
    std::optional<CommandError> failed{CommandError{"unset"}};
    // failed starts with a made-up error, so finding it empty proves that the callback ran and
    // reported success. The content of the reply does not matter for that.
    store->remoteDownload("p1", "s1", {{"a", "file"}}, [&](auto e) { failed = e; });
    forget();
    reply("shared_remote_download", CommandResult::success(Json{{"anything", 1}}));
    EXPECT_EQ(failed, std::nullopt);
    EXPECT_EQ(link->takeCommands(), std::vector<std::string>{"shared_remote_jobs"});
}

TEST_F(SharingTest, SharingEventsRefreshOrCount) {
    event({{"type", "shared_remote_changed"}});
    event({{"type", "shared_remote_changed"}});
    // A counter and not a flag, so two events in a row are two changes to whoever watches it.
    EXPECT_EQ(store->shared().remoteSharedTick.get(), 2);
    forget();
    // A locked folder touches the status, and that refresh takes the unlock requests along. The
    // event for a request alone, below, asks for the requests and leaves the status out.
    event({{"type", "shared_folder_locked"}});
    EXPECT_EQ(link->takeCommands(),
              (std::vector<std::string>{"shared_status", "shared_unlock_requests"}));
    event({{"type", "shared_unlock_request"}});
    EXPECT_EQ(link->takeCommands(), std::vector<std::string>{"shared_unlock_requests"});
}

TEST_F(SharingTest, AnAccountChangeForgetsTheSharingStateAndItsRequests) {
    // Gives the store an account to compare with; the address in the later hub events decides
    // whether the account has changed.
    event({{"type", "hub"},
           {"status", {{"configured", true}, {"online", true}, {"email", "a@x.com"}}}});
    Json status = statusJson({folderJson("f1")});
    status["blocked"] = {{{"deviceId", "d1"}}};
    store->refreshShared();
    reply("shared_status", CommandResult::success(status));
    reply("shared_unlock_requests", CommandResult::success(Json::array({unlockJson("u1")})));
    event({{"type", "shared_job"}, {"job", jobJson("j1")}});
    store->setShowShared(true);

    // The same address in other letters is the same account.
    event({{"type", "hub"},
           {"status", {{"configured", true}, {"online", true}, {"email", "A@X.com"}}}});
    EXPECT_EQ(store->shared().unlockRequests.get().size(), 1u);

    forget();
    event({{"type", "hub"},
           {"status", {{"configured", true}, {"online", true}, {"email", "b@x.com"}}}});
    // The state goes before the new account's status arrives, and the open sheet closes with it,
    // so that no folder of the first account shows under the second.
    EXPECT_TRUE(store->shared().folders.get().empty());
    EXPECT_FALSE(store->shared().enabled.get());
    EXPECT_FALSE(store->showShared().get());
    EXPECT_FALSE(store->shared().peers.get());
    EXPECT_TRUE(store->shared().remoteJobs.get().empty());
    EXPECT_TRUE(store->shared().unlockRequests.get().empty());
    EXPECT_TRUE(store->shared().blockedDevices.get().empty());
    // The reset also asks for the new account's status and requests; without that the emptied
    // state would stay until something else caused a refresh.
    EXPECT_EQ(link->takeCommands(),
              (std::vector<std::string>{"shared_status", "shared_unlock_requests"}));
}

TEST_F(SharingTest, TheFolderToShareIsPickedWithTheShareWording) {
    // The outer optional says that the callback ran; the inner one is the chosen path, empty when
    // the dialog was cancelled.
    std::optional<std::optional<std::string>> picked;
    store->pickFolderToShare([&](auto path) { picked = path; });
    ASSERT_EQ(dialogs.folders.size(), 1u);
    EXPECT_EQ(dialogs.folders[0].prompt, "Share");
    EXPECT_EQ(dialogs.folders[0].message,
              "Choose the folder to share. Only this folder and what is inside it can be reached "
              "from your other computers.");
    // The shell is told of the opening before there is an answer and of the closing once it came,
    // so the two counts match again after the dialog.
    EXPECT_EQ(shell->pickersOpened, 1);
    dialogs.answerPicker(std::filesystem::path("/home/ann/Photos"));
    EXPECT_EQ(shell->pickersClosed, 1);
    EXPECT_EQ(picked, std::optional<std::string>("/home/ann/Photos"));
    store->pickFolderToShare([&](auto path) { picked = path; });
    // The first path is still in picked. Clearing it before the answer makes the check below prove
    // that cancelling calls back too, with an empty path.
    picked.reset();
    dialogs.answerPicker(std::nullopt);
    ASSERT_TRUE(picked);
    EXPECT_FALSE(*picked);
}

}  // namespace
}  // namespace omx::test
