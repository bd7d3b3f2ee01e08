// The five commands: "+", "-", "random", "выполнить" and "выход", what they do to the grids'
// texts, column counts, current cells and views, and rows of a million columns.

#include "WindowFixture.h"
#include "row/Row.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>

#include <climits>
#include <map>

// Drives the window by its buttons and keys and checks both grids through their texts, models,
// selections and scroll bars. Button1 adds an input column, Button2 removes one, Button3 fills the
// input with random numbers, Button5 arranges the input row into the output and Button4 closes the
// window. The output takes the input's column count at each arranging, so tests that resize the
// output do it through the input row. A test function with a _data partner runs once for each row
// added there, often once per grid. Several tests count on the input starting with five columns.
class CommandsTest : public WindowFixture {
    Q_OBJECT

    // Gives a grid `n` columns the way the user does: "+" and "-" for the input, "выполнить"
    // on an input row of n numbers for the output.
    void SetColumnsByCommand(TStringGrid *grid, int n) {
        if (grid == output) {
            QStringList numbers;
            for (int c = 0; c < n; ++c)
                numbers << QString::number(c + 1);
            // Overwrites the whole input row, because arranging it is what sets the output's
            // count. A test that needs its own input texts must set them after this call.
            SetInput(numbers);
            Click("Button5");
            return;
        }
        // At most one of the two loops does anything. Button2 stops at one column, so n must be at
        // least 1: with 0 the second loop would never end.
        while (input->ColCount() < n)
            Click("Button1");
        while (input->ColCount() > n)
            Click("Button2");
    }
    // A failed wait returns from this helper only; the calling test records the failure and still
    // runs its next line. Keys go to the focused widget, so this comes before keys meant for one
    // particular grid.
    static void FocusOn(TStringGrid *grid) {
        grid->setFocus();
        QTRY_VERIFY(grid->hasFocus());
    }
    // Where each cell in view stands.
    static std::map<int, QRect> VisibleCells(const TStringGrid *grid) {
        std::map<int, QRect> cells;
        // Rectangles are in viewport coordinates, so scrolling changes them even when no column is
        // resized. A column cut by an edge is included too, since overlapping the viewport is
        // enough.
        for (int c = 0; c < grid->ColCount(); ++c) {
            const QRect rect = grid->visualRect(grid->model()->index(0, c));
            if (rect.intersects(grid->viewport()->rect()))
                cells[c] = rect;
        }
        return cells;
    }

  private slots:
    void runArrangesBySign() {
        SetInput({"3", "-1", "0", "5", "-7", "0", "2"});
        Click("Button5");
        // Positives come first, then zeros, then negatives, and each group keeps its input order:
        // 3, 5, 2, then the two zeros, then -1, -7. Nothing is sorted by size, or 2 would stand
        // before 3.
        QCOMPARE(CellsOf(output), (QStringList{"3", "5", "2", "0", "0", "-1", "-7"}));
        // The input row is left as typed.
        QCOMPARE(CellsOf(input), (QStringList{"3", "-1", "0", "5", "-7", "0", "2"}));
    }

    void everyReaderSeesTheFormattedTexts() {
        // Covers leading blanks, a plus sign, leading zeros, hexadecimal with "$" or "0x", minus
        // zero and both ends of int. "-$10" is read as -16 and so moves behind the zero, while
        // "0x10" gives 16 and stays among the positives.
        SetInput({"  +007", "$1F", "-$10", "0x10", "-0", "-2147483648", "2147483647"});
        Click("Button5");
        const QStringList expected{"7", "31", "16", "2147483647", "0", "-16", "-2147483648"};
        // The row logic's own formatting of the same values, so that the two cannot drift.
        QStringList formatted;
        for (const std::string &text : row::FormatRow({7, 31, 16, INT_MAX, 0, -16, INT_MIN}))
            formatted << QString::fromStdString(text);
        QCOMPARE(formatted, expected);

        QCOMPARE(output->ColCount(), 7);
        QCOMPARE(CellsOf(output), expected);
        QStringList shown;
        for (int c = 0; c < output->ColCount(); ++c)
            shown << output->model()->index(0, c).data(Qt::DisplayRole).toString();
        QCOMPARE(shown, expected);

        QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(output);
        QVERIFY(grid && grid->tableInterface());
        QStringList read;
        for (int c = 0; c < output->ColCount(); ++c) {
            // Reads each cell as a screen reader would, through the accessible table rather than
            // the model, so a text that reached only the model would show up here as a difference.
            QAccessibleInterface *cell = grid->tableInterface()->cellAt(0, c);
            QVERIFY(cell);
            read << cell->text(QAccessible::Name);
        }
        QCOMPARE(read, expected);

        FocusOn(output);
        // Home sets the range's start and Shift+End stretches it to the last column, so the copy
        // covers the whole row, its cells joined by tabs.
        Key(Qt::Key_Home);
        Key(Qt::Key_End, Qt::ShiftModifier);
        Key(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), expected.join(QLatin1Char('\t')));
    }

    void viewsAreToldOfNewTexts_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("columns");
        QTest::newRow("выполнить, same count") << "Button5"
                                               << "Output" << 5;
        QTest::newRow("выполнить, wider") << "Button5"
                                          << "Output" << 8;
        QTest::newRow("выполнить, narrower") << "Button5"
                                             << "Output" << 3;
        QTest::newRow("random") << "Button3"
                                << "Input" << 6;
    }
    void viewsAreToldOfNewTexts() {
        QFETCH(QString, command);
        QFETCH(QString, grid);
        QFETCH(int, columns);
        QStringList numbers;
        // Mixes signs so that arranging really moves texts: five columns give 1, -1, 3, -3, 5,
        // which become 1, 3, 5, -1, -3.
        for (int c = 0; c < columns; ++c)
            numbers << QString::number(c % 2 ? -c : c + 1);
        SetInput(numbers);
        TStringGrid *g = Grid(grid);
        // The spies start after the input is filled, so they hold only the signals that the
        // command itself causes.
        QSignalSpy changed(g->model(), &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(g->model(), &QAbstractItemModel::columnsInserted);
        Click(qPrintable(command));
        QCOMPARE(g->ColCount(), columns);
        // Every column either was told changed, for what it displays, or is new to the view.
        QList<bool> told(columns, false);
        for (const QList<QVariant> &signal : changed) {
            // An empty role list means that any role may have changed, so it counts as telling the
            // view about the text. A signal that names only other roles does not.
            const auto roles = signal.at(2).value<QList<int>>();
            if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole))
                continue;
            for (int c = signal.at(0).toModelIndex().column();
                 c <= signal.at(1).toModelIndex().column(); ++c)
                told[c] = true;
        }
        // Arguments 1 and 2 of columnsInserted are the first and last new column, both included.
        // Argument 0 is the parent index and is not needed for a flat row.
        for (const QList<QVariant> &signal : inserted)
            for (int c = signal.at(1).toInt(); c <= signal.at(2).toInt(); ++c)
                told[c] = true;
        QCOMPARE(told, QList<bool>(columns, true));
    }

    void outputFollowsTheInputColumnCount() {
        SetInput({"1", "2", "3", "4", "5", "6", "7", "8"});
        Click("Button5");
        QCOMPARE(output->ColCount(), 8);
        // The click gives the output the focus, so that End moves its current cell and not the
        // input's.
        ClickCell(output, 3);
        Key(Qt::Key_End);
        QCOMPARE(output->currentColumn(), 7);
        SetInput({"-1", "2"});
        Click("Button5");
        QCOMPARE(output->ColCount(), 2);
        QCOMPARE(CellsOf(output), (QStringList{"2", "-1"}));
        // The current column was cut off: the new last one is current and shown.
        QCOMPARE(output->currentColumn(), 1);
        QVERIFY(output->viewport()->rect().contains(output->visualRect(output->currentIndex())));
    }

    void minusAndPlusKeepHiddenTexts() {
        SetInput({"a", "b", "c", "d", "e"});
        // The first four presses go from five columns to one; the other six must change nothing.
        for (int i = 0; i < 10; ++i)
            Click("Button2");
        QCOMPARE(input->ColCount(), 1);
        Click("Button2");
        QCOMPARE(input->ColCount(), 1);
        // Reads five cells although one column is left: removing a column hides its text and does
        // not erase it.
        QCOMPARE(CellsOf(input, 5), (QStringList{"a", "b", "c", "d", "e"}));
        Click("Button1");
        Click("Button1");
        QCOMPARE(CellsOf(input), (QStringList{"a", "b", "c"}));
        // No upper limit, and new columns show what they held before.
        for (int i = 0; i < 5; ++i)
            Click("Button1");
        // Three columns plus five presses make eight. The first five show their old texts again,
        // and the last three were never filled.
        QCOMPARE(CellsOf(input), (QStringList{"a", "b", "c", "d", "e", "", "", ""}));
    }

    void minusOnTheCurrentLastColumn() {
        Key(Qt::Key_End);
        QCOMPARE(input->currentColumn(), 4);
        Click("Button2");
        QCOMPARE(input->currentColumn(), 3);
        QCOMPARE(SelectedColumns(input), QList<int>{3});
        // Adding a column keeps the current cell where it was.
        Click("Button1");
        QCOMPARE(input->currentColumn(), 3);
    }

    void columnCountChangeCollapsesTheRange_data() {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("columns");
        QTest::newRow("Input +") << "Input" << 6;
        QTest::newRow("Input -") << "Input" << 4;
        QTest::newRow("Output wider") << "Output" << 6;
        QTest::newRow("Output narrower") << "Output" << 4;
    }
    void columnCountChangeCollapsesTheRange() {
        QFETCH(QString, grid);
        QFETCH(int, columns);
        TStringGrid *g = Grid(grid);
        // Both target counts, 6 and 4, keep column 2, the current one. The range therefore
        // collapses because the count changed, not because its current cell was cut off.
        SetColumnsByCommand(g, 5);
        FocusOn(g);
        Key(Qt::Key_Home);
        Key(Qt::Key_Right, Qt::ShiftModifier);
        Key(Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(SelectedColumns(g), (QList<int>{0, 1, 2}));
        QCOMPARE(g->currentColumn(), 2);
        SetColumnsByCommand(g, columns);
        QCOMPARE(g->ColCount(), columns);
        QCOMPARE(g->currentColumn(), 2);
        QCOMPARE(SelectedColumns(g), QList<int>{2});
        // Shift now extends from the collapsed cell.
        FocusOn(g);
        // Shows that the anchor moved along with the collapse: from column 2 the range becomes 1
        // to 2. Had the old anchor at column 0 survived, it would be 0 to 1.
        Key(Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(SelectedColumns(g), (QList<int>{1, 2}));
        if (g == output) {
            // The same count changes nothing.
            Click("Button5");
            QCOMPARE(SelectedColumns(output), (QList<int>{1, 2}));
            QCOMPARE(output->currentColumn(), 1);
        }
    }

    void scrollBarOnlyWhenTheColumnsOverflow_data() {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("bar");
        // Four columns fit and five do not, so these two rows pin the exact point where the bar
        // appears. A change to the column width or the grid's size can move that point.
        for (const char *grid : {"Input", "Output"}) {
            QTest::addRow("%s, 1 column", grid) << grid << 1 << false;
            QTest::addRow("%s, 4 columns", grid) << grid << 4 << false;
            QTest::addRow("%s, 5 columns", grid) << grid << 5 << true;
            QTest::addRow("%s, 12 columns", grid) << grid << 12 << true;
        }
    }
    void scrollBarOnlyWhenTheColumnsOverflow() {
        QFETCH(QString, grid);
        QFETCH(int, columns);
        QFETCH(bool, bar);
        TStringGrid *g = Grid(grid);
        SetColumnsByCommand(g, columns);
        QCOMPARE(g->ColCount(), columns);
        // Waits for the bar, since its visibility may settle only after the events of the resize
        // are handled.
        QTRY_COMPARE(g->horizontalScrollBar()->isVisible(), bar);
        QVERIFY(!g->verticalScrollBar()->isVisible());
    }

    void addingColumnsMovesNoCell_data() {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("position");
        for (const char *grid : {"Input", "Output"})
            for (const char *position : {"start", "middle", "end", "bar at the end"})
                QTest::addRow("%s, %s", grid, position) << grid << position;
    }
    void addingColumnsMovesNoCell() {
        QFETCH(QString, grid);
        QFETCH(QString, position);
        TStringGrid *g = Grid(grid);
        SetColumnsByCommand(g, 20);
        FocusOn(g);
        QScrollBar *bar = g->horizontalScrollBar();
        if (position == QLatin1String("start")) {
            Key(Qt::Key_Home);
        } else if (position == QLatin1String("middle")) {
            g->setCurrentColumn(10);
        } else if (position == QLatin1String("end")) {
            Key(Qt::Key_End);
            QCOMPARE(bar->value(), bar->maximum());
        } else {
            // The current cell stays at the start, out of view.
            bar->setValue(bar->maximum());
        }
        // Everything is recorded before the column is added, because the check is that nothing
        // already in view shifts. With the end current, column 19 has to stay current and in place
        // although column 20 now follows it, so the bar's value stays while its maximum may grow.
        const int col = g->currentColumn();
        const int scrolled = bar->value();
        const std::map<int, QRect> cells = VisibleCells(g);
        QVERIFY(!cells.empty());

        SetColumnsByCommand(g, 21);
        QCOMPARE(g->ColCount(), 21);
        QCOMPARE(g->currentColumn(), col);
        QCOMPARE(bar->value(), scrolled);
        for (const auto &[c, rect] : cells)
            QCOMPARE(g->visualRect(g->model()->index(0, c)), rect);
    }

    void theEndStaysInViewAfterRemovingAtTheEnd_data() {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<bool>("lastCurrent");
        for (const char *grid : {"Input", "Output"}) {
            QTest::addRow("%s, last column current", grid) << grid << true;
            QTest::addRow("%s, bar at the end", grid) << grid << false;
        }
    }
    void theEndStaysInViewAfterRemovingAtTheEnd() {
        QFETCH(QString, grid);
        QFETCH(bool, lastCurrent);
        TStringGrid *g = Grid(grid);
        SetColumnsByCommand(g, 8);
        FocusOn(g);
        if (lastCurrent)
            Key(Qt::Key_End);
        else
            g->horizontalScrollBar()->setValue(g->horizontalScrollBar()->maximum());
        SetColumnsByCommand(g, 7);
        QCOMPARE(g->ColCount(), 7);
        // Still scrolled to the end: the last column shown whole, as many columns before it as
        // fit whole, the leftmost at the left edge, and the rest of the width blank.
        const int pitch = g->columnWidth() + 1;
        const int whole = g->viewport()->width() / pitch;
        QCOMPARE(g->indexAt(QPoint(0, 5)).column(), 7 - whole);
        QCOMPARE(g->visualRect(g->model()->index(0, 7 - whole)).left(), 0);
        QCOMPARE(g->visualRect(g->model()->index(0, 6)).right() + 1, whole * pitch - 1);
    }

    void randomFillsEveryColumn() {
        for (int i = 0; i < 2; ++i)
            Click("Button2");
        QCOMPARE(input->ColCount(), 3);
        // Three columns are left, so column 3 is the first hidden one. The random command must
        // fill columns 0 to 2 and leave this text alone.
        input->setCellText(3, "kept");
        const QStringList outputBefore = CellsOf(output);
        Click("Button3");
        const QStringList texts = CellsOf(input);
        for (const QString &t : texts) {
            bool ok = false;
            const int v = t.toInt(&ok);
            // Both ends are allowed, which makes 100 possible values. A text that is no number
            // fails through ok, since toInt would return 0 for it and pass the range check.
            QVERIFY2(ok && v >= -50 && v <= 49, qPrintable(t));
        }
        QCOMPARE(input->cellText(3), QStringLiteral("kept"));
        // New random input does not touch the output; only the arranging below does.
        QCOMPARE(CellsOf(output), outputBefore);
        Click("Button5");
        QCOMPARE(output->ColCount(), 3);
        QCOMPARE(CellsOf(output), ExpectedArrangement(texts));
    }

    void closingEndsTheEventLoop_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("close box") << true;
        QTest::newRow("выход") << false;
    }
    void closingEndsTheEventLoop() {
        QFETCH(bool, closeBox);
        // exec() blocks, so the closing step is queued first and runs once the loop is turning.
        // With the form as context, the call is dropped if the form is gone by then.
        QTimer::singleShot(0, form.get(), [this, closeBox] {
            if (closeBox) {
                // What the window system sends when the close box is pressed.
                QCloseEvent close;
                QCoreApplication::sendEvent(form->windowHandle(), &close);
            } else {
                Click("Button4");
            }
        });
        // Ends a loop that the window failed to end, with a code the test refuses.
        QTimer stuck;
        // The timer is local, so when the loop ends in time it is destroyed with the test and
        // cannot end a later loop.
        stuck.setSingleShot(true);
        connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        stuck.start(10000);
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!form->isVisible());
    }

    void largeRows_data() {
        QTest::addColumn<int>("columns");
        QTest::newRow("100,000") << 100000;
        QTest::newRow("1,000,000") << 1000000;
    }
    void largeRows() {
        QFETCH(int, columns);
        // Sets the count directly, as reaching it by single presses of Button1 would take far too
        // long.
        input->setColCount(columns);
        Click("Button3");
        Click("Button5");
        QCOMPARE(output->ColCount(), columns);
        QCOMPARE(CellsOf(output, columns), ExpectedArrangement(CellsOf(input, columns)));
        Click("Button2");
        QCOMPARE(input->ColCount(), columns - 1);
        // The end of the row is reachable and the window still answers.
        FocusOn(input);
        Key(Qt::Key_End);
        // One column was just removed and indices start at 0, so 100,000 columns become 99,999 and
        // the last index is 99,998.
        QCOMPARE(input->currentColumn(), columns - 2);
        // Typing on a closed cell replaces its random text, so the cell holds exactly "-1"
        // afterwards.
        Type("-1");
        QCOMPARE(input->cellText(columns - 2), QStringLiteral("-1"));
    }
};

SIGNROW_WINDOW_TEST_MAIN(CommandsTest)

#include "commands_test.moc"
