// Keys and the mouse: moving in the grids and selecting ranges with Shift, the tab order, the
// buttons' keys, keys that must stay in a grid, clicks, double-clicks and dragging.

#include "WindowFixture.h"

#include <QScrollArea>
#include <QScrollBar>

// Sends keys and mouse events to the window and checks what the user would see: the current
// column, the selected cells, the focus, the texts and whether the cell editor is open. A slot
// whose name ends in _data fills a table, and Qt Test runs the slot of the same name once for each
// row, where QFETCH reads the columns back by name and type. The expected values count on the
// starting state: focus in the input grid, column 0 current and five columns in each grid. Within
// a test the steps build on each other, so their order matters.
class KeysMouseTest : public WindowFixture {
    Q_OBJECT

    // Puts the focus into a grid: the input has it already, the output is one Shift+Tab away.
    void FocusGrid(TStringGrid *grid) {
        if (grid == output)
            Key(Qt::Key_Backtab, Qt::ShiftModifier);
        // Waits, since a focus change may arrive only after events are processed. A failure here
        // returns from this helper alone: the calling test runs on, already marked as failed.
        QTRY_VERIFY(grid->hasFocus());
    }

  private slots:
    void gridKeysMoveAndExtend_data() {
        QTest::addColumn<QString>("grid");
        QTest::newRow("Input") << "Input";
        QTest::newRow("Output") << "Output";
    }
    void gridKeysMoveAndExtend() {
        QFETCH(QString, grid);
        TStringGrid *g = Grid(grid);
        FocusGrid(g);
        // One continuous walk, not separate cases: each step starts from the column and anchor the
        // step before left behind, so inserting or moving a step changes what the later ones must
        // expect. At the end, Right puts the anchor on 1, Shift+Right gives {1, 2}, and Shift+Home
        // crosses over the anchor to give {0, 1}.
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int col;
            QList<int> selected;
        } steps[] = {
            {Qt::Key_Right, {}, 1, {1}},
            {Qt::Key_Right, {}, 2, {2}},
            {Qt::Key_Left, {}, 1, {1}},
            {Qt::Key_End, {}, 4, {4}},
            {Qt::Key_Right, {}, 4, {4}},
            {Qt::Key_Home, {}, 0, {0}},
            {Qt::Key_Left, {}, 0, {0}},
            // Shift keeps the anchor and selects the range to the current cell.
            {Qt::Key_Right, Qt::ShiftModifier, 1, {0, 1}},
            {Qt::Key_End, Qt::ShiftModifier, 4, {0, 1, 2, 3, 4}},
            {Qt::Key_Left, Qt::ShiftModifier, 3, {0, 1, 2, 3}},
            {Qt::Key_Home, Qt::ShiftModifier, 0, {0}},
            // A move without Shift takes the anchor along.
            {Qt::Key_Right, {}, 1, {1}},
            {Qt::Key_Right, Qt::ShiftModifier, 2, {1, 2}},
            {Qt::Key_Home, Qt::ShiftModifier, 0, {0, 1}},
        };
        for (const auto &step : steps) {
            Key(step.key, step.modifiers);
            // All steps share one table row, so the key's name in the message is what tells which
            // step failed.
            const QString what = QKeySequence(step.key | step.modifiers).toString();
            QVERIFY2(g->currentColumn() == step.col, qPrintable(what));
            QVERIFY2(SelectedColumns(g) == step.selected, qPrintable(what));
        }
        // The cell editor never opened on moves.
        QVERIFY(!g->isEditing());
        QVERIFY(g->hasFocus());
    }

    void keysStayInTheGrid_data() {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QKeySequence>("keys");
        const QKeySequence keys[] = {
            QKeySequence(Qt::ControlModifier | Qt::Key_Down),
            QKeySequence(Qt::AltModifier | Qt::Key_Down),
            QKeySequence(Qt::ControlModifier | Qt::Key_Right),
            QKeySequence(Qt::ControlModifier | Qt::Key_Left),
            QKeySequence(Qt::ControlModifier | Qt::Key_Up),
            QKeySequence(Qt::AltModifier | Qt::Key_Up),
            QKeySequence(Qt::ControlModifier | Qt::Key_End),
            QKeySequence(Qt::ControlModifier | Qt::Key_Home),
            QKeySequence(Qt::Key_PageUp),
            QKeySequence(Qt::Key_PageDown),
            QKeySequence(Qt::ShiftModifier | Qt::Key_PageDown),
            QKeySequence(Qt::ControlModifier | Qt::Key_PageDown),
            QKeySequence(Qt::Key_Up),
            QKeySequence(Qt::Key_Down),
            QKeySequence(Qt::ShiftModifier | Qt::Key_Up),
            QKeySequence(Qt::ShiftModifier | Qt::Key_Down),
            QKeySequence(Qt::AltModifier | Qt::Key_Left),
            QKeySequence(Qt::AltModifier | Qt::Key_Right),
        };
        // In each grid, and in the input grid's open editor.
        for (const char *place : {"Input", "Output", "Input editor"})
            for (const QKeySequence &k : keys)
                QTest::addRow("%s %s", place, qPrintable(k.toString())) << place << k;
    }
    void keysStayInTheGrid() {
        QFETCH(QString, place);
        QFETCH(QKeySequence, keys);
        // The first word of the place names the grid, so "Input editor" gives "Input"; the ending
        // then decides whether F2 opens the editor.
        TStringGrid *grid = Grid(place.section(QLatin1Char(' '), 0, 0));
        FocusGrid(grid);
        if (place.endsWith(QLatin1String("editor"))) {
            Key(Qt::Key_F2);
            QVERIFY(grid->isEditing());
        }
        // A window smaller than its controls, scrolled half-way both ways: any key that reaches
        // the window's scroll area moves one of its bars.
        form->resize(200, 120);
        auto *scroll = form->findChild<QScrollArea *>();
        QVERIFY(scroll);
        QScrollBar *bars[] = {scroll->horizontalScrollBar(), scroll->verticalScrollBar()};
        // The bars get a range only once the resize has been laid out, hence the wait. Half-way
        // matters because a bar resting at one end could not move further that way, and a key that
        // leaked out in that direction would go unnoticed.
        for (QScrollBar *bar : bars) {
            QTRY_VERIFY(bar->isVisible() && bar->maximum() > 0);
            bar->setValue(bar->maximum() / 2);
        }
        const int horizontal = bars[0]->value();
        const int vertical = bars[1]->value();
        // Taken after the editor is open, so in the editor rows too the comparison is with the
        // widget that had the focus just before the key.
        QWidget *focus = Focused();

        Keys(keys);
        QCOMPARE(bars[0]->value(), horizontal);
        QCOMPARE(bars[1]->value(), vertical);
        QCOMPARE(Focused(), focus);
        // Works both ways: the key must not close an editor that was open, nor open one in the
        // plain grid rows.
        QCOMPARE(grid->isEditing(), place.endsWith(QLatin1String("editor")));
    }

    void tabMovesOnInASmallWindow_data() {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QString>("next");
        QTest::newRow("Input Tab") << "Input" << true << "Button1";
        QTest::newRow("Input Shift+Tab") << "Input" << false << "Output";
        QTest::newRow("Output Tab") << "Output" << true << "Input";
        QTest::newRow("Output Shift+Tab") << "Output" << false << "Button5";
    }
    void tabMovesOnInASmallWindow() {
        QFETCH(QString, grid);
        QFETCH(bool, forward);
        QFETCH(QString, next);
        // Shrunk before the focus moves, so in the Output rows the Shift+Tab sent by FocusGrid
        // already has to work in the small window.
        form->resize(200, 120);
        FocusGrid(Grid(grid));
        if (forward)
            Key(Qt::Key_Tab);
        else
            Key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(Focused()->objectName(), next);
    }

    void tabOrderWrapsAround() {
        const QStringList order{"Input",   "Button1", "Button2", "Button3",
                                "Button4", "Button5", "Output"};
        // Starts at 1 because Input has the focus already. The remainder closes the circle: at i =
        // 7 the seventh Tab must be back at order[0], Input.
        for (qsizetype i = 1; i <= order.size(); ++i) {
            Key(Qt::Key_Tab);
            QCOMPARE(Focused()->objectName(), order[i % order.size()]);
        }
        // Input has the focus again here, so the first Shift+Tab must wrap to the last entry,
        // Output, and the seventh ends on Input.
        for (qsizetype i = order.size() - 1; i >= 0; --i) {
            Key(Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(Focused()->objectName(), order[i]);
        }
    }

    void arrowsOnButtonsWalkTheTabOrder() {
        Button("Button1")->setFocus();
        Key(Qt::Key_Right);
        QCOMPARE(Focused()->objectName(), QStringLiteral("Button2"));
        Key(Qt::Key_Down);
        QCOMPARE(Focused()->objectName(), QStringLiteral("Button3"));
        // Two steps back before one check: Left from Button3 to Button2, then Up to Button1.
        Key(Qt::Key_Left);
        Key(Qt::Key_Up);
        QCOMPARE(Focused()->objectName(), QStringLiteral("Button1"));
        Key(Qt::Key_Up);
        QCOMPARE(Focused()->objectName(), QStringLiteral("Input"));
        Button("Button5")->setFocus();
        Key(Qt::Key_Down);
        QCOMPARE(Focused()->objectName(), QStringLiteral("Output"));
        // Nothing ran on the way.
        QCOMPARE(input->ColCount(), 5);
    }

    void focusedButtonRunsOnEnterAndSpace_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<int>("inputColumns");
        QTest::addColumn<QStringList>("outputTexts");
        QTest::addColumn<bool>("windowShown");
        // Five empty cells, the output grid as it starts; a row that expects this shows that the
        // button did not fill the output.
        const QStringList untouched(5, QString());
        const QKeySequence enter(Qt::Key_Return);
        const QKeySequence keypadEnter(Qt::KeypadModifier | Qt::Key_Enter);
        const QKeySequence space(Qt::Key_Space);
        const QKeySequence escape(Qt::Key_Escape);
        // The test begins with three input columns, so 4 means Button1 added one, 2 means Button2
        // removed one, and 3 means neither happened. The Escape rows expect the starting state
        // throughout.
        QTest::newRow("+ Enter") << "Button1" << enter << 4 << untouched << true;
        QTest::newRow("+ keypad Enter") << "Button1" << keypadEnter << 4 << untouched << true;
        QTest::newRow("+ Space") << "Button1" << space << 4 << untouched << true;
        QTest::newRow("+ Escape") << "Button1" << escape << 3 << untouched << true;
        QTest::newRow("- Space") << "Button2" << space << 2 << untouched << true;
        // Running Button5 turns the input 2, -1, 0 into 2, 0, -1 and leaves the output with three
        // cells instead of five.
        QTest::newRow("выполнить Enter")
            << "Button5" << enter << 3 << QStringList{"2", "0", "-1"} << true;
        QTest::newRow("выполнить Escape") << "Button5" << escape << 3 << untouched << true;
        QTest::newRow("выход Space") << "Button4" << space << 3 << untouched << false;
        QTest::newRow("выход Escape") << "Button4" << escape << 3 << untouched << true;
    }
    void focusedButtonRunsOnEnterAndSpace() {
        QFETCH(QString, button);
        QFETCH(QKeySequence, keys);
        QFETCH(int, inputColumns);
        QFETCH(QStringList, outputTexts);
        QFETCH(bool, windowShown);
        SetInput({"2", "-1", "0"});
        QPushButton *b = Button(qPrintable(button));
        b->setFocus();
        QTRY_VERIFY(b->hasFocus());
        Keys(keys);
        QCOMPARE(input->ColCount(), inputColumns);
        QCOMPARE(CellsOf(output), outputTexts);
        // The form is still read after Button4 has closed the window, so closing must hide it and
        // not delete it.
        QCOMPARE(form->isVisible(), windowShown);
    }

    void rangesByMouse_data() {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QList<int>>("dragged");
        QTest::newRow("Output") << "Output" << QList<int>{0, 1, 2};
        // Dragging selects no range in the input grid.
        QTest::newRow("Input") << "Input" << QList<int>{0};
    }
    void rangesByMouse() {
        QFETCH(QString, grid);
        QFETCH(QList<int>, dragged);
        TStringGrid *g = Grid(grid);
        // The plain click sets the anchor at 1, from which the Shift+click then selects through to
        // 3.
        ClickCell(g, 1);
        QCOMPARE(g->currentColumn(), 1);
        ClickCell(g, 3, Qt::ShiftModifier);
        QCOMPARE(g->currentColumn(), 3);
        QCOMPARE(SelectedColumns(g), (QList<int>{1, 2, 3}));
        // A drag without Shift starts afresh at column 0 and drops the range {1, 2, 3}. In the
        // input grid only the cell where it began stays selected.
        Drag(g, 0, 2);
        QCOMPARE(SelectedColumns(g), dragged);
        QVERIFY(!g->isEditing());
    }

    void doubleClickOnAnotherCellOnlyMakesItCurrent_data() {
        QTest::addColumn<QString>("grid");
        QTest::newRow("Input") << "Input";
        QTest::newRow("Output") << "Output";
    }
    void doubleClickOnAnotherCellOnlyMakesItCurrent() {
        QFETCH(QString, grid);
        TStringGrid *g = Grid(grid);
        // Column 0 is current at the start, so column 3 is another cell; its text shows that the
        // double-click changes nothing.
        g->setCellText(3, "7");
        DoubleClickCell(g, 3);
        QCOMPARE(g->currentColumn(), 3);
        QVERIFY(!g->isEditing());
        QCOMPARE(g->cellText(3), QStringLiteral("7"));
    }

    void doubleClickOnTheCurrentCellActsAsOneClick_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("number") << "1234";
        QTest::newRow("words") << "two words";
        QTest::newRow("empty") << "";
    }
    void doubleClickOnTheCurrentCellActsAsOneClick() {
        QFETCH(QString, text);
        input->setCellText(0, text);
        // Cell 0 is current already, so this single click opens the editor with the whole text
        // selected.
        ClickCell(input, 0);
        QVERIFY(Editor());
        const QString clickedText = Editor()->text();
        const QString clickedSelection = Editor()->selectedText();
        const int clickedCaret = Editor()->cursorPosition();
        QCOMPARE(clickedSelection, text);
        // A double-click from the same fresh state.
        OpenWindow();
        // A failed check inside OpenWindow returns only from that function, so the test has to
        // stop here itself before it uses the window.
        if (QTest::currentTestFailed())
            return;
        input->setCellText(0, text);
        DoubleClickCell(input, 0);
        QVERIFY(Editor());
        QCOMPARE(Editor()->text(), clickedText);
        QCOMPARE(Editor()->selectedText(), clickedSelection);
        QCOMPARE(Editor()->cursorPosition(), clickedCaret);
        // The selected text is replaced, not added to: "1234" becomes "5", not "12345".
        Type("5");
        QCOMPARE(input->cellText(0), QStringLiteral("5"));
    }
};

// The .moc include below is needed because the Q_OBJECT class is declared in a .cpp file; without
// it the class's meta-object code would be missing at link time.
SIGNROW_WINDOW_TEST_MAIN(KeysMouseTest)

#include "keys_mouse_test.moc"
