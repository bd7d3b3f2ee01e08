// How long an exception that leaves a click handler takes to show its error box: from the throw
// to the box's text painted on the screen, for cell texts from a few characters to a megabyte.
// Each iteration clicks nothing: it runs a throwing handler through the application's dispatch,
// as a click does, and the box is closed again once its text has been painted. Beside the time,
// the minor page faults per iteration (fresh memory touched for the first time).
#include "TApplication.h"
#include "TErrorBox.h"
#include "UnitMain.h"
#include "row/Row.h"

#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Ends the box once its text view has painted: the paint of the view's viewport is seen
// arriving, and a timer queued then runs when that paint is done.
class ShownWatch : public QObject {
  public:
    Clock::time_point shown;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint) {
            auto *box = qobject_cast<TErrorBox *>(QApplication::activeModalWidget());
            auto *view = box ? box->findChild<QPlainTextEdit *>() : nullptr;
            if (view && watched == view->viewport() && !m_closing) {
                m_closing = true;
                QTimer::singleShot(0, box, [this, box] {
                    shown = Clock::now();
                    m_closing = false;
                    box->accept();
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool m_closing = false;
};

void BM_ThrowToBoxShown(benchmark::State &state) {
    const std::vector<std::string> cells{
        std::string(static_cast<std::size_t>(state.range(0)), '7') + "x"};
    ShownWatch watch;
    qApp->installEventFilter(&watch);
    const long faultsBefore = MinorFaults();
    for (auto _ : state) {
        const Clock::time_point thrown = Clock::now();
        TApplication::Dispatch([&] { row::RunArrangement(cells); });
        state.SetIterationTime(std::chrono::duration<double>(watch.shown - thrown).count());
        QCoreApplication::processEvents();
    }
    qApp->removeEventFilter(&watch);
    state.counters["minor_faults"] = benchmark::Counter(
        static_cast<double>(MinorFaults() - faultsBefore), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ThrowToBoxShown)
    ->Arg(10)
    ->Arg(80)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1 << 20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    // The box belongs to the active window, as it does in use.
    auto form = std::make_unique<TForm1>();
    form->ShowAtDesignedPlace();
    form->activateWindow();
    QCoreApplication::processEvents();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
