// The remote browser against the store and a scripted link on the virtual clock: listing,
// unlocking, lock-outs, asking the owner, browsing, picks, the padlock and replies that come
// after the user moved on.
#include "SharedFixture.h"
#include "shared/RemoteBrowser.h"
#include "shared/RemoteBrowsing.h"
#include "shared/SharedTabFromStore.h"

namespace omx::test {
namespace {

// The browser reaches the engine only through the actions it is given, and the test plays the
// engine by answering the requests waiting on the link. Time passes only when a test advances the
// clock, so delays can be checked to the millisecond.
class RemoteBrowserTest : public SharedFixture {
protected:
    void SetUp() override {
        SharedFixture::SetUp();
        browser =
            RemoteBrowser::create(SharedTabFromStore::remoteActions(*store), clock, hostPeer());
        browser->onChange = [this] { ++changes; };
        // As the view does: the browser follows the application state.
        following = SharedTabFromStore::observe(*store, [this] {
            // The observer can outlive the browser, since the last test drops the browser while
            // the subscription is still there. Hence the check.
            if (browser) browser->update(SharedTabFromStore::remoteInput(*store));
        });
    }
    const RemoteBrowserState& state() const { return browser->state(); }
    // Lists the host with these shares.
    void listed(std::vector<Json> shares, bool enabled = true) {
        // start() sends the listing request and the next line answers it, so the browser is past
        // connecting when this returns.
        browser->start();
        ok("shared_remote_shares", sharesReply(std::move(shares), enabled));
    }
    // The reference points into the current list and is good only until a new listing replaces it,
    // so callers pass it straight on. A missing id throws, which fails the test instead of giving
    // it a made-up share.
    const RemoteShare& find(const std::string& id) const {
        for (const auto& s : state().shares) {
            if (s.id == id) return s;
        }
        throw std::runtime_error("no share " + id);
    }
    // Lists the host with one open share p and chooses it; its root listing waits.
    void browsing() {
        // The last two arguments of shareJson are locked and open: not locked and already open
        // here. Choosing such a share skips the unlock form and asks for its root listing at once.
        listed({shareJson("p", "Photos", "pin", false, true)});
        browser->choose(find("p"));
    }
    std::string lastPath() const { return sentWith("shared_remote_browse").back()["path"]; }

    std::shared_ptr<RemoteBrowser> browser;
    // Declared after browser and therefore destroyed before it.
    Subscription following;
    int changes = 0;
};

TEST_F(RemoteBrowserTest, ListingOutcomes) {
    browser->start();
    EXPECT_TRUE(state().connecting);
    EXPECT_EQ(sentWith("shared_remote_shares").back()["hostId"], "h1");
    // Listing goes out to another computer, and its request is given 45 seconds.
    EXPECT_EQ(link->sent.back().timeoutSeconds, 45);
    fail("shared_remote_shares", "Desk cannot be reached");
    EXPECT_FALSE(state().connecting);
    EXPECT_EQ(state().problem, "Desk cannot be reached");
    EXPECT_EQ(remoteArea(state()), RemoteArea::failure);

    browser->connect();
    EXPECT_FALSE(state().problem) << "Try again clears the problem";
    // Sharing is on but the list is empty, which is told apart from sharing being switched off in
    // the next case.
    ok("shared_remote_shares", sharesReply({}, true));
    EXPECT_EQ(state().problem, "Nothing is shared on Desk yet.");

    browser->connect();
    ok("shared_remote_shares", sharesReply({shareJson("p", "Photos", "pin", true, false)}, false));
    EXPECT_EQ(state().problem, "Desk has OM-Share switched off.");
    EXPECT_EQ(state().shares.size(), 1u) << "the list received stays";
}

TEST_F(RemoteBrowserTest, NetworkCheckKeepsTheLastResultOnFailure) {
    listed({}, false);
    browser->checkNetwork();
    EXPECT_TRUE(state().checking);
    // A second call while the first is under way sends nothing, so impatient clicks do not pile up
    // checks.
    browser->checkNetwork();
    EXPECT_EQ(sentWith("shared_net_check").size(), 1u);
    ok("shared_net_check", Json{{"kind", "open"}, {"message", "Direct."}});
    ASSERT_TRUE(state().network);
    EXPECT_EQ(state().network->message, "Direct.");
    browser->checkNetwork();
    fail("shared_net_check", "x");
    EXPECT_FALSE(state().checking);
    EXPECT_EQ(state().network->message, "Direct.");
}

TEST_F(RemoteBrowserTest, QuietRefreshesLeaveAnOpenFolderAlone) {
    browsing();
    // sentSince() returns the commands since it was last called. Called bare, as here, it just
    // discards the earlier ones so that the next check starts from nothing.
    sentSince();
    event({{"type", "shared_remote_changed"}});
    // The event above reaches the browser through the store and update(); this call goes to it
    // directly. Neither may ask for a listing while a folder is open.
    browser->remoteChanged();
    EXPECT_TRUE(sentSince().empty()) << "a folder being browsed is not disturbed";

    // Going back to the folders asks for the list again, and that request has to be answered
    // before a quiet refresh can be looked at by itself.
    browser->backToFolders();
    ok("shared_remote_shares", sharesReply({shareJson("p", "Photos", "pin", false, true)}));
    sentSince();
    browser->remoteChanged();
    EXPECT_EQ(sentSince(), std::vector<std::string>{"shared_remote_shares"});
    EXPECT_FALSE(state().connecting) << "no Connecting to state";
    // Sharing switched off there: a quiet refresh ignores it.
    ok("shared_remote_shares", sharesReply({}, false));
    // The reply held no shares and said sharing is off, yet the old share and the empty problem
    // remain. The same reply to connect() would have set a problem.
    EXPECT_EQ(state().shares.size(), 1u);
    EXPECT_FALSE(state().problem);
}

TEST_F(RemoteBrowserTest, OnlyAMovedRemoteChangeCounterRefreshesTheList) {
    listed({shareJson("p", "Photos", "pin", true, false)});
    sentSince();
    browser->update(SharedTabFromStore::remoteInput(*store));
    EXPECT_TRUE(sentSince().empty()) << "the same counter asks nothing";
    // The event moves the counter in the store, the store tells its observer, and update() sees a
    // number it has not answered yet.
    event({{"type", "shared_remote_changed"}});
    EXPECT_EQ(sentSince(), std::vector<std::string>{"shared_remote_shares"});
    EXPECT_FALSE(state().connecting) << "quietly, without Connecting to";
    ok("shared_remote_shares", sharesReply({shareJson("p", "Photos", "pin", false, false)}));
    EXPECT_FALSE(find("p").locked);
    browser->update(SharedTabFromStore::remoteInput(*store));
    EXPECT_TRUE(sentSince().empty()) << "a counter is answered once";
}

TEST_F(RemoteBrowserTest, QuietRefreshClearsTheProblemWhenSharesArrive) {
    listed({});
    // The empty listing has set the message that nothing is shared, which gives the quiet refresh
    // something to clear.
    ASSERT_TRUE(state().problem);
    browser->refreshQuietly();
    ok("shared_remote_shares", sharesReply({shareJson("p", "Photos", "pin", false, false)}));
    EXPECT_FALSE(state().problem);
    EXPECT_EQ(remoteArea(state()), RemoteArea::folderList);
}

TEST_F(RemoteBrowserTest, AnOpenFolderIsKeptFromAQuietReplyThatCrossedTheUnlock) {
    listed({shareJson("p", "Photos", "pin", false, false)});
    // This request is left waiting on purpose. The share is unlocked in the meantime, so the
    // answer to it describes a state that has passed.
    browser->refreshQuietly();
    browser->choose(find("p"));
    browser->setSecret("123456");
    browser->open();
    ok("shared_remote_unlock", Json::object());
    ASSERT_EQ(remoteArea(state()), RemoteArea::browser);
    // The listing asked for before the unlock still says closed.
    ok("shared_remote_shares", sharesReply({shareJson("p", "Photos", "pin", false, false)}));
    // Taking the reply at its word would throw the user out of a folder just opened, so the open
    // state known here wins over the older listing.
    EXPECT_EQ(remoteArea(state()), RemoteArea::browser);
}

TEST_F(RemoteBrowserTest, ExpiryRefreshIsPlannedAfterTheShortestWaitAndReplanned) {
    // Of the four shares only this one counts for the plan. One has a wait of zero, and the other
    // two are locked by hand or by the owner, where waiting does not help. Were their 1000 ms
    // counted, a refresh would come after two seconds.
    auto a = shareJson("a", "A", "pin", true, false);
    a["retryAfterMs"] = 60000;
    auto zero = shareJson("z", "Z", "pin", true, false);
    zero["retryAfterMs"] = 0;
    auto manual = shareJson("m", "M", "pin", true, false);
    manual["retryAfterMs"] = 1000;
    manual["lockedManually"] = true;
    auto owner = shareJson("o", "O", "pin", true, false);
    owner["retryAfterMs"] = 1000;
    owner["lockedByOwner"] = true;
    listed({a, zero, manual, owner});
    sentSince();
    // The refresh comes one second after the wait has run out: 60000 + 1000 = 61000 ms. At 60999
    // nothing may have been sent.
    clock.advance(Millis(60'999));
    EXPECT_TRUE(sentSince().empty());
    clock.advance(Millis(1));
    EXPECT_EQ(sentSince(), std::vector<std::string>{"shared_remote_shares"});

    // A second listing before the plan fires replans it; the old plan does nothing.
    auto b = shareJson("b", "B", "pin", true, false);
    b["retryAfterMs"] = 30000;
    ok("shared_remote_shares", sharesReply({a}));
    clock.advance(Millis(10'000));
    // Each new plan gets the next token. A timer compares the token it was made with to the
    // current one, so an outdated plan fires without effect.
    const auto token = browser->expiryToken();
    browser->refreshQuietly();
    ok("shared_remote_shares", sharesReply({b}));
    EXPECT_EQ(browser->expiryToken(), token + 1);
    sentSince();
    // The wait of 30000 for b plus the one second. Since a's plan 41 seconds have now passed, so
    // its timer, due at 61, is still to come.
    clock.advance(Millis(31'000));
    EXPECT_EQ(sentSince(), std::vector<std::string>{"shared_remote_shares"});
    ok("shared_remote_shares", sharesReply({shareJson("b", "B", "pin", false, false)}));
    // Runs past the 61 seconds of a's replaced plan, which must not ask for anything.
    clock.advance(Millis(60'000));
    EXPECT_TRUE(sentSince().empty()) << "nothing is locked with a wait any more";
}

TEST_F(RemoteBrowserTest, PinUnlockOnceAndTheSecretClearedAfterEveryAnswer) {
    listed({shareJson("p", "Photos", "pin", false, false)});
    browser->choose(find("p"));
    ASSERT_EQ(remoteArea(state()), RemoteArea::unlockForm);
    browser->open();
    EXPECT_TRUE(sentWith("shared_remote_unlock").empty()) << "nothing typed";
    browser->setSecret("111111");
    browser->open();
    // The second call comes while the first is unanswered and must not send the PIN twice, as a
    // wrong one could count as two tries.
    browser->open();
    ASSERT_EQ(sentWith("shared_remote_unlock").size(), 1u);
    const Json sent = sentWith("shared_remote_unlock").back();
    EXPECT_EQ(sent["hostId"], "h1");
    EXPECT_EQ(sent["shareId"], "p");
    EXPECT_EQ(sent["secret"], "111111");
    fail("shared_remote_unlock", "That PIN is not right.");
    EXPECT_EQ(state().problem, "That PIN is not right.");
    // A refused secret is not kept, so another try has to be typed in full.
    EXPECT_TRUE(state().secret.empty());
    EXPECT_FALSE(state().opening);

    browser->setSecret("246810");
    browser->open();
    ok("shared_remote_unlock", Json::object());
    EXPECT_TRUE(state().secret.empty());
    // The unlock reply is empty, so the browser itself marks the share as open and goes on to ask
    // for the root listing, whose path is the empty string.
    EXPECT_TRUE(find("p").open);
    EXPECT_EQ(remoteArea(state()), RemoteArea::browser);
    EXPECT_EQ(lastPath(), "");
    EXPECT_TRUE(state().loading);
}

TEST_F(RemoteBrowserTest, ALockOutMessageClearsAfterTheAnnouncedWait) {
    listed({shareJson("p", "Photos", "pin", false, false)});
    browser->choose(find("p"));
    browser->setSecret("111111");
    browser->open();
    const std::string message = "Too many wrong tries. It opens again in 2 hours.";
    fail("shared_remote_unlock", message);
    // The wait is read from the text of the message: 2 hours are 7,200,000 ms. One second before
    // that the message still stands, and the next advance of 1000 ms completes it.
    clock.advance(Millis(7'199'000));
    EXPECT_EQ(state().problem, message);
    // Half-typed digits are there to show that the end of the wait clears the secret along with
    // the message.
    browser->setSecret("12");
    clock.advance(Millis(1'000));
    EXPECT_FALSE(state().problem);
    EXPECT_TRUE(state().secret.empty());

    // A message that replaced it in the meantime stays.
    browser->setSecret("111111");
    browser->open();
    fail("shared_remote_unlock", "Too many wrong tries. Try again in 5 minutes.");
    browser->setSecret("111111");
    browser->open();
    fail("shared_remote_unlock", "That PIN is not right.");
    // Past the 5 minutes, which are 300,000 ms, named in the first message. Its timer may clear
    // only its own text, and another error stands there by now.
    clock.advance(Millis(301'000));
    EXPECT_EQ(state().problem, "That PIN is not right.");

    // Without a count it stays.
    browser->setSecret("111111");
    browser->open();
    fail("shared_remote_unlock", "Too many wrong tries. Ask for it to be unlocked.");
    // The message names no duration, so no timer is set and even 10,000 seconds change nothing.
    clock.advance(Millis(10'000'000));
    EXPECT_EQ(state().problem, "Too many wrong tries. Ask for it to be unlocked.");
}

// One answer to a request for unlocking: the two flags the host returns, the note to be shown for
// them, and whether the list is asked for again afterwards.
struct AskCase {
    const char* name;
    bool sent;
    bool locked;
    std::string note;
    bool reconnects;
};

class RequestAccess : public RemoteBrowserTest, public ::testing::WithParamInterface<AskCase> {};

TEST_P(RequestAccess, AnswerNotes) {
    listed({shareJson("p", "Photos", "pin", true, false)});
    browser->choose(find("p"));
    browser->requestAccess();
    EXPECT_TRUE(state().asking);
    // Discards the unlock request itself, so that the count at the end covers only what the answer
    // sets off.
    sentSince();
    ok("shared_remote_request_unlock",
       Json{{"sent", GetParam().sent}, {"locked", GetParam().locked}});
    EXPECT_FALSE(state().asking);
    EXPECT_EQ(state().askNote, GetParam().note);
    EXPECT_EQ(sentSince().size(), GetParam().reconnects ? 1u : 0u);
}

// The locked flag decides first: once it is false, the note says so although sent is true, and the
// list is fetched anew because the one shown is out of date. While it is still locked, sent tells
// a new request from a repeated one. The names become part of the test names, so they may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers, RequestAccess,
    ::testing::Values(
        AskCase{"Sent", true, true,
                "Asked Desk. Once it is unlocked there, go back and enter the PIN or password.",
                false},
        AskCase{"AlreadyAsked", false, true,
                "You already asked a moment ago. It has not been unlocked yet.", false},
        AskCase{"NotLockedAnyMore", true, false,
                "It is not locked any more. Go back and enter the PIN or password.", true}),
    [](const auto& info) { return info.param.name; });

TEST_F(RemoteBrowserTest, BrowsingDownAndUpWithStaleRepliesDropped) {
    browsing();
    ok("shared_remote_browse", listingReply({entryJson("a", "folder"), entryJson("x", "file", 5)}));
    // Each step down adds the entry's name to the path, so a and then b ask for a/b. The entries
    // of the previous folder stay in place until the answer comes.
    browser->openEntry(state().entries[0]);
    EXPECT_EQ(lastPath(), "a");
    EXPECT_EQ(state().entries.size(), 2u) << "the old entries stay while loading";
    ok("shared_remote_browse", listingReply({entryJson("b", "folder")}));
    browser->openEntry(state().entries[0]);
    EXPECT_EQ(lastPath(), "a/b");
    EXPECT_EQ(remoteView(state(), browser->host(), 0).browser.pathText, "Photos / a / b");

    // Up again before a/b answers: the reply for a/b is dropped.
    browser->up();
    EXPECT_EQ(lastPath(), "a");
    // Answers are given to the oldest waiting request first, so this one belongs to a/b and not to
    // the newer request for a.
    ok("shared_remote_browse", listingReply({entryJson("late", "file")}));
    EXPECT_TRUE(state().loading) << "the reply for a/b changed nothing";
    EXPECT_EQ(state().entries[0].name, "b");
    ok("shared_remote_browse", listingReply({entryJson("b", "folder"), entryJson("y", "file")}));
    EXPECT_FALSE(state().loading);
    EXPECT_EQ(state().entries.size(), 2u);

    // Into b and back into a quickly: only the latest listing counts, even for the same path.
    browser->openEntry(state().entries[0]);
    browser->up();
    browser->openEntry(state().entries[0]);
    // These two failures belong to the first two requests. Being outdated, they may not show a
    // problem either.
    fail("shared_remote_browse", "stale");
    fail("shared_remote_browse", "stale");
    EXPECT_FALSE(state().problem);
    ok("shared_remote_browse", listingReply({entryJson("fresh", "file")}));
    EXPECT_EQ(state().entries[0].name, "fresh");
}

TEST_F(RemoteBrowserTest, AReplyForAnotherShareOrHostIsDropped) {
    listed({shareJson("p", "Photos", "pin", false, true), shareJson("q", "Q", "pin", false, true)});
    browser->choose(find("p"));
    // Leaves the share while its root listing is under way. The reply comes when no share is
    // chosen and must not fill the entries.
    browser->backToFolders();
    ok("shared_remote_browse", listingReply({entryJson("p-entry", "file")}));
    EXPECT_TRUE(state().entries.empty());
    ok("shared_remote_shares", sharesReply({shareJson("p", "Photos", "pin", false, true)}));

    // Desk's folder listing and its shares are both under way when Laptop is chosen.
    browser->choose(find("p"));
    browser->backToFolders();
    // Changing the host forgets the chosen share and starts a listing of the new host at once,
    // while two requests to Desk are still unanswered.
    browser->setHost(hostPeer("h2", "Laptop"));
    ok("shared_remote_browse", listingReply({entryJson("p-entry", "file")}));
    EXPECT_TRUE(state().entries.empty());
    EXPECT_FALSE(state().shareId);
    // Being the oldest waiting listing, Desk's is answered first. The browser has to go on
    // connecting until the reply for h2 arrives.
    ok("shared_remote_shares", sharesReply({shareJson("h1-only", "H1", "pin", false, false)}));
    EXPECT_TRUE(state().connecting) << "Desk's shares are dropped";
    EXPECT_EQ(sentWith("shared_remote_shares").back()["hostId"], "h2");
    ok("shared_remote_shares", sharesReply({shareJson("h2", "H2", "pin", false, false)}));
    EXPECT_EQ(state().shares.front().id, "h2");
}

TEST_F(RemoteBrowserTest, ListingErrorsThatCloseTheFolder) {
    // Two wordings that mean the folder is no longer open to this computer. The first has its word
    // in capitals to show that case does not matter.
    for (const std::string message : {"The session ENDED", "Enter the PIN again"}) {
        browsing();
        fail("shared_remote_browse", message);
        EXPECT_EQ(state().problem, message);
        EXPECT_EQ(remoteArea(state()), RemoteArea::unlockForm) << message;
        EXPECT_EQ(remoteView(state(), browser->host(), 0).unlock.problem, message);
        browser->backToFolders();
    }
    browsing();
    // "suspended" contains the letters of "ended", so a plain search within the text would close
    // the folder. This message must count as an ordinary error that leaves the folder open but
    // empty.
    fail("shared_remote_browse", "The host suspended sharing for a moment");
    EXPECT_EQ(remoteArea(state()), RemoteArea::browser);
    EXPECT_TRUE(state().entries.empty());
    EXPECT_EQ(state().total, 0);
}

TEST_F(RemoteBrowserTest, PicksAreSortedAndOnlyUsableOnesCount) {
    browsing();
    ok("shared_remote_browse",
       listingReply({entryJson("c", "folder"), entryJson("a", "folder"), entryJson("l", "link"),
                     entryJson("..", "folder"), entryJson("a/b", "file"), entryJson("", "file")}));
    // A copy, because moving through folders replaces the entries in the state and the test goes
    // on using these.
    const auto entries = state().entries;
    browser->openEntry(entries[1]);
    ok("shared_remote_browse", listingReply({entryJson("x", "file", 3)}));
    // Tapping a file ticks it. The pick is stored with its path from the root of the share, a/x,
    // and so survives going up to another folder.
    browser->tapEntry(state().entries[0]);
    browser->up();
    ok("shared_remote_browse", listingReply({entryJson("c", "folder"), entryJson("a", "folder")}));
    // Toggling picks the folder as a whole, whereas tapping it would open it.
    browser->toggle(entries[0]);
    EXPECT_EQ(state().chosen.size(), 2u);
    ASSERT_EQ(browser->picks().size(), 2u);
    EXPECT_EQ(browser->picks()[0].rel, "a/x");
    EXPECT_EQ(browser->picks()[0].kind, "file");
    EXPECT_EQ(browser->picks()[1].rel, "c");
    EXPECT_EQ(browser->picks()[1].kind, "folder");

    // Unusable entries: neither picked nor opened, so never part of a path.
    const auto sentBefore = sentWith("shared_remote_browse").size();
    // From index 2 on come the link, the two dots, a name with a slash and an empty name. Joined
    // to a path, names like these could lead somewhere other than to a child of the folder shown,
    // so each of the three actions has to ignore them.
    for (std::size_t i = 2; i < entries.size(); ++i) {
        browser->toggle(entries[i]);
        browser->tapEntry(entries[i]);
        browser->openEntry(entries[i]);
    }
    EXPECT_EQ(state().chosen.size(), 2u);
    EXPECT_TRUE(state().path.empty());
    EXPECT_EQ(sentWith("shared_remote_browse").size(), sentBefore);

    // Ticking twice removes; a folder's tap opens, it does not tick.
    browser->toggle(entries[0]);
    EXPECT_EQ(state().chosen.size(), 1u);
    browser->toggle(entries[0]);
    browser->bring();
    const Json sent = sentWith("shared_remote_download").back();
    EXPECT_EQ(sent["picks"], (Json::array({Json{{"rel", "a/x"}, {"kind", "file"}},
                                           Json{{"rel", "c"}, {"kind", "folder"}}})));
    fail("shared_remote_download", "Disk full");
    EXPECT_EQ(state().problem, "Disk full");
    EXPECT_EQ(state().chosen.size(), 2u) << "the picks stay for another try";
    // The same picks go out again without being ticked anew. Success then clears them and asks for
    // the jobs straight away, without waiting for the next tick.
    browser->bring();
    ok("shared_remote_download", Json::object());
    EXPECT_TRUE(state().chosen.empty());
    EXPECT_EQ(link->sent.back().request["cmd"], "shared_remote_jobs");
}

TEST_F(RemoteBrowserTest, ThePadlockSendsOneLockAndClosesTheFolderAQuarterSecondLater) {
    browsing();
    ok("shared_remote_browse", listingReply({entryJson("x", "file")}));
    browser->toggle(state().entries[0]);
    sentSince();
    browser->lock();
    clock.advance(Millis(100));
    // A second press within the quarter second, while the folder is still on screen, must not send
    // another lock.
    browser->lock();
    EXPECT_EQ(sentSince(), std::vector<std::string>{"shared_remote_lock"});
    EXPECT_TRUE(state().lockShown);
    EXPECT_EQ(remoteArea(state()), RemoteArea::browser);
    // Completes the 250 ms begun at the first press: 100 + 150. Only now does the folder close and
    // its picks go, so the closed padlock can be seen for a moment.
    clock.advance(Millis(150));
    EXPECT_FALSE(state().lockShown);
    EXPECT_TRUE(state().chosen.empty());
    EXPECT_EQ(remoteArea(state()), RemoteArea::unlockForm);
    browser->lock();
    EXPECT_TRUE(sentSince().empty()) << "a closed folder has no padlock";

    // The host refuses: the folder is shown closed, and why the lock failed is said.
    fail("shared_remote_lock", "Desk cannot be reached");
    EXPECT_EQ(state().problem, "Desk cannot be reached");
    EXPECT_EQ(remoteView(state(), browser->host(), 0).unlock.problem, "Desk cannot be reached");
}

TEST_F(RemoteBrowserTest, TheTickFollowsRunningJobsOfAnyHostOnly) {
    listed({});
    sentSince();
    // Three seconds without a running job: no polling takes place.
    clock.advance(Millis(3000));
    EXPECT_TRUE(sentSince().empty());
    // The job belongs to a host other than the one being browsed, but it is enough to start the
    // tick, which asks for the jobs after one second.
    event({{"type", "shared_job"}, {"job", jobJson("j", "Elsewhere", "running")}});
    clock.advance(Millis(1000));
    EXPECT_EQ(sentSince(), std::vector<std::string>{"shared_remote_jobs"});
}

TEST_F(RemoteBrowserTest, RepliesAndTimersAfterTheBrowserIsGoneDoNothing) {
    browsing();
    // Leaves a quarter-second timer pending. The steps after it add an unlock, a request for
    // access and a network check, so that timers and replies of several kinds are open when the
    // browser goes.
    browser->lock();
    browser->backToFolders();
    ok("shared_remote_shares", sharesReply({shareJson("p", "Photos", "pin", false, false)}));
    browser->choose(find("p"));
    browser->setSecret("111111");
    browser->open();
    browser->requestAccess();
    browser->checkNetwork();
    // Makes sure there are replies still to come, without which the rest would prove nothing.
    ASSERT_GT(link->waitingCount(), 0u);
    // Watches the browser without keeping it alive. If a waiting callback or timer held a shared
    // pointer to it, the reset below would not destroy it and the check after that would fail.
    const std::weak_ptr<RemoteBrowser> gone = browser;
    browser.reset();
    ASSERT_TRUE(gone.expired()) << "nothing else holds the browser";
    const int changesBefore = changes;
    sentSince();
    // A lock-out, failures and two minutes of its timers: each would change what is shown or
    // ask the engine again, were the browser there.
    fail("shared_remote_unlock", "Too many wrong tries. Try again in 1 minute.");
    link->failWaiting("gone");
    // Long enough for the padlock's quarter second and for the one minute named in the lock-out
    // message.
    clock.advance(Millis(120'000));
    EXPECT_TRUE(sentSince().empty()) << "nothing is asked of the engine for a gone browser";
    EXPECT_EQ(changes, changesBefore) << "nobody is told of a change";
}

}  // namespace
}  // namespace omx::test
