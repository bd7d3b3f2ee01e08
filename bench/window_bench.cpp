// The window's commands on rows of many columns, timed from the click until the window has
// repainted, beside the parse-and-format floor: std::from_chars and std::to_chars over the same
// texts, the least any conversion of the row must do. One run, the measurements interleaved, so
// that a busy machine slows all of them alike; medians of the repetitions.
//   window_bench                 the table for 10^4, 10^5 and 10^6 columns
//   window_bench --memory N      peak memory per column for a paste of N values and a run
#include "TApplication.h"
#include "TStringGrid.h"
#include "UnitMain.h"

#include "ParseFormatFloor.h"
#include "row/Row.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QPushButton>
#include <QtTest/QTest>

#include <sys/resource.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

rusage Usage() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage;
}

struct Sample {
    double ms = 0;
    long faults = 0; // minor page faults: first touches of fresh memory
};

Sample Measure(const std::function<void()> &work) {
    const long faults = Usage().ru_minflt;
    QElapsedTimer timer;
    timer.start();
    work();
    return {static_cast<double>(timer.nsecsElapsed()) / 1e6, Usage().ru_minflt - faults};
}

Sample Median(std::vector<Sample> samples) {
    const auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
    std::nth_element(samples.begin(), middle, samples.end(),
                     [](const Sample &a, const Sample &b) { return a.ms < b.ms; });
    return *middle;
}

// Texts as "random" writes them, so that every command and the floor see the same row.
std::vector<std::string> RowTexts(std::size_t n) {
    return row::FormatRow(row::RandomRowFromSeed(n, 7));
}

QString Joined(const std::vector<std::string> &texts) {
    qsizetype length = 0;
    for (const std::string &t : texts)
        length += static_cast<qsizetype>(t.size()) + 1;
    QString joined;
    joined.reserve(length);
    for (const std::string &t : texts) {
        if (!joined.isEmpty())
            joined += QLatin1Char('\t');
        joined += QLatin1String(t.data(), static_cast<qsizetype>(t.size()));
    }
    return joined;
}

void Floor(const std::vector<std::string> &texts) {
    if (ParseFormatFloor(texts).size() != texts.size())
        std::abort();
}

class Window {
  public:
    Window() : m_form(std::make_unique<TForm1>()) {
        m_form->ShowAtDesignedPlace();
        if (!QTest::qWaitForWindowExposed(m_form.get()))
            std::abort();
        m_input = m_form->findChild<TStringGrid *>(QStringLiteral("Input"));
        m_input->setFocus();
        Settle();
    }

    static void Settle() { QCoreApplication::processEvents(); }

    void Click(const char *button) {
        QTest::mouseClick(m_form->findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
        Settle();
    }

    // The focus on the input grid's first cell, where a paste starts.
    void FocusInput() {
        m_input->setFocus();
        m_input->setCurrentColumn(0);
        Settle();
    }

    // Ctrl+V on the grid.
    void Paste() {
        QTest::keySequence(m_input, QKeySequence::Paste);
        Settle();
    }

    TStringGrid *Input() const { return m_input; }

  private:
    std::unique_ptr<TForm1> m_form;
    TStringGrid *m_input = nullptr;
};

int Table() {
    constexpr int repetitions = 9;
    std::printf("%9s %10s %20s %20s %20s %14s\n", "columns", "floor ms", "выполнить ms (x)",
                "random ms (x)", "paste ms (x)", "+ and - ms");
    for (const std::size_t n : {std::size_t{10000}, std::size_t{100000}, std::size_t{1000000}}) {
        const std::vector<std::string> texts = RowTexts(n);
        QGuiApplication::clipboard()->setText(Joined(texts));
        Window window;
        window.FocusInput();
        window.Paste();
        std::vector<Sample> floor, run, random, paste, plusMinus;
        for (int r = 0; r < repetitions; ++r) {
            floor.push_back(Measure([&] { Floor(texts); }));
            window.FocusInput();
            paste.push_back(Measure([&] { window.Paste(); }));
            run.push_back(Measure([&] { window.Click("Button5"); }));
            random.push_back(Measure([&] { window.Click("Button3"); }));
            // A click's own cost, and proof that these two do not grow with the row.
            plusMinus.push_back(Measure([&] {
                window.Click("Button1");
                window.Click("Button2");
            }));
        }
        const Sample f = Median(floor);
        const auto cell = [&](const Sample &s) {
            static char text[64];
            std::snprintf(text, sizeof text, "%7.2f (%4.2fx) %5ldpf", s.ms, s.ms / f.ms, s.faults);
            return text;
        };
        std::printf("%9zu %6.2f %4ldpf", n, f.ms, f.faults);
        std::printf(" %s", cell(Median(run)));
        std::printf(" %s", cell(Median(random)));
        std::printf(" %s", cell(Median(paste)));
        std::printf(" %6.2f\n", Median(plusMinus).ms);
    }
    std::printf(
        "(x: the command's median over the floor's; pf: minor page faults of the median run)\n");
    return 0;
}

// The high-water mark of the process above the fresh window's, after pasting n values and
// running the arrangement, per column.
int Memory(std::size_t n) {
    // The clipboard holds the row before the measure starts, as another program's would. It is
    // made straight from the values: a transient row of std::string would raise the high-water
    // mark above anything the commands do.
    {
        const row::IntRow values = row::RandomRowFromSeed(n, 7);
        QString text;
        text.reserve(static_cast<qsizetype>(n) * 4);
        char buffer[row::ValueTextCapacity];
        for (const std::int32_t v : values) {
            if (!text.isEmpty())
                text += QLatin1Char('\t');
            text += QLatin1String(buffer, static_cast<qsizetype>(row::FormatValue(v, buffer)));
        }
        QGuiApplication::clipboard()->setText(text);
    }
    Window window;
    window.FocusInput();
    const long before = Usage().ru_maxrss; // KiB
    window.Paste();
    const long pasted = Usage().ru_maxrss;
    window.Click("Button5");
    const long ran = Usage().ru_maxrss;
    if (window.Input()->ColCount() != static_cast<int>(n))
        std::abort();
    std::printf("memory at %zu columns: paste %.1f, paste and выполнить %.1f bytes per column\n", n,
                static_cast<double>(pasted - before) * 1024.0 / static_cast<double>(n),
                static_cast<double>(ran - before) * 1024.0 / static_cast<double>(n));
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    if (argc == 3 && std::string(argv[1]) == "--memory")
        return Memory(static_cast<std::size_t>(std::strtoull(argv[2], nullptr, 10)));
    return Table();
}
