// A refresh of a keyed list of rows, as the transfer lists do it: a few rows are new at the top,
// a few are gone and one moved. Both the row updates alone and the widgets under a layout should
// take time linear in the rows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "kit/KeyedRows.h"
#include "kit/qt/KeyedColumn.h"

namespace omx {
namespace {

std::vector<std::string> rowKeys(std::size_t count) {
    std::vector<std::string> keys;
    keys.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        keys.push_back("transfer-" + std::to_string(i));
    }
    return keys;
}

// The next list: the oldest 1% gone, 1% new at the top, and one row moved up from the middle.
std::vector<std::string> refreshed(const std::vector<std::string>& keys) {
    const std::size_t churn = std::max<std::size_t>(1, keys.size() / 100);
    std::vector<std::string> next;
    next.reserve(keys.size());
    for (std::size_t i = 0; i < churn; ++i)
        next.push_back("new-" + std::to_string(i));
    next.insert(next.end(), keys.begin(), keys.end() - static_cast<std::ptrdiff_t>(churn));
    std::rotate(next.begin() + static_cast<std::ptrdiff_t>(churn),
                next.begin() + static_cast<std::ptrdiff_t>(next.size() / 2),
                next.begin() + static_cast<std::ptrdiff_t>(next.size() / 2 + 1));
    return next;
}

void BM_KeyedRowUpdates(benchmark::State& state) {
    const auto before = rowKeys(static_cast<std::size_t>(state.range(0)));
    const auto after = refreshed(before);
    for (auto _ : state) {
        benchmark::DoNotOptimize(keyedRowUpdates(before, after));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_KeyedRowUpdates)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

using Items = std::vector<std::pair<std::string, int>>;

Items itemsOf(const std::vector<std::string>& keys) {
    Items items;
    items.reserve(keys.size());
    for (const auto& key : keys)
        items.emplace_back(key, static_cast<int>(key.size()));
    return items;
}

// Refreshes alternate between two lists, so every refresh makes, moves and removes rows.
void BM_KeyedColumnSync(benchmark::State& state) {
    QWidget holder;
    auto* layout = new QVBoxLayout(&holder);
    layout->addWidget(new QLabel("header"));
    layout->addStretch();
    KeyedColumn<QLabel> column(layout, 1);
    const std::function<QLabel*(const int&)> make = [](const int&) { return new QLabel; };
    const std::function<void(QLabel&, const int&)> update = [](QLabel& row, const int& item) {
        row.setProperty("item", item);
    };
    const auto first = rowKeys(static_cast<std::size_t>(state.range(0)));
    const Items lists[2] = {itemsOf(first), itemsOf(refreshed(first))};
    column.sync(lists[0], make, update);
    std::size_t turn = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(column.sync(lists[++turn % 2], make, update));
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_KeyedColumnSync)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

}  // namespace
}  // namespace omx

int main(int argc, char** argv) {
    // Widgets need a platform; none is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
