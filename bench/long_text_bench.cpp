// How a cell editor answers with a long text in it: opening on a 1 MB text, a typed key, a caret
// move, a click and a paint, each with the paint it causes, and a 3.3 MB row pasted into the
// open editor; the line editor the grid uses for short texts beside the editor for long ones.
// One run, interleaved, medians; minor page faults beside each figure. The line editor takes
// seconds per step at this length, so it runs 3 repetitions and is left out of the paste.
//   long_text_bench
#include "TCellEditor.h"
#include "TLongTextEditor.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QtTest/QTest>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Sample {
    double ms = 0;
    long faults = 0;
};

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

Sample Measure(const std::function<void()> &work) {
    const long faults = MinorFaults();
    QElapsedTimer timer;
    timer.start();
    work();
    return {static_cast<double>(timer.nsecsElapsed()) / 1e6, MinorFaults() - faults};
}

Sample Median(std::vector<Sample> samples) {
    const auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
    std::nth_element(samples.begin(), middle, samples.end(),
                     [](const Sample &a, const Sample &b) { return a.ms < b.ms; });
    return *middle;
}

// A row of values as a paste would bring it, `bytes` long.
QString RowText(qsizetype bytes) {
    QString text;
    text.reserve(bytes + 16);
    for (int i = 0; text.size() < bytes; ++i)
        text += QString::number(i % 100 - 50) + QLatin1Char('\t');
    text.truncate(bytes);
    return text;
}

// One editor kind: made, filled and shown the way the grid does it, 64 by 24 pixels.
template <typename Editor> class Steps {
  public:
    // The editor lives in a shown window, as the grid's does, so that a paint paints.
    Steps(const QString &text, QWidget *window) : m_text(text), m_window(window) {}

    Sample Open() {
        m_editor.reset();
        return Measure([&] {
            m_editor = std::make_unique<Editor>(m_window);
            m_editor->setGeometry(8, 8, 64, 24);
            m_editor->setText(m_text);
            m_editor->show();
            m_editor->setFocus();
            m_editor->repaint();
        });
    }
    Sample Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        return Measure([&] {
            QTest::keyClick(m_editor.get(), key, modifiers);
            m_editor->repaint();
        });
    }
    Sample Click() {
        return Measure([&] {
            QTest::mouseClick(m_editor.get(), Qt::LeftButton, {}, QPoint(30, 12));
            m_editor->repaint();
        });
    }
    Sample Paint() {
        return Measure([&] { m_editor->repaint(); });
    }
    Sample PasteIntoEmpty() {
        m_editor->setText(QString());
        return Key(Qt::Key_V, Qt::ControlModifier);
    }
    bool Holds(const QString &text) const { return m_editor->text() == text; }

  private:
    QString m_text;
    QWidget *m_window;
    std::unique_ptr<Editor> m_editor;
};

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QString cell = RowText(1 << 20);
    const QString row = RowText(3300000);

    constexpr int repetitions = 9;
    constexpr int lineRepetitions = 3;
    using Table = std::map<std::string, std::vector<Sample>>;
    Table line, lng;
    QWidget window;
    window.resize(320, 49);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    Steps<TCellEditor> lineSteps(cell, &window);
    Steps<TLongTextEditor> longSteps(cell, &window);
    const auto run = [](auto &steps, Table &table) {
        table["F2: open, 1 MB"].push_back(steps.Open());
        table["paint"].push_back(steps.Paint());
        table["key: type a character"].push_back(steps.Key(Qt::Key_X));
        table["key: Home"].push_back(steps.Key(Qt::Key_Home));
        table["key: End"].push_back(steps.Key(Qt::Key_End));
        table["key: Backspace"].push_back(steps.Key(Qt::Key_Backspace));
        table["click"].push_back(steps.Click());
    };
    for (int r = 0; r < repetitions; ++r) {
        if (r < lineRepetitions)
            run(lineSteps, line);
        run(longSteps, lng);
        QGuiApplication::clipboard()->setText(row);
        lng["Ctrl+V: 3.3 MB row into the open editor"].push_back(longSteps.PasteIntoEmpty());
        if (!longSteps.Holds(row)) {
            std::fprintf(stderr, "long_text_bench: the pasted row came out changed\n");
            return 1;
        }
        lng["key after the paste"].push_back(longSteps.Key(Qt::Key_Left));
        lng["paint after the paste"].push_back(longSteps.Paint());
    }
    std::printf("%-42s %22s %22s\n", "step (ms, minor page faults)", "line editor",
                "long-text editor");
    for (const auto &[step, samples] : lng) {
        const Sample l = Median(samples);
        char lineCell[32] = "-";
        if (line.count(step)) {
            const Sample s = Median(line[step]);
            std::snprintf(lineCell, sizeof lineCell, "%9.2f %6ldpf", s.ms, s.faults);
        }
        std::printf("%-42s %22s %13.2f %6ldpf\n", step.c_str(), lineCell, l.ms, l.faults);
    }
    std::printf("(medians: line editor of %d runs, long-text editor of %d)\n", lineRepetitions,
                repetitions);
    return 0;
}
