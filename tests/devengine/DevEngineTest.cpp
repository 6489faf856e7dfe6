/*
 * Tests the engine as a process of its own: how it starts, listens on a Unix socket under the home
 * folder, answers JSON requests one per line, and stops. The fixture gives each test a temporary
 * home, starts the engine in it and opens connections whose greeting has been read. Many tests
 * prove that something was not sent by asking for a ping next: replies arrive in order on a
 * connection, so an unwanted line would be read in place of the ping's reply. Tests of a refused
 * start run an EngineProcess directly and look at its exit code, its error text and what is left
 * on disk.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "LineClient.h"
#include "engine/HubStatus.h"
#include "engine/IncomingRequest.h"
#include "engine/ManagerStats.h"
#include "engine/SendIntent.h"
#include "engine/Transfer.h"
#include "support/ChildProcess.h"
#include "support/TempHome.h"

namespace omx::test {
namespace {

using nlohmann::json;

// Holds at most one engine for the test. Starts that are meant to fail use a local EngineProcess
// instead, because start() expects the socket to come up.
class DevEngineTest : public ::testing::Test {
protected:
    // Every engine still running at the end must stop on SIGTERM with code 0, so a test that only
    // calls start() checks this too. Tests that shut down or kill their engine skip this part.
    void TearDown() override {
        if (engine_ && engine_->running()) {
            engine_->signal(SIGTERM);
            const auto exit = engine_->waitExit();
            ASSERT_TRUE(exit) << "the engine did not stop on SIGTERM";
            EXPECT_EQ(exit->code, 0);
        }
        // Standard output must stay empty however the engine ended; its messages belong on
        // standard error.
        if (engine_) {
            EXPECT_EQ(engine_->standardOutput(), "");
        }
    }

    // The new process is created before the assignment destroys the old one. An engine from an
    // earlier call must therefore have exited first, or the new one finds a live listener and
    // gives up. The returned reference is good until the next call.
    EngineProcess& start(std::vector<std::string> extraEnvironment = {}) {
        engine_ = std::make_unique<EngineProcess>(std::vector<std::string>{"omx", "daemon"},
                                                  std::move(extraEnvironment));
        EXPECT_TRUE(engine_->waitListening(home_.socketPath())) << engine_->standardError();
        return *engine_;
    }

    // A connection whose greeting has been read and checked.
    std::unique_ptr<LineClient> connect() {
        // The greeting is the first line on a connection, so it is taken off here and the caller's
        // first read gets a reply. EXPECT is used because a function that returns a value can't
        // contain ASSERT.
        auto client = std::make_unique<LineClient>(home_.socketPath());
        EXPECT_TRUE(client->connected());
        const auto hello = client->readJson();
        EXPECT_TRUE(hello && hello->contains("hello")) << (hello ? hello->dump() : "nothing");
        return client;
    }

    // A socket file bound and closed without listening: it stays, and connections are refused.
    void leaveStaleSocket() {
        // The engine has not run yet, so its folder has to be made here for the socket file to go
        // in.
        ASSERT_EQ(::mkdir((home_.path() / ".omx").c_str(), 0700), 0);
        const std::string path = home_.socketPath().string();
        // Zeroing the address also supplies the null byte after the copied path.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.data(), path.size());
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
        // Makes sure the file really refuses connections; otherwise the test would be about a live
        // listener.
        ASSERT_FALSE(LineClient(home_.socketPath()).connected());
    }

    // The expected answer to a command that returns data. Commands without any, such as subscribe
    // and shutdown, answer with only reqId and ok.
    static json reply(int reqId, json result) {
        return {{"reqId", reqId}, {"ok", true}, {"result", std::move(result)}};
    }

    // Members are destroyed in reverse order, so the engine's process object goes before the home
    // folder it works in.
    TempHome home_;
    std::unique_ptr<EngineProcess> engine_;
};

TEST_F(DevEngineTest, GreetsEveryConnectionWithItsPidAndExecutable) {
    auto& engine = start();
    // The engine reports its path with symbolic links resolved, so the expected path is resolved
    // the same way.
    const auto executable = std::filesystem::canonical(ChildProcess::developmentEngine()).string();
    // Two connections in turn show that the greeting is sent to each one and not just to the
    // first.
    for (int i = 0; i < 2; ++i) {
        LineClient client(home_.socketPath());
        ASSERT_TRUE(client.connected());
        EXPECT_EQ(client.readJson(),
                  json({{"hello", {{"pid", engine.pid()}, {"exe", executable}}}}));
    }
}

TEST_F(DevEngineTest, KeepsItsFolderAndSocketPrivate) {
    start();
    struct stat folder {};
    struct stat socket {};
    ASSERT_EQ(::stat((home_.path() / ".omx").c_str(), &folder), 0);
    ASSERT_EQ(::stat(home_.socketPath().c_str(), &socket), 0);
    // The mask takes in the set-id and sticky bits as well, so the mode must be exactly 0700.
    EXPECT_EQ(folder.st_mode & 07777, 0700u);
    EXPECT_TRUE(S_ISSOCK(socket.st_mode));
    // Only the bits for group and others are checked; the owner's bits are left open.
    EXPECT_EQ(socket.st_mode & 0077, 0u);
}

TEST_F(DevEngineTest, AnswersTheCommandsTheStoreSendsOnConnecting) {
    start();
    // With no folder configured, destRoot and defaultDestRoot are both this one under the home,
    // and destRootConfigured says that it was not chosen.
    const std::string downloads = (home_.path() / "Downloads" / "Ombrix").string();
    const std::vector<std::pair<std::string, json>> cases{
        {"ping", {{"serviceLevel", 22}}},
        {"settings",
         {{"destRoot", downloads}, {"defaultDestRoot", downloads}, {"destRootConfigured", false}}},
        {"update_status", {{"state", "disabled"}, {"current", OMX_TEST_BUILD_NUMBER}}},
        {"shared_status",
         {{"enabled", false},
          {"shares", json::array()},
          {"lockAllOnLockout", true},
          {"blocked", json::array()}}},
    };
    auto client = connect();
    // The four commands go out as 41 to 44, numbers that can't be mistaken for a count the engine
    // keeps itself.
    int reqId = 40;
    for (const auto& [command, result] : cases) {
        ++reqId;
        EXPECT_EQ(client->request(command, reqId), reply(reqId, result)) << command;
    }
}

// An empty value counts as unset and gives the default of 22, while a negative number is taken as
// it is.
TEST_F(DevEngineTest, PingAnswersTheServiceLevelOfItsEnvironment) {
    const std::vector<std::pair<std::vector<std::string>, json>> cases{
        {{}, 22},
        {{"OMX_DEV_SERVICE_LEVEL="}, 22},
        {{"OMX_DEV_SERVICE_LEVEL=21"}, 21},
        {{"OMX_DEV_SERVICE_LEVEL=-4"}, -4},
    };
    for (const auto& [environment, level] : cases) {
        auto& engine = start(environment);
        auto client = connect();
        EXPECT_EQ(client->request("ping", 1), reply(1, {{"serviceLevel", level}}))
            << (environment.empty() ? "unset" : environment[0]);
        // This engine has to be gone before the next pass starts another on the same socket path.
        engine.signal(SIGTERM);
        ASSERT_TRUE(engine.waitExit());
    }
}

TEST_F(DevEngineTest, AnOptionItCannotReadStopsItBeforeTheSocket) {
    // Covers text, a fraction, a number beyond 32 bits, and ticks just outside the range: 0 is too
    // small, and 60001 is one more than the 60000 other tests use.
    for (const char* option : {"OMX_DEV_SERVICE_LEVEL=high", "OMX_DEV_SERVICE_LEVEL=22.5",
                               "OMX_DEV_SERVICE_LEVEL=99999999999", "OMX_DEV_TICK_MS=0",
                               "OMX_DEV_TICK_MS=fast", "OMX_DEV_TICK_MS=60001"}) {
        EngineProcess engine({"omx", "daemon"}, {option});
        const auto exit = engine.waitExit();
        ASSERT_TRUE(exit) << option;
        EXPECT_EQ(exit->code, 1) << option;
        // Cuts the variable's name off at the equals sign, so "OMX_DEV_TICK_MS=0" must be refused
        // by a message that names OMX_DEV_TICK_MS.
        const std::string name = std::string(option).substr(0, std::string(option).find('='));
        EXPECT_NE(engine.standardError().find(name + " must be a whole number"), std::string::npos)
            << engine.standardError();
        // symlink_status does not follow links, so even a dangling link at the socket path would
        // count as something left behind.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(home_.socketPath())));
    }
}

TEST_F(DevEngineTest, RefusesCommandsItDoesNotKnow) {
    start();
    // An empty command name is an unknown command, but a name that is absent or not a text is a
    // missing one. All rows use one connection, so an error must not close it.
    const std::vector<std::pair<json, std::string>> cases{
        {{{"cmd", "teleport"}, {"reqId", 1}}, "unknown command: teleport"},
        {{{"cmd", ""}, {"reqId", 2}}, "unknown command: "},
        {{{"reqId", 3}}, "missing command"},
        {{{"cmd", 7}, {"reqId", 4}}, "missing command"},
    };
    auto client = connect();
    for (const auto& [request, error] : cases) {
        ASSERT_TRUE(client->writeJson(request));
        EXPECT_EQ(client->readJson(),
                  json({{"reqId", request["reqId"]}, {"ok", false}, {"error", error}}));
    }
}

TEST_F(DevEngineTest, AnswersNothingWithoutAnIntegerReqId) {
    start();
    auto client = connect();
    // The last line is a shutdown with an unusable reqId. It must be not only unanswered but also
    // not carried out, or the ping below would get no reply.
    for (const char* line :
         {R"({"cmd":"ping"})", R"({"cmd":"ping","reqId":"1"})", R"({"cmd":"ping","reqId":1.5})",
          R"({"cmd":"ping","reqId":null})", R"({"cmd":"shutdown","reqId":true})"}) {
        ASSERT_TRUE(client->write(std::string(line) + "\n"));
    }
    // The next line read must be the reply to 9; an answer to any of the lines above would come
    // first and fail the comparison.
    EXPECT_EQ(client->request("ping", 9), reply(9, {{"serviceLevel", 22}}));
}

TEST_F(DevEngineTest, SubscribeRepliesThenSendsASnapshotToThatConnectionOnly) {
    start();
    auto subscriber = connect();
    auto other = connect();
    // The reply comes first and carries no result; the snapshot follows as a separate line under
    // "event".
    ASSERT_TRUE(subscriber->writeJson({{"cmd", "subscribe"}, {"requestor", true}, {"reqId", 1}}));
    EXPECT_EQ(subscriber->readJson(), json({{"reqId", 1}, {"ok", true}}));

    const auto snapshot = subscriber->readJson();
    ASSERT_TRUE(snapshot);
    const json& event = (*snapshot)["event"];
    EXPECT_EQ(event["type"], "snapshot");
    for (const char* list : {"transfers", "incoming", "remoteCollisions", "intents"}) {
        EXPECT_EQ(event[list], json::array()) << list;
    }
    EXPECT_EQ(event["hub"], json({{"configured", false}, {"online", false}}));
    EXPECT_TRUE(event["stats"].is_object());

    // The other connection's next line is its own reply, so no snapshot reached it. The same
    // question to the subscriber shows that it got just one.
    EXPECT_EQ(other->request("ping", 2), reply(2, {{"serviceLevel", 22}}));
    EXPECT_EQ(subscriber->request("ping", 3), reply(3, {{"serviceLevel", 22}}));
}

TEST_F(DevEngineTest, EventsGoToSubscribedConnectionsOnly) {
    start();
    auto subscriber = connect();
    ASSERT_TRUE(subscriber->writeJson({{"cmd", "subscribe"}, {"requestor", true}, {"reqId", 1}}));
    // The reply and the snapshot are both read off here, so the next line on this connection is
    // the event under test.
    ASSERT_TRUE(subscriber->readJson());
    ASSERT_TRUE(subscriber->readJson());
    auto other = connect();
    const auto file = home_.path() / "a.txt";
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the engine is given its path.
    std::ofstream(file) << "a";
    ASSERT_TRUE(other->writeJson(
        {{"cmd", "compose_send"}, {"paths", {file.string()}}, {"source", "drop"}, {"reqId", 2}}));
    EXPECT_EQ(other->readJson(), json({{"reqId", 2}, {"ok", true}}));
    // The connection that caused the event never subscribed, so it must see the ping's reply next
    // and not the event.
    EXPECT_EQ(other->request("ping", 3), reply(3, {{"serviceLevel", 22}}));
    const auto event = subscriber->readJson();
    ASSERT_TRUE(event);
    EXPECT_EQ((*event)["event"]["type"], "send_intent");
}

TEST_F(DevEngineTest, ServesSeveralConnectionsAtOnce) {
    start();
    auto first = connect();
    auto second = connect();
    // Half a request is left hanging while the other connection is served. The engine must keep a
    // separate buffer for each connection, or the two would mix or block each other.
    ASSERT_TRUE(first->write(R"({"cmd":"ping",)"));
    const auto settings = second->request("settings", 1);
    ASSERT_TRUE(settings);
    EXPECT_EQ((*settings)["ok"], true);
    ASSERT_TRUE(first->write("\"reqId\":2}\n"));
    EXPECT_EQ(first->readJson(), reply(2, {{"serviceLevel", 22}}));
}

TEST_F(DevEngineTest, AClientThatDoesNotReadHoldsUpNobody) {
    start();
    auto idle = connect();
    // Far more replies than the socket buffers hold.
    constexpr int kRequests = 20000;
    std::string requests;
    // Numbering the requests lets the loop at the end notice a reply that is lost, doubled or out
    // of order.
    for (int i = 1; i <= kRequests; ++i) {
        requests += json({{"cmd", "ping"}, {"reqId", i}}).dump() + "\n";
    }
    // The requests come to about 569,000 bytes. The engine must go on taking them in while its
    // replies are still unread, and must hold those replies until they are wanted.
    ASSERT_TRUE(idle->write(requests));

    auto busy = connect();
    // Asked while the first client's replies are still waiting, so this answer shows that they do
    // not stall the engine.
    EXPECT_EQ(busy->request("ping", 1), reply(1, {{"serviceLevel", 22}}));

    for (int i = 1; i <= kRequests; ++i) {
        const auto answer = idle->readJson();
        ASSERT_TRUE(answer) << "reply " << i;
        ASSERT_EQ((*answer)["reqId"], i);
    }
}

TEST_F(DevEngineTest, SkipsGarbageAndJoinsSplitLines) {
    start();
    auto client = connect();
    // 1 << 20 is 1,048,576 bytes, sent in two halves, so one request is put together from many
    // reads.
    const std::string padding(1 << 20, 'p');
    // Each entry is written separately, and line ends do not match write ends. The line with reqId
    // 7 starts with bytes that are not UTF-8 and is malformed as a whole, although a valid request
    // follows them.
    const std::vector<std::string> writes{
        "not json\n",
        "[1,2]\n42\n\"text\"\nnull\n",
        "\n\n{}\n",
        "\xff\xfe{\"cmd\":\"ping\",\"reqId\":7}\n",
        "{\"cmd\":\"pi",
        "ng\",\"reqId\":1}\n{\"cmd\":\"ping\",\"reqId\":2}\n{\"cmd\":",
        "\"ping\",\"reqId\":3,\"pad\":\"" + padding.substr(0, padding.size() / 2),
        padding.substr(padding.size() / 2) + "\"}\n",
    };
    for (const auto& bytes : writes)
        ASSERT_TRUE(client->write(bytes));
    // Just 1, 2 and 3 are answered, in that order; a reply to 7 would show up among them.
    for (int reqId : {1, 2, 3}) {
        EXPECT_EQ(client->readJson(), reply(reqId, {{"serviceLevel", 22}}));
    }
    EXPECT_EQ(client->request("ping", 4), reply(4, {{"serviceLevel", 22}}));
}

// Deep nesting would exhaust the stack wherever a value is copied: such a line is malformed.
TEST_F(DevEngineTest, IgnoresARequestNestedTooDeeply) {
    start();
    auto client = connect();
    // A million opening and as many closing brackets make about 2 MB, well under the length at
    // which a line is dropped. The request is otherwise valid and has an integer reqId, so only
    // its depth can be why it is ignored.
    const std::size_t depth = 1000000;
    ASSERT_TRUE(client->write(R"({"cmd":"ping","reqId":1,"deep":)" + std::string(depth, '[') +
                              std::string(depth, ']') + "}\n"));
    EXPECT_EQ(client->request("ping", 2), reply(2, {{"serviceLevel", 22}}));
}

TEST_F(DevEngineTest, DropsAnOverlongLineUpToItsLineFeed) {
    start();
    auto client = connect();
    // Leading blanks are valid JSON, so the request at the end would be answered if the
    // blanks read after the limit was passed (more than one read's worth) started a new line.
    const std::string overlong(16 * 1024 * 1024 + 256 * 1024, ' ');
    // 16 MiB and 256 KiB, 17,039,360 bytes, all without a line feed.
    ASSERT_TRUE(client->write(overlong));
    // This still belongs to the overlong line and must be dropped with it. Only the line feed sent
    // next ends the dropping, and the ping after it is answered on the same connection.
    ASSERT_TRUE(client->write(R"({"cmd":"ping","reqId":1})"));
    ASSERT_TRUE(client->write("\n"));
    EXPECT_EQ(client->request("ping", 2), reply(2, {{"serviceLevel", 22}}));

    auto other = connect();
    EXPECT_EQ(other->request("ping", 3), reply(3, {{"serviceLevel", 22}}));
}

TEST_F(DevEngineTest, ShutdownRepliesThenExitsAndRemovesItsSocket) {
    auto& engine = start();
    auto watcher = connect();
    auto client = connect();
    // The reply must be on its way before the connections close, or the client could not tell a
    // shutdown from a crash.
    EXPECT_EQ(client->request("shutdown", 5), json({{"reqId", 5}, {"ok", true}}));
    EXPECT_TRUE(client->closedByPeer());
    // Connections that did not ask for the shutdown are closed as well.
    EXPECT_TRUE(watcher->closedByPeer());
    const auto exit = engine.waitExit();
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->code, 0);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(home_.socketPath())));
}

TEST_F(DevEngineTest, StopsCleanlyOnSigtermAndSigint) {
    for (int signalNumber : {SIGTERM, SIGINT}) {
        // The second pass reuses the socket path, which works because the first engine has exited
        // and removed its file.
        auto& engine = start();
        auto client = connect();
        ASSERT_TRUE(engine.signal(signalNumber));
        const auto exit = engine.waitExit();
        ASSERT_TRUE(exit) << strsignal(signalNumber);
        EXPECT_EQ(exit->code, 0) << strsignal(signalNumber);
        EXPECT_TRUE(client->closedByPeer());
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(home_.socketPath())));
        EXPECT_EQ(engine.standardOutput(), "");
    }
}

TEST_F(DevEngineTest, IgnoresSigtermWhenTheEnvironmentAsks) {
    // TearDown could not stop this engine with SIGTERM, so the test has to end it by itself.
    auto& engine = start({"OMX_DEV_IGNORE_SIGTERM=1"});
    auto client = connect();
    ASSERT_TRUE(engine.signal(SIGTERM));
    // An ignored signal is dropped when sent, so an answer now proves the engine kept going.
    EXPECT_EQ(client->request("ping", 1), reply(1, {{"serviceLevel", 22}}));
    // SIGKILL can't be ignored, and the exit is then recorded as a signal instead of a code.
    ASSERT_TRUE(engine.signal(SIGKILL));
    const auto exit = engine.waitExit();
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->signal, SIGKILL);
}

TEST_F(DevEngineTest, NeverReplacesALiveListener) {
    auto& first = start();
    // The file's inode is noted now; a socket that was removed and made anew would normally have
    // another one.
    struct stat before {};
    ASSERT_EQ(::stat(home_.socketPath().c_str(), &before), 0);

    // Started directly in the same home, since this engine is expected to give up without
    // listening.
    EngineProcess second;
    const auto exit = second.waitExit();
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->code, 1);
    EXPECT_NE(second.standardError().find("already listening"), std::string::npos)
        << second.standardError();
    EXPECT_EQ(second.standardOutput(), "");

    struct stat after {};
    ASSERT_EQ(::stat(home_.socketPath().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    LineClient client(home_.socketPath());
    const auto hello = client.readJson();
    ASSERT_TRUE(hello);
    // The path still leads to the first engine, not merely to some engine.
    EXPECT_EQ((*hello)["hello"]["pid"], first.pid());
    EXPECT_EQ(client.request("ping", 1), reply(1, {{"serviceLevel", 22}}));
}

TEST_F(DevEngineTest, ReplacesAStaleSocketFile) {
    // A fatal failure inside the helper returns only from the helper; this wrapper makes it end
    // the test too.
    ASSERT_NO_FATAL_FAILURE(leaveStaleSocket());
    auto& engine = start();
    LineClient client(home_.socketPath());
    const auto hello = client.readJson();
    ASSERT_TRUE(hello);
    EXPECT_EQ((*hello)["hello"]["pid"], engine.pid());
}

TEST_F(DevEngineTest, LeavesAFileThatIsNotASocketAlone) {
    ASSERT_EQ(::mkdir((home_.path() / ".omx").c_str(), 0700), 0);
    { std::ofstream(home_.socketPath()) << "keep"; }
    // An ordinary file at the socket path is not taken for a stale socket: the engine exits with 1
    // and leaves the file there.
    EngineProcess engine;
    const auto exit = engine.waitExit();
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->code, 1);
    EXPECT_NE(engine.standardError(), "");
    EXPECT_TRUE(std::filesystem::is_regular_file(home_.socketPath()));
}

TEST_F(DevEngineTest, ListensOnASocketPathOfAtMost103Bytes) {
    // Both sides of the limit are tried: at 103 bytes the engine listens, at 104 it exits with 1.
    // The folder's name fills up what the fixed parts leave. With a temporary home of 30 bytes,
    // 103 - 18 - 30 - 1 = 54 letters, where the 1 is the slash before the name.
    for (std::size_t length : {103u, 104u}) {
        // "/.omx/control.sock" is 18 bytes.
        const auto home = home_.path() / std::string(length - 18 - home_.path().string().size() - 1,
                                                     length == 103 ? 'a' : 'b');
        const auto socket = home / ".omx" / "control.sock";
        ASSERT_EQ(socket.string().size(), length);
        ASSERT_TRUE(std::filesystem::create_directory(home));
        // HOME is passed explicitly, so the engine uses the padded folder in place of the
        // fixture's home.
        EngineProcess engine({"omx", "daemon"}, {"HOME=" + home.string()});
        if (length == 103) {
            EXPECT_TRUE(engine.waitListening(socket)) << engine.standardError();
            engine.signal(SIGTERM);
        }
        // At 103 this waits for the effect of SIGTERM; at 104 the engine must end without being
        // told to. Either way no socket may remain.
        const auto exit = engine.waitExit();
        ASSERT_TRUE(exit) << length;
        EXPECT_EQ(exit->code, length == 103 ? 0 : 1) << engine.standardError();
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(socket)));
    }
}

// The whole vector has to match, including its first word and the case of "daemon". Wrong
// arguments give code 2, which keeps them apart from a failed start, which gives 1.
TEST_F(DevEngineTest, RejectsEveryOtherArgumentVector) {
    const std::vector<std::vector<std::string>> cases{
        {"omx"},           {"omx", "daemon", "--verbose"}, {"omx", "start"},
        {"omx", "Daemon"}, {"engine", "daemon"},
    };
    for (const auto& argv : cases) {
        EngineProcess engine(argv);
        const auto exit = engine.waitExit();
        ASSERT_TRUE(exit);
        EXPECT_EQ(exit->code, 2) << argv.size();
        EXPECT_NE(engine.standardError().find("usage: omx daemon"), std::string::npos);
        EXPECT_EQ(engine.standardOutput(), "");
    }
    // The arguments are checked before anything is created, so not even the folder exists after
    // all five attempts.
    EXPECT_FALSE(std::filesystem::exists(home_.path() / ".omx"));
}

TEST_F(DevEngineTest, ServesItsSnapshotFromTheRecordFixtures) {
    const std::filesystem::path fixtures = std::getenv("OMX_TEST_FIXTURES");
    start({"OMX_DEV_FIXTURES=" + fixtures.string()});
    auto client = connect();
    ASSERT_TRUE(client->writeJson({{"cmd", "subscribe"}, {"requestor", true}, {"reqId", 1}}));
    EXPECT_EQ(client->readJson(), json({{"reqId", 1}, {"ok", true}}));
    const auto snapshot = client->readJson();
    ASSERT_TRUE(snapshot);
    const json& event = (*snapshot)["event"];
    // Parsing is told not to throw, so a broken fixture gives a discarded value and shows up as a
    // failed comparison.
    const auto fixture = [&](const char* record) {
        std::ifstream in(fixtures / (std::string(record) + ".json"));
        return json::parse(in, nullptr, false);
    };
    // Every record served decodes, in the order of its file.
    const auto listed = [&](const char* record) {
        // The expected list is the file's valid records followed by its defaultsOnly record, so
        // two valid ones would make three to serve. The engine has to keep this order.
        auto file = fixture(record);
        json records = file["valid"];
        records.push_back(file["defaultsOnly"]);
        return records;
    };
    EXPECT_EQ(event["transfers"], listed("Transfer"));
    // Comparing the sizes shows that the application's type could decode each record, which equal
    // JSON alone would not prove.
    EXPECT_EQ(decodeEach<Transfer>(event["transfers"]).size(), event["transfers"].size());
    EXPECT_EQ(event["incoming"], listed("IncomingRequest"));
    EXPECT_EQ(decodeEach<IncomingRequest>(event["incoming"]).size(), event["incoming"].size());
    EXPECT_EQ(event["remoteCollisions"], listed("RemoteCollision"));
    EXPECT_EQ(decodeEach<RemoteCollision>(event["remoteCollisions"]).size(),
              event["remoteCollisions"].size());
    EXPECT_EQ(event["intents"], listed("SendIntent"));
    EXPECT_EQ(decodeEach<SendIntent>(event["intents"]).size(), event["intents"].size());
    // The hub and the stats are single records and not lists, so the first valid one of each file
    // is served.
    EXPECT_EQ(event["hub"], fixture("HubStatus")["valid"][0]);
    EXPECT_TRUE(decode<HubStatus>(event["hub"]));
    EXPECT_EQ(event["stats"], fixture("ManagerStats")["valid"][0]);
    EXPECT_TRUE(decode<ManagerStats>(event["stats"]));
}

TEST_F(DevEngineTest, AFixtureFolderItCannotReadStopsItBeforeTheSocket) {
    const auto broken = home_.path() / "broken";
    std::filesystem::create_directory(broken);
    // The text is cut off inside an array, so the folder can be read but its content can't be
    // parsed.
    std::ofstream(broken / "Transfer.json") << "[not json";
    for (const auto& folder : {home_.path() / "missing", broken}) {
        EngineProcess engine({"omx", "daemon"}, {"OMX_DEV_FIXTURES=" + folder.string()});
        const auto exit = engine.waitExit();
        ASSERT_TRUE(exit) << folder;
        EXPECT_EQ(exit->code, 1) << folder;
        // The message must name the folder, whether it is missing or holds a file that does not
        // parse.
        EXPECT_NE(engine.standardError().find(folder.string()), std::string::npos)
            << engine.standardError();
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(home_.socketPath())));
    }
}

}  // namespace
}  // namespace omx::test
