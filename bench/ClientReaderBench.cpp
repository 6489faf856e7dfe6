// Event lines through the control client's reader and classification into the main queue,
// beside parsing the same lines with nlohmann alone. The ratio of the two is the figure. The
// second argument 1 hands each event on in a post of its own, as the store does.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/ControlClient.h"
#include "support/FakeScheduler.h"
#include "support/ScriptedEngine.h"
#include "support/TempHome.h"

namespace {

// Times event lines on their way from a scripted engine over a socket to the client's event
// callback, and the same text through the bare parser. Both benchmarks build their input here, so
// their item and byte rates compare directly. The client connects once, outside the timed loop;
// each round then sends the whole text and runs the main queue until every event is counted.
std::string eventLines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        nlohmann::json event{{"event",
                              {{"type", "updated"},
                               {"transfer",
                                {{"id", "t" + std::to_string(i)},
                                 {"direction", "send"},
                                 {"state", "running"},
                                 {"label", "Holiday photos"},
                                 {"peer", "someone@example.com"},
                                 {"bytesDone", 1048576.0 * i},
                                 {"bytesTotal", 7340032.0 * 1024},
                                 {"bytesPerSecond", 2621440.5},
                                 {"updatedAt", 1768471200000 + i}}}}}};
        // The last line ends in a newline too, which the search in BM_ParseOnly relies on.
        text += event.dump() + "\n";
    }
    return text;
}

void BM_ClientReader(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool repost = state.range(1) != 0;
    const std::string lines = eventLines(count);
    omx::test::TempHome home;
    omx::test::FakeScheduler main;
    omx::test::ScriptedEngine engine(home.socketPath());
    engine.listen();
    auto client = omx::ControlClient::create(home.socketPath().string(), main);
    bool connected = false;
    std::int64_t events = 0;
    // Both callbacks are set before start, so no connection report or event can come too early for
    // them.
    client->onConnection = [&](bool up) { connected = up; };
    client->onEvent = [&](nlohmann::json event) {
        if (!repost) {
            ++events;
            return;
        }
        // The event moves into the post, so the round also pays for carrying and destroying it.
        // Each event that is not empty adds one.
        main.post([&events, event = std::move(event)] { events += !event.empty(); });
    };
    client->start();
    main.runUntil([&] { return connected; });
    // The client's report alone does not show that the engine's side has accepted, and sendRaw
    // needs that connection.
    engine.waitForAccepted(1);
    for (auto _ : state) {
        events = 0;
        engine.sendRaw(lines);
        main.runUntil([&] { return events == count; });
    }
    // The callbacks refer to local variables, so the client stops while these still exist.
    client->stop();
    state.SetItemsProcessed(state.iterations() * count);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}

void BM_ParseOnly(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string lines = eventLines(count);
    for (auto _ : state) {
        std::size_t start = 0;
        std::int64_t objects = 0;
        while (start < lines.size()) {
            const auto end = lines.find('\n', start);
            auto parsed =
                nlohmann::json::parse(lines.data() + start, lines.data() + end, nullptr, false);
            // With exceptions off, a malformed line gives a discarded value and adds 0.
            objects += parsed.is_object();
            start = end + 1;
        }
        benchmark::DoNotOptimize(objects);
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}

// Wall-clock time is measured, since the time of waiting for the socket would be missing from CPU
// time.
BENCHMARK(BM_ClientReader)
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ParseOnly)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
