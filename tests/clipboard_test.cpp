// The clipboard, as spreadsheets use it: Ctrl+C copies the current cell or the selected range
// tab-separated, Ctrl+V in the input grid pastes a row of cells, Ctrl+V in an open editor is the
// editor's own paste.

#include "WindowFixture.h"

#include <QElapsedTimer>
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

        // Before each paste: a b c d e shown, f g h hidden beyond the fifth column.
        QTest::newRow("tabs") << 0 << "1\t2\t3"
                              << QStringList{"1", "2", "3", "d", "e", "f", "g", "h"} << 5 << 2;
        QTest::newRow("one value")
            << 2 << "7" << QStringList{"a", "b", "7", "d", "e", "f", "g", "h"} << 5 << 2;
        QTest::newRow("line ends")
            << 1 << "1\n2" << QStringList{"a", "1", "2", "d", "e", "f", "g", "h"} << 5 << 2;
        QTest::newRow("windows line ends")
            << 1 << "1\r\n2\r\n"
            << QStringList{"a", "1", "2", "d", "e", "f", "g", "h"} << 5 << 2;
        QTest::newRow("one final line end adds no cell")
            << 4 << "9\n"
            << QStringList{"a", "b", "c", "d", "9", "f", "g", "h"} << 5 << 4;
        QTest::newRow("a second line end makes an empty cell")
            << 3 << "9\n\n"
            << QStringList{"a", "b", "c", "9", "", "f", "g", "h"} << 5 << 4;
        QTest::newRow("lone CR stays in the text")
            << 0 << "1\r2" << QStringList{"1\r2", "b", "c", "d", "e", "f", "g", "h"} << 5 << 0;
        QTest::newRow("tabs and line ends mixed")
            << 0 << "1\t2\n3\r\n4" << QStringList{"1", "2", "3", "4", "e", "f", "g", "h"} << 5 << 3;
        QTest::newRow("texts exactly as they stand")
            << 0 << "  +007 \t$1F\tпять"
            << QStringList{"  +007 ", "$1F", "пять", "d", "e", "f", "g", "h"} << 5 << 2;
        QTest::newRow("empty pieces")
            << 1 << "\t\t" << QStringList{"a", "", "", "", "e", "f", "g", "h"} << 5 << 3;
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
        // One notification, for the pasted cells that were already shown.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.front().at(0).toModelIndex().column(), col);
        QCOMPARE(changed.front().at(1).toModelIndex().column(), std::min(lastPasted, 4));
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
