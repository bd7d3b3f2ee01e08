// The window's commands on rows of many columns, timed from the click until the window has
// repainted, beside the parse-and-format floor: std::from_chars and std::to_chars over the same
// texts, the least any conversion of the row must do. One run, the measurements interleaved, so
// that a busy machine slows all of them alike; medians of the repetitions.
//   window_bench                 the table for 10^4, 10^5 and 10^6 columns
//   window_bench --memory N      peak memory per column for a paste of N values and a run, then
//                                "random" twice (each keeps an undo step)
//   window_bench --presses N     the peak after 100 presses of "random" at N columns, each an
//                                undo step, and what stays resident
//   window_bench --long-text     each answer of the input's editor with a 1 MB cell and with a
//                                3.3 MB row pasted into it, key or click to the window repainted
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
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

long Resident() { // KiB
    long pages = 0, resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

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
    QWidget *Form() const { return m_form.get(); }

    // A key to whatever has the focus, as a user's would go, and the window repainted.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        Repaint();
    }
    void Repaint() {
        Settle();
        m_form->repaint();
        if (QWidget *editor = m_input->indexWidget(m_input->currentIndex()))
            editor->repaint();
    }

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
    // Later runs may keep storage from the runs before them.
    window.Click("Button5");
    window.Click("Button5");
    const long ranAgain = Usage().ru_maxrss;
    if (window.Input()->ColCount() != static_cast<int>(n))
        std::abort();
    const auto sinceStart = [&](long kib) {
        return static_cast<double>(kib - before) * 1024.0 / static_cast<double>(n);
    };
    std::printf("memory at %zu columns: paste %.1f, paste and выполнить %.1f, and twice more %.1f "
                "bytes per column\n",
                n, sinceStart(pasted), sinceStart(ran), sinceStart(ranAgain));
    // "random" keeps the texts it overwrites as an undo step. The first overwrites the pasted
    // texts; the second the first's numbers; what each adds to the peak and to what stays
    // resident, per column.
    const auto perColumn = [n](long kib) {
        return static_cast<double>(kib) * 1024.0 / static_cast<double>(n);
    };
    long peak = ranAgain;
    long resident = Resident();
    for (int press = 1; press <= 2; ++press) {
        window.Click("Button3");
        const long nowPeak = Usage().ru_maxrss;
        const long nowResident = Resident();
        std::printf(
            "memory at %zu columns: random #%d adds %.1f to the peak, %.1f resident bytes per "
            "column (its undo step included)\n",
            n, press, perColumn(nowPeak - peak), perColumn(nowResident - resident));
        peak = nowPeak;
        resident = nowResident;
    }
    return 0;
}

// The peak and the resident memory after 100 presses of "random" on a row of n columns: what
// the undo steps keep, each press being one. Then every step kept is undone, to count them.
int Presses(std::size_t n) {
    Window window;
    window.Input()->setColCount(static_cast<int>(n));
    window.Settle();
    const long before = Usage().ru_maxrss; // KiB
    const long residentBefore = Resident();
    const long faults = Usage().ru_minflt;
    constexpr int presses = 100;
    for (int press = 0; press < presses; ++press)
        window.Click("Button3");
    const long peak = Usage().ru_maxrss;
    const long resident = Resident();
    const long pressFaults = Usage().ru_minflt - faults;
    int steps = 0;
    for (; window.Input()->canUndo(); ++steps)
        window.Input()->undo();
    std::printf("%d presses of random at %zu columns: peak %.1f MB (%.1f MB above the window "
                "with its row), resident %.1f MB above it, %ld page faults; %d undo steps kept\n",
                presses, n, static_cast<double>(peak) / 1024.0,
                static_cast<double>(peak - before) / 1024.0,
                static_cast<double>(resident - residentBefore) / 1024.0, pressFaults, steps);
    return 0;
}

// Each answer of the input grid's editor with a long text, from the key or click to the window
// repainted: a 1 MB cell opened with F2, typed in, moved through, clicked and closed, and a
// 3.3 MB row pasted into an open editor. Medians of 7, the steps interleaved.
int LongText() {
    const auto text = [](qsizetype length) {
        QString t;
        t.reserve(length + 16);
        for (int i = 0; t.size() < length; ++i)
            t += QString::number(i % 100 - 50) + QLatin1Char('\t');
        t.truncate(length);
        return t;
    };
    const QString cell = text(1 << 20);
    const QString row = text(3300000);
    Window window;
    TStringGrid *input = window.Input();
    std::vector<std::pair<const char *, std::vector<Sample>>> steps;
    const auto measure = [&](const char *name, const std::function<void()> &work) {
        auto it = std::find_if(steps.begin(), steps.end(),
                               [&](const auto &s) { return std::string(s.first) == name; });
        if (it == steps.end()) {
            steps.emplace_back(name, std::vector<Sample>());
            it = steps.end() - 1;
        }
        it->second.push_back(Measure(work));
    };
    for (int r = 0; r < 7; ++r) {
        window.FocusInput();
        input->setCellText(0, cell);
        window.Repaint();
        measure("1 MB cell: F2 opens the editor", [&] { window.Key(Qt::Key_F2); });
        measure("1 MB cell: type a character", [&] { window.Key(Qt::Key_X); });
        measure("1 MB cell: Home", [&] { window.Key(Qt::Key_Home); });
        measure("1 MB cell: Right", [&] { window.Key(Qt::Key_Right); });
        measure("1 MB cell: Delete", [&] { window.Key(Qt::Key_Delete); });
        measure("1 MB cell: End", [&] { window.Key(Qt::Key_End); });
        measure("1 MB cell: Backspace", [&] { window.Key(Qt::Key_Backspace); });
        measure("1 MB cell: a click in the editor", [&] {
            QWidget *editor = input->indexWidget(input->currentIndex());
            QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(20, 10));
            window.Repaint();
        });
        measure("1 MB cell: a paint", [&] { window.Repaint(); });
        measure("1 MB cell: Enter stores and closes", [&] { window.Key(Qt::Key_Return); });
        if (input->cellText(0) != cell.left(1) + cell.mid(2)) {
            std::fprintf(stderr, "window_bench: the 1 MB cell came out changed\n");
            return 1;
        }
        input->setCellText(0, QString());
        QGuiApplication::clipboard()->setText(row);
        window.Key(Qt::Key_F2);
        measure("3.3 MB row: Ctrl+V into the open editor",
                [&] { window.Key(Qt::Key_V, Qt::ControlModifier); });
        measure("3.3 MB row: type a character", [&] { window.Key(Qt::Key_X); });
        measure("3.3 MB row: Left", [&] { window.Key(Qt::Key_Left); });
        measure("3.3 MB row: a paint", [&] { window.Repaint(); });
        measure("3.3 MB row: Enter stores and closes", [&] { window.Key(Qt::Key_Return); });
        if (input->cellText(0) != row + QLatin1Char('x')) {
            std::fprintf(stderr, "window_bench: the pasted row came out changed\n");
            return 1;
        }
        measure("3.3 MB row: Ctrl+Z undoes the edit",
                [&] { window.Key(Qt::Key_Z, Qt::ControlModifier); });
    }
    std::printf("%-44s %10s %8s\n", "the editor with a long text (median of 7)", "ms", "faults");
    for (const auto &[name, samples] : steps) {
        const Sample s = Median(samples);
        std::printf("%-44s %10.2f %8ld\n", name, s.ms, s.faults);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    if (argc == 2 && std::string(argv[1]) == "--long-text")
        return LongText();
    if (argc == 3 && std::string(argv[1]) == "--presses")
        return Presses(static_cast<std::size_t>(std::strtoull(argv[2], nullptr, 10)));
    if (argc == 3 && std::string(argv[1]) == "--memory")
        return Memory(static_cast<std::size_t>(std::strtoull(argv[2], nullptr, 10)));
    return Table();
}
