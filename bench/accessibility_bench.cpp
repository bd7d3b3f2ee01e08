// What a screen reader's questions to a grid cost, on the input grid of an offscreen window at 5
// and at 1,000,000 columns: a cell asked for again, a cell asked for the first time (which makes
// and registers its interface), reading a cell, and counting a selection of the whole row.
// Each benchmark reports the minor page faults per iteration beside its time.
#include "TApplication.h"
#include "TStringGrid.h"
#include "TStringGridAccessible.h"
#include "UnitMain.h"

#include <QAccessible>
#include <QItemSelectionModel>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>

namespace {

TForm1 *form = nullptr;

TStringGrid *Input() {
    return form->findChild<TStringGrid *>(QStringLiteral("Input"));
}

QAccessibleTableInterface *Table() {
    return QAccessible::queryAccessibleInterface(Input())->tableInterface();
}

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

class FaultCounter {
  public:
    explicit FaultCounter(benchmark::State &state) : m_state(state), m_start(MinorFaults()) {}
    ~FaultCounter() {
        m_state.counters["faults"] = benchmark::Counter(
            static_cast<double>(MinorFaults() - m_start), benchmark::Counter::kAvgIterations);
    }
    FaultCounter(const FaultCounter &) = delete;
    FaultCounter &operator=(const FaultCounter &) = delete;

  private:
    benchmark::State &m_state;
    long m_start;
};

void Columns(int n) {
    Input()->setColCount(n);
    Input()->setCellText(n - 1, QStringLiteral("-2147483648"));
}

void BM_CellAskedAgain(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    Columns(n);
    QAccessibleTableInterface *table = Table();
    table->cellAt(0, n - 1);
    FaultCounter faults(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(table->cellAt(0, n - 1));
}

void BM_CellAskedFirst(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    Columns(1); // retires the cells an earlier run made
    Columns(n);
    QAccessibleTableInterface *table = Table();
    int column = n - 1;
    FaultCounter faults(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(table->cellAt(0, column--));
}

void BM_ReadCell(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    Columns(n);
    QAccessibleInterface *cell = Table()->cellAt(0, n - 1);
    FaultCounter faults(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(cell->text(QAccessible::Name));
        benchmark::DoNotOptimize(cell->state());
        benchmark::DoNotOptimize(cell->rect());
    }
}

void BM_CountWholeRowSelection(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    Columns(n);
    QAbstractItemModel *model = Input()->model();
    Input()->selectionModel()->select(QItemSelection(model->index(0, 0), model->index(0, n - 1)),
                                      QItemSelectionModel::ClearAndSelect);
    QAccessibleTableInterface *table = Table();
    FaultCounter faults(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(table->selectedCellCount());
}

BENCHMARK(BM_CellAskedAgain)->Arg(5)->Arg(1000000);
// 100,000 distinct far columns at most, so every ask makes a new interface.
BENCHMARK(BM_CellAskedFirst)->Arg(1000000)->Iterations(100000);
BENCHMARK(BM_ReadCell)->Arg(5)->Arg(1000000);
BENCHMARK(BM_CountWholeRowSelection)->Arg(5)->Arg(1000000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    auto window = std::make_unique<TForm1>();
    form = window.get();
    form->ShowAtDesignedPlace();
    QCoreApplication::processEvents();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
