// A "snapshot" event with 10,000 transfers decoded into records, beside parsing the same
// text with nlohmann alone. The ratio of the two is the figure; it should stay under 1.5.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Transfer.h"

namespace {

// The transfers of the fixtures, repeated under new ids.
std::string snapshotText(int count) {
    // The path starts from this source file, so the working directory does not matter, but the
    // source tree must still be where it was built.
    const auto folder = std::filesystem::path(__FILE__).parent_path() / ".." / "tests" / "fixtures";
    std::ifstream in(folder / "Transfer.json");
    std::stringstream text;
    text << in.rdbuf();
    const auto fixture = nlohmann::json::parse(text.str(), nullptr, false);
    // A fixture that is missing or malformed parses to a discarded value, which is no object, and
    // gives an empty text.
    if (!fixture.is_object()) return {};
    std::vector<nlohmann::json> samples(fixture["valid"].begin(), fixture["valid"].end());
    samples.push_back(fixture["defaultsOnly"]);
    nlohmann::json transfers = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        // The samples repeat in turn: with four of them, transfer 5 copies sample 1 and gets the
        // id "t-5".
        auto transfer = samples[static_cast<std::size_t>(i) % samples.size()];
        transfer["id"] = "t-" + std::to_string(i);
        transfers.push_back(std::move(transfer));
    }
    return nlohmann::json{{"event", {{"type", "snapshot"}, {"transfers", std::move(transfers)}}}}
        .dump();
}

void BM_SnapshotDecode(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string text = snapshotText(count);
    for (auto _ : state) {
        // Parsing is timed here as well, so the ratio to BM_SnapshotParseOnly shows what decoding
        // adds.
        auto message = nlohmann::json::parse(text, nullptr, false);
        auto transfers = omx::decodeEach<omx::Transfer>(message["event"]["transfers"]);
        // A decoder that dropped records would look faster than it is, so a short list ends the
        // run as an error.
        if (transfers.size() != static_cast<std::size_t>(count)) {
            state.SkipWithError("transfers were lost");
            // SkipWithError does not leave the loop by itself.
            break;
        }
        benchmark::DoNotOptimize(transfers);
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void BM_SnapshotParseOnly(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string text = snapshotText(count);
    for (auto _ : state) {
        auto message = nlohmann::json::parse(text, nullptr, false);
        benchmark::DoNotOptimize(message);
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

// Both run with the same count and unit, so their times divide directly: 56 ms beside 40 ms would
// be a ratio of 1.4.
BENCHMARK(BM_SnapshotDecode)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapshotParseOnly)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
