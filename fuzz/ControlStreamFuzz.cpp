// The control client's byte stream, end to end over a real socket. The input:
//   byte 0        requests the client sends before the stream (low 3 bits);
//   byte 1        how many chunk sizes follow (low 4 bits), 0 for the stream in one piece;
//   chunk sizes   one byte each, a chunk of 1 to 256 bytes, used in turn for at most 64
//                 chunks (each costs a round trip); the rest goes in one piece;
//   the rest      the stream the engine writes, "$PID" replaced by this process's pid.
// Each chunk is read by the client before the next is written, then the engine hangs up.
// What the client hands on is compared with the wire rules applied line by line: every event
// in order, each request completed exactly once (by its first reply, else "Connection lost"),
// the greeting's pid only when it is the peer's. The line framer the client cuts with is also
// fed the stream split at every boundary, and must give the same lines as in one piece.
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "Check.h"
#include "Sandbox.h"
#include "engine/ControlClient.h"
#include "engine/JsonInteger.h"
#include "platform/JsonParse.h"
#include "platform/LineFramer.h"
#include "platform/UnixSocket.h"
#include "support/FakeScheduler.h"

namespace {

using nlohmann::json;
using omx::CommandResult;
using omx::ControlClient;

constexpr std::size_t kMaxChunks = 64;

struct Hello {
    std::optional<std::int64_t> pid;
    std::optional<std::string> exe;
    bool operator==(const Hello&) const = default;
};

struct Outcome {
    bool ok = false;
    std::optional<json> value;
    std::string error;
    bool operator==(const Outcome&) const = default;

    static Outcome of(const CommandResult& result) {
        if (result.ok()) return {true, result.value(), {}};
        return {false, std::nullopt, result.error().message};
    }
};

struct Expected {
    std::vector<json> events;
    std::vector<Hello> hellos;
    std::map<std::int64_t, Outcome> replies;
};

// The wire rules, one complete line at a time; an unfinished last line is never read.
Expected expectedFrom(std::string_view stream, std::int64_t requests, pid_t peer) {
    Expected expected;
    for (auto newline = stream.find('\n'); newline != std::string_view::npos;
         newline = stream.find('\n')) {
        const std::string_view line = stream.substr(0, newline);
        stream.remove_prefix(newline + 1);
        if (line.empty()) continue;
        const auto parsed = omx::parseJson(line);
        if (!parsed || !parsed->is_object() || parsed->empty()) continue;
        const json& object = *parsed;
        if (object.contains("event")) {
            expected.events.push_back(object);
            continue;
        }
        if (const auto reqId = object.find("reqId"); reqId != object.end()) {
            if (const auto n = omx::jsonInteger(*reqId)) {
                if (*n >= 1 && *n <= requests && !expected.replies.contains(*n)) {
                    const auto ok = object.find("ok");
                    if (ok != object.end() && ok->is_boolean() && ok->get<bool>()) {
                        const auto result = object.find("result");
                        expected.replies[*n] = {
                            true,
                            result == object.end() ? std::nullopt : std::optional<json>(*result),
                            {}};
                    } else {
                        const auto error = object.find("error");
                        expected.replies[*n] = {false, std::nullopt,
                                                error != object.end() && error->is_string()
                                                    ? error->get<std::string>()
                                                    : ControlClient::kRequestFailed};
                    }
                }
                continue;
            }
        }
        const auto hello = object.find("hello");
        if (hello == object.end() || !hello->is_object()) continue;
        Hello greeting;
        if (const auto pid = hello->find("pid"); pid != hello->end()) {
            greeting.pid = omx::jsonInteger(*pid);
            if (greeting.pid != peer) greeting.pid.reset();
        }
        if (const auto exe = hello->find("exe"); exe != hello->end() && exe->is_string()) {
            greeting.exe = exe->get<std::string>();
        }
        expected.hellos.push_back(greeting);
    }
    return expected;
}

std::string withPid(std::string_view text, pid_t pid) {
    std::string result;
    const std::string number = std::to_string(pid);
    for (auto at = text.find("$PID"); at != std::string_view::npos; at = text.find("$PID")) {
        result.append(text.substr(0, at));
        result.append(number);
        text.remove_prefix(at + 4);
    }
    result.append(text);
    return result;
}

// Waits until the peer has read everything written to fd.
void waitUntilRead(int fd) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        int queued = 0;
        OMX_FUZZ_CHECK(::ioctl(fd, SIOCOUTQ, &queued) == 0);
        if (queued == 0) return;
        OMX_FUZZ_CHECK(std::chrono::steady_clock::now() < deadline);
        std::this_thread::yield();
    }
}

void writeAllOrFail(int fd, std::string_view data) {
    OMX_FUZZ_CHECK(omx::writeAll(fd, data.data(), data.size()));
}

// Reads the request lines the client wrote: count of them, numbered from 1.
void readRequests(int fd, std::int64_t count) {
    std::string read;
    std::int64_t lines = 0;
    char buffer[4096];
    while (lines < count) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        // libFuzzer's timer signal interrupts calls.
        if (n < 0 && errno == EINTR) continue;
        OMX_FUZZ_CHECK(n > 0);
        read.append(buffer, static_cast<std::size_t>(n));
        for (auto newline = read.find('\n'); newline != std::string::npos;
             newline = read.find('\n')) {
            const json request = json::parse(read.substr(0, newline), nullptr, false);
            OMX_FUZZ_CHECK(request.is_object());
            OMX_FUZZ_CHECK(request.value("reqId", json()) == ++lines);
            read.erase(0, newline + 1);
        }
    }
    OMX_FUZZ_CHECK(read.empty());
}

std::vector<std::string> framed(std::string_view first, std::string_view second) {
    std::vector<std::string> lines;
    omx::LineFramer framer;
    const auto keep = [&](std::string_view line) { lines.emplace_back(line); };
    framer.feed(first, keep);
    framer.feed(second, keep);
    return lines;
}

// Every boundary of a short stream; in a longer one (each split costs a pass over it) those
// next to its first 32 line feeds and 64 spread over the rest.
void checkFramingAtEveryBoundary(std::string_view stream) {
    constexpr std::size_t kEveryBoundaryUpTo = 512;
    const auto whole = framed(stream, {});
    const auto check = [&](std::size_t at) {
        if (at == 0 || at >= stream.size()) return;
        OMX_FUZZ_CHECK(framed(stream.substr(0, at), stream.substr(at)) == whole);
    };
    if (stream.size() <= kEveryBoundaryUpTo) {
        for (std::size_t at = 1; at < stream.size(); ++at)
            check(at);
        return;
    }
    std::size_t feeds = 0;
    for (std::size_t at = stream.find('\n'); at != std::string_view::npos && feeds++ < 32;
         at = stream.find('\n', at + 1)) {
        check(at);
        check(at + 1);
    }
    for (std::size_t at = 1; at < stream.size(); at += stream.size() / 64)
        check(at);
}

struct Recorded {
    std::vector<json> events;
    std::vector<Hello> hellos;
    std::vector<bool> connections;
    std::map<std::int64_t, std::vector<Outcome>> completions;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const omx::fuzz::Sandbox sandbox;
    static const std::string path = (sandbox.path() / "control.sock").string();
    if (size < 2) return 0;
    const std::int64_t requests = data[0] & 7;
    const std::size_t sizes = data[1] & 15;
    if (size < 2 + sizes) return 0;
    const std::vector<std::uint8_t> chunks(data + 2, data + 2 + sizes);
    const pid_t self = ::getpid();
    const std::string stream = withPid(
        std::string_view(reinterpret_cast<const char*>(data) + 2 + sizes, size - 2 - sizes), self);

    checkFramingAtEveryBoundary(stream);

    ::unlink(path.c_str());
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const auto address = omx::unixSocketAddress(path);
    OMX_FUZZ_CHECK(listener >= 0 && address);
    OMX_FUZZ_CHECK(
        ::bind(listener, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0);
    OMX_FUZZ_CHECK(::listen(listener, 4) == 0);

    omx::test::FakeScheduler main;
    std::mutex sleepMutex;
    std::condition_variable sleepWake;
    bool stopping = false;
    ControlClient::Options options;
    // After the hang-up the client waits here instead of connecting again.
    options.sleep = [&](omx::Millis) {
        std::unique_lock lock(sleepMutex);
        sleepWake.wait(lock, [&] { return stopping; });
    };
    auto client = ControlClient::create(path, main, options);
    Recorded recorded;
    client->onEvent = [&](json event) { recorded.events.push_back(std::move(event)); };
    client->onConnection = [&](bool up) { recorded.connections.push_back(up); };
    client->onHello = [&](std::optional<std::int64_t> pid, std::optional<std::string> exe) {
        recorded.hellos.push_back({pid, std::move(exe)});
    };
    client->start();
    int engine;
    do {
        engine = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    } while (engine < 0 && errno == EINTR);
    OMX_FUZZ_CHECK(engine >= 0);
    OMX_FUZZ_CHECK(main.runUntil([&] { return !recorded.connections.empty(); }));

    for (std::int64_t n = 1; n <= requests; ++n) {
        client->send({{"cmd", "fuzz"}}, 30, [&recorded, n](const CommandResult& result) {
            recorded.completions[n].push_back(Outcome::of(result));
        });
    }
    readRequests(engine, requests);

    if (chunks.empty()) {
        writeAllOrFail(engine, stream);
        waitUntilRead(engine);
    } else {
        std::size_t at = 0;
        for (std::size_t i = 0; at < stream.size(); ++i) {
            const std::size_t length =
                i < kMaxChunks
                    ? std::min<std::size_t>(chunks[i % chunks.size()] + 1u, stream.size() - at)
                    : stream.size() - at;
            writeAllOrFail(engine, std::string_view(stream).substr(at, length));
            waitUntilRead(engine);
            at += length;
        }
    }
    ::close(engine);
    ::close(listener);
    ::unlink(path.c_str());
    OMX_FUZZ_CHECK(main.runUntil([&] { return recorded.connections.size() >= 2; }));
    {
        std::lock_guard lock(sleepMutex);
        stopping = true;
    }
    sleepWake.notify_all();
    client->stop();
    main.drain();

    const Expected expected = expectedFrom(stream, requests, self);
    OMX_FUZZ_CHECK(recorded.events == expected.events);
    OMX_FUZZ_CHECK(recorded.hellos == expected.hellos);
    OMX_FUZZ_CHECK((recorded.connections == std::vector<bool>{true, false}));
    OMX_FUZZ_CHECK(static_cast<std::int64_t>(recorded.completions.size()) == requests);
    for (std::int64_t n = 1; n <= requests; ++n) {
        const auto& outcomes = recorded.completions[n];
        OMX_FUZZ_CHECK(outcomes.size() == 1);
        const auto reply = expected.replies.find(n);
        const Outcome want = reply != expected.replies.end()
                                 ? reply->second
                                 : Outcome{false, std::nullopt, ControlClient::kConnectionLost};
        OMX_FUZZ_CHECK(outcomes.front() == want);
    }
    return 0;
}
