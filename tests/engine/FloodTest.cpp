// An engine that sends events faster than the panel reads them: what waits for the main thread
// stays bounded, the engine is held back by the kernel, and requests are still answered.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <limits>
#include <mutex>
#include <thread>

#include "engine/ControlClient.h"
#include "platform/UnixSocket.h"
#include "support/FakeScheduler.h"
#include "support/TempHome.h"

namespace omx::test {
namespace {

using Json = nlohmann::json;

// The resident memory of this process, in kB, from /proc/self/status.
std::int64_t residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmRSS:")) return std::stoll(line.substr(6));
    }
    return -1;
}

// Accepts one connection, then writes "stats" events until it has written `total` bytes or is
// stopped, answering each request between two blocks of events.
class FloodingEngine {
public:
    FloodingEngine(const std::string& path, std::size_t total) : total_(total) {
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const auto address = unixSocketAddress(path);
        if (listener_ < 0 || !address ||
            ::bind(listener_, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
            ::listen(listener_, 4) != 0) {
            ADD_FAILURE() << "cannot listen on " << path;
        }
        for (int i = 0; block_.size() < 65536; ++i) {
            block_ +=
                Json{{"event",
                      {{"type", "stats"}, {"stats", {{"activeSends", i}, {"activeReceives", 0}}}}}}
                    .dump() +
                '\n';
        }
        writer_ = std::thread([this] { write(); });
    }
    ~FloodingEngine() {
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        if (const int fd = fd_.load(); fd >= 0) ::shutdown(fd, SHUT_RDWR);
        writer_.join();
        if (reader_.joinable()) reader_.join();
        ::close(listener_);
        if (fd_ >= 0) ::close(fd_);
    }
    FloodingEngine(const FloodingEngine&) = delete;
    FloodingEngine& operator=(const FloodingEngine&) = delete;

    std::size_t written() const { return written_; }

private:
    void write() {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return;
        fd_ = fd;
        reader_ = std::thread([this, fd] { read(fd); });
        while (!stopping_ && written_ < total_) {
            std::string replies;
            {
                std::lock_guard lock(mutex_);
                replies.swap(replies_);
            }
            if (!send(fd, replies) || !send(fd, block_)) return;
            written_ += block_.size();
        }
    }
    bool send(int fd, const std::string& bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }
    void read(int fd) {
        std::string input;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            input.append(buffer, static_cast<std::size_t>(n));
            for (auto end = input.find('\n'); end != std::string::npos; end = input.find('\n')) {
                const auto request = Json::parse(input.substr(0, end), nullptr, false);
                input.erase(0, end + 1);
                if (!request.is_object() || !request.contains("reqId")) continue;
                std::lock_guard lock(mutex_);
                replies_ +=
                    Json{{"reqId", request["reqId"]}, {"ok", true}, {"result", "pong"}}.dump() +
                    '\n';
            }
        }
    }

    const std::size_t total_;
    int listener_ = -1;
    std::atomic<int> fd_{-1};
    std::string block_;
    std::atomic<bool> stopping_{false};
    std::atomic<std::size_t> written_{0};
    std::mutex mutex_;
    std::string replies_;
    std::thread writer_;
    std::thread reader_;
};

TEST(EngineFlood, StaysBoundedAndKeepsAnsweringRequests) {
    TempHome home;
    std::filesystem::create_directories(home.path() / ".omx");
    // Beyond what the bound and the kernel's buffers hold many times over.
    constexpr std::size_t kFlood = 96u << 20;
    // The flood lasts until the end of the test, so that the request below is answered while
    // it goes on however fast this thread takes what waits.
    FloodingEngine engine(home.socketPath().string(), std::numeric_limits<std::size_t>::max());
    FakeScheduler main;

    std::mutex logMutex;
    std::condition_variable logged;
    std::vector<std::string> log;
    ControlClient::Options options;
    options.log = [&](const std::string& line) {
        std::lock_guard lock(logMutex);
        log.push_back(line);
        logged.notify_all();
    };
    auto client = ControlClient::create(home.socketPath().string(), main, options);
    bool connected = false;
    std::size_t events = 0;
    client->onConnection = [&](bool up) { connected = up; };
    client->onEvent = [&](const Json&) { ++events; };
    const auto before = residentKilobytes();
    client->start();
    ASSERT_TRUE(main.runUntil([&] { return connected; }));

    // The main thread takes nothing: the connection thread stops reading instead of keeping
    // all that arrives.
    const std::string held =
        "engine connection: the engine sends faster than the panel reads; reading waits for the "
        "panel";
    {
        std::unique_lock lock(logMutex);
        const auto heldBack = [&] { return std::find(log.begin(), log.end(), held) != log.end(); };
        logged.wait_for(lock, std::chrono::seconds(10),
                        [&] { return engine.written() >= kFlood || heldBack(); });
        EXPECT_TRUE(heldBack());
    }
    EXPECT_LT(engine.written(), kFlood / 8);
    EXPECT_LT(residentKilobytes() - before, 24 * 1024);

    // The main thread takes what waits while the flood goes on, and a request is answered.
    bool answered = false;
    client->send({{"cmd", "ping"}}, 4,
                 [&](const CommandResult& result) { answered = result.ok(); });
    EXPECT_TRUE(main.runUntil([&] { return answered; }));
    // Superseded "stats" reached nobody.
    EXPECT_LT(events * 64, engine.written());
    EXPECT_LT(residentKilobytes() - before, 48 * 1024);
    client->stop();
}

}  // namespace
}  // namespace omx::test
