// The clipboard, as spreadsheets use it: Ctrl+C copies the current cell or the selected range
// tab-separated, Ctrl+V in the input grid pastes a row of cells, Ctrl+V in an open editor is the
// editor's own paste.

#include "PasteCases.h"
#include "WindowFixture.h"

#include <QElapsedTimer>
#include <QMimeData>
#include <QSignalSpy>

class ClipboardTest : public WindowFixture {
    Q_OBJECT

    static void SetClipboard(const QString &text) { QGuiApplication::clipboard()->setText(text); }
    static QString Clipboard() { return QGuiApplication::clipboard()->text(); }
    void Paste() { Key(Qt::Key_V, Qt::ControlModifier); }

  private slots:
    void copy_data() {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("copied");
        QTest::newRow("Input current cell")
            << "Input" << QKeySequence(Qt::Key_Right, Qt::Key_Right, Qt::Key_Right) << "c d";
        QTest::newRow("Input range rightwards")
            << "Input"
            << QKeySequence(Qt::ShiftModifier | Qt::Key_Right, Qt::ShiftModifier | Qt::Key_Right,
                            Qt::ShiftModifier | Qt::Key_Right)
            << "a\tb\t\tc d";
        QTest::newRow("Input range leftwards")
            << "Input"
            << QKeySequence(QKeyCombination(Qt::Key_End), Qt::ShiftModifier | Qt::Key_Left)
            << "c d\t-5";
        QTest::newRow("Output current cell") << "Output" << QKeySequence(Qt::Key_End) << "-7";
        QTest::newRow("Output range")
            << "Output"
            << QKeySequence(QKeyCombination(Qt::Key_Right), Qt::ShiftModifier | Qt::Key_End)
            << "5\t0\t-1\t-7";
    }
    void copy() {
        QFETCH(QString, grid);
        QFETCH(QKeySequence, keys);
        QFETCH(QString, copied);
        SetInput({"3", "-1", "0", "5", "-7"});
        Click("Button5");
        QCOMPARE(CellsOf(output), (QStringList{"3", "5", "0", "-1", "-7"}));
        SetInput({"a", "b", "", "c d", "-5"});
        TStringGrid *g = Grid(grid);
        g->setFocus();
        QTRY_VERIFY(g->hasFocus());
        Keys(keys);
        Key(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(Clipboard(), copied);
        QVERIFY(!g->isEditing());
    }

    void pasteRow_data() {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QStringList>("texts"); // columns 0..7, shown or not
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("lastPasted");

        // Before each paste: a b c d e shown, f g h hidden beyond the fifth column. Every row of
        // the shared table from column 1 on, then pastes at other places in the row.
        const QStringList before{"a", "b", "c", "d", "e", "f", "g", "h"};
        for (const PasteCase &paste : PasteCases()) {
            const int count = static_cast<int>(paste.cells.size());
            QStringList texts = before;
            for (int i = 0; i < count && 1 + i < texts.size(); ++i)
                texts[1 + i] = QString::fromStdString(paste.cells[static_cast<std::size_t>(i)]);
            QTest::newRow(paste.name)
                << 1
                << QString::fromUtf8(paste.text.data(), static_cast<qsizetype>(paste.text.size()))
                << texts << std::max(5, 1 + count) << count;
        }
        QTest::newRow("one value at column 2")
            << 2 << "7" << QStringList{"a", "b", "7", "d", "e", "f", "g", "h"} << 5 << 2;
        QTest::newRow("one final line end in the last column adds no column")
            << 4 << "9\n"
            << QStringList{"a", "b", "c", "d", "9", "f", "g", "h"} << 5 << 4;
        QTest::newRow("a second line end adds a column")
            << 4 << "9\n\n"
            << QStringList{"a", "b", "c", "d", "9", "", "g", "h"} << 6 << 5;
        QTest::newRow("a line end alone empties the cell")
            << 2 << "\r\n"
            << QStringList{"a", "b", "", "d", "e", "f", "g", "h"} << 5 << 2;
        QTest::newRow("longer than the grid adds columns")
            << 3 << "1\t2\t3\t4" << QStringList{"a", "b", "c", "1", "2", "3", "4", "h"} << 7 << 6;
        QTest::newRow("from the last column")
            << 4 << "x\ty" << QStringList{"a", "b", "c", "d", "x", "y", "g", "h"} << 6 << 5;
    }
    void pasteRow() {
        QFETCH(int, col);
        QFETCH(QString, clipboard);
        QFETCH(QStringList, texts);
        QFETCH(int, columns);
        QFETCH(int, lastPasted);
        SetInput({"a", "b", "c", "d", "e", "f", "g", "h"});
        input->setColCount(5);
        input->setCurrentColumn(col);
        SetClipboard(clipboard);
        QSignalSpy changed(input->model(), &QAbstractItemModel::dataChanged);

        Paste();
        QCOMPARE(CellsOf(input, 8), texts);
        QCOMPARE(input->ColCount(), columns);
        QCOMPARE(input->currentColumn(), col);
        QVERIFY(!input->isEditing());
        // One notification, for the pasted cells that were already shown; none for an empty
        // text, which changes nothing.
        QCOMPARE(changed.count(), lastPasted >= col ? 1 : 0);
        if (lastPasted < col)
            return;
        QCOMPARE(changed.front().at(0).toModelIndex().column(), col);
        QCOMPARE(changed.front().at(1).toModelIndex().column(), std::min(lastPasted, 4));
    }

    // Cells holding tabs, line ends and quotes come back exactly as they were copied.
    void aCopyPastedBackGivesTheSameCells() {
        const QStringList cells{"1\t2", "a\nb", "c\r\nd", "e\rf", "\"q\" here", "x\"y", "", " 7 "};
        SetInput(cells);
        Key(Qt::Key_End, Qt::ShiftModifier);
        Key(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(Clipboard(), QStringLiteral("\"1\t2\"\t\"a\nb\"\t\"c\r\nd\"\t\"e\rf\"\t"
                                             "\"\"\"q\"\" here\"\tx\"y\t\t 7 "));
        input->setColCount(1);
        input->setCurrentColumn(0);
        for (int c = 0; c < cells.size(); ++c)
            input->setCellText(c, QStringLiteral("old"));
        Paste();
        QCOMPARE(CellsOf(input), cells);
        // One empty cell is copied as a text that is not empty, and pastes as one empty cell.
        input->setCurrentColumn(6);
        Key(Qt::Key_C, Qt::ControlModifier);
        input->setCurrentColumn(0);
        Paste();
        QCOMPARE(input->cellText(0), QString());
        QCOMPARE(input->cellText(1), cells[1]);
    }

    // The paste starts at the selection's left end, wherever the current cell is in it.
    void aPasteLandsWhereTheSelectionStarts_data() {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("selected rightwards from column 1")
            << QKeySequence(QKeyCombination(Qt::Key_Right), Qt::ShiftModifier | Qt::Key_Right,
                            Qt::ShiftModifier | Qt::Key_Right)
            << QStringList{"a", "X", "Y", "d", "e"};
        QTest::newRow("selected leftwards from the last column")
            << QKeySequence(QKeyCombination(Qt::Key_End), Qt::ShiftModifier | Qt::Key_Left,
                            Qt::ShiftModifier | Qt::Key_Left)
            << QStringList{"a", "b", "X", "Y", "e"};
        QTest::newRow("nothing selected: the current cell")
            << QKeySequence(Qt::Key_Right, Qt::Key_Right) << QStringList{"a", "b", "X", "Y", "e"};
    }
    void aPasteLandsWhereTheSelectionStarts() {
        QFETCH(QKeySequence, keys);
        QFETCH(QStringList, texts);
        SetInput({"a", "b", "c", "d", "e"});
        Keys(keys);
        SetClipboard(QStringLiteral("X\tY"));
        Paste();
        QCOMPARE(CellsOf(input), texts);
        QCOMPARE(input->ColCount(), 5);
    }

    void anEmptyClipboardChangesNothing() {
        SetInput({"a", "b"});
        SetClipboard(QString());
        QSignalSpy changed(input->model(), &QAbstractItemModel::dataChanged);
        Paste();
        QCOMPARE(CellsOf(input), (QStringList{"a", "b"}));
        QCOMPARE(changed.count(), 0);
        // Nothing to undo either: the last step is still the text written before.
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(CellsOf(input), (QStringList{"a", ""}));
    }

    void pasteInAnOpenEditorIsTheEditorsOwn() {
        input->setCellText(0, "12");
        Key(Qt::Key_F2);
        Key(Qt::Key_Left);
        SetClipboard("34");
        Paste();
        QVERIFY(input->isEditing());
        QCOMPARE(Editor()->text(), QStringLiteral("1342"));
        QCOMPARE(Editor()->cursorPosition(), 3);
        QCOMPARE(input->cellText(0), QStringLiteral("1342"));
        QCOMPARE(input->cellText(1), QString());
        QCOMPARE(input->ColCount(), 5);
    }

    void pasteInTheOutputDoesNothing() {
        SetInput({"1", "2"});
        Click("Button5");
        output->setFocus();
        QTRY_VERIFY(output->hasFocus());
        SetClipboard("7\t8\t9");
        QSignalSpy changed(output->model(), &QAbstractItemModel::dataChanged);
        Paste();
        QCOMPARE(CellsOf(output), (QStringList{"1", "2"}));
        QCOMPARE(CellsOf(output, 3), (QStringList{"1", "2", ""}));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(CellsOf(input), (QStringList{"1", "2"}));
    }

    // Pieces of every length from 0 to 11 after every kind of line end, so that the cuts fall at
    // every place in the sixteen-char blocks the text is searched in; the cells they replace held
    // long texts, short texts and nothing. With a lone CR in some pieces the text is read the
    // slower way, the CR cutting the piece.
    void pasteCutsALongTextAtEveryPlace_data() {
        QTest::addColumn<bool>("loneCr");
        QTest::newRow("tabs and line ends") << false;
        QTest::newRow("lone CRs as well") << true;
    }
    void pasteCutsALongTextAtEveryPlace() {
        QFETCH(bool, loneCr);
        const QString ends[] = {"\t", "\n", "\r\n", "\t"};
        QStringList pieces;
        QString text;
        for (int i = 0; i < 120; ++i) {
            QString piece = QString::number(i).repeated(4).left(i % 12);
            if (i > 0)
                text += ends[i % 4];
            if (loneCr && i % 7 == 3) {
                text += QStringLiteral("\rz") + piece; // the CR ends a line: an empty cell first
                pieces << QString() << QStringLiteral("z") + piece;
                continue;
            }
            text += piece;
            pieces << piece;
        }
        QStringList before;
        for (int i = 0; i < 100; ++i)
            before << (i % 3 == 0   ? QStringLiteral("a long text of a cell")
                       : i % 3 == 1 ? "x"
                                    : "");
        SetInput(before);
        input->setCurrentColumn(1);
        SetClipboard(text);
        Paste();
        const int columns = 1 + static_cast<int>(pieces.size());
        QCOMPARE(input->ColCount(), columns);
        QCOMPARE(CellsOf(input, columns + 1),
                 QStringList{"a long text of a cell"} + pieces + QStringList{""});
    }

    // A copy is offered as the UTF-8 it is, as text/plain too, so that serving another program
    // converts nothing; a reader that asks for text still gets it.
    void aCopyIsOfferedAsUtf8() {
        SetInput({"пять", "-6", "\"q\""});
        Key(Qt::Key_End, Qt::ShiftModifier);
        Key(Qt::Key_C, Qt::ControlModifier);
        const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
        QVERIFY(mime);
        const QByteArray expected = QStringLiteral("пять\t-6\t\"\"\"q\"\"\"").toUtf8();
        QVERIFY(mime->formats().contains(QStringLiteral("text/plain;charset=utf-8")));
        QCOMPARE(mime->data(QStringLiteral("text/plain;charset=utf-8")), expected);
        QCOMPARE(mime->data(QStringLiteral("text/plain")), expected);
        QCOMPARE(mime->text(), QString::fromUtf8(expected));
        // Pasted back, the same cells.
        input->setColCount(4);
        input->setCurrentColumn(3);
        Paste();
        QCOMPARE(CellsOf(input, 6), (QStringList{"пять", "-6", "\"q\"", "пять", "-6", "\"q\""}));
    }

    // An owner that offers UTF-8 text as such is read in that form, bytes as they stand; a C
    // string's final NUL is not part of the text.
    void pasteTakesTheUtf8TextAsOffered() {
        auto *mime = new QMimeData;
        mime->setData(QStringLiteral("text/plain;charset=utf-8"), QByteArray("пять\t-6\0", 12));
        QGuiApplication::clipboard()->setMimeData(mime);
        Paste();
        QCOMPARE(CellsOf(input, 3), (QStringList{"пять", "-6", ""}));
    }

    void pasteOfAMillionValues() {
        constexpr int count = 1000000;
        QString text;
        text.reserve(count * 8);
        for (int c = 0; c < count; ++c) {
            if (c > 0)
                text += QLatin1Char('\t');
            text += QString::number(c % 2 ? -c : c);
        }
        SetClipboard(text);
        QSignalSpy changed(input->model(), &QAbstractItemModel::dataChanged);
        QElapsedTimer timer;
        timer.start();
        Paste();
        qInfo("Pasting %d values took %lld ms", count, static_cast<long long>(timer.elapsed()));
        QCOMPARE(input->ColCount(), count);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(input->currentColumn(), 0);
        QCOMPARE(input->cellText(0), QStringLiteral("0"));
        QCOMPARE(input->cellText(1), QStringLiteral("-1"));
        QCOMPARE(input->cellText(count - 1), QStringLiteral("-999999"));
        QCOMPARE(input->cellText(count), QString());
    }
};

SIGNROW_WINDOW_TEST_MAIN(ClipboardTest)

#include "clipboard_test.moc"
