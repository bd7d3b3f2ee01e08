// Every command on a row of a million columns, run under an address-space limit a little above
// what the program holds, the limit raised step by step until the command gets through. At each
// step the command either finishes, or it leaves both grids, their hidden columns and the undo
// steps exactly as they were and says in the error box, in words, what it could not do. A
// command that lets the shortage end the program ends this test.

#include "WindowFixture.h"

#include <QCryptographicHash>
#include <QMimeData>
#include <QPlainTextEdit>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace {

// The address space the process holds now, in bytes.
std::size_t AddressSpace() {
    long pages = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return static_cast<std::size_t>(pages) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

void LimitAddressSpace(rlim_t bytes) {
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_AS, &limit);
}

void Unlimited() {
    LimitAddressSpace(RLIM_INFINITY);
}

// Everything a command may change: both grids (every stored text, hidden ones too, read as
// a digest), their current cells, the input's undo steps and the clipboard's text.
struct State {
    int inputColumns = 0;
    int outputColumns = 0;
    int inputCurrent = 0;
    int outputCurrent = 0;
    QByteArray input;
    QByteArray output;
    int undoSteps = 0;
    int redoSteps = 0;
    QByteArray clipboard;

    bool operator==(const State &) const = default;

    QString Describe() const {
        return QStringLiteral("input %1 columns (current %2, %3), output %4 columns (current %5, "
                              "%6), %7 undo and %8 redo steps, clipboard %9")
            .arg(inputColumns)
            .arg(inputCurrent)
            .arg(QString::fromLatin1(input.toHex().left(12)))
            .arg(outputColumns)
            .arg(outputCurrent)
            .arg(QString::fromLatin1(output.toHex().left(12)))
            .arg(undoSteps)
            .arg(redoSteps)
            .arg(QString::fromLatin1(clipboard.toHex().left(12)));
    }
};

QByteArray Digest(TStringGrid *grid, int columns) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const auto texts = grid->rowTexts(columns);
    for (std::size_t c = 0; c < texts.size(); ++c) {
        const std::string_view text = texts[c];
        hash.addData(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
        hash.addData(QByteArrayView("\0", 1));
    }
    return hash.result();
}

} // namespace

class MemoryLimitTest : public WindowFixture {
    Q_OBJECT

    static constexpr int Columns = 1000000;
    // Past the last column, so that texts "-" hid are compared too.
    static constexpr int Hidden = 8;

    State Read() const {
        State s;
        s.inputColumns = input->ColCount();
        s.outputColumns = output->ColCount();
        s.inputCurrent = input->currentColumn();
        s.outputCurrent = output->currentColumn();
        s.input = Digest(input, s.inputColumns + Hidden);
        s.output = Digest(output, s.outputColumns + Hidden);
        s.undoSteps = input->undoSteps();
        s.redoSteps = input->redoSteps();
        if (const QMimeData *mime = QGuiApplication::clipboard()->mimeData())
            s.clipboard = QCryptographicHash::hash(mime->data(QStringLiteral("text/plain")),
                                                   QCryptographicHash::Sha1);
        return s;
    }

    // A row of a million numbers in the input, arranged once into the output, with an undo
    // step to undo and one to redo, and the whole input selected.
    void Prepare() {
        QString row;
        row.reserve(Columns * 4);
        for (int c = 0; c < Columns; ++c) {
            if (c > 0)
                row += u'\t';
            row += QString::number(c % 100 - 50);
        }
        input->setFocus();
        input->setCurrentColumn(0);
        input->pasteRow(row.toUtf8());
        QCOMPARE(input->ColCount(), Columns);
        Click("Button5");
        QCOMPARE(output->ColCount(), Columns);
        input->setFocus();
        QTRY_VERIFY(input->hasFocus());
        input->setCurrentColumn(3);
        Key(Qt::Key_Delete);
        Key(Qt::Key_Z, Qt::ControlModifier);
        Key(Qt::Key_A, Qt::ControlModifier);
        QGuiApplication::clipboard()->setText(row);
    }

    // Runs `command` with the address space limited to `headroom` bytes above what is held
    // now; the limit is lifted as soon as the error box shows, before it is read.
    bool RunLimited(std::size_t headroom, const std::function<void()> &command,
                    QString &message) {
        bool boxShown = false;
        QTimer watch;
        watch.setInterval(0);
        connect(&watch, &QTimer::timeout, [&] {
            auto *box = qobject_cast<TErrorBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            Unlimited();
            boxShown = true;
            if (auto *view = box->findChild<QPlainTextEdit *>())
                message = view->toPlainText();
            box->close();
        });
        watch.start();
        LimitAddressSpace(AddressSpace() + headroom);
        command();
        Unlimited();
        QCoreApplication::processEvents();
        return boxShown;
    }

  private slots:
    void initTestCase() {
        // Every large block mapped afresh and given back when freed, as a long-running program
        // would find them: the heap does not keep freed megabytes for the next command.
        mallopt(M_MMAP_THRESHOLD, 256 * 1024);
        mallopt(M_TRIM_THRESHOLD, 256 * 1024);
    }

    void eachCommandFinishesOrChangesNothing_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("canRunShort"); // whether some limit must refuse it
        // Delete on the whole row trades the row's storage with its undo step: no memory.
        for (const char *command : {"Ctrl+C", "Ctrl+X", "Ctrl+V", "Delete", "Delete all",
                                    "Ctrl+Z", "Ctrl+Shift+Z", "random", "выполнить", "+", "-"}) {
            const QString name = QString::fromUtf8(command);
            const bool small = name == QLatin1String("+") || name == QLatin1String("-") ||
                               name.startsWith(QLatin1String("Ctrl+Z")) ||
                               name == QLatin1String("Ctrl+Shift+Z") ||
                               name == QLatin1String("Delete all");
            QTest::newRow(command) << name << !small;
        }
    }
    void eachCommandFinishesOrChangesNothing() {
        QFETCH(QString, command);
        QFETCH(bool, canRunShort);
        Prepare();
        const std::function<void()> run = [&] {
            if (command == QLatin1String("Ctrl+C"))
                Key(Qt::Key_C, Qt::ControlModifier);
            else if (command == QLatin1String("Ctrl+X"))
                Key(Qt::Key_X, Qt::ControlModifier);
            else if (command == QLatin1String("Ctrl+V"))
                Key(Qt::Key_V, Qt::ControlModifier);
            else if (command.startsWith(QLatin1String("Delete")))
                Key(Qt::Key_Delete);
            else if (command == QLatin1String("Ctrl+Z"))
                Key(Qt::Key_Z, Qt::ControlModifier);
            else if (command == QLatin1String("Ctrl+Shift+Z"))
                Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            else if (command == QLatin1String("random"))
                Button("Button3")->click();
            else if (command == QStringLiteral("выполнить"))
                Button("Button5")->click();
            else if (command == QLatin1String("+"))
                Button("Button1")->click();
            else if (command == QLatin1String("-"))
                Button("Button2")->click();
        };
        // "выполнить" on the same row changes nothing that shows, and a run reuses the storage
        // of the runs before it: the input changes first, and grows by a column, so that the
        // run has a new result and needs fresh memory for it.
        if (command == QStringLiteral("выполнить")) {
            Button("Button1")->click();
            Button("Button3")->click();
            input->setFocus();
            QTRY_VERIFY(input->hasFocus());
        }
        // All but the first column: the step keeps what it empties, in room of its own.
        if (command == QLatin1String("Delete")) {
            input->setCurrentColumn(1);
            Key(Qt::Key_End, Qt::ShiftModifier);
        }
        // A copy that got through shows on the clipboard.
        if (command == QLatin1String("Ctrl+C"))
            QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        int refused = 0;
        bool finished = false;
        for (std::size_t headroom = std::size_t{1} << 20; !finished && headroom <= (std::size_t{1} << 30);
             headroom *= 2) {
            const State before = Read();
            QString message;
            const bool boxShown = RunLimited(headroom, run, message);
            const State after = Read();
            if (boxShown) {
                ++refused;
                QVERIFY2(message.startsWith(QLatin1String("Not enough memory to ")),
                         qPrintable(message));
                QVERIFY2(after == before,
                         qPrintable(QStringLiteral("%1 MB: %2\n  was %3\n  now %4")
                                        .arg(headroom >> 20)
                                        .arg(message, before.Describe(), after.Describe())));
                // The focus goes back where it was, so the next try is the same key.
                input->setFocus();
                QTRY_VERIFY(input->hasFocus());
            } else {
                // Done, then, and not refused without a word.
                QVERIFY2(after != before, qPrintable(QStringLiteral("%1 MB: no box, no change: %2")
                                                         .arg(headroom >> 20).arg(after.Describe())));
                finished = true;
                qInfo("%s: done with %zu MB above the address space held; refused %d times "
                      "below that",
                      qPrintable(command), headroom >> 20, refused);
            }
        }
        QVERIFY2(finished, "the command got through at last");
        if (canRunShort)
            QVERIFY2(refused > 0, "the smallest limit refused the command");
    }
};

SIGNROW_WINDOW_TEST_MAIN(MemoryLimitTest)

#include "memory_limit_test.moc"
