// A store holding N transfers handles one "updated" event: decoding the record, storing it and
// the rebuild of the whole transfer list that follows every event. Time per event, per N.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "store/PanelStore.h"
#include "support/FakeEngineLink.h"
#include "support/FakeStoreServices.h"

namespace {

using Json = nlohmann::json;

// The fixtures' transfers, repeated under new ids and times.
std::vector<Json> transfers(int count) {
    const auto folder = std::filesystem::path(__FILE__).parent_path() / ".." / "tests" / "fixtures";
    std::ifstream in(folder / "Transfer.json");
    std::stringstream text;
    text << in.rdbuf();
    const auto fixture = Json::parse(text.str(), nullptr, false);
    if (!fixture.is_object()) return {};
    std::vector<Json> samples(fixture["valid"].begin(), fixture["valid"].end());
    samples.push_back(fixture["defaultsOnly"]);
    std::vector<Json> records;
    for (int i = 0; i < count; ++i) {
        auto record = samples[static_cast<std::size_t>(i) % samples.size()];
        record["id"] = "t-" + std::to_string(i);
        record["updatedAt"] = 1768471200000.0 + i;
        records.push_back(std::move(record));
    }
    return records;
}

void BM_UpdatedEvent(benchmark::State& state) {
    using namespace omx;
    const int count = static_cast<int>(state.range(0));
    test::FakeStoreServices fakes;
    auto& clock = fakes.clock;
    auto link = std::make_shared<test::FakeEngineLink>(&clock);
    auto store = PanelStore::create(fakes.services(link));
    auto records = transfers(count);
    if (records.empty()) {
        state.SkipWithError("no transfer fixtures");
        return;
    }
    link->event({{"type", "snapshot"}, {"transfers", records}});
    clock.drain();
    if (store->transfers().list.get().size() != static_cast<std::size_t>(count)) {
        state.SkipWithError("the snapshot was not taken");
        return;
    }
    // Each event moves one transfer to the top, as a running transfer's progress does.
    double now = 1768471200000.0 + count;
    std::size_t next = 0;
    for (auto _ : state) {
        auto& record = records[next];
        next = (next + 1) % records.size();
        record["updatedAt"] = ++now;
        link->event({{"type", "updated"}, {"transfer", record}});
        clock.drain();
    }
    if (store->transfers().list.get().size() != static_cast<std::size_t>(count)) {
        state.SkipWithError("transfers were lost");
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["transfers"] = count;
}

BENCHMARK(BM_UpdatedEvent)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
