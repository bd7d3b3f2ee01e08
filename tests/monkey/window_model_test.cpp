// The rules of the monkey test's window model that are easy to get wrong, checked on the model
// alone: if the model is wrong, the monkey reports the program for it.

#include "WindowModel.h"

#include <QtTest/QTest>

using monkey::Command;
using monkey::Control;
using monkey::Key;
using monkey::WindowModel;

namespace {

// Reads just the `colCount` columns on show, so texts kept in hidden columns don't appear here;
// tests that care about those ask the grid's `Cell` directly.
QStringList Cells(const monkey::Grid &grid) {
    QStringList cells;
    for (int c = 0; c < grid.colCount; ++c)
        cells << grid.Cell(c);
    return cells;
}

// The clipboard's text after Ctrl+C, or a mark when it is left alone.
QString Copied(const WindowModel &model) {
    // The mark keeps an empty optional, where Ctrl+C copied nothing, apart from a copy whose text
    // is empty.
    return model.Copy().value_or(QStringLiteral("<clipboard left alone>"));
}

// Makes input column `col` current with the keys, so no click opens the editor.
void GoTo(WindowModel &model, int col) {
    // Home comes first so the result doesn't depend on which column was current. The input grid
    // must have the focus with its editor closed: in an open editor these same keys move the
    // caret.
    model.Press(Key::Home);
    for (int c = 0; c < col; ++c)
        model.Press(Key::Right);
}

// The model with the given input texts, column 0 current and the input grid focused.
WindowModel WithInput(const QStringList &texts) {
    // Builds the row through the model's own buttons, keys and paste. A new model has five
    // columns, so at most one of the two loops runs: seven texts take two Plus clicks, two texts
    // take three Minus clicks. `texts` needs at least one entry, because Minus stops at one column
    // and the second loop waits for the counts to match.
    WindowModel model;
    while (model.Input().colCount < texts.size())
        model.ClickButton(0);
    while (model.Input().colCount > texts.size())
        model.ClickButton(1);
    // The buttons above may have taken the focus. A click outside the cells brings it back to the
    // input grid without opening the editor.
    model.ClickCell(Control::Input, std::nullopt);
    for (int c = 0; c < texts.size(); ++c) {
        GoTo(model, c);
        model.Press(Key::Backspace); // opens the editor on an emptied cell
        // Pasting into the open editor keeps the text whole. Pasted on the grid, "x\ty" would be
        // cut at the tab into two cells. Enter then closes the editor, so that the next `GoTo`
        // moves between columns again.
        model.Paste(texts[c]);
        model.Press(Key::Enter);
    }
    GoTo(model, 0);
    return model;
}

} // namespace

// Qt Test runs each private slot as a test of its own, and a slot named with `_data` supplies the
// rows for the test of that name. Each test builds its own model, so no state passes from one to
// another.
class WindowModelTest : public QObject {
    Q_OBJECT

  private slots:
    void startsAsTheWindowIsShown() {
        const WindowModel model;
        for (const monkey::Grid *grid : {&model.Input(), &model.Output()}) {
            QCOMPARE(Cells(*grid), QStringList(5, QString()));
            QCOMPARE(grid->col, 0);
        }
        QCOMPARE(model.Focus(), Control::Input);
        QVERIFY(!model.OpenEditor());
    }

    void minusStopsAtOneColumn() {
        WindowModel model = WithInput({"1", "2", "3", "4", "5"});
        // Of the ten clicks, four take the row from five columns to one. The other six change
        // nothing but still report Minus as the command run.
        for (int i = 0; i < 10; ++i)
            QCOMPARE(model.ClickButton(1), Command::Minus);
        QCOMPARE(model.Input().colCount, 1);
        QCOMPARE(model.Input().col, 0);
        QCOMPARE(model.Input().Cell(0), QStringLiteral("1"));
        // The hidden columns kept their texts.
        model.ClickButton(0);
        // The second Plus makes three columns. The texts "2" and "3" reappear although nothing was
        // typed again, which shows that Minus hides a column without clearing it.
        model.ClickButton(0);
        QCOMPARE(Cells(model.Input()), (QStringList{"1", "2", "3"}));
    }

    void minusMovesTheCurrentCellToTheNewLastColumn() {
        WindowModel model = WithInput({"1", "2", "3", "4", "5"});
        model.Press(Key::End, true); // a range from column 0 to 4
        model.ClickButton(1);
        // Going from five columns to four makes index 3 the last one. The anchor moves there too,
        // so the range from 0 to 4 shrinks to a single cell.
        QCOMPARE(model.Input().col, 3);
        QCOMPARE(model.Input().anchor, 3);
        model.ClickButton(0);
        QCOMPARE(model.Input().Cell(4), QStringLiteral("5"));
        QCOMPARE(model.Input().col, 3); // adding columns leaves the current cell
    }

    void columnCountChangesCollapseTheRange() {
        // The sixth text is hidden by the Minus click, so the first run gives five results for an
        // output of five columns. The Plus click later brings "6" back, a valid number; an empty
        // new column would make the second run fail and leave the output alone.
        WindowModel model = WithInput({"1", "2", "3", "4", "5", "6"});
        model.ClickButton(1);
        model.ClickCell(Control::Output, 1);
        model.ClickCell(Control::Output, 3, true);
        model.ClickButton(4); // five columns as before: the range stays
        QCOMPARE(model.Output().anchor, 1);
        QCOMPARE(model.Output().col, 3);
        QCOMPARE(model.ClickButton(0), Command::Plus);
        model.ClickButton(4); // six columns
        // Here the output's count really changes, from five to six. The current column 3 stays and
        // the anchor joins it, dropping the range from 1 to 3.
        QCOMPARE(model.Output().anchor, 3);
        QCOMPARE(model.Output().col, 3);
    }

    void shorterResultMovesTheOutputsCurrentCell() {
        WindowModel model = WithInput({"-1", "0", "2"});
        model.ClickCell(Control::Output, 4);
        // Three results leave the output with columns 0 to 2, so its current column 4 has to move
        // back to 2.
        model.ClickButton(4);
        QCOMPARE(model.Output().colCount, 3);
        QCOMPARE(model.Output().col, 2);
        QCOMPARE(Cells(model.Output()), (QStringList{"2", "0", "-1"}));
    }

    void runKeepsOutputTextsPastTheRow() {
        WindowModel model = WithInput({"1", "2", "3", "4"});
        model.ClickButton(4);
        model.ClickButton(1);
        model.ClickButton(1);
        model.ClickButton(4);
        QCOMPARE(model.Output().colCount, 2);
        // The second run writes two results only. Column 3 is past the row now but still holds the
        // "4" of the first run.
        QCOMPARE(model.Output().Cell(3), QStringLiteral("4"));
    }

    void run_data() {
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QStringList>("arranged");
        // Positive numbers come first, then zeros, then negative ones, each group in input order:
        // 3, 5, 2, then 0, 0, then -1, -7. Nothing is sorted by size.
        QTest::newRow("groups keep their order")
            << QStringList{"3", "-1", "0", "5", "-7", "0", "2"}
            << QStringList{"3", "5", "2", "0", "0", "-1", "-7"};
        // The results are decimal texts of the values, whatever form was typed: $1F is 31, and -0
        // loses its sign. -$FFFFFFFF gives 1, since the 32-bit pattern FFFFFFFF is -1 and is then
        // negated. Leading spaces are accepted.
        QTest::newRow("texts come back canonical")
            << QStringList{"+007", "$1F", "   -0", "-$FFFFFFFF", "-2147483648"}
            << QStringList{"7", "31", "1", "0", "-2147483648"};
        QTest::newRow("one column") << QStringList{"0x10"} << QStringList{"16"};
    }
    void run() {
        QFETCH(QStringList, input);
        QFETCH(QStringList, arranged);
        WindowModel model = WithInput(input);
        QCOMPARE(model.ClickButton(4), Command::Run);
        // A failed QVERIFY returns from the test, so the optional is dereferenced below only when
        // it holds a run.
        QVERIFY(model.LastRun());
        QVERIFY(!model.LastRun()->box);
        QCOMPARE(model.LastRun()->arranged, arranged);
        QCOMPARE(Cells(model.Output()), arranged);
        // The input keeps its texts as typed: "+007" is not rewritten to "7", even though the
        // output shows the converted value.
        QCOMPARE(Cells(model.Input()), input);
        QCOMPARE(model.Focus(), Control::Button5);
    }

    void runRefusesTheFirstBadCell_data() {
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QString>("box");
        // Cells are checked from left to right and the box names the first failure, here the empty
        // cell and not "x".
        QTest::newRow("empty cell")
            << QStringList{"1", "", "x"} << "'' is not a valid integer value.";
        QTest::newRow("first of two")
            << QStringList{"1.5", "1e3"} << "'1.5' is not a valid integer value.";
        // The trailing space is what makes this text fail, as leading ones are accepted in
        // `run_data`. The box quotes the text with its spaces untouched.
        QTest::newRow("spaces kept")
            << QStringList{"  7 ", "x"} << "'  7 ' is not a valid integer value.";
        QTest::newRow("tab") << QStringList{"\t1"} << "'\t1' is not a valid integer value.";
        // One more than 2147483647, the largest 32-bit signed value.
        QTest::newRow("out of range")
            << QStringList{"2147483648"} << "'2147483648' is not a valid integer value.";
        // The 5 before it is valid and is passed over. A sign belongs in front of the prefix, as
        // in -$FFFFFFFF.
        QTest::newRow("sign after prefix")
            << QStringList{"5", "$-5"} << "'$-5' is not a valid integer value.";
        QTest::newRow("full-width digit")
            << QStringList{"１"} << "'１' is not a valid integer value.";
        // The text looks like a QString::arg place marker and must reach the box unchanged.
        QTest::newRow("placeholder in the text")
            << QStringList{"%1"} << "'%1' is not a valid integer value.";
    }
    void runRefusesTheFirstBadCell() {
        QFETCH(QStringList, input);
        QFETCH(QString, box);
        WindowModel model = WithInput(input);
        model.ClickButton(4);
        // This first run is refused too, so the output is still the five empty columns of a new
        // window. Column 2 can therefore be clicked, and the second refusal must leave both the
        // texts and that current column alone.
        const QStringList output = Cells(model.Output());
        model.ClickCell(Control::Output, 2);
        QCOMPARE(model.ClickButton(4), Command::Run);
        QVERIFY(model.LastRun() && model.LastRun()->box);
        QCOMPARE(*model.LastRun()->box, box);
        QCOMPARE(Cells(model.Input()), input);
        QCOMPARE(Cells(model.Output()), output);
        QCOMPARE(model.Output().col, 2);
        // The click moves the focus from the output to the button even though the run was refused.
        QCOMPARE(model.Focus(), Control::Button5);
    }

    void typingOpensTheEditor() {
        WindowModel model = WithInput({"123", "45"});
        model.Type(QStringLiteral("7")); // replaces the whole text
        QCOMPARE(model.CurrentText(), QStringLiteral("7"));
        model.Press(Key::Enter);
        QVERIFY(!model.OpenEditor());
        model.Press(Key::Right);
        model.Press(Key::Backspace); // empties the cell
        QVERIFY(model.OpenEditor());
        QCOMPARE(model.CurrentText(), QString());
        model.Press(Key::Tab); // closes and moves on
        QVERIFY(!model.OpenEditor());
        QCOMPARE(model.Focus(), Control::Button1);
        // Shift+Tab goes from Button1 back to the input grid. Its editor stays closed, so the next
        // character has to open it.
        model.Press(Key::Tab, true);
        model.Type(QStringLiteral("😀")); // any printable character opens it
        QCOMPARE(model.CurrentText(), QStringLiteral("😀"));
        // The emoji is one character but two UTF-16 code units, and the caret counts units.
        QCOMPARE(model.OpenEditor()->caret, 2);
    }

    void editorOpening_data() {
        QTest::addColumn<Key>("key");
        QTest::addColumn<bool>("selectsAll");
        QTest::newRow("F2: caret after the text") << Key::F2 << false;
        QTest::newRow("Enter: text selected") << Key::Enter << true;
    }
    void editorOpening() {
        QFETCH(Key, key);
        QFETCH(bool, selectsAll);
        WindowModel model = WithInput({"123"});
        model.Press(key);
        QVERIFY(model.OpenEditor());
        QCOMPARE(model.OpenEditor()->caret, 3);
        QCOMPARE(model.SelectedText(), selectsAll ? QStringLiteral("123") : QString());
        // With Shift, F2 does nothing. Without it, F2 would put the caret after the text and drop
        // the selection, which the check after Escape would notice for the Enter row.
        model.Press(Key::F2, true);
        model.Press(Key::Escape); // nothing: still open, text as it is
        QCOMPARE(model.SelectedText(), selectsAll ? QStringLiteral("123") : QString());
        model.Type(QStringLiteral("4"));
        model.Press(Key::Escape);
        QVERIFY(model.OpenEditor());
        // The typed "4" replaces the selected "123" after Enter but is added at the caret after
        // F2. Escape neither undoes the edit nor closes the editor.
        QCOMPARE(model.CurrentText(), selectsAll ? QStringLiteral("4") : QStringLiteral("1234"));
    }

    void caretMovesByCharacters() {
        // The text has four code units: "a" at 0, the pair at 1 and 2, "b" at 3. F2 puts the caret
        // at 4, and the two Left presses take it to 3 and then to 1.
        WindowModel model = WithInput({QStringLiteral("a😀b")});
        model.Press(Key::F2);
        model.Press(Key::Left);
        model.Press(Key::Left); // over the pair at once
        QCOMPARE(model.OpenEditor()->caret, 1);
        model.Press(Key::Right, true);
        QCOMPARE(model.SelectedText(), QStringLiteral("😀"));
        model.Press(Key::Right); // from the caret, dropping the selection
        QCOMPARE(model.OpenEditor()->caret, 4);
        QCOMPARE(model.SelectedText(), QString());
        model.Press(Key::Left);
        model.Press(Key::Backspace); // the pair at once
        QCOMPARE(model.CurrentText(), QStringLiteral("ab"));
        model.Press(Key::Home);
        model.Press(Key::Backspace); // nothing before the caret
        model.Press(Key::End, true);
        QCOMPARE(model.SelectedText(), QStringLiteral("ab"));
        model.ClickEditor(1);
        QCOMPARE(model.OpenEditor()->caret, 1);
        QCOMPARE(model.SelectedText(), QString());
        // Selects "a", from the caret at 1 back to 0, to give the following F2 a selection to
        // drop.
        model.Press(Key::Home, true);
        model.Press(Key::F2); // F2 in the open editor: the caret after the text again
        QCOMPARE(model.OpenEditor()->caret, 2);
        QCOMPARE(model.SelectedText(), QString());
    }

    void clicks() {
        WindowModel model = WithInput({"1", "2", "3"});
        model.ClickCell(Control::Input, 2); // another cell: only made current
        QVERIFY(!model.OpenEditor());
        QCOMPARE(model.Input().col, 2);
        model.ClickCell(Control::Input, 2); // the current one: opens with the text selected
        QCOMPARE(model.SelectedText(), QStringLiteral("3"));
        model.ClickCell(Control::Input, std::nullopt); // outside the cells: closes it
        QVERIFY(!model.OpenEditor());
        QCOMPARE(model.Focus(), Control::Input);
        // The current column is still 2, so Shift makes a range from 2 back to 0. The copy reads
        // from left to right even though the range was made the other way.
        model.ClickCell(Control::Input, 0, true);
        QVERIFY(!model.OpenEditor());
        QCOMPARE(Copied(model), QStringLiteral("1\t2\t3"));
        // With a range selected, typing still edits only the current cell, column 0. The text is
        // kept when the click on the output closes the editor.
        model.Type(QStringLiteral("5"));
        model.ClickCell(Control::Output, 1); // the focus leaves the grid: the editor closes
        QVERIFY(!model.OpenEditor());
        QCOMPARE(model.Input().Cell(0), QStringLiteral("5"));
        QCOMPARE(model.Focus(), Control::Output);
    }

    void copy() {
        WindowModel model = WithInput({"1", "", "x\ty", "\"q\""});
        // Selects all four cells. In the copy the empty cell is simply nothing between two tabs,
        // while "q" with its quotes gets each quote doubled and an outer pair added.
        model.Press(Key::End, true);
        // Quoted where a tab, a line end or a leading quote would change the cell read back.
        QCOMPARE(Copied(model), QStringLiteral("1\t\t\"x\ty\"\t\"\"\"q\"\"\""));
        model.Press(Key::Home);
        QCOMPARE(Copied(model), QStringLiteral("1"));
        model.Press(Key::F2);
        QCOMPARE(Copied(model), QStringLiteral("<clipboard left alone>")); // nothing selected
        model.Press(Key::Home, true);
        QCOMPARE(Copied(model), QStringLiteral("1"));
        model.Press(Key::Tab);
        QCOMPARE(Copied(model), QStringLiteral("<clipboard left alone>")); // a button
    }

    void focusWrapsAround() {
        WindowModel model;
        model.Press(Key::Tab, true);
        QCOMPARE(model.Focus(), Control::Output);
        model.Press(Key::Tab);
        QCOMPARE(model.Focus(), Control::Input);
        model.Press(Key::Tab);
        // The arrow keys on a button follow the tab order: Down and Right go forward, from Button1
        // to Button3, and Up and Left go back. The last Left leaves the buttons and reaches the
        // input grid.
        model.Press(Key::Down);
        model.Press(Key::Right);
        QCOMPARE(model.Focus(), Control::Button3);
        model.Press(Key::Up);
        model.Press(Key::Left);
        model.Press(Key::Left);
        QCOMPARE(model.Focus(), Control::Input);
        model.Press(Key::Tab);
        model.Press(Key::Home); // nothing on a button
        QCOMPARE(model.Focus(), Control::Button1);
        QCOMPARE(model.Press(Key::Space), Command::Plus);
        QCOMPARE(model.Type(QStringLiteral(" ")), Command::Plus);
        QCOMPARE(model.Press(Key::Enter), Command::Plus);
        // Space, a typed space and Enter each pressed Button1 once, so five columns became eight.
        QCOMPARE(model.Input().colCount, 8);
    }

    void exitOpensAFreshWindow() {
        WindowModel model = WithInput({"1", "2"});
        model.ClickButton(4);
        QCOMPARE(model.ClickButton(3), Command::Exit);
        // The count includes the first window, so one exit makes it two. The new window starts
        // with nothing from the old one: no texts, no removed columns, no last run.
        QCOMPARE(model.Windows(), 2);
        QCOMPARE(Cells(model.Input()), QStringList(5, QString()));
        QCOMPARE(Cells(model.Output()), QStringList(5, QString()));
        QCOMPARE(model.Focus(), Control::Input);
        QVERIFY(!model.LastRun());
    }

    void pasteRow_data() {
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QStringList>("cells");
        const QStringList five{"a", "b", "c", "d", "e"};
        QTest::newRow("tabs") << five << 1 << "1\t2" << QStringList{"a", "1", "2", "d", "e"};
        QTest::newRow("line ends")
            << five << 0 << "1\n2\r\n3" << QStringList{"1", "2", "3", "d", "e"};
        QTest::newRow("one final line end adds no cell") << five << 0 << "1\t2\n"
                                                         << QStringList{"1", "2", "c", "d", "e"};
        QTest::newRow("one final CRLF adds no cell") << five << 0 << "1\r\n"
                                                     << QStringList{"1", "b", "c", "d", "e"};
        // Only the last line end is dropped. The pieces are "1" and an empty one, which clears
        // column 4.
        QTest::newRow("a second line end does") << five << 3 << "1\n\n"
                                                << QStringList{"a", "b", "c", "1", ""};
        // Dropping the final line end leaves one empty piece, so "c" is cleared. An empty
        // clipboard text has no piece at all and changes nothing.
        QTest::newRow("a line end alone empties the cell") << five << 2 << "\n"
                                                           << QStringList{"a", "b", "", "d", "e"};
        QTest::newRow("a CR alone is a line end")
            << five << 0 << "1\r2\r" << QStringList{"1", "2", "c", "d", "e"};
        // The first CR ends a line by itself and the CRLF ends another, which leaves an empty
        // piece between "1" and "2".
        QTest::newRow("CR before CRLF")
            << five << 0 << "1\r\r\n2" << QStringList{"1", "", "2", "d", "e"};
        // Inside a quoted piece a tab is text, and two quotes stand for one.
        QTest::newRow("quoted cells") << five << 1 << "\"x\ty\"\t\"say \"\"hi\"\"\""
                                      << QStringList{"a", "x\ty", "say \"hi\"", "d", "e"};
        // Text follows the closing quote, so the piece isn't a quoted cell and keeps its quotes as
        // they are.
        QTest::newRow("a stray quote stays")
            << five << 0 << "\"5\" apples" << QStringList{"\"5\" apples", "b", "c", "d", "e"};
        QTest::newRow("an empty text changes nothing") << five << 0 << "" << five;
        QTest::newRow("empty pieces") << five << 0 << "\t\t" << QStringList{"", "", "", "d", "e"};
        QTest::newRow("spaces kept")
            << five << 4 << " 1 " << QStringList{"a", "b", "c", "d", " 1 "};
        // Three pieces from column 1 on need 1 + 3 = 4 columns, so the row grows from two.
        QTest::newRow("columns added for a longer row")
            << QStringList{"a", "b"} << 1 << "1\t2\n3" << QStringList{"a", "1", "2", "3"};
    }
    void pasteRow() {
        QFETCH(QStringList, input);
        QFETCH(int, col);
        QFETCH(QString, clipboard);
        QFETCH(QStringList, cells);
        WindowModel model = WithInput(input);
        GoTo(model, col);
        model.Paste(clipboard);
        QVERIFY(!model.OpenEditor());
        QCOMPARE(Cells(model.Input()), cells);
        // The paste leaves the current cell where it began, even when it fills several columns or
        // adds some.
        QCOMPARE(model.Input().col, col);
        QCOMPARE(Cells(model.Output()), QStringList(5, QString()));
    }

    void pasteWhereItDoesNothing() {
        WindowModel model = WithInput({"-1", "2"});
        model.ClickButton(4);
        model.ClickCell(Control::Output, 0);
        model.Paste(QStringLiteral("7\t8\t9"));
        // The first Tab wraps from the output to the input grid, the second goes on to Button1.
        // Neither the output nor a button takes a paste, so the input and the run's result both
        // stay.
        model.Press(Key::Tab);
        model.Press(Key::Tab);
        QCOMPARE(model.Focus(), Control::Button1);
        model.Paste(QStringLiteral("7\t8\t9"));
        QCOMPARE(Cells(model.Input()), (QStringList{"-1", "2"}));
        QCOMPARE(Cells(model.Output()), (QStringList{"2", "-1"}));
    }

    void pasteIntoTheEditor() {
        WindowModel model = WithInput({"12"});
        model.Press(Key::F2);
        model.Press(Key::Left);
        model.Paste(QStringLiteral("a\tb\r\nc\n")); // at the caret, tabs and line ends as they are
        QCOMPARE(model.CurrentText(), QStringLiteral("1a\tb\r\nc\n2"));
        // The caret was at 1 and the pasted text has seven code units, CR and LF counted
        // separately, so it ends at 8. No column is added, as the editor doesn't cut the text into
        // cells.
        QCOMPARE(model.OpenEditor()->caret, 8);
        QCOMPARE(model.Input().colCount, 1);
        model.Press(Key::Enter);
        model.Press(Key::Enter); // opens with the text selected: the paste replaces it
        model.Paste(QStringLiteral("3"));
        QCOMPARE(model.CurrentText(), QStringLiteral("3"));
        QVERIFY(model.OpenEditor());
    }

    void randomFillsTheRowOnly() {
        WindowModel model = WithInput({"x", "y", "z"});
        // Hides "z", leaving two columns for the two drawn values. The hidden text must survive
        // the fill.
        model.ClickButton(1);
        QCOMPARE(model.ClickButton(2), Command::Random);
        const std::int32_t values[] = {-50, 0};
        model.FillRandom(values);
        QCOMPARE(model.Input().Cell(0), QStringLiteral("-50"));
        QCOMPARE(model.Input().Cell(1), QStringLiteral("0"));
        QCOMPARE(model.Input().Cell(2), QStringLiteral("z"));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(WindowModelTest)

#include "window_model_test.moc"
