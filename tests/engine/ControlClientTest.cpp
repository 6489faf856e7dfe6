#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/ControlClient.h"
#include "support/FakeScheduler.h"
#include "support/ScriptedEngine.h"
#include "support/TempHome.h"

namespace omx::test {
namespace {

using Json = nlohmann::json;

struct Outcome {
    bool ok = false;
    std::optional<Json> value;
    std::string error;
};

// Records the back-off waits instead of waiting; blocks the thread once enough are seen.
class SleepRecorder {
public:
    explicit SleepRecorder(std::size_t keep) : keep_(keep) {}
    ~SleepRecorder() { release(); }

    std::function<void(Millis)> function() {
        return [this](Millis delay) {
            std::unique_lock lock(mutex_);
            delays_.push_back(delay.count());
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
        return changed_.wait_for(lock, std::chrono::seconds(10),
                                 [&] { return delays_.size() >= count; });
    }
    std::vector<std::int64_t> delays() {
        std::lock_guard lock(mutex_);
        return delays_;
    }
    void release() {
        std::lock_guard lock(mutex_);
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

class ControlClientTest : public ::testing::Test {
protected:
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
        client->onConnection = [this](bool up) {
            connected = up;
            log.push_back(up ? "up" : "down");
        };
        client->onEvent = [this](const Json& event) { log.push_back("event " + event.dump()); };
        client->onHello = [this](std::optional<std::int64_t> pid, std::optional<std::string> exe) {
            log.push_back("hello " + (pid ? std::to_string(*pid) : "-") + " " + exe.value_or("-"));
        };
    }

    void connect() {
        if (!client) makeClient();
        client->start();
        ASSERT_TRUE(main.runUntil([this] { return connected; }));
        ASSERT_TRUE(engine.waitForAccepted(1));
    }

    // Sends and keeps the outcome; the completion must run exactly once.
    std::shared_ptr<std::vector<Outcome>> request(Json message, double timeout = 30) {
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
    engine.on("probe", [&](const Json& request) -> std::optional<Json> {
        auto reply = cases.at(index).reply;
        const auto reqId = request["reqId"].get<std::int64_t>();
        if (cases.at(index).reqIdAsFloat) {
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
    main.advance(Millis{3999});
    EXPECT_TRUE(outcomes->empty());
    main.advance(Millis{1});
    ASSERT_EQ(outcomes->size(), 1u);
    EXPECT_EQ(outcomes->front().error,
              "The transfer service isn't responding. Try again in a moment.");

    const auto reqId = engine.requests().front()["reqId"];
    engine.sendLine({{"reqId", reqId}, {"ok", true}});
    engine.sendLine({{"event", {{"type", "marker"}}}});
    ASSERT_TRUE(main.runUntil([&] { return log.size() >= 2; }));
    EXPECT_EQ(outcomes->size(), 1u);
}

TEST_F(ControlClientTest, AnObjectWithEventAndReqIdIsAnEvent) {
    connect();
    auto outcomes = request({{"cmd", "x"}}, 10);
    ASSERT_TRUE(engine.waitForRequests(1));
    engine.sendLine({{"event", {{"type", "added"}}}, {"reqId", 1}, {"ok", true}});
    ASSERT_TRUE(main.runUntil([&] { return log.size() >= 2; }));
    EXPECT_EQ(log.back(), R"(event {"event":{"type":"added"},"ok":true,"reqId":1})");
    EXPECT_TRUE(outcomes->empty());
    main.advance(Millis{10000});
    ASSERT_EQ(outcomes->size(), 1u);
    EXPECT_FALSE(outcomes->front().ok);
}

TEST_F(ControlClientTest, FramingAndClassification) {
    engine.setGreeting(std::nullopt);
    connect();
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
    ASSERT_TRUE(main.runUntil([&] { return log.size() >= 7; }));
    EXPECT_EQ(log.back(), "down");
}

TEST_F(ControlClientTest, RequestsAreNumberedAcrossReconnectsAndWrittenAsOneLine) {
    makeClient();
    auto offline = request({{"cmd", "a"}});
    bool ranInside = !offline->empty();
    client->send({{"cmd", "b"}}, 30);  // a notification still uses up a number
    EXPECT_FALSE(ranInside);
    main.drain();
    ASSERT_EQ(offline->size(), 1u);
    EXPECT_EQ(offline->front().error, "Not connected to the transfer service");

    connect();
    client->send({{"cmd", "c"}, {"reqId", 99}, {"text", "line\nbreak"}}, 30);
    ASSERT_TRUE(engine.waitForRequests(1));
    engine.dropConnections();
    ASSERT_TRUE(main.runUntil([&] { return !connected; }));
    ASSERT_TRUE(main.runUntil([&] { return connected; }));
    ASSERT_TRUE(engine.waitForAccepted(2));
    client->send({{"cmd", "d"}}, 30);
    ASSERT_TRUE(engine.waitForRequests(2));

    const auto lines = engine.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Json::parse(lines[0]), (Json{{"cmd", "c"}, {"reqId", 3}, {"text", "line\nbreak"}}));
    EXPECT_EQ(lines[0].find(' '), std::string::npos);
    EXPECT_EQ(Json::parse(lines[1]), (Json{{"cmd", "d"}, {"reqId", 4}}));
}

TEST_F(ControlClientTest, LostConnectionFailsWaitingRequestsBeforeReportingIt) {
    connect();
    auto first = request({{"cmd", "a"}});
    auto second = request({{"cmd", "b"}});
    ASSERT_TRUE(engine.waitForRequests(2));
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
    auto outcomes = request({{"cmd", "compose_send"}, {"paths", {std::string("/tmp/\xff\xfe")}}});
    ASSERT_TRUE(settled(outcomes));
    EXPECT_EQ(outcomes->front().error, "Not connected to the transfer service");
    auto next = request({{"cmd", "next"}});
    ASSERT_TRUE(engine.waitForRequests(1));
    EXPECT_EQ(engine.requests().front()["cmd"], "next");
}

TEST_F(ControlClientTest, BackOffDoublesToFiveSecondsAndRestartsAfterALostConnection) {
    engine.stopListening();
    makeClient(recordingSleeps(7));
    client->start();
    ASSERT_TRUE(sleeps->waitFor(7));
    // Attempts at 0, 0.5, 1.5, 3.5, 7.5 and 12.5 s, then every 5 s.
    EXPECT_EQ(sleeps->delays(),
              (std::vector<std::int64_t>{500, 1000, 2000, 4000, 5000, 5000, 5000}));

    ASSERT_TRUE(engine.listen());
    sleeps->allow(8);
    ASSERT_TRUE(main.runUntil([&] { return connected; }));
    ASSERT_TRUE(engine.waitForAccepted(1));
    engine.dropConnections();
    ASSERT_TRUE(sleeps->waitFor(8));
    EXPECT_EQ(sleeps->delays().back(), 500);
    sleeps->release();
}

TEST_F(ControlClientTest, SocketPathLimitIs103Bytes) {
    for (const std::size_t length : {103u, 104u}) {
        // /tmp/omxh.XXXXXX/ followed by a name that makes the path the wanted length.
        const auto base = home.path().string() + "/";
        const auto path = base + std::string(length - base.size(), 's');
        ASSERT_EQ(path.size(), length);
        ScriptedEngine other{path};
        ASSERT_TRUE(other.listen());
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
        sleeps->release();
        client->stop();
        client.reset();
    }
}

TEST_F(ControlClientTest, PeerOfAnotherUserIsRefusedAndCountsAsAFailedAttempt) {
    ControlClient::Options options;
    options.peerUid = ::geteuid() + 1;
    makeClient(recordingSleeps(2, std::move(options)));
    client->start();
    ASSERT_TRUE(sleeps->waitFor(2));
    EXPECT_EQ(sleeps->delays(), (std::vector<std::int64_t>{500, 1000}));
    EXPECT_TRUE(engine.waitForAccepted(1));
    main.drain();
    EXPECT_TRUE(log.empty());
    sleeps->release();
}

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
    const auto before = threadCount();
    client->start();
    client->start();
    ASSERT_TRUE(main.runUntil([&] { return connected; }));
    EXPECT_EQ(threadCount(), before + 1);
    ASSERT_TRUE(engine.waitForAccepted(1));
    EXPECT_EQ(engine.acceptedCount(), 1u);
}

}  // namespace
}  // namespace omx::test
