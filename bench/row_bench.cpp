// Speed of the arrangement command against a floor that does only the unavoidable work: parse
// each text with std::from_chars into a row of values and format each value with std::to_chars
// into a new row of texts (bench/ParseFormatFloor.h). The goals: RunArrangement at most 0.9x the
// floor at 1,000,000 cells, and its growth from 100,000 to 1,000,000 cells at most 1.05x the
// floor's own growth.
//
// Input. How a conversion compares with the floor depends on the texts: std::from_chars and
// std::to_chars loop once per digit, while CellToInt reads a text of up to eight chars as one
// word and FormatValue writes two, four or eight digits at once, so short texts, where the
// floor's loops are shortest, are the hard case. The main series reads values from -1000 to
// 1000, short texts as people type them; the same comparison at 1,000,000 cells follows on texts
// as "random" writes them (-50..49) and on values over the whole 32-bit range, of every length
// ("wide").
//
// Memory. Both allocate their rows afresh on every run, and the first touch of a fresh page
// costs a page fault that can outweigh the work being compared, more so at 1,000,000 cells,
// where glibc hands the 32 MB result straight from the system (mmap) and back on every run.
// So each benchmark comes in two kinds:
//  - plain (BM_RunArrangement, BM_ParseFormatFloor): memory already touched. main() has malloc
//    serve every block from its heap and keep what is freed (no mmap, no trimming), and the
//    work runs once untimed before the timed runs: every timed run then reuses pages that are
//    already mapped. The goals are measured on these.
//  - FreshMemory: before each timed run, with the timer stopped, malloc_trim hands all free
//    memory back to the system, so the run pays for every page it touches, as a command does
//    the first time.
// Each reports "faults": the minor page faults per run, from getrusage.
#include "ParseFormatFloor.h"
#include "row/Row.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if __has_include(<sys/resource.h>)
#include <sys/resource.h>
#endif

namespace {

enum class Input {
    Typed,  // -1000..1000
    Random, // -50..49, as "random" writes them
    Wide,   // the whole 32-bit range, 1 to 10 digits
};

std::vector<std::string> Texts(Input input, std::size_t n) {
    if (input == Input::Random)
        return row::FormatRow(row::RandomRowFromSeed(n, 7));
    std::mt19937 generator(42);
    std::uniform_int_distribution<std::int32_t> typed(-1000, 1000);
    std::uniform_int_distribution<std::int32_t> wide(INT32_MIN, INT32_MAX);
    std::vector<std::string> texts;
    texts.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        // A wide value is divided by a random power of two, so that every length comes up.
        const std::int32_t value = input == Input::Typed
                                       ? typed(generator)
                                       : wide(generator) / (std::int32_t{1} << (generator() % 31));
        texts.push_back(std::to_string(value));
    }
    return texts;
}

long MinorFaults() {
#if __has_include(<sys/resource.h>)
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
#else
    return 0;
#endif
}

void KeepFreedMemory() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, -1);
#endif
}

void ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

enum class Memory { Touched, Fresh };

// Times `work` over the texts of state.range(0) cells.
template <typename Work>
void Measure(benchmark::State &state, Memory memory, Work work, Input input = Input::Typed) {
    const auto texts = Texts(input, static_cast<std::size_t>(state.range(0)));
    benchmark::DoNotOptimize(work(texts).data());
    const long faultsBefore = MinorFaults();
    for (auto _ : state) {
        if (memory == Memory::Fresh) {
            state.PauseTiming();
            ReturnFreedMemory();
            state.ResumeTiming();
        }
        auto out = work(texts);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["faults"] = benchmark::Counter(static_cast<double>(MinorFaults() - faultsBefore),
                                                  benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

std::vector<std::string> Arrangement(const std::vector<std::string> &texts) {
    return row::RunArrangement(texts);
}

void BM_RunArrangement(benchmark::State &state) {
    Measure(state, Memory::Touched, Arrangement);
}
BENCHMARK(BM_RunArrangement)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond);

void BM_ParseFormatFloor(benchmark::State &state) {
    Measure(state, Memory::Touched, ParseFormatFloor);
}
BENCHMARK(BM_ParseFormatFloor)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond);

void BM_RunArrangementFreshMemory(benchmark::State &state) {
    Measure(state, Memory::Fresh, Arrangement);
}
// A fixed count of runs: each stops the timer and returns memory, which the automatic count
// would repeat many times over.
BENCHMARK(BM_RunArrangementFreshMemory)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

void BM_ParseFormatFloorFreshMemory(benchmark::State &state) {
    Measure(state, Memory::Fresh, ParseFormatFloor);
}
BENCHMARK(BM_ParseFormatFloorFreshMemory)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

using Conversion = std::vector<std::string> (*)(const std::vector<std::string> &);

// The goal's comparison at 1,000,000 cells on the other inputs.
void RegisterOtherTexts() {
    const struct {
        const char *name;
        Conversion work;
        Input input;
    } benchmarks[] = {
        {"BM_OtherTexts/RunArrangementRandom", Arrangement, Input::Random},
        {"BM_OtherTexts/ParseFormatFloorRandom", ParseFormatFloor, Input::Random},
        {"BM_OtherTexts/RunArrangementWide", Arrangement, Input::Wide},
        {"BM_OtherTexts/ParseFormatFloorWide", ParseFormatFloor, Input::Wide},
    };
    for (const auto &b : benchmarks) {
        benchmark::RegisterBenchmark(b.name,
                                     [work = b.work, input = b.input](benchmark::State &state) {
                                         Measure(state, Memory::Touched, work, input);
                                     })
            ->Arg(1000000)
            ->Unit(benchmark::kMillisecond);
    }
}

void BM_ArrangeBySign(benchmark::State &state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const row::IntRow original = row::RandomRowFromSeed(n, 1);
    row::IntRow values;
    for (auto _ : state) {
        state.PauseTiming();
        values = original;
        state.ResumeTiming();
        row::ArrangeBySign(values);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ArrangeBySign)->Arg(10000000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    KeepFreedMemory();
    RegisterOtherTexts();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
