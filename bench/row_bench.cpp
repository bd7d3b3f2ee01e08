// Speed of the arrangement command against a floor that does only the unavoidable work: parse
// each text with std::from_chars and format each value with std::to_chars into a new row of
// texts. The goal: RunArrangement within 1.3x of the floor at 1,000,000 cells, and linear growth.
#include "row/Row.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <random>
#include <string>
#include <vector>

namespace {

// Texts of mixed signs (about 45% positive, 10% zero, 45% negative) and lengths, all decimal,
// which both the command and the floor can read.
std::vector<std::string> MixedTexts(std::size_t n) {
    std::mt19937 generator(42);
    std::uniform_int_distribution<int> kind(0, 19);
    std::uniform_int_distribution<std::int32_t> magnitude(1, 2000000000);
    std::vector<std::string> texts;
    texts.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const int k = kind(generator);
        const std::int32_t m = magnitude(generator) >> (generator() % 31);
        texts.push_back(k < 2 ? "0" : std::to_string(k < 11 ? std::max(m, 1) : -std::max(m, 1)));
    }
    return texts;
}

void BM_RunArrangement(benchmark::State &state) {
    const auto texts = MixedTexts(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        auto out = row::RunArrangement(texts);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RunArrangement)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond);

void BM_ParseFormatFloor(benchmark::State &state) {
    const auto texts = MixedTexts(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        row::IntRow values;
        values.reserve(texts.size());
        for (const auto &t : texts) {
            std::int32_t v = 0;
            std::from_chars(t.data(), t.data() + t.size(), v);
            values.push_back(v);
        }
        std::vector<std::string> out;
        out.reserve(values.size());
        char buffer[16];
        for (const std::int32_t v : values)
            out.emplace_back(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseFormatFloor)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond);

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

BENCHMARK_MAIN();
