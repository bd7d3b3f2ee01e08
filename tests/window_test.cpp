/*
 * Drives a real TForm1 through simulated keys, mouse events and accessibility actions, then
 * compares the visible state of its two grids and its buttons with literal expectations. A test
 * fills the input grid, presses a button and reads the output grid, or works the input's cell
 * editor and reads the stored text. init() builds and activates a new form before a test and
 * cleanup() destroys it after, so no grid state passes from one test to the next. Keys go to
 * whichever widget has the focus at that moment, so a test has to wait for the focus or set it
 * before it types.
 */
#include "TApplication.h"
#include "TStringGrid.h"
#include "UnitMain.h"
#include "WindowTestSupport.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QFontInfo>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <memory>

// Qt Test runs the private slots as tests, with init() before and cleanup() after, also for each
// row of a data-driven test. A slot whose name ends in _data fills the rows for the slot of the
// same name without that ending.
class WindowTest : public QObject {
    Q_OBJECT

  private:
    // Owns the window; input and output below only point into it and are valid from init() to
    // cleanup().
    std::unique_ptr<TForm1> form;
    TStringGrid *input = nullptr;
    TStringGrid *output = nullptr;

    QPushButton *Button(const char *name) const { return ButtonOf(form.get(), name); }
    void Click(const char *name) { QTest::mouseClick(Button(name), Qt::LeftButton); }
    // Null while no widget of the application has the focus, for instance before the window is
    // active, which is why init() waits for activation.
    static QWidget *Focused() { return QApplication::focusWidget(); }
    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Focused(), key, modifiers);
    }
    // Each character goes to whatever has the focus by then, as a user's typing does.
    static void Type(const QString &text) {
        for (const QChar c : text)
            QTest::keyClicks(Focused(), QString(c));
    }
    // The view hands out the widget open on the current index, so this is null while the editor is
    // closed. Fetch it anew after anything that may close the editor instead of keeping the
    // pointer.
    QLineEdit *Editor() const {
        return qobject_cast<QLineEdit *>(input->indexWidget(input->currentIndex()));
    }
    // A click on a cell of a grid, through the window so that press and release arrive as a
    // user's would.
    static void ClickCell(TStringGrid *grid, int col, Qt::KeyboardModifiers modifiers = {}) {
        // visualRect() answers in viewport coordinates, so the click has to be sent to the
        // viewport and not to the grid around it.
        const QPoint at = grid->visualRect(grid->model()->index(0, col)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, at);
    }
    // Writes straight into the cells without opening the editor. Columns past the new count keep
    // the texts they had, only hidden, so a shorter row does not erase a longer one set earlier.
    // SetCells takes the column first, then the row.
    void SetInput(const QStringList &texts) {
        input->setColCount(static_cast<int>(texts.size()));
        for (int c = 0; c < texts.size(); ++c)
            input->SetCells(c, 0, texts[c]);
    }

  private slots:
    // A failed check in here makes Qt Test skip the test function, so no test goes on to use a
    // null grid or to send keys to an inactive window.
    void init() {
        form = std::make_unique<TForm1>();
        form->ShowAtDesignedPlace();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        input = GridOf(form.get(), "Input");
        output = GridOf(form.get(), "Output");
        QVERIFY(input && output);
    }
    // Leaves input and output pointing at destroyed grids until the next init() sets them, so
    // nothing may touch them in between.
    void cleanup() { form.reset(); }

    void startsAsDesigned() {
        QCOMPARE(form->objectName(), QStringLiteral("Form1"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Form1"));
        // frameGeometry() counts the title bar and the borders, so these are the outer position
        // and size of the window, not those of its client area.
        QCOMPARE(form->frameGeometry().topLeft(), QPoint(603, 188));
        QCOMPARE(form->frameGeometry().size(), QSize(469, 349));
        QCOMPARE(QFontInfo(form->font()).pixelSize(), 11);
        QCOMPARE(input->font().pixelSize(), 11);
        // The focus arrives through the event loop, so the check is retried for a while instead of
        // being made once.
        QTRY_COMPARE(Focused(), static_cast<QWidget *>(input));
        for (TStringGrid *grid : {input, output}) {
            QCOMPARE(grid->ColCount(), 5);
            QCOMPARE(grid->RowCount(), 1);
            QCOMPARE(grid->FixedCols(), 0);
            QCOMPARE(grid->FixedRows(), 0);
            QCOMPARE(CellsOf(grid), QStringList(5, QString()));
            QCOMPARE(grid->Col(), 0);
            QCOMPARE(grid->Row(), 0);
            // 64 by 24 pixels a cell, 1-pixel lines between: five columns take 325 pixels and
            // overflow the 320-pixel grid, four fit.
            QCOMPARE(grid->visualRect(grid->model()->index(0, 1)).size(), QSize(64, 24));
            // Unscrolled, column 4 starts after four cells and their four lines: 4 * (64 + 1) =
            // 260.
            QCOMPARE(grid->columnViewportPosition(4), 4 * 65);
            QVERIFY(grid->horizontalScrollBar()->isVisible());
            QVERIFY(!grid->verticalScrollBar()->isVisible());
            // With Tab navigation off, Tab leaves the grid instead of walking its cells;
            // tabOrderWrapsAround() depends on it.
            QVERIFY(!grid->tabKeyNavigation());
        }
        QVERIFY(input->Options() & TStringGrid::goEditing);
        QVERIFY(!(output->Options() & TStringGrid::goEditing));
        QVERIFY(output->Options() & TStringGrid::goRangeSelect);
        // The output is closed to editing twice: its options lack goEditing, and its model does
        // not report the cell as editable.
        QVERIFY(!(output->model()->flags(output->model()->index(0, 0)) & Qt::ItemIsEditable));
        QCOMPARE(input->accessibleName(), QStringLiteral("Input"));
        QCOMPARE(output->accessibleName(), QStringLiteral("Output"));
        QVERIFY(!QApplication::windowIcon().isNull());
    }

    // The grids have an empty caption here because the test compares captions for buttons only.
    // The Cyrillic captions are read as UTF-8 by QString, so the file has to stay in that
    // encoding.
    void controlsKeepTheirPlaces_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Input") << "Input" << QRect(8, 8, 320, 49) << "";
        QTest::newRow("Button1") << "Button1" << QRect(8, 72, 33, 25) << "+";
        QTest::newRow("Button2") << "Button2" << QRect(47, 72, 32, 25) << "-";
        QTest::newRow("Button3") << "Button3" << QRect(96, 72, 75, 25) << "random";
        QTest::newRow("Button4") << "Button4" << QRect(8, 112, 75, 25) << "выход";
        QTest::newRow("Button5") << "Button5" << QRect(192, 72, 75, 25) << "выполнить";
        QTest::newRow("Output") << "Output" << QRect(8, 144, 320, 57) << "";
    }
    void controlsKeepTheirPlaces() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        auto *control = form->findChild<QWidget *>(name);
        QVERIFY(control);
        // Places are relative to the client area, which is the top left of the scrolled page.
        QCOMPARE(control->mapTo(form.get(), QPoint(0, 0)), geometry.topLeft());
        QCOMPARE(control->size(), geometry.size());
        // The cast gives null for the two grids, which skips the caption checks for them.
        if (auto *button = qobject_cast<QPushButton *>(control)) {
            QCOMPARE(button->text(), caption);
            QCOMPARE(button->accessibleName(), caption);
            QVERIFY(!button->isDefault());
        }
    }

    // The controls need 328 by 201 pixels: the grids end at 8 + 320 = 328 and the output's bottom
    // is at 144 + 57 = 201. Each size below is chosen around those two numbers. resize() sets the
    // client area, without the window's frame.
    void windowScrollsWhenTooSmall() {
        auto *scroll = form->findChild<QScrollArea *>();
        QVERIFY(scroll);
        QCOMPARE(scroll->focusPolicy(), Qt::NoFocus);
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        QVERIFY(!scroll->verticalScrollBar()->isVisible());
        // 300 is less than 328, so the width is short, while a height of 400 leaves room for the
        // horizontal bar itself; otherwise that bar would bring up the vertical one too.
        form->resize(300, 400);
        QTRY_VERIFY(scroll->horizontalScrollBar()->isVisible());
        QVERIFY(!scroll->verticalScrollBar()->isVisible());
        // Now the height is short, 150 against 201, and the 72 spare pixels of width hold the
        // vertical bar.
        form->resize(400, 150);
        QTRY_VERIFY(scroll->verticalScrollBar()->isVisible());
        QTRY_VERIFY(!scroll->horizontalScrollBar()->isVisible());
        // The controls keep their size whatever the window's.
        QCOMPARE(output->size(), QSize(320, 57));
        // An exact fit needs neither bar. One bar left over would take space and so keep the other
        // one needed, so both have to go together.
        form->resize(328, 201);
        QTRY_VERIFY(!scroll->verticalScrollBar()->isVisible());
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
    }

    // A run puts positive numbers first, then zeros, then negative ones, and keeps the input's
    // order within each group. Here 3, 5, 2 come first, then 0, 0, then -1, -7; the groups are not
    // sorted by size.
    void runArrangesBySign() {
        SetInput({"3", "-1", "0", "5", "-7", "0", "2"});
        Click("Button5");
        QCOMPARE(CellsOf(output), (QStringList{"3", "5", "2", "0", "0", "-1", "-7"}));
        // Signs, spaces, leading zeros and the hexadecimal prefixes $ and 0x are read, and the
        // output is written anew in plain decimal: $1F gives 31, -$10 gives -16, -0 gives 0. The
        // last text is the smallest 32-bit integer, whose positive counterpart does not fit in 32
        // bits.
        SetInput({"  +007", "$1F", "-$10", "0x10", "-0", "-2147483648"});
        Click("Button5");
        QCOMPARE(CellsOf(output), (QStringList{"7", "31", "16", "0", "-16", "-2147483648"}));
        QCOMPARE(output->ColCount(), 6);
        // The input row is left as typed.
        QCOMPARE(input->Cells(0, 0), QStringLiteral("  +007"));
    }

    void outputFollowsTheInputColumnCount() {
        SetInput({"1", "2", "3", "4", "5", "6", "7", "8"});
        Click("Button5");
        QCOMPARE(output->ColCount(), 8);
        ClickCell(output, 7);
        Key(Qt::Key_End);
        QCOMPARE(output->Col(), 7);
        // The texts 3 to 8 are still in the hidden columns; the run must take just the two columns
        // shown.
        SetInput({"-1", "2"});
        Click("Button5");
        QCOMPARE(output->ColCount(), 2);
        QCOMPARE(CellsOf(output), (QStringList{"2", "-1"}));
        // The current column was cut off: the new last one is current and shown.
        QCOMPARE(output->Col(), 1);
        QVERIFY(output->viewport()->rect().intersects(output->visualRect(output->currentIndex())));
    }

    void minusAndPlusKeepHiddenTexts() {
        SetInput({"a", "b", "c", "d", "e"});
        // Four presses bring 5 columns down to 1; the other six, and one more below, show that the
        // count stops at 1.
        for (int i = 0; i < 10; ++i)
            Click("Button2");
        QCOMPARE(input->ColCount(), 1);
        Click("Button2");
        QCOMPARE(input->ColCount(), 1);
        Click("Button1");
        Click("Button1");
        QCOMPARE(CellsOf(input), (QStringList{"a", "b", "c"}));
        // No upper limit, and new columns show what they held before.
        for (int i = 0; i < 5; ++i)
            Click("Button1");
        // 3 + 5 = 8 columns: d and e come back from hiding, and the last three never held a text.
        QCOMPARE(CellsOf(input), (QStringList{"a", "b", "c", "d", "e", "", "", ""}));
    }

    void minusOnTheCurrentLastColumn() {
        input->setFocus();
        Key(Qt::Key_End);
        QCOMPARE(input->Col(), 4);
        Click("Button2");
        QCOMPARE(input->Col(), 3);
        // The selection must move along with the current cell and not stay on the removed column
        // or stretch over two cells.
        QCOMPARE(input->selectionModel()->selectedIndexes(),
                 QModelIndexList{input->currentIndex()});
        // Adding a column keeps the current cell where it was.
        Click("Button1");
        QCOMPARE(input->Col(), 3);
    }

    void plusKeepsTheScrollPosition() {
        // The current cell scrolled out of view stays so when a column is added.
        input->horizontalScrollBar()->setValue(input->horizontalScrollBar()->maximum());
        const int scrolled = input->horizontalScrollBar()->value();
        // Without a scrolled start the comparison below would hold at 0 whatever the button did.
        QVERIFY(scrolled > 0);
        Click("Button1");
        QCOMPARE(input->horizontalScrollBar()->value(), scrolled);
        QCOMPARE(input->Col(), 0);
    }

    // A QLineEdit takes 32767 characters unless its limit is raised, so a text of 100,000 would be
    // cut as soon as the editor opened and stored the cut version.
    void editorTakesTextsOfAnyLength() {
        const QString longText(100000, QLatin1Char('9'));
        input->SetCells(0, 0, longText);
        QTRY_COMPARE(Focused(), static_cast<QWidget *>(input));
        Key(Qt::Key_F2);
        Type("x");
        QCOMPARE(input->Cells(0, 0), longText + "x");
        Key(Qt::Key_Return);
        // Checked again after closing, since finishing the edit hands the text back to the cell
        // once more.
        QCOMPARE(input->Cells(0, 0), longText + "x");
    }

    void columnCountChangeCollapsesTheRange() {
        SetInput({"1", "2", "3", "4", "5"});
        Click("Button5");
        ClickCell(output, 0);
        // The click sets the anchor at column 0; two steps with Shift select columns 0 to 2, and
        // the current cell is the far end, 2.
        Key(Qt::Key_Right, Qt::ShiftModifier);
        Key(Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(output->selectionModel()->selectedIndexes().size(), 3);
        QCOMPARE(output->Col(), 2);
        SetInput({"1", "2", "3", "4", "5", "6"});
        // Six input columns instead of five change the output's count. The current cell stays at 2
        // and the range around it shrinks to that cell.
        Click("Button5");
        QCOMPARE(output->Col(), 2);
        QCOMPARE(output->selectionModel()->selectedIndexes(),
                 QModelIndexList{output->currentIndex()});
        // Shift now extends from the collapsed cell.
        output->setFocus();
        Key(Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(output->selectionModel()->selectedIndexes().size(), 2);
        // The same count changes nothing.
        Click("Button5");
        QCOMPARE(output->selectionModel()->selectedIndexes().size(), 2);
    }

    void gridKeysMoveAndExtend() {
        QTRY_COMPARE(Focused(), static_cast<QWidget *>(input));
        Key(Qt::Key_Right);
        Key(Qt::Key_Right);
        QCOMPARE(input->Col(), 2);
        Key(Qt::Key_Left);
        QCOMPARE(input->Col(), 1);
        Key(Qt::Key_End);
        QCOMPARE(input->Col(), 4);
        // Right on the last column and, below, Left on the first one stay where they are; the
        // movement does not wrap around.
        Key(Qt::Key_Right);
        QCOMPARE(input->Col(), 4);
        Key(Qt::Key_Home);
        QCOMPARE(input->Col(), 0);
        Key(Qt::Key_Left);
        QCOMPARE(input->Col(), 0);
        // Shift keeps the anchor and selects the range to the current cell.
        Key(Qt::Key_Right, Qt::ShiftModifier);
        // The anchor is still column 0, so End selects 0 to 4, five cells. Home with Shift then
        // returns to the anchor and leaves one cell selected.
        Key(Qt::Key_End, Qt::ShiftModifier);
        QCOMPARE(input->Col(), 4);
        QCOMPARE(input->selectionModel()->selectedIndexes().size(), 5);
        Key(Qt::Key_Home, Qt::ShiftModifier);
        QCOMPARE(input->selectionModel()->selectedIndexes().size(), 1);
        // A move without Shift sets a new anchor at column 1, so the next step selects 1 and 2,
        // not 0 to 2.
        Key(Qt::Key_Right);
        Key(Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(input->selectionModel()->selectedIndexes().size(), 2);
        // The cell editor never opened on moves.
        QVERIFY(!input->EditorMode());
    }

    void outputRangeByMouse() {
        ClickCell(output, 1);
        QCOMPARE(output->Col(), 1);
        ClickCell(output, 3, Qt::ShiftModifier);
        QCOMPARE(output->Col(), 3);
        QCOMPARE(output->selectionModel()->selectedIndexes().size(), 3);
        // Dragging selects a range in the output grid...
        const auto centre = [](TStringGrid *g, int c) {
            return g->visualRect(g->model()->index(0, c)).center();
        };
        QTest::mousePress(output->viewport(), Qt::LeftButton, {}, centre(output, 0));
        QTest::mouseMove(output->viewport(), centre(output, 2));
        // A move event names no changed button but lists the left one as held. The view takes a
        // move for a drag only with a button held, so the event is built by hand to state it.
        QMouseEvent move(QEvent::MouseMove, centre(output, 2),
                         output->viewport()->mapToGlobal(centre(output, 2)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(output->viewport(), &move);
        QTest::mouseRelease(output->viewport(), Qt::LeftButton, {}, centre(output, 2));
        QCOMPARE(output->selectionModel()->selectedIndexes().size(), 3);
        // ...but not in the input grid.
        QTest::mousePress(input->viewport(), Qt::LeftButton, {}, centre(input, 0));
        // The same gesture as on the output, press at column 0 and move to column 2, must leave a
        // single cell selected here.
        QMouseEvent drag(QEvent::MouseMove, centre(input, 2),
                         input->viewport()->mapToGlobal(centre(input, 2)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(input->viewport(), &drag);
        QTest::mouseRelease(input->viewport(), Qt::LeftButton, {}, centre(input, 2));
        QCOMPARE(input->selectionModel()->selectedIndexes().size(), 1);
        QVERIFY(!output->EditorMode());
    }

    void typingReplacesTheCellText() {
        input->SetCells(0, 0, "123");
        QTRY_COMPARE(Focused(), static_cast<QWidget *>(input));
        // The first character opens the editor and replaces 123; the second goes into the open
        // editor and is appended. The cell is compared while the editor is still open, so the text
        // must be stored before Enter.
        Type("5");
        QVERIFY(input->EditorMode());
        QCOMPARE(input->Cells(0, 0), QStringLiteral("5"));
        Type("6");
        QCOMPARE(input->Cells(0, 0), QStringLiteral("56"));
        Key(Qt::Key_Return);
        QVERIFY(!input->EditorMode());
        QCOMPARE(input->Cells(0, 0), QStringLiteral("56"));
    }

    void backspaceEmptiesTheCell() {
        input->SetCells(0, 0, "123");
        QTRY_COMPARE(Focused(), static_cast<QWidget *>(input));
        // Backspace on a closed editor opens it with an empty text and stores that at once, rather
        // than removing just the last character.
        Key(Qt::Key_Backspace);
        QVERIFY(input->EditorMode());
        QCOMPARE(input->Cells(0, 0), QString());
    }

    void f2PutsTheCaretAtTheEnd() {
        input->SetCells(0, 0, "123");
        QTRY_COMPARE(Focused(), static_cast<QWidget *>(input));
        Key(Qt::Key_F2);
        QVERIFY(input->EditorMode());
        QVERIFY(Editor());
        QVERIFY(!Editor()->hasSelectedText());
        QCOMPARE(Editor()->cursorPosition(), 3);
        Type("4");
        QCOMPARE(input->Cells(0, 0), QStringLiteral("1234"));
        // Left, Right, Home and End move the caret, not the current cell.
        Key(Qt::Key_Home);
        Key(Qt::Key_Right);
        Type("9");
        Key(Qt::Key_End);
        Key(Qt::Key_Right);
        Key(Qt::Key_Left);
        Key(Qt::Key_Left);
        Type("8");
        QCOMPARE(input->Cells(0, 0), QStringLiteral("192834"));
        QCOMPARE(input->Col(), 0);
        QVERIFY(input->EditorMode());
    }

    // Enter works as a switch: it opens a closed editor and closes an open one. Both the main key
    // and the keypad's, which Qt reports as different keys, have to do so.
    void enterOpensWithTheTextSelected() {
        input->SetCells(0, 0, "77");
        QTRY_COMPARE(Focused(), static_cast<QWidget *>(input));
        Key(Qt::Key_Return);
        QVERIFY(input->EditorMode());
        QCOMPARE(Editor()->selectedText(), QStringLiteral("77"));
        // Opening stores nothing.
        QCOMPARE(input->Cells(0, 0), QStringLiteral("77"));
        Key(Qt::Key_Enter);
        QVERIFY(!input->EditorMode());
    }

    void escapeDoesNothing() {
        input->SetCells(0, 0, "1");
        QTRY_COMPARE(Focused(), static_cast<QWidget *>(input));
        Key(Qt::Key_F2);
        Type("2");
        Key(Qt::Key_Escape);
        QVERIFY(input->EditorMode());
        QCOMPARE(Editor()->text(), QStringLiteral("12"));
        QCOMPARE(input->Cells(0, 0), QStringLiteral("12"));
        // Escape on a closed editor or a button runs nothing either.
        Key(Qt::Key_Return);
        Key(Qt::Key_Escape);
        QVERIFY(!input->EditorMode());
        // Button4 is the button that closes the window, so a form still visible shows that Escape
        // neither pressed it nor closed the window itself.
        Button("Button4")->setFocus();
        Key(Qt::Key_Escape);
        QVERIFY(form->isVisible());
    }

    void everyEditIsStoredAtOnce() {
        QTRY_COMPARE(Focused(), static_cast<QWidget *>(input));
        QSignalSpy changes(input->model(), &QAbstractItemModel::dataChanged);
        Type("-42");
        QCOMPARE(input->Cells(0, 0), QStringLiteral("-42"));
        // Three characters give three notices, one for each keystroke and not one for the finished
        // edit.
        QCOMPARE(changes.count(), 3);
        // The caret stays where the user put it although the view hands every change back.
        Key(Qt::Key_Home);
        Type("1");
        QCOMPARE(input->Cells(0, 0), QStringLiteral("1-42"));
        // Setting a line edit's text moves its caret to the end, which would be 4 here. So the
        // editor must not be given again the text it already shows.
        QCOMPARE(Editor()->cursorPosition(), 1);
    }

    void clickOpensOnlyTheCurrentCell() {
        input->SetCells(1, 0, "x");
        // The first click only makes column 1 current; the second finds it current already and
        // opens the editor.
        ClickCell(input, 1);
        QCOMPARE(input->Col(), 1);
        QVERIFY(!input->EditorMode());
        ClickCell(input, 1);
        QVERIFY(input->EditorMode());
        QCOMPARE(input->Cells(1, 0), QStringLiteral("x"));
        // Another cell closes the editor and only becomes current.
        ClickCell(input, 2);
        QVERIFY(!input->EditorMode());
        QCOMPARE(input->Col(), 2);
    }

    void doubleClickOnAnotherCellLeavesTheEditorClosed() {
        // The events are sent to the native window, so Qt's own dispatch finds the widget under
        // the point; the cell's centre is therefore mapped to the form's coordinates.
        QWindow *window = form->windowHandle();
        const QPoint at = input->viewport()->mapTo(
            form.get(), input->visualRect(input->model()->index(0, 3)).center());
        // Press, release, press (the double-click), release, as a real double-click arrives.
        QTest::mouseDClick(window, Qt::LeftButton, {}, at);
        // The first press makes column 3 current, so the second press falls on the current cell.
        // Two separate clicks would open the editor there, a double-click must not.
        QCOMPARE(input->Col(), 3);
        QVERIFY(!input->EditorMode());
    }

    void focusLeavingClosesTheEditor() {
        QTRY_COMPARE(Focused(), static_cast<QWidget *>(input));
        Type("15");
        // One Tab pressed inside the editor both closes it and moves on to the next control; it
        // must not stop at the grid on the way.
        Key(Qt::Key_Tab);
        QVERIFY(!input->EditorMode());
        QCOMPARE(Focused(), static_cast<QWidget *>(Button("Button1")));
        QCOMPARE(input->Cells(0, 0), QStringLiteral("15"));
    }

    void textInAnOpenEditorCountsForTheCommand() {
        SetInput({"1", "-2", "3"});
        input->setFocus();
        Key(Qt::Key_End);
        // Typing replaces the 3 in the last column. The editor is still open when the button is
        // pressed, and the run has to close it and count -9.
        Type("-9");
        QVERIFY(input->EditorMode());
        Click("Button5");
        QVERIFY(!input->EditorMode());
        QCOMPARE(CellsOf(output), (QStringList{"1", "-2", "-9"}));
        // Also for a press that does not come from the mouse, as a screen reader's.
        input->setFocus();
        Key(Qt::Key_Home);
        Type("0");
        // click() sends no mouse event and does not move the focus, so the editor cannot count on
        // losing the focus to be closed before the run.
        Button("Button5")->click();
        QCOMPARE(CellsOf(output), (QStringList{"0", "-2", "-9"}));
    }

    void tabOrderWrapsAround() {
        const QStringList order{"Input",   "Button1", "Button2", "Button3",
                                "Button4", "Button5", "Output"};
        QTRY_COMPARE(Focused()->objectName(), QStringLiteral("Input"));
        // At i = 7 the remainder is 0, so the seventh Tab must lead from Output back to Input.
        for (int i = 1; i <= order.size(); ++i) {
            Key(Qt::Key_Tab);
            QCOMPARE(Focused()->objectName(), order[i % order.size()]);
        }
        // Starts on Input again, so the first step back already wraps to Output; the loop ends on
        // Input.
        for (int i = order.size() - 1; i >= 0; --i) {
            Key(Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(Focused()->objectName(), order[i]);
        }
    }

    // Right and Down go to the next control, Left and Up to the previous one. At either end of the
    // row of buttons the arrows lead on into the grids.
    void arrowsOnButtonsWalkTheTabOrder() {
        Button("Button1")->setFocus();
        Key(Qt::Key_Right);
        QCOMPARE(Focused()->objectName(), QStringLiteral("Button2"));
        Key(Qt::Key_Down);
        QCOMPARE(Focused()->objectName(), QStringLiteral("Button3"));
        Key(Qt::Key_Left);
        Key(Qt::Key_Up);
        QCOMPARE(Focused()->objectName(), QStringLiteral("Button1"));
        Key(Qt::Key_Up);
        QCOMPARE(Focused()->objectName(), QStringLiteral("Input"));
        Button("Button5")->setFocus();
        Key(Qt::Key_Down);
        QCOMPARE(Focused()->objectName(), QStringLiteral("Output"));
    }

    // Return, Enter and Space press the focused "+" once each, so the count goes 5, 6, 7, 8;
    // Escape leaves it at 8.
    void focusedButtonRunsOnEnterAndSpace() {
        Button("Button1")->setFocus();
        Key(Qt::Key_Return);
        QCOMPARE(input->ColCount(), 6);
        Key(Qt::Key_Enter);
        QCOMPARE(input->ColCount(), 7);
        Key(Qt::Key_Space);
        QCOMPARE(input->ColCount(), 8);
        Key(Qt::Key_Escape);
        QCOMPARE(input->ColCount(), 8);
    }

    void randomFillsEveryColumn() {
        for (int i = 0; i < 2; ++i)
            Click("Button2");
        QCOMPARE(input->ColCount(), 3);
        // Three columns are shown, so column 3 is the first hidden one. A write past the count
        // still reaches its cell, and "random" must not overwrite it.
        input->SetCells(3, 0, "kept");
        const QStringList outputBefore = CellsOf(output);
        Click("Button3");
        const QStringList texts = CellsOf(input);
        for (const QString &t : texts) {
            bool ok = false;
            const int v = t.toInt(&ok);
            // The values span 100 integers, from -50 to 49. They differ between runs, so the
            // expected output below is worked out from the texts just read.
            QVERIFY2(ok && v >= -50 && v <= 49, qPrintable(t));
        }
        QCOMPARE(input->Cells(3, 0), QStringLiteral("kept"));
        QCOMPARE(CellsOf(output), outputBefore);
        Click("Button5");
        QCOMPARE(output->ColCount(), 3);
        QCOMPARE(CellsOf(output), ExpectedArrangement(texts));
    }

    void exitClosesTheWindow() {
        QSignalSpy quitting(qApp, &QCoreApplication::aboutToQuit);
        Click("Button4");
        QVERIFY(!form->isVisible());
    }

    void largeRows_data() {
        QTest::addColumn<int>("columns");
        QTest::newRow("100,000") << 100000;
        QTest::newRow("1,000,000") << 1000000;
    }
    void largeRows() {
        QFETCH(int, columns);
        input->setColCount(columns);
        Click("Button3");
        Click("Button5");
        QCOMPARE(output->ColCount(), columns);
        QStringList inList, outList;
        // Reads the row in one call instead of a cell at a time, which matters with a million
        // columns.
        for (const auto &t : input->RowTexts(0, columns))
            inList << QString::fromStdString(t);
        for (const auto &t : output->RowTexts(0, columns))
            outList << QString::fromStdString(t);
        QCOMPARE(outList, ExpectedArrangement(inList));
        Click("Button2");
        QCOMPARE(input->ColCount(), columns - 1);
        // The end of the row is reachable and the window still answers.
        input->setFocus();
        Key(Qt::Key_End);
        // After "-" there are columns - 1 left, and counting from 0 the last one is columns - 2:
        // 99998 for the first row of data.
        QCOMPARE(input->Col(), columns - 2);
        Type("-1");
        QCOMPARE(input->Cells(columns - 2, 0), QStringLiteral("-1"));
    }

    void modelBehaves() {
        // Watches the model's signals while it lives and fails the test when a column change is
        // announced wrongly or disagrees with the counts the model reports.
        QAbstractItemModelTester tester(input->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        input->setColCount(9);
        input->SetCells(8, 0, "x");
        input->setColCount(2);
        // The same count a second time must pass the tester too, without announcing a removal of
        // no columns.
        input->setColCount(2);
        QCOMPARE(input->Cells(8, 0), QStringLiteral("x"));
    }

    void screenReaderCanReadAndPress() {
        // Turned on by hand, since no screen reader need be running where the tests are.
        QAccessible::setActive(true);
        SetInput({"5", "-3", "0"});
        QAccessibleInterface *button = QAccessible::queryAccessibleInterface(Button("Button5"));
        QVERIFY(button && button->actionInterface());
        QCOMPARE(button->text(QAccessible::Name), QStringLiteral("выполнить"));
        // The press is animated, so the command runs a moment later.
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(CellsOf(output), (QStringList{"5", "0", "-3"}));

        QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(output);
        QVERIFY(grid && grid->tableInterface());
        QCOMPARE(grid->text(QAccessible::Name), QStringLiteral("Output"));
        QCOMPARE(grid->tableInterface()->columnCount(), 3);
        // cellAt() takes the row first and then the column, the reverse of Cells().
        QAccessibleInterface *cell = grid->tableInterface()->cellAt(0, 2);
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("-3"));
        // Shrinking a grid under a reader keeps a current cell and does not crash.
        input->setColCount(1);
        input->SetCells(0, 0, "1");
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The interface was obtained while the output had three columns and must report the new
        // count without being queried again. The column that was current may be gone, so the
        // current index is checked as well.
        QTRY_COMPARE(grid->tableInterface()->columnCount(), 1);
        QVERIFY(output->currentIndex().isValid());
    }
};

// Written out because the form needs a TApplication, which must exist before the first widget is
// made and outlive the test. qExec() returns the number of failed tests, so the exit code is 0
// only when none failed.
int main(int argc, char *argv[]) {
    TApplication app(argc, argv);
    WindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_test.moc"
