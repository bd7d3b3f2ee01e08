// The window's commands on rows of many columns, on an offscreen window: each iteration runs a
// handler as a click would and lets the window repaint. Each benchmark also reports the
// process's peak memory so far; the benchmarks run in order of growing rows, so the last one
// ("выполнить" on 1,000,000 columns, both grids full) gives the peak for the largest row.
#include "TApplication.h"
#include "TStringGrid.h"
#include "UnitMain.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>

namespace {

TForm1 *form = nullptr;

TStringGrid *Input() {
    return form->findChild<TStringGrid *>(QStringLiteral("Input"));
}

void Settle() {
    QCoreApplication::processEvents();
}

void ReportPeakMemory(benchmark::State &state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] =
        static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB
}

void PrepareColumns(int n) {
    Input()->setColCount(n);
    form->Button3Click();
    Settle();
}

void BM_Plus(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    PrepareColumns(n);
    for (auto _ : state) {
        form->Button1Click();
        Settle();
        state.PauseTiming();
        form->Button2Click();
        Settle();
        state.ResumeTiming();
    }
    ReportPeakMemory(state);
}

void BM_Minus(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    PrepareColumns(n);
    for (auto _ : state) {
        form->Button2Click();
        Settle();
        state.PauseTiming();
        form->Button1Click();
        Settle();
        state.ResumeTiming();
    }
    ReportPeakMemory(state);
}

void BM_Random(benchmark::State &state) {
    PrepareColumns(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        form->Button3Click();
        Settle();
    }
    ReportPeakMemory(state);
}

void BM_Run(benchmark::State &state) {
    PrepareColumns(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        form->Button5Click();
        Settle();
    }
    ReportPeakMemory(state);
}

void Sizes(benchmark::internal::Benchmark *b) {
    b->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_Plus)->Apply(Sizes);
BENCHMARK(BM_Minus)->Apply(Sizes);
BENCHMARK(BM_Random)->Apply(Sizes);
BENCHMARK(BM_Run)->Apply(Sizes);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    auto window = std::make_unique<TForm1>();
    form = window.get();
    form->ShowAtDesignedPlace();
    Settle();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
