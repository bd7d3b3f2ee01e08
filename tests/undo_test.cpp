// Undo and redo in the input grid with its editor closed, for every change to its cells (a
// finished edit, "random", a paste, Delete, a cut), and the changes Delete and Ctrl+X make.
// Inside an open editor the keys are the editor's own.

#include "WindowFixture.h"

#include <QSignalSpy>

class UndoTest : public WindowFixture {
    Q_OBJECT

    // Before each change: a b c d e shown, f g h hidden beyond the fifth column.
    static QStringList Start() { return {"a", "b", "c", "d", "e", "f", "g", "h"}; }

    void Prepare() {
        SetInput(Start());
        input->setColCount(5);
        input->setCurrentColumn(0);
    }
    // Every text the input holds, hidden columns too, and its column count.
    QString State() const {
        return CellsOf(input, 10).join(u'|') + QStringLiteral(" / %1").arg(input->ColCount());
    }
    void Undo() { Key(Qt::Key_Z, Qt::ControlModifier); }

  private slots:
    void undoAndRedo_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("redoKeys"); // 0: Ctrl+Y, 1: Ctrl+Shift+Z

        QTest::newRow("an edit finished by Enter") << "edit"
                                                   << "a|xyz|c|d|e|f|g|h|| / 5" << 0;
        QTest::newRow("an edit finished by moving on") << "edit by F2"
                                                       << "a|b1|c|d|e|f|g|h|| / 5" << 1;
        QTest::newRow("random") << "random"
                                << "" << 0;
        QTest::newRow("a paste with the columns it added") << "paste"
                                                           << "a|b|c|1|2|3|4|h|| / 7" << 1;
        QTest::newRow("Delete on a range") << "delete"
                                           << "a|||||f|g|h|| / 5" << 0;
        QTest::newRow("Ctrl+X") << "cut"
                                << "a|b|||e|f|g|h|| / 5" << 1;
    }
    void undoAndRedo() {
        QFETCH(QString, change);
        QFETCH(QString, after);
        QFETCH(int, redoKeys);
        Prepare();
        const QString before = State();
        if (change == QLatin1String("edit")) {
            Key(Qt::Key_Right);
            Type(QStringLiteral("xyz"));
            Key(Qt::Key_Return);
        } else if (change == QLatin1String("edit by F2")) {
            Key(Qt::Key_Right);
            Key(Qt::Key_F2);
            Type(QStringLiteral("1"));
            Key(Qt::Key_Right); // the caret
            QVERIFY(input->isEditing());
            ClickCell(input, 3);
        } else if (change == QLatin1String("random")) {
            Click("Button3");
            input->setFocus();
            QTRY_VERIFY(input->hasFocus());
            after = State();
            QVERIFY(after != before);
        } else if (change == QLatin1String("paste")) {
            QGuiApplication::clipboard()->setText(QStringLiteral("1\t2\t3\t4"));
            input->setCurrentColumn(3);
            Key(Qt::Key_V, Qt::ControlModifier);
        } else if (change == QLatin1String("delete")) {
            Key(Qt::Key_Right);
            for (int i = 0; i < 3; ++i)
                Key(Qt::Key_Right, Qt::ShiftModifier);
            Key(Qt::Key_Delete);
        } else if (change == QLatin1String("cut")) {
            input->setCurrentColumn(2);
            Key(Qt::Key_Right, Qt::ShiftModifier);
            Key(Qt::Key_X, Qt::ControlModifier);
            QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("c\td"));
        }
        QVERIFY(!input->isEditing());
        QCOMPARE(State(), after);

        Undo();
        QCOMPARE(State(), before);
        if (redoKeys == 0)
            Key(Qt::Key_Y, Qt::ControlModifier);
        else
            Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(State(), after);
        Undo();
        QCOMPARE(State(), before);
    }

    // Each step undoes one change, the latest first; an edit that changed nothing is no step.
    void stepByStep() {
        Prepare();
        Type(QStringLiteral("1"));
        Key(Qt::Key_Return);
        Key(Qt::Key_Right);
        Type(QStringLiteral("2"));
        Key(Qt::Key_Return);
        Key(Qt::Key_F2);
        Key(Qt::Key_Return); // opened and closed, nothing changed
        QCOMPARE(CellsOf(input), (QStringList{"1", "2", "c", "d", "e"}));
        Undo();
        QCOMPARE(CellsOf(input), (QStringList{"1", "b", "c", "d", "e"}));
        Undo();
        QCOMPARE(CellsOf(input), (QStringList{"a", "b", "c", "d", "e"}));
        // Redo goes forward again; a new change drops what was left to redo.
        Key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(CellsOf(input), (QStringList{"1", "b", "c", "d", "e"}));
        input->setCurrentColumn(4);
        Key(Qt::Key_Delete);
        Key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(CellsOf(input), (QStringList{"1", "b", "c", "d", ""}));
    }

    void undoingAPasteKeepsColumnsAddedSince() {
        Prepare();
        QGuiApplication::clipboard()->setText(QStringLiteral("1\t2\t3"));
        input->setCurrentColumn(4);
        Key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(input->ColCount(), 7);
        Click("Button1"); // "+"
        input->setFocus();
        QTRY_VERIFY(input->hasFocus());
        Undo();
        QCOMPARE(input->ColCount(), 8);
        QCOMPARE(CellsOf(input), (QStringList{"a", "b", "c", "d", "e", "f", "g", "h"}));
    }

    // A step brings back the columns it needs after "-": what it puts back is shown.
    void undoAndRedoKeepTheirColumns_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("after");
        QTest::newRow("redo of a paste that added columns, after \"-\"")
            << "paste 1..8 at 0, undo, -, redo"
            << "1|2|3|4|5|6|7|8|| / 8";
        QTest::newRow("undo of an edit in a column \"-\" hid")
            << "edit column 4, -, undo"
            << "a|b|c|d|e|f|g|h|| / 5";
        QTest::newRow("undo of a paste after \"+\" keeps the columns added")
            << "paste 1..3 at 4, +, undo"
            << "a|b|c|d|e|f|g|h|| / 8";
        QTest::newRow("undo of a paste untouched since takes its columns away")
            << "paste 1..3 at 4, undo"
            << "a|b|c|d|e|f|g|h|| / 5";
    }
    void undoAndRedoKeepTheirColumns() {
        QFETCH(QString, steps);
        QFETCH(QString, after);
        Prepare();
        for (const QString &step : steps.split(QStringLiteral(", "))) {
            if (step.startsWith(QLatin1String("paste"))) {
                const QStringList words = step.split(u' ');
                const int last = words[1].section(QStringLiteral(".."), 1).toInt();
                QStringList cells;
                for (int i = 1; i <= last; ++i)
                    cells << QString::number(i);
                QGuiApplication::clipboard()->setText(cells.join(u'\t'));
                input->setCurrentColumn(words[3].toInt());
                Key(Qt::Key_V, Qt::ControlModifier);
            } else if (step == QLatin1String("edit column 4")) {
                input->setCurrentColumn(4);
                Type(QStringLiteral("x"));
                Key(Qt::Key_Return);
            } else if (step == QLatin1String("-") || step == QLatin1String("+")) {
                Click(step == QLatin1String("-") ? "Button2" : "Button1");
                input->setFocus();
                QTRY_VERIFY(input->hasFocus());
            } else if (step == QLatin1String("undo")) {
                Undo();
            } else if (step == QLatin1String("redo")) {
                Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            }
        }
        QCOMPARE(State(), after);
    }

    // A paste or Delete that covers every text from the first column on trades the row's
    // storage with its step instead of copying into room made beside it: its step keeps only
    // the texts it replaced, and undo and redo, also across a later change, give the same rows
    // as an exchange of the range.
    void aChangeOverTheWholeRowTradesStorage_data() {
        // "a..h": Prepare(); "a..h shown": all eight shown; "long": texts longer than a slot;
        // "none": an empty grid
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("later"); // a change made after it, undone first
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("traded"); // the step keeps far less than the pasted row
        QTest::newRow("a long paste into an empty grid")
            << "none" << "paste 100000" << "" << "0|1|2|3|4|five, long|6|7|8|9 / 100000" << true;
        QTest::newRow("a long paste over every text")
            << "a..h" << "paste 100000" << "" << "0|1|2|3|4|five, long|6|7|8|9 / 100000" << true;
        QTest::newRow("then an edit, undone and redone with it")
            << "a..h" << "paste 100000" << "edit column 3" << "0|1|2|x|4|five, long|6|7|8|9 / 100000"
            << true;
        QTest::newRow("a long paste over long texts, then an edit")
            << "long" << "paste 100000" << "edit column 3" << "0|1|2|x|4|five, long|6|7|8|9 / 100000"
            << true;
        QTest::newRow("a short paste, texts left past it")
            << "a..h" << "paste 3" << "" << "0|1|2|d|e|f|g|h|| / 5" << false;
        QTest::newRow("Delete on the whole row")
            << "a..h shown" << "delete all" << "edit column 3" << "|||x|||||| / 8" << true;
    }
    void aChangeOverTheWholeRowTradesStorage() {
        QFETCH(QString, start);
        QFETCH(QString, change);
        QFETCH(QString, later);
        QFETCH(QString, after);
        QFETCH(bool, traded);
        if (start.startsWith(QLatin1String("a..h"))) {
            Prepare();
            if (start.endsWith(QLatin1String("shown")))
                input->setColCount(8);
        } else {
            SetInput(start == QLatin1String("long")
                         ? QStringList{"a text of many bytes", "b", "", "-123456789012"}
                         : QStringList{});
            input->setCurrentColumn(0);
        }
        const QString before = State();
        if (change.startsWith(QLatin1String("paste"))) {
            const int count = change.section(u' ', 1).toInt();
            QStringList cells;
            for (int i = 0; i < count; ++i)
                cells << (i == 5 ? QStringLiteral("five, long") : QString::number(i));
            QGuiApplication::clipboard()->setText(cells.join(u'\t'));
            Key(Qt::Key_V, Qt::ControlModifier);
        } else {
            input->selectAll();
            Key(Qt::Key_Delete);
            input->setCurrentColumn(0);
        }
        const std::size_t stepBytes = input->undoBytes();
        // A step that copied 100,000 columns would keep 800 KB.
        if (traded)
            QVERIFY2(stepBytes < 4096, qPrintable(QString::number(stepBytes)));
        const QString changed = State();
        if (!later.isEmpty()) {
            input->setCurrentColumn(3);
            Type(QStringLiteral("x"));
            Key(Qt::Key_Return);
        }
        QCOMPARE(State(), after);
        for (int round = 0; round < 2; ++round) {
            if (!later.isEmpty()) {
                Undo();
                QCOMPARE(State(), changed);
            }
            Undo();
            QCOMPARE(State(), before);
            Key(Qt::Key_Y, Qt::ControlModifier);
            QCOMPARE(State(), changed);
            if (!later.isEmpty())
                Key(Qt::Key_Y, Qt::ControlModifier);
            QCOMPARE(State(), after);
        }
    }

    // "random" over a row it covers whole keeps that row in its step as it was, values and
    // all, with no copy of texts; a paste over "random"'s values trades them the same way.
    void randomKeepsTheRowItReplacesAsItWas() {
        constexpr int columns = 1000;
        SetInput({"a", "a text longer than a slot", "c"});
        input->setColCount(columns);
        input->setCurrentColumn(0);
        std::vector<QString> states{State()};
        Click("Button3");
        QVERIFY2(input->undoBytes() < 4096, qPrintable(QString::number(input->undoBytes())));
        states.push_back(State());
        const std::size_t first = input->undoBytes();
        Click("Button3");
        states.push_back(State());
        // The second step keeps the first one's values: 4 bytes a column, not 8 of texts.
        const std::size_t second = input->undoBytes() - first;
        QVERIFY2(second < std::size_t{5} * columns, qPrintable(QString::number(second)));
        input->setFocus();
        QTRY_VERIFY(input->hasFocus());
        QStringList pasted;
        for (int c = 0; c < columns; ++c)
            pasted << QString::number(c % 7 - 3);
        QGuiApplication::clipboard()->setText(pasted.join(u'\t'));
        input->setCurrentColumn(0);
        const std::size_t beforePaste = input->undoBytes();
        Key(Qt::Key_V, Qt::ControlModifier);
        states.push_back(State());
        QCOMPARE(states.back(), QStringLiteral("-3|-2|-1|0|1|2|3|-3|-2|-1 / 1000"));
        // The paste's step keeps the values it replaced, not their texts.
        QVERIFY(input->undoBytes() - beforePaste < std::size_t{5} * columns);
        for (std::size_t i = states.size() - 1; i > 0; --i) {
            Undo();
            QCOMPARE(State(), states[i - 1]);
        }
        for (std::size_t i = 1; i < states.size(); ++i) {
            Key(Qt::Key_Y, Qt::ControlModifier);
            QCOMPARE(State(), states[i]);
        }
    }

    // Steps go oldest first once what they keep passes the budget, down to the newest, which
    // stays whatever it costs; each kept step still undoes to the row it was made on.
    void theOldestStepsGoPastTheBudget() {
        constexpr int columns = 1000000;
        input->setColCount(columns);
        std::vector<QStringList> rows; // the first cells after each press
        constexpr int presses = 24; // a step keeps the row before: 4 MB of values
        for (int i = 0; i < presses; ++i) {
            input->setFocus();
            Click("Button3");
            rows.push_back(CellsOf(input, 4));
        }
        const int kept = input->undoSteps();
        QVERIFY2(kept >= 1 && kept < presses, qPrintable(QString::number(kept)));
        QVERIFY(input->undoBytes() <= TStringGrid::UndoBudget);
        // One step more would not have fitted.
        QVERIFY(input->undoBytes() + input->undoBytes() / kept > TStringGrid::UndoBudget);
        for (int i = 0; i < kept; ++i)
            input->undo();
        QVERIFY(!input->canUndo());
        QCOMPARE(CellsOf(input, 4), rows[static_cast<std::size_t>(presses - kept - 1)]);

        // A step larger than the whole budget is still kept, alone: a text past the row that
        // "random" writes has its step copy the texts it overwrites, 72 MB.
        input->setColCount(9 * columns + 1);
        input->setCellText(9 * columns, QStringLiteral("past"));
        input->setColCount(9 * columns);
        Click("Button3");
        QCOMPARE(input->undoSteps(), 1);
        QVERIFY(input->undoBytes() > TStringGrid::UndoBudget);
        QCOMPARE(input->redoSteps(), 0);
    }

    void insideAnOpenEditorTheKeysAreTheEditors() {
        Prepare();
        Click("Button3"); // a change the grid could undo
        input->setFocus();
        QTRY_VERIFY(input->hasFocus());
        const QStringList random = CellsOf(input);
        input->setCellText(0, QStringLiteral("ab"));
        Key(Qt::Key_F2);
        Type(QStringLiteral("c"));
        QCOMPARE(Editor()->text(), QStringLiteral("abc"));
        Undo();
        QVERIFY(input->isEditing());
        QCOMPARE(Editor()->text(), QStringLiteral("ab"));
        Key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(Editor()->text(), QStringLiteral("abc"));
        Key(Qt::Key_Return);
        QCOMPARE(CellsOf(input).mid(1), random.mid(1));
        // Closed again, the grid's undo takes the whole edit back.
        Undo();
        QCOMPARE(input->cellText(0), QStringLiteral("ab"));
    }

    void deleteEmptiesTheCurrentCellOrTheRange() {
        Prepare();
        input->setCurrentColumn(2);
        QSignalSpy changed(input->model(), &QAbstractItemModel::dataChanged);
        Key(Qt::Key_Delete);
        QCOMPARE(CellsOf(input), (QStringList{"a", "b", "", "d", "e"}));
        QVERIFY(!input->isEditing());
        Key(Qt::Key_Home, Qt::ShiftModifier);
        Key(Qt::Key_Delete);
        QCOMPARE(CellsOf(input, 8), (QStringList{"", "", "", "d", "e", "f", "g", "h"}));
        QCOMPARE(changed.count(), 2); // one notice for each, however many cells
        QCOMPARE(input->currentColumn(), 0);
        QCOMPARE(SelectedColumns(input), (QList<int>{0, 1, 2}));
    }

    void theOutputTakesNoChange() {
        SetInput({"3", "-1"});
        Click("Button5");
        output->setFocus();
        QTRY_VERIFY(output->hasFocus());
        QSignalSpy changed(output->model(), &QAbstractItemModel::dataChanged);
        Key(Qt::Key_Delete);
        Key(Qt::Key_X, Qt::ControlModifier);
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(CellsOf(output), (QStringList{"3", "-1"}));
        QCOMPARE(CellsOf(input), (QStringList{"3", "-1"}));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    }
};

SIGNROW_WINDOW_TEST_MAIN(UndoTest)

#include "undo_test.moc"
