// A pasted row of 1,000,000 values from the clipboard's text into the cell storage, and the row
// logic reading it back through the packed words: the paths a paste and "выполнить" take below
// the window. Texts of three kinds: values as people type them (-1000..1000) tab-separated, the
// same as a spreadsheet's column (CR LF after each), and values as "random" writes them
// (-50..49). The storage is reused from run to run, as the grid's is; "faults" are the minor page
// faults per run. Two builds compare by running them in turn, several times each.
#include "ClipboardCells.h"
#include "TCellTexts.h"
#include "row/Row.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>

#include <sys/resource.h>

namespace {

constexpr std::size_t Cells = 1000000;

enum Kind { Typed, Column, Random };

std::string RowText(Kind kind) {
    std::mt19937 generator(42);
    std::uniform_int_distribution<std::int32_t> typed(-1000, 1000);
    std::uniform_int_distribution<std::int32_t> random(-50, 49);
    std::string text;
    for (std::size_t i = 0; i < Cells; ++i) {
        text += std::to_string(kind == Random ? random(generator) : typed(generator));
        text += kind == Column ? "\r\n" : i + 1 < Cells ? "\t" : "";
    }
    return text;
}

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

template <typename Work> void Measure(benchmark::State &state, Work work) {
    const long before = MinorFaults();
    for (auto _ : state)
        work();
    state.counters["faults"] = benchmark::Counter(static_cast<double>(MinorFaults() - before),
                                                  benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Cells));
}

void BM_CountCells(benchmark::State &state) {
    const std::string text = RowText(static_cast<Kind>(state.range(0)));
    Measure(state, [&] { benchmark::DoNotOptimize(clipboard::CountCells(text)); });
}

void BM_PasteCells(benchmark::State &state) {
    const std::string text = RowText(static_cast<Kind>(state.range(0)));
    TCellTexts cells;
    clipboard::PasteCells(text, cells, 0);
    Measure(state, [&] {
        benchmark::DoNotOptimize(clipboard::PasteCells(text, cells, 0, Cells));
        benchmark::ClobberMemory();
    });
}

void BM_ReadPackedRow(benchmark::State &state) {
    TCellTexts cells;
    clipboard::PasteCells(RowText(static_cast<Kind>(state.range(0))), cells, 0);
    row::IntRow values;
    row::ReadRow(cells.Prefix(Cells), values);
    Measure(state, [&] {
        row::ReadRow(cells.Prefix(Cells), values);
        benchmark::DoNotOptimize(values.data());
    });
}

} // namespace

BENCHMARK(BM_CountCells)->DenseRange(Typed, Random)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteCells)->DenseRange(Typed, Random)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPackedRow)->DenseRange(Typed, Random)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
