/*
 * Tests the client's connection to the engine over a real Unix socket: framing, numbering,
 * time-outs, back-off and the life of its connection thread. The client works on a thread of its
 * own and posts results to the scheduler it was created with. Here that is a fake one which the
 * test thread runs by hand, so callbacks and completions run while a test is inside runUntil,
 * drain or advance. The log and the connected flag therefore need no lock, whereas the sleep and
 * log options can be called on the connection thread and bring their own.
 */
#include <dirent.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/ControlClient.h"
#include "platform/UnixSocket.h"
#include "support/FakeScheduler.h"
#include "support/ScriptedEngine.h"
#include "support/TempHome.h"

namespace omx::test {
namespace {

using Json = nlohmann::json;

// An empty value and a JSON null are different outcomes: the first means that the reply had no
// result key, the second that its result was null.
struct Outcome {
    bool ok = false;
    std::optional<Json> value;
    std::string error;
};

// Records the back-off waits instead of waiting; blocks the thread once enough are seen.
class SleepRecorder {
public:
    // keep is the number of the wait that gets held: with 7 the first six return at once, and the
    // seventh is recorded and then blocks, since 7 < 7 is false.
    explicit SleepRecorder(std::size_t keep) : keep_(keep) {}
    ~SleepRecorder() { release(); }

    std::function<void(Millis)> function() {
        return [this](Millis delay) {
            std::unique_lock lock(mutex_);
            delays_.push_back(delay.count());
            // Test and connection thread wait on the same condition variable, the one for a count
            // and the other to be let go. Each checks its own condition on waking, and notify_all
            // makes sure that the right one is among those woken.
            changed_.notify_all();
            changed_.wait(lock, [this] { return released_ || delays_.size() < keep_; });
        };
    }
    // Lets the connection thread go on until count waits in all are recorded.
    void allow(std::size_t count) {
        std::lock_guard lock(mutex_);
        keep_ = count;
        changed_.notify_all();
    }
    bool waitFor(std::size_t count) {
        std::unique_lock lock(mutex_);
        // The bound turns a wait that would hang the run into a false result.
        return changed_.wait_for(lock, std::chrono::seconds(10),
                                 [&] { return delays_.size() >= count; });
    }
    std::vector<std::int64_t> delays() {
        std::lock_guard lock(mutex_);
        return delays_;
    }
    void release() {
        std::lock_guard lock(mutex_);
        // Stays set: from now on no wait blocks, and the back-off delays pass without any pause.
        released_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::int64_t> delays_;
    std::size_t keep_;
    bool released_ = false;
};

// Counts what reaches the main thread's queue.
class CountingScheduler final : public Scheduler {
public:
    explicit CountingScheduler(FakeScheduler& inner) : inner_(inner) {}
    void post(std::function<void()> work) override {
        ++posts;
        inner_.post(std::move(work));
    }
    TimerHandle after(Millis delay, std::function<void()> work) override {
        // Timers go straight through and are not counted; posts counts queued work alone.
        return inner_.after(delay, std::move(work));
    }
    TimerHandle every(Millis interval, std::function<void()> work) override {
        return inner_.every(interval, std::move(work));
    }
    std::int64_t now() const override { return inner_.now(); }

    // Atomic because the connection thread posts while the test thread reads the count.
    std::atomic<int> posts{0};

private:
    FakeScheduler& inner_;
};

// An engine that accepts connections but reads only when the test says, so that writes to
// it back up.
class SilentPeer {
public:
    explicit SilentPeer(const std::string& path) {
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const auto address = unixSocketAddress(path);
        // The address is tested before bind uses it, since unixSocketAddress can come back without
        // one.
        if (listener_ < 0 || !address ||
            ::bind(listener_, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
            ::listen(listener_, 4) != 0) {
            ADD_FAILURE() << "cannot listen on " << path;
        }
    }
    ~SilentPeer() {
        for (const int fd : accepted_)
            ::close(fd);
        ::close(listener_);
    }
    // A copy would close the same descriptors a second time.
    SilentPeer(const SilentPeer&) = delete;
    SilentPeer& operator=(const SilentPeer&) = delete;

    // The next connection, or -1 when none comes within the bound.
    int accept() {
        if (!readable(listener_)) return -1;
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        // The peer keeps the descriptor and closes it in its destructor, so a test must not close
        // what accept returns.
        if (fd >= 0) accepted_.push_back(fd);
        return fd;
    }
    // What arrives until the other side ends the connection, or until a line feed.
    static std::string read(int fd, bool toLineFeed) {
        std::string bytes;
        char buffer[65536];
        while (readable(fd)) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            // Zero is the other side's orderly end and a negative result an error. Both stop the
            // reading, and what came before is still returned.
            if (n <= 0) break;
            bytes.append(buffer, static_cast<std::size_t>(n));
            // Bytes that arrived together with the line feed are returned as well, so the result
            // can go beyond the first line.
            if (toLineFeed && bytes.find('\n') != std::string::npos) break;
        }
        return bytes;
    }

private:
    static bool readable(int fd) {
        pollfd wanted{fd, POLLIN, 0};
        // poll also returns 1 when the other side has hung up; the call that follows then reports
        // the end at once instead of blocking.
        return ::poll(&wanted, 1, 10000) == 1;
    }

    int listener_ = -1;
    std::vector<int> accepted_;
};

class ControlClientTest : public ::testing::Test {
protected:
    // The engine listens before any client is started, so a first attempt succeeds unless the test
    // stops the listening.
    void SetUp() override { ASSERT_TRUE(engine.listen()); }
    void TearDown() override {
        // The connection thread may wait in the recorder; let it go before it is stopped.
        if (sleeps) sleeps->release();
        if (client) client->stop();
    }

    // Options whose back-off waits are recorded; the recorder outlives the client.
    ControlClient::Options recordingSleeps(std::size_t keep, ControlClient::Options options = {}) {
        sleeps = std::make_unique<SleepRecorder>(keep);
        options.sleep = sleeps->function();
        return options;
    }

    void makeClient(ControlClient::Options options = {}, std::string path = {}) {
        client = ControlClient::create(path.empty() ? home.socketPath().string() : path, main,
                                       std::move(options));
        // The callbacks are set before start, while there is no connection thread yet that could
        // report something.
        client->onConnection = [this](bool up) {
            connected = up;
            log.push_back(up ? "up" : "down");
        };
        client->onEvent = [this](const Json& event) { log.push_back("event " + event.dump()); };
        // A missing pid or exe is logged as "-", so that every greeting gives an entry of the same
        // form.
        client->onHello = [this](std::optional<std::int64_t> pid, std::optional<std::string> exe) {
            log.push_back("hello " + (pid ? std::to_string(*pid) : "-") + " " + exe.value_or("-"));
        };
    }

    void connect() {
        if (!client) makeClient();
        client->start();
        ASSERT_TRUE(main.runUntil([this] { return connected; }));
        // The flag speaks for the client's side alone. The kernel completes a connection before
        // the engine has accepted it, so a test that drops or counts connections must wait for
        // both sides.
        ASSERT_TRUE(engine.waitForAccepted(1));
    }

    // Sends and keeps the outcome; the completion must run exactly once.
    std::shared_ptr<std::vector<Outcome>> request(Json message, double timeout = 30) {
        // The completion shares ownership of the list, so a result that comes after the caller has
        // let go still has a place to land. Being a list, it shows a completion that ran twice as
        // a size of 2.
        auto outcomes = std::make_shared<std::vector<Outcome>>();
        client->send(std::move(message), timeout, [outcomes](const CommandResult& result) {
            if (result.ok()) {
                outcomes->push_back({true, result.value(), ""});
            } else {
                outcomes->push_back({false, std::nullopt, result.error().message});
            }
        });
        return outcomes;
    }

    bool settled(const std::shared_ptr<std::vector<Outcome>>& outcomes) {
        return main.runUntil([&] { return !outcomes->empty(); });
    }

    // Members are destroyed from the last to the first: the client goes before the recorder, the
    // engine, the scheduler and the home folder that it uses. Keep this order when adding one.
    TempHome home;
    FakeScheduler main;
    ScriptedEngine engine{home.socketPath()};
    std::unique_ptr<SleepRecorder> sleeps;
    std::shared_ptr<ControlClient> client;
    bool connected = false;
    std::vector<std::string> log;
};

TEST_F(ControlClientTest, ReplyOutcomes) {
    struct Case {
        const char* name;
        Json reply;
        Outcome expected;
        bool reqIdAsFloat = false;
    };
    // Success takes the Boolean true: {"ok":1} is refused even though it has a result. An error
    // that is missing or is not text becomes "Request failed". A result of null is kept as a
    // value.
    const std::vector<Case> cases{
        {"ok without result", {{"ok", true}}, {true, std::nullopt, ""}},
        {"ok with null result", {{"ok", true}, {"result", nullptr}}, {true, Json(nullptr), ""}},
        {"ok with result", {{"ok", true}, {"result", {{"a", 1}}}}, {true, Json{{"a", 1}}, ""}},
        {"refused with text",
         {{"ok", false}, {"error", "No such job"}},
         {false, {}, "No such job"}},
        {"refused without text", {{"ok", false}}, {false, {}, "Request failed"}},
        {"refused with a mistyped error",
         {{"ok", false}, {"error", 5}},
         {false, {}, "Request failed"}},
        {"ok that is not a Boolean", {{"ok", 1}, {"result", 2}}, {false, {}, "Request failed"}},
        {"whole reqId written as a float",
         {{"ok", true}, {"result", 7}},
         {true, Json(7), ""},
         true},
    };
    connect();
    std::size_t index = 0;
    // Picks the reply by the index at the moment it runs, so a request has to be settled before
    // the loop moves on. The reqId is copied over, as the client finds the waiting request by it.
    engine.on("probe", [&](const Json& request) -> std::optional<Json> {
        auto reply = cases.at(index).reply;
        const auto reqId = request["reqId"].get<std::int64_t>();
        if (cases.at(index).reqIdAsFloat) {
            // The last case is the eighth request, so this writes 8.0 in place of 8; a whole
            // number must find its request in either form.
            reply["reqId"] = static_cast<double>(reqId);
        } else {
            reply["reqId"] = reqId;
        }
        return reply;
    });
    for (; index < cases.size(); ++index) {
        const auto& c = cases[index];
        auto outcomes = request({{"cmd", "probe"}});
        ASSERT_TRUE(settled(outcomes)) << c.name;
        ASSERT_EQ(outcomes->size(), 1u) << c.name;
        const auto& got = outcomes->front();
        EXPECT_EQ(got.ok, c.expected.ok) << c.name;
        EXPECT_EQ(got.value, c.expected.value) << c.name;
        EXPECT_EQ(got.error, c.expected.error) << c.name;
    }
}

TEST_F(ControlClientTest, TimeOutWinsAndTheLateReplyIsDropped) {
    connect();
    auto outcomes = request({{"cmd", "slow"}}, 4);
    ASSERT_TRUE(engine.waitForRequests(1));
    // The time is the fake scheduler's: 3999 ms leaves the request open, and the next millisecond
    // completes the 4 seconds.
    main.advance(Millis{3999});
    EXPECT_TRUE(outcomes->empty());
    main.advance(Millis{1});
    ASSERT_EQ(outcomes->size(), 1u);
    EXPECT_EQ(outcomes->front().error,
              "The transfer service isn't responding. Try again in a moment.");

    const auto reqId = engine.requests().front()["reqId"];
    engine.sendLine({{"reqId", reqId}, {"ok", true}});
    // Travels behind the late reply on the same connection, so once the marker is delivered the
    // reply has been read too.
    engine.sendLine({{"event", {{"type", "marker"}}}});
    ASSERT_TRUE(main.runUntil([&] { return log.size() >= 2; }));
    EXPECT_EQ(outcomes->size(), 1u);
}

TEST_F(ControlClientTest, AnObjectWithEventAndReqIdIsAnEvent) {
    connect();
    auto outcomes = request({{"cmd", "x"}}, 10);
    ASSERT_TRUE(engine.waitForRequests(1));
    // The open request has number 1, so read as a reply this line would settle it. The event key
    // takes precedence, and the request runs on to its time-out.
    engine.sendLine({{"event", {{"type", "added"}}}, {"reqId", 1}, {"ok", true}});
    ASSERT_TRUE(main.runUntil([&] { return log.size() >= 2; }));
    // The callback gets the whole object, not the value under event. The library keeps object keys
    // sorted, so ok is written before reqId although it was sent after it.
    EXPECT_EQ(log.back(), R"(event {"event":{"type":"added"},"ok":true,"reqId":1})");
    EXPECT_TRUE(outcomes->empty());
    main.advance(Millis{10000});
    ASSERT_EQ(outcomes->size(), 1u);
    EXPECT_FALSE(outcomes->front().ok);
}

TEST_F(ControlClientTest, FramingAndClassification) {
    // Without a greeting the log holds nothing but what this test sends.
    engine.setGreeting(std::nullopt);
    connect();
    // The engine runs inside the test process, so the pid at the other end of the socket is this
    // process's own.
    const std::string own = std::to_string(::getpid());
    // Two messages in one write, then one split over three writes, with noise between.
    engine.sendRaw(R"({"event":1})"
                   "\n"
                   R"({"event":2})"
                   "\n\n"
                   "not json\n"
                   "[1,2]\n"
                   "{}\n"
                   R"({"hello":"engine"})"
                   "\n"
                   R"({"reqId":"1","ok":true})"
                   "\n");
    // Event 3 gets its line feed with the third write, so an unfinished line has to be kept
    // between reads. The outcome is the same whether the pieces arrive in one read or in three.
    engine.sendRaw(R"({"ev)");
    engine.sendRaw(R"(ent":3)");
    engine.sendRaw(
        "}\n"
        R"({"hello":{"pid":)" +
        own +
        "}}\n"
        R"({"hello":{"pid":1,"exe":"/x"}})"
        "\n"
        R"({"event":4})");
    // Six entries: up, three events and two greetings. The empty line, the text that is no JSON,
    // the array, the empty object, the greeting that is a string and the reqId that is a string
    // leave no entry.
    ASSERT_TRUE(main.runUntil([&] { return log.size() >= 6; }));
    const std::vector<std::string> expected{
        "up",
        R"(event {"event":1})",
        R"(event {"event":2})",
        R"(event {"event":3})",
        "hello " + own + " -",
        // A pid that is not the peer's own is not passed on: it would be signalled later.
        "hello - /x",
    };
    EXPECT_EQ(log, expected);
    // The unterminated last message is discarded with the connection.
    engine.dropConnections();
    // The seventh entry is the lost connection, not event 4, whose line feed did not come.
    ASSERT_TRUE(main.runUntil([&] { return log.size() >= 7; }));
    EXPECT_EQ(log.back(), "down");
}

TEST_F(ControlClientTest, RequestsAreNumberedAcrossReconnectsAndWrittenAsOneLine) {
    makeClient();
    // Sent before start, so it is bound to fail, yet it uses up number 1. The failure goes through
    // the scheduler and not out of send itself: the list is still empty until drain runs.
    auto offline = request({{"cmd", "a"}});
    bool ranInside = !offline->empty();
    client->send({{"cmd", "b"}}, 30);  // a notification still uses up a number
    EXPECT_FALSE(ranInside);
    main.drain();
    ASSERT_EQ(offline->size(), 1u);
    EXPECT_EQ(offline->front().error, "Not connected to the transfer service");

    connect();
    // The client's own number replaces the caller's reqId: 99 becomes 3, because the two requests
    // sent offline took 1 and 2.
    client->send({{"cmd", "c"}, {"reqId", 99}, {"text", "line\nbreak"}}, 30);
    ASSERT_TRUE(engine.waitForRequests(1));
    engine.dropConnections();
    // The loss has to be seen first: right after the drop the flag is still true from the old
    // connection, and waiting for connected alone would pass at once.
    ASSERT_TRUE(main.runUntil([&] { return !connected; }));
    ASSERT_TRUE(main.runUntil([&] { return connected; }));
    ASSERT_TRUE(engine.waitForAccepted(2));
    client->send({{"cmd", "d"}}, 30);
    ASSERT_TRUE(engine.waitForRequests(2));

    const auto lines = engine.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Json::parse(lines[0]), (Json{{"cmd", "c"}, {"reqId", 3}, {"text", "line\nbreak"}}));
    // The JSON is written without spaces, and the line break inside the text is escaped, so the
    // line feed at the end is the single one in the message.
    EXPECT_EQ(lines[0].find(' '), std::string::npos);
    // The numbers run on over a reconnect, so a number from the old connection is not given out
    // again.
    EXPECT_EQ(Json::parse(lines[1]), (Json{{"cmd", "d"}, {"reqId", 4}}));
}

TEST_F(ControlClientTest, LostConnectionFailsWaitingRequestsBeforeReportingIt) {
    connect();
    auto first = request({{"cmd", "a"}});
    auto second = request({{"cmd", "b"}});
    ASSERT_TRUE(engine.waitForRequests(2));
    // Counts the completions that have run at the moment the change is reported; 2 means that both
    // failures came first.
    client->onConnection = [&](bool up) {
        connected = up;
        log.push_back(std::string(up ? "up" : "down") + " after " +
                      std::to_string(first->size() + second->size()) + " failures");
    };
    engine.dropConnections();
    ASSERT_TRUE(main.runUntil([&] { return !connected; }));
    EXPECT_EQ(log.back(), "down after 2 failures");
    EXPECT_EQ(first->front().error, "Connection lost");
    EXPECT_EQ(second->front().error, "Connection lost");
    main.advance(Millis{60000});
    EXPECT_EQ(first->size(), 1u);  // the time-out finds nothing left to fail
}

TEST_F(ControlClientTest, RequestThatCannotBeEncodedFailsWithoutWriting) {
    connect();
    // The bytes ff and fe are not valid UTF-8, and the JSON library throws when asked to write
    // them. The caller must see an ordinary failure in its completion instead of that exception.
    auto outcomes = request({{"cmd", "compose_send"}, {"paths", {std::string("/tmp/\xff\xfe")}}});
    ASSERT_TRUE(settled(outcomes));
    EXPECT_EQ(outcomes->front().error, "Not connected to the transfer service");
    auto next = request({{"cmd", "next"}});
    ASSERT_TRUE(engine.waitForRequests(1));
    // The next request is the first one the engine sees: nothing of the refused one was written,
    // and the connection is still in use.
    EXPECT_EQ(engine.requests().front()["cmd"], "next");
}

TEST_F(ControlClientTest, BackOffDoublesToFiveSecondsAndRestartsAfterALostConnection) {
    engine.stopListening();
    // Holding the thread in its seventh wait keeps the list at exactly seven entries while it is
    // compared. Doubling 4000 would give 8000, which the limit cuts to 5000.
    makeClient(recordingSleeps(7));
    client->start();
    ASSERT_TRUE(sleeps->waitFor(7));
    // Attempts at 0, 0.5, 1.5, 3.5, 7.5 and 12.5 s, then every 5 s.
    EXPECT_EQ(sleeps->delays(),
              (std::vector<std::int64_t>{500, 1000, 2000, 4000, 5000, 5000, 5000}));

    ASSERT_TRUE(engine.listen());
    // Seven waits are recorded, so 7 < 8 lets the held thread go, and its next attempt finds the
    // engine listening. The eighth wait, the one after the loss, is held in turn.
    sleeps->allow(8);
    ASSERT_TRUE(main.runUntil([&] { return connected; }));
    ASSERT_TRUE(engine.waitForAccepted(1));
    engine.dropConnections();
    ASSERT_TRUE(sleeps->waitFor(8));
    // The connection that succeeded has reset the back-off: it starts at half a second again and
    // not at the five reached before.
    EXPECT_EQ(sleeps->delays().back(), 500);
    sleeps->release();
}

TEST_F(ControlClientTest, SocketPathLimitIs103Bytes) {
    // The engine can listen at 104 bytes as well, so it is the client's own limit that is tested
    // here and not the system's.
    for (const std::size_t length : {103u, 104u}) {
        // /tmp/omxh.XXXXXX/ followed by a name that makes the path the wanted length.
        const auto base = home.path().string() + "/";
        // A base of 17 characters, as /tmp/omxh.XXXXXX/ has, is filled up with 86 or 87 letters.
        const auto path = base + std::string(length - base.size(), 's');
        ASSERT_EQ(path.size(), length);
        ScriptedEngine other{path};
        ASSERT_TRUE(other.listen());
        // Cleared so that the second round cannot pass on the flag left by the first.
        connected = false;
        makeClient(recordingSleeps(3), path);
        client->start();
        if (length == 103) {
            EXPECT_TRUE(main.runUntil([&] { return connected; }));
            EXPECT_TRUE(other.waitForAccepted(1));
        } else {
            ASSERT_TRUE(sleeps->waitFor(3));
            EXPECT_EQ(other.acceptedCount(), 0u);
        }
        // The next round replaces the recorder, so the client that uses this one is stopped and
        // dropped first. The release comes before the stop because the thread may be held in the
        // recorder.
        sleeps->release();
        client->stop();
        client.reset();
    }
}

TEST_F(ControlClientTest, PeerOfAnotherUserIsRefusedAndCountsAsAFailedAttempt) {
    ControlClient::Options options;
    // Any user id but the real one will do: the engine runs as this user, so asking for the next
    // higher id makes it a stranger without a second account.
    options.peerUid = ::geteuid() + 1;
    makeClient(recordingSleeps(2, std::move(options)));
    client->start();
    ASSERT_TRUE(sleeps->waitFor(2));
    // The second wait has doubled, so merely reaching the socket does not reset the back-off.
    EXPECT_EQ(sleeps->delays(), (std::vector<std::int64_t>{500, 1000}));
    EXPECT_TRUE(engine.waitForAccepted(1));
    main.drain();
    // The engine has accepted a connection, but the client refused it after checking the peer, and
    // onConnection was told of neither an up nor a down.
    EXPECT_TRUE(log.empty());
    sleeps->release();
}

TEST(ControlClientClassify, TheFirstTestPassedDecides) {
    using Kind = ControlClient::Kind;
    // The order is event, reply, greeting. An event needs the key alone, so null counts. A reqId
    // must be a whole number within the integer range: 3.0 passes, while 2.5, "1" and 1e30 do not.
    // A reqId that fails does not end the search, which is why the string "1" next to a hello
    // object still gives a greeting. A hello must be an object.
    const std::vector<std::pair<const char*, Kind>> cases{
        {R"({})", Kind::ignored},
        {R"([1])", Kind::ignored},
        {R"({"event":null})", Kind::event},
        {R"({"event":1,"reqId":1,"ok":true})", Kind::event},
        {R"({"event":1,"hello":{}})", Kind::event},
        {R"({"reqId":3})", Kind::reply},
        {R"({"reqId":3.0,"ok":true})", Kind::reply},
        {R"({"reqId":1,"hello":{}})", Kind::reply},
        {R"({"reqId":2.5})", Kind::ignored},
        {R"({"reqId":"1","ok":true})", Kind::ignored},
        {R"({"reqId":1e30})", Kind::ignored},
        {R"({"reqId":"1","hello":{"pid":1}})", Kind::greeting},
        {R"({"hello":{}})", Kind::greeting},
        {R"({"hello":"engine"})", Kind::ignored},
        {R"({"other":1})", Kind::ignored},
    };
    for (const auto& [text, kind] : cases) {
        EXPECT_EQ(ControlClient::classify(Json::parse(text)), kind) << text;
    }
}

TEST_F(ControlClientTest, ALineNestedTooDeeplyIsMalformedAndTheConnectionGoesOn) {
    engine.setGreeting(std::nullopt);
    connect();
    auto outcomes = request({{"cmd", "x"}}, 10);
    ASSERT_TRUE(engine.waitForRequests(1));
    // Kept as text, since the lines below are put together by hand and not through a Json value.
    const auto reqId = engine.requests().front()["reqId"].dump();
    // A million levels: about 2 MB a line.
    const std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
    // Sent from another thread, as a real engine does: the client reads no further while what
    // waits for this thread fills its bound.
    std::atomic<bool> sent{false};
    std::thread sender([&] {
        engine.sendRaw(R"({"event":)" + deep + "}\n" + R"({"reqId":)" + reqId +
                       R"(,"ok":true,"result":)" + deep + "}\n" + R"({"event":"next"})" + "\n");
        sent = true;
    });
    // Waits for both ends: sent says that the engine's write got through, and the second log entry
    // that the client has read past the two deep lines.
    const bool delivered = main.runUntil([&] { return sent && log.size() >= 2; });
    if (!delivered) client->stop();  // so that the sender is not left blocked
    // Joined before any ASSERT can leave the test, because destroying a thread that is still
    // joinable ends the whole program.
    sender.join();
    ASSERT_TRUE(delivered);
    EXPECT_EQ(log, (std::vector<std::string>{"up", R"(event {"event":"next"})"}));
    // The deep reply had the right number but counts as malformed, so it neither settles nor fails
    // the request.
    EXPECT_TRUE(outcomes->empty());
    // The same number again with a result of ordinary depth: the request was still open and now
    // gets its answer.
    engine.sendRaw(R"({"reqId":)" + reqId + R"(,"ok":true,"result":[[2]]})" + "\n");
    ASSERT_TRUE(settled(outcomes));
    EXPECT_EQ(outcomes->front().value, Json::parse("[[2]]"));
}

TEST_F(ControlClientTest, TheLinesOfOneReadReachTheMainThreadInOneTask) {
    engine.setGreeting(std::nullopt);
    // Lives in the test body and so goes before the fixture's client does; that is why the client
    // is stopped and dropped at the end of this test.
    CountingScheduler counting(main);
    client = ControlClient::create(home.socketPath().string(), counting);
    client->onConnection = [this](bool up) { connected = up; };
    client->onEvent = [this](const Json& event) { log.push_back(event.dump()); };
    client->start();
    ASSERT_TRUE(main.runUntil([this] { return connected; }));
    ASSERT_TRUE(engine.waitForAccepted(1));
    // Taken once the connection is up, so that the posts made for connecting are left out of the
    // difference.
    const int before = counting.posts;
    // Five short lines in one write, three of them events. The empty line and the one that is no
    // JSON must not break the batch.
    engine.sendRaw("{\"event\":1}\n{\"event\":2}\n\nnot json\n{\"event\":3}\n");
    ASSERT_TRUE(main.runUntil([&] { return log.size() >= 3; }));
    EXPECT_EQ(log,
              (std::vector<std::string>{R"({"event":1})", R"({"event":2})", R"({"event":3})"}));
    // One post for the three events, where a post for each line would make 3.
    EXPECT_EQ(counting.posts - before, 1);
    client->stop();  // before the scheduler it posts to goes
    client.reset();
}

// Each request's time-out ends with its outcome, whatever decided it, instead of waking the
// main thread later for nothing.
TEST_F(ControlClientTest, ATimeOutIsCancelledWithItsOutcome) {
    makeClient();
    auto offline = request({{"cmd", "a"}});
    ASSERT_TRUE(settled(offline));
    // The request had 30 seconds to run, so a timer left behind would still be active here.
    EXPECT_EQ(main.activeTimers(), 0u);

    connect();
    engine.on("probe", [](const Json&) -> std::optional<Json> { return ScriptedEngine::ok(); });
    auto answered = request({{"cmd", "probe"}});
    ASSERT_TRUE(settled(answered));
    EXPECT_TRUE(answered->front().ok);
    EXPECT_EQ(main.activeTimers(), 0u);

    // No handler is set for this command, so the request stays open until the connection goes.
    auto lost = request({{"cmd", "silent"}});
    // The probe and this one make two; the offline request did not reach the engine.
    ASSERT_TRUE(engine.waitForRequests(2));
    engine.dropConnections();
    ASSERT_TRUE(settled(lost));
    EXPECT_EQ(lost->front().error, "Connection lost");
    EXPECT_EQ(main.activeTimers(), 0u);
}

TEST_F(ControlClientTest, AWriteThatGivesUpMidLineClosesTheConnection) {
    const auto path = (home.path() / "silent.sock").string();
    SilentPeer peer(path);
    ControlClient::Options options;
    // A short limit, so that the blocked write gives up well within the three seconds waited for
    // below.
    options.sendTimeout = Millis{50};
    // A thousand waits are far more than this test reaches, so the recorder does not hold the
    // thread and the client reconnects without a pause.
    makeClient(recordingSleeps(1000, std::move(options)), path);
    client->start();
    const int first = peer.accept();
    ASSERT_GE(first, 0);
    ASSERT_TRUE(main.runUntil([&] { return connected; }));

    // Far more than the socket's buffer holds while the engine does not read.
    const std::size_t size = 4 << 20;
    auto big = request({{"cmd", "big"}, {"blob", std::string(size, 'x')}});
    // Counts equal entries, because this test goes through up twice and the flag could not tell
    // the first from the second.
    const auto seen = [&](const char* entry) { return std::count(log.begin(), log.end(), entry); };
    ASSERT_TRUE(
        main.runUntil([&] { return !big->empty() && seen("down") == 1; }, std::chrono::seconds(3)));
    EXPECT_EQ(big->front().error, "Connection lost");
    // The engine got the start of the line and then the end of the connection: nothing can
    // be glued onto the half line.
    const auto received = SilentPeer::read(first, false);
    EXPECT_GT(received.size(), 0u);
    EXPECT_LT(received.size(), size);
    // The line feed is the last byte of a message, so finding none shows that the engine holds no
    // complete line.
    EXPECT_EQ(received.find('\n'), std::string::npos);

    const int second = peer.accept();
    ASSERT_GE(second, 0);
    ASSERT_TRUE(main.runUntil([&] { return seen("up") == 2; }));
    client->send({{"cmd", "after"}}, 30);
    const auto line = SilentPeer::read(second, true);
    // The blob took number 1, so this is 2. The parser is told not to throw: a damaged line then
    // fails the comparison instead of ending the test with an exception.
    EXPECT_EQ(Json::parse(line, nullptr, false), (Json{{"cmd", "after"}, {"reqId", 2}}));
}

TEST_F(ControlClientTest, EveryChangeOfStateGoesThroughOneLoggedTransition) {
    // Held jointly with the log function, which the client keeps beyond the test body until the
    // fixture stops and drops it.
    auto transitions = std::make_shared<std::vector<std::string>>();
    // Lines can be logged by the connection thread and, through stop, by the test's own thread, so
    // the list needs a lock.
    auto mutex = std::make_shared<std::mutex>();
    ControlClient::Options options;
    options.log = [transitions, mutex](const std::string& line) {
        std::lock_guard lock(*mutex);
        transitions->push_back(line);
    };
    makeClient(recordingSleeps(1000, std::move(options)));
    EXPECT_EQ(client->state(), ControlClient::State::idle);
    connect();
    EXPECT_EQ(client->state(), ControlClient::State::connected);
    engine.dropConnections();
    // Waits for the second connection, so that the reconnect is complete in the list before stop
    // adds the last line.
    ASSERT_TRUE(main.runUntil([&] { return std::count(log.begin(), log.end(), "up") == 2; }));
    client->stop();
    EXPECT_EQ(client->state(), ControlClient::State::stopped);
    client->start();  // a stopped client stays stopped
    EXPECT_EQ(client->state(), ControlClient::State::stopped);
    std::lock_guard lock(*mutex);
    // A loss goes from connected straight to connecting without passing idle, and the start after
    // the stop leaves no line.
    EXPECT_EQ(*transitions, (std::vector<std::string>{
                                "engine connection: idle -> connecting",
                                "engine connection: connecting -> connected",
                                "engine connection: connected -> connecting",
                                "engine connection: connecting -> connected",
                                "engine connection: connected -> stopped",
                            }));
}

// Linux lists each thread of the process as one entry in this folder.
std::size_t threadCount() {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        (void)entry;
        ++count;
    }
    return count;
}

TEST_F(ControlClientTest, StartingTwiceStartsOneThread) {
    makeClient();
    // Counted after the client is made but before it starts; the engine has been listening since
    // SetUp, so what it already runs is in both counts.
    const auto before = threadCount();
    client->start();
    client->start();
    ASSERT_TRUE(main.runUntil([&] { return connected; }));
    EXPECT_EQ(threadCount(), before + 1);
    ASSERT_TRUE(engine.waitForAccepted(1));
    // One connection as well as one thread: the second start did not open another.
    EXPECT_EQ(engine.acceptedCount(), 1u);
}

// The connection thread's task folder, found by its name.
std::filesystem::path taskNamed(const std::string& name) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        // comm holds the thread's name, which Linux cuts to 15 characters; a longer name passed to
        // this function would find nothing.
        std::ifstream comm(entry.path() / "comm");
        std::string line;
        if (std::getline(comm, line) && line == name) return entry.path();
    }
    // An empty path means that no thread has the name, and the caller must check for it before
    // building paths on it.
    return {};
}

// Linux adds to this count when a thread gives up the processor to wait, so the difference of two
// readings tells how often it slept in between. -1 when the line cannot be read.
long voluntarySwitches(const std::filesystem::path& task) {
    std::ifstream status(task / "status");
    for (std::string line; std::getline(status, line);) {
        // The label with its colon is 24 characters long, and stol skips the white space before
        // the number. Matching at the start of the line keeps out the nonvoluntary count, whose
        // name ends in the same words.
        if (line.starts_with("voluntary_ctxt_switches:")) return std::stol(line.substr(24));
    }
    return -1;
}

bool asleep(const std::filesystem::path& task) {
    std::ifstream stat(task / "stat");
    std::string line;
    std::getline(stat, line);
    // The line reads like "12 (control.read) S 1": the state stands two places after the bracket
    // that closes the name. A name may have brackets or spaces itself, so the search starts from
    // the end. A line that could not be read has no bracket and counts as not asleep.
    const auto name = line.rfind(')');
    return name != std::string::npos && line.compare(name + 2, 1, "S") == 0;
}

// Each sleep of the connection thread is one wake-up: a reply wakes it once, and the engine
// taking a request off the socket (which makes room to write) does not wake it at all.
TEST_F(ControlClientTest, OnlyWhatArrivesWakesTheConnectionThread) {
    connect();
    engine.on("probe", [](const Json&) -> std::optional<Json> { return ScriptedEngine::ok(); });
    // One exchange before the measuring starts, so that the thread is running under its name and
    // connecting is not counted.
    ASSERT_TRUE(settled(request({{"cmd", "probe"}})));
    const auto task = taskNamed("control.read");
    ASSERT_FALSE(task.empty());
    const long before = voluntarySwitches(task);
    constexpr int kRequests = 40;
    // Each reply is awaited before the next request goes out, so two replies cannot share one
    // wake-up and make the count look smaller.
    for (int i = 0; i < kRequests; ++i)
        ASSERT_TRUE(settled(request({{"cmd", "probe"}})));
    // Read once the thread sleeps again after the last reply.
    ASSERT_TRUE(main.runUntil([&] { return asleep(task); }));
    // One sleep a reply, and a little room for a lock that was held when it was wanted.
    const long sleeps = voluntarySwitches(task) - before;
    // 40 requests allow 40 + 5 = 45 sleeps. A further wake-up for each request taken off the
    // socket would bring the count to about 80.
    EXPECT_LE(sleeps, kRequests + kRequests / 8);
}

}  // namespace
}  // namespace omx::test
