// The input grid's cell editor: the ways it opens and the state each leaves it in, storing every
// change at once, Escape, the ways it closes, and the output grid that cannot be edited.

#include "WindowFixture.h"

#include <QInputMethodEvent>
#include <QSignalSpy>

namespace {

// Opens the input grid's cell editor by key, click or input method commit, and checks its text,
// selection, caret and focus along with the cell behind it. These three values choose how
// opening() starts the editor for each data row. Each change in the editor goes to the cell at
// once, so the tests compare the cell while the editor is still open, and closing it must neither
// lose nor revert anything. The last test sends the same gestures to the output grid, which must
// stay closed to all of them.
enum class Gesture { Keys, ClickCurrentCell, InputMethod };

} // namespace

// Lets a Gesture travel through addColumn and QFETCH, which store values by meta type. The macro
// has to stand at global scope, so it cannot move into the namespace above.
Q_DECLARE_METATYPE(Gesture)

class EditingTest : public WindowFixture {
    Q_OBJECT

    void Commit(QWidget *receiver, const QString &text) {
        // The event carries committed text and no preedit, as when an input method finishes a
        // word. It is delivered before sendEvent returns, so callers can check the result at once.
        // The receiver may be a grid with no editor open.
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(receiver, &event);
    }

  private slots:
    void opening_data() {
        QTest::addColumn<Gesture>("gesture");
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("commit");
        QTest::addColumn<QString>("text");     // in the editor once open
        QTest::addColumn<QString>("selected"); // its selected text
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("stores");         // changes stored into the cell while opening
        QTest::addColumn<QString>("typedAfter"); // the cell once "9" is typed next

        const QKeySequence none;
        // Each row starts from a cell holding "1234". Here the key 5 replaces it, which leaves "5"
        // with the caret at 1 after one store, and the next 9 makes "59".
        QTest::newRow("typed digit replaces") << Gesture::Keys << QKeySequence(Qt::Key_5) << ""
                                              << "5"
                                              << "" << 1 << 1 << "59";
        QTest::newRow("typed letter replaces") << Gesture::Keys << QKeySequence(Qt::Key_X) << ""
                                               << "x"
                                               << "" << 1 << 1 << "x9";
        QTest::newRow("Backspace empties") << Gesture::Keys << QKeySequence(Qt::Key_Backspace) << ""
                                           << ""
                                           << "" << 0 << 1 << "9";
        // F2 keeps the text and stores nothing; the 9 lands behind the old text.
        QTest::newRow("F2 caret at end") << Gesture::Keys << QKeySequence(Qt::Key_F2) << ""
                                         << "1234"
                                         << "" << 4 << 0 << "12349";
        // The caret is at 4 here as after F2, but the whole text is selected, so the 9 replaces it
        // instead of being appended.
        QTest::newRow("Enter selects all") << Gesture::Keys << QKeySequence(Qt::Key_Return) << ""
                                           << "1234"
                                           << "1234" << 4 << 0 << "9";
        QTest::newRow("keypad Enter selects all")
            << Gesture::Keys << QKeySequence(Qt::KeypadModifier | Qt::Key_Enter) << ""
            << "1234"
            << "1234" << 4 << 0 << "9";
        QTest::newRow("click on current cell selects all")
            << Gesture::ClickCurrentCell << none << ""
            << "1234"
            << "1234" << 4 << 0 << "9";
        QTest::newRow("input method commit replaces") << Gesture::InputMethod << none << "五"
                                                      << "五"
                                                      << "" << 1 << 1 << "五9";
    }
    void opening() {
        QFETCH(Gesture, gesture);
        QFETCH(QKeySequence, keys);
        QFETCH(QString, commit);
        QFETCH(QString, text);
        QFETCH(QString, selected);
        QFETCH(int, caret);
        QFETCH(int, stores);
        QFETCH(QString, typedAfter);

        input->setCellText(0, QStringLiteral("1234"));
        // Starts after the cell is filled, so that setting "1234" is not counted as a store.
        QSignalSpy changes(input->model(), &QAbstractItemModel::dataChanged);
        switch (gesture) {
        case Gesture::Keys:
            Keys(keys);
            break;
        case Gesture::ClickCurrentCell:
            // Cell 0 is already current, so a single click is enough to open it.
            ClickCell(input, 0);
            break;
        case Gesture::InputMethod:
            // Goes to the grid itself, as no editor exists yet; the grid has to open one and pass
            // the text on.
            Commit(input, commit);
            break;
        }
        QVERIFY(input->isEditing());
        QLineEdit *editor = Editor();
        QVERIFY(editor);
        QTRY_VERIFY(editor->hasFocus());
        QCOMPARE(editor->text(), text);
        QCOMPARE(editor->selectedText(), selected);
        QCOMPARE(editor->cursorPosition(), caret);
        QCOMPARE(input->cellText(0), text);
        QCOMPARE(changes.count(), stores);
        QCOMPARE(input->currentColumn(), 0);
        // One more character shows whether caret and selection really work as reported: it is
        // appended, or it replaces what was selected.
        Type(QStringLiteral("9"));
        QCOMPARE(input->cellText(0), typedAfter);
    }

    void clickOpensOnlyTheCurrentCell() {
        input->setCellText(1, "x");
        // The first click only moves the current cell to column 1; the second finds it current and
        // opens it with its text selected.
        ClickCell(input, 1);
        QCOMPARE(input->currentColumn(), 1);
        QVERIFY(!input->isEditing());
        ClickCell(input, 1);
        QVERIFY(input->isEditing());
        QCOMPARE(Editor()->selectedText(), QStringLiteral("x"));
        QCOMPARE(input->cellText(1), QStringLiteral("x"));
    }

    void everyEditIsStoredAtOnce() {
        QSignalSpy changes(input->model(), &QAbstractItemModel::dataChanged);
        const QStringList stored{"-", "-4", "-42"};
        for (int i = 0; i < stored.size(); ++i) {
            // Types only the newest character of each expected text: "-", then "4", then "2". The
            // first one also opens the editor, and each must cause exactly one change signal.
            Type(stored[i].right(1));
            QCOMPARE(input->cellText(0), stored[i]);
            QCOMPARE(changes.count(), i + 1);
            QCOMPARE(changes.last().at(0).toModelIndex(), input->model()->index(0, 0));
        }
        // The caret stays where the user put it although the view hands every change back.
        Key(Qt::Key_Home);
        Type("1");
        QCOMPARE(input->cellText(0), QStringLiteral("1-42"));
        // Inserting at the front gives "1-42" with the caret at 1. If the stored text were set
        // into the editor again, the caret would jump to the end, at 4.
        QCOMPARE(Editor()->cursorPosition(), 1);
    }

    void arrowsMoveTheCaretNotTheCell() {
        input->setCellText(0, "123");
        Key(Qt::Key_F2);
        Type("4");
        QCOMPARE(input->cellText(0), QStringLiteral("1234"));
        // Home and Right put the caret at 1, so 9 makes "19234". From the end at 5, Right has
        // nowhere to go, two Lefts lead to 3, and 8 makes "192834". Had an arrow moved the current
        // cell, the editor would have closed.
        Key(Qt::Key_Home);
        Key(Qt::Key_Right);
        Type("9");
        Key(Qt::Key_End);
        Key(Qt::Key_Right);
        Key(Qt::Key_Left);
        Key(Qt::Key_Left);
        Type("8");
        QCOMPARE(input->cellText(0), QStringLiteral("192834"));
        QCOMPARE(input->currentColumn(), 0);
        QVERIFY(input->isEditing());
    }

    void escapeDoesNothing() {
        input->setCellText(0, "1");
        Key(Qt::Key_F2);
        Type("2");
        // Escape neither closes the editor nor brings back the "1" from before the edit, which was
        // already overwritten in the cell.
        Key(Qt::Key_Escape);
        QVERIFY(input->isEditing());
        QCOMPARE(Editor()->text(), QStringLiteral("12"));
        QCOMPARE(input->cellText(0), QStringLiteral("12"));
        // Nor on a closed editor.
        Key(Qt::Key_Return);
        QVERIFY(!input->isEditing());
        Key(Qt::Key_Escape);
        QVERIFY(!input->isEditing());
        QCOMPARE(input->cellText(0), QStringLiteral("12"));
        QVERIFY(input->hasFocus());
    }

    void editorTakesTextsOfAnyLength() {
        // Far above QLineEdit's default limit of 32767 characters, which would cut the text as
        // soon as the editor took it over and store the shortened text in the cell.
        const QString longText(100000, QLatin1Char('9'));
        input->setCellText(0, longText);
        Key(Qt::Key_F2);
        Type("x");
        QCOMPARE(input->cellText(0), longText + "x");
        Key(Qt::Key_Return);
        QCOMPARE(input->cellText(0), longText + "x");
    }

    void closing_data() {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<int>("clickCol"); // a cell clicked instead, or -1
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("col");
        QTest::newRow("Enter") << QKeySequence(Qt::Key_Return) << -1 << "Input" << 0;
        QTest::newRow("keypad Enter")
            << QKeySequence(Qt::KeypadModifier | Qt::Key_Enter) << -1 << "Input" << 0;
        QTest::newRow("Tab") << QKeySequence(Qt::Key_Tab) << -1 << "Button1" << 0;
        // Qt reports Shift+Tab as the key Backtab, so the row sends that and not Tab with Shift.
        QTest::newRow("Shift+Tab")
            << QKeySequence(Qt::ShiftModifier | Qt::Key_Backtab) << -1 << "Output" << 0;
        QTest::newRow("another cell") << QKeySequence() << 2 << "Input" << 2;
    }
    void closing() {
        QFETCH(QKeySequence, keys);
        QFETCH(int, clickCol);
        QFETCH(QString, focus);
        QFETCH(int, col);
        // Typing opens the editor on cell 0 and stores "15" there. That text must remain in cell 0
        // even when the click makes column 2 current.
        Type("15");
        QVERIFY(input->isEditing());
        if (clickCol >= 0)
            ClickCell(input, clickCol);
        else
            Keys(keys);
        QVERIFY(!input->isEditing());
        QVERIFY(!Editor());
        QCOMPARE(Focused()->objectName(), focus);
        QCOMPARE(input->currentColumn(), col);
        QCOMPARE(input->cellText(0), QStringLiteral("15"));
    }

    void textInAnOpenEditorCountsForTheCommand() {
        SetInput({"1", "-2", "3"});
        Key(Qt::Key_End);
        // Replaces the "3" in the last cell and leaves the editor open, so the command has to work
        // with -9: the row 1, -2, -9 is already in order.
        Type("-9");
        QVERIFY(input->isEditing());
        Click("Button5");
        QVERIFY(!input->isEditing());
        QCOMPARE(CellsOf(output), (QStringList{"1", "-2", "-9"}));
        // Also for a press that does not come from the mouse, as a screen reader's.
        input->setFocus();
        Key(Qt::Key_Home);
        Type("0");
        QVERIFY(input->isEditing());
        // click() on the widget sends no mouse events and moves no focus, so the editor cannot
        // close by losing focus to the button. The command still has to close it and use the 0
        // typed over the 1.
        Button("Button5")->click();
        QVERIFY(!input->isEditing());
        QCOMPARE(CellsOf(output), (QStringList{"0", "-2", "-9"}));
    }

    void outputCannotBeEdited() {
        SetInput({"4", "-4"});
        Click("Button5");
        output->setFocus();
        QTRY_VERIFY(output->hasFocus());
        // On the input grid each of these keys opens the editor, as opening_data() lists.
        for (const Qt::Key key : {Qt::Key_5, Qt::Key_F2, Qt::Key_Return, Qt::Key_Backspace}) {
            Key(key);
            QVERIFY2(!output->isEditing(), qPrintable(QKeySequence(key).toString()));
        }
        Commit(output, QStringLiteral("7"));
        ClickCell(output, 0);
        // The second click falls on a cell that is now current, which would open an editor in the
        // input grid.
        ClickCell(output, 0);
        DoubleClickCell(output, 1);
        QVERIFY(!output->isEditing());
        QCOMPARE(CellsOf(output), (QStringList{"4", "-4"}));
    }
};

SIGNROW_WINDOW_TEST_MAIN(EditingTest)

#include "editing_test.moc"
