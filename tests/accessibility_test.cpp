// The window as a screen reader sees it: a frame with its title, the grids as tables of cells,
// which cell is focused and what a reader is told when that or the selection changes, cells that
// go away under a reader, the open cell editor inside its cell, rows of a million columns, the
// buttons' press action, and the error box as an alert with its message.
#include "TApplication.h"
#include "TErrorBox.h"
#include "TStringGrid.h"
#include "TStringGridAccessible.h"
#include "UnitMain.h"
#include "WindowFixture.h"

#include <QAccessible>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QtTest/QTest>

#include <memory>
#include <vector>

namespace {

QAccessibleInterface *Iface(QObject *object) {
    return QAccessible::queryAccessibleInterface(object);
}

QAccessibleTableInterface *Table(TStringGrid *grid) {
    QAccessibleInterface *iface = Iface(grid);
    return iface ? iface->tableInterface() : nullptr;
}

TStringGridAccessible *GridIface(TStringGrid *grid) {
    return dynamic_cast<TStringGridAccessible *>(Iface(grid));
}

QAccessibleInterface *Cell(TStringGrid *grid, int col) {
    return Table(grid)->cellAt(0, col);
}

QStringList CellNames(TStringGrid *grid) {
    QStringList names;
    for (int c = 0; c < Table(grid)->columnCount(); ++c)
        names << Cell(grid, c)->text(QAccessible::Name);
    return names;
}

void Collect(QAccessibleInterface *iface, QAccessible::Role role,
             std::vector<QAccessibleInterface *> &found, int depth = 0) {
    if (!iface || depth > 8)
        return;
    if (iface->role() == role)
        found.push_back(iface);
    for (int i = 0; i < iface->childCount(); ++i)
        Collect(iface->child(i), role, found, depth + 1);
}

// Takes the notifications in place of the platform while it lives, then puts back the handler
// that was there before.
class HeardEvents {
  public:
    HeardEvents() : m_previous(QAccessible::installUpdateHandler(&Record)) { s_heard.clear(); }
    ~HeardEvents() {
        QAccessible::installUpdateHandler(m_previous);
        s_heard.clear();
    }
    HeardEvents(const HeardEvents &) = delete;
    HeardEvents &operator=(const HeardEvents &) = delete;

    // The children named by the notifications of one kind about an object, in the order they
    // came; -1 names the object itself.
    static std::vector<int> Children(QObject *object, QAccessible::Event type) {
        std::vector<int> children;
        for (const Heard &heard : s_heard) {
            if (heard.object == object && heard.type == type)
                children.push_back(heard.child);
        }
        return children;
    }
    static std::size_t Count(QObject *object, QAccessible::Event type) {
        return Children(object, type).size();
    }
    static void Clear() { s_heard.clear(); }

  private:
    struct Heard {
        QAccessible::Event type;
        QObject *object;
        int child;
    };
    static void Record(QAccessibleEvent *event) {
        s_heard.push_back({event->type(), event->object(), event->child()});
    }
    static inline std::vector<Heard> s_heard;
    QAccessible::UpdateHandler m_previous;
};

} // namespace

class AccessibilityTest : public WindowFixture {
    Q_OBJECT

  private:
    // Keys straight to the focused widget: sent through the window, the first key brings a
    // second focus notice for the same cell, which would blur what the notices tests count.
    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Focused(), key, modifiers);
    }
    static bool CellFocused(TStringGrid *grid, int col) { return Cell(grid, col)->state().focused; }

  private slots:
    // The grids tell a reader about changes only while one is listening. Offscreen there is no
    // bridge to a screen reader to say so, so the test says it as a bridge would.
    void initTestCase() {
        QPlatformAccessibility *platform =
            QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY(platform);
        platform->setActive(true);
        QVERIFY(QAccessible::isActive());
    }

    void gridsAreTablesOfCellsWithoutHeaders() {
        std::vector<QAccessibleInterface *> tables;
        Collect(Iface(form.get()), QAccessible::Table, tables);
        QCOMPARE(tables.size(), std::size_t{2});
        QCOMPARE(tables[0], Iface(input));
        QCOMPARE(tables[1], Iface(output));
        for (TStringGrid *grid : {input, output}) {
            QAccessibleInterface *table = Iface(grid);
            QCOMPARE(table->text(QAccessible::Name),
                     grid == input ? QStringLiteral("Input") : QStringLiteral("Output"));
            QVERIFY(table->state().focusable);
            QCOMPARE(table->tableInterface()->rowCount(), 1);
            QCOMPARE(table->tableInterface()->columnCount(), 5);
            QCOMPARE(table->childCount(), 5);
            QVERIFY(!table->tableInterface()->caption());
            QVERIFY(!table->child(5));
            QVERIFY(!table->child(6));
            QVERIFY(!table->child(-1));
            for (int c = 0; c < 5; ++c) {
                QAccessibleInterface *cell = table->child(c);
                QVERIFY(cell && cell->isValid());
                QCOMPARE(cell->role(), QAccessible::Cell);
                QCOMPARE(cell, table->tableInterface()->cellAt(0, c));
                QCOMPARE(cell->parent(), table);
                QCOMPARE(table->indexOfChild(cell), c);
                QAccessibleTableCellInterface *cellIface = cell->tableCellInterface();
                QVERIFY(cellIface);
                QCOMPARE(cellIface->rowIndex(), 0);
                QCOMPARE(cellIface->columnIndex(), c);
                QCOMPARE(cellIface->table(), table);
                QVERIFY(cellIface->columnHeaderCells().isEmpty());
                QVERIFY(cellIface->rowHeaderCells().isEmpty());
                QVERIFY(cell->state().selectable);
                QCOMPARE(cell->window(), form->windowHandle());
            }
            // The fifth column is cut off by the grid's edge: on screen it is out of view. Cells
            // are 64 by 24 pixels, each followed by its 1-pixel line.
            const QPoint cells = grid->viewport()->mapToGlobal(QPoint(0, 0));
            for (int c = 0; c < 4; ++c) {
                QAccessibleInterface *cell = table->child(c);
                const QRect rect = cell->rect();
                QCOMPARE(rect, QRect(cells + QPoint(65 * c, 0), QSize(64, 24)));
                QCOMPARE(table->childAt(rect.center().x(), rect.center().y()), cell);
                QVERIFY(!cell->state().invisible);
            }
            const QPoint outside = grid->mapToGlobal(QPoint(-5, -5));
            QVERIFY(!table->childAt(outside.x(), outside.y()));
            // A cell of another grid is no child of this one.
            TStringGrid *other = grid == input ? output : input;
            QCOMPARE(table->indexOfChild(Cell(other, 0)), -1);
            QCOMPARE(table->indexOfChild(Iface(Button("Button1"))), -1);
        }
        QVERIFY(Cell(input, 0)->state().editable);
        QVERIFY(!Cell(output, 0)->state().editable);
    }

    void cellsReadWhatTheGridsShow() {
        // Typed the way a user types: each text opens the editor, Enter closes it.
        for (const QString text : {"+007", "$1F", "-0"}) {
            Type(text);
            Key(Qt::Key_Return);
            Key(Qt::Key_Right);
        }
        Click("Button2");
        Click("Button2");
        QCOMPARE(CellNames(input), (QStringList{"+007", "$1F", "-0"}));
        // A held cell reads the text of the moment.
        QAccessibleInterface *first = Cell(input, 0);
        input->setCellText(0, "12");
        QCOMPARE(first->text(QAccessible::Name), QStringLiteral("12"));
        QCOMPARE(first->text(QAccessible::Value), QStringLiteral("12"));
        input->setCellText(0, "+007");

        Click("Button5");
        QCOMPARE(Table(output)->columnCount(), 3);
        QCOMPARE(CellNames(output), (QStringList{"7", "31", "0"}));
        const QStringList values{"7", "31", "0"};
        for (int c = 0; c < 3; ++c)
            QCOMPARE(Cell(output, c)->text(QAccessible::Value), values[c]);
    }

    void onlyTheFocusedGridsCurrentCellIsFocused() {
        // Both grids have a current cell, column 0; the input grid has the focus.
        QCOMPARE(output->currentIndex().column(), 0);
        QVERIFY(CellFocused(input, 0));
        QVERIFY(!CellFocused(output, 0));
        QVERIFY(Iface(input)->state().focused);
        QVERIFY(!Iface(output)->state().focused);
        QCOMPARE(Iface(input)->focusChild(), Cell(input, 0));
        QVERIFY(!Iface(output)->focusChild());

        Key(Qt::Key_Right);
        QVERIFY(CellFocused(input, 1));
        QVERIFY(!CellFocused(input, 0));
        QCOMPARE(Iface(input)->focusChild(), Cell(input, 1));

        for (int i = 0; i < 6; ++i)
            Key(Qt::Key_Tab);
        QTRY_COMPARE(Focused(), static_cast<QWidget *>(output));
        QVERIFY(CellFocused(output, 0));
        QVERIFY(!CellFocused(input, 1));
        QVERIFY(!Iface(input)->focusChild());
        QCOMPARE(Iface(output)->focusChild(), Cell(output, 0));
        Key(Qt::Key_End);
        QVERIFY(CellFocused(output, 4));
        QVERIFY(!Cell(output, 4)->state().invisible); // scrolled into view

        for (int i = 0; i < 6; ++i)
            Key(Qt::Key_Tab, Qt::ShiftModifier);
        QTRY_COMPARE(Focused(), static_cast<QWidget *>(input));
        QVERIFY(CellFocused(input, 1));
        QVERIFY(!CellFocused(output, 4));
        QVERIFY(!Iface(output)->focusChild());

        // While the cell editor is open it has the focus, not the cell under it.
        Key(Qt::Key_F2);
        QVERIFY(input->isEditing());
        QVERIFY(!CellFocused(input, 1));
        QAccessibleInterface *editor = Iface(input)->focusChild();
        QVERIFY(editor);
        QCOMPARE(editor->role(), QAccessible::EditableText);
    }

    void focusNoticesNameTheCurrentCell() {
        HeardEvents heard;
        // The grid with the focus names each new current cell by its column.
        Key(Qt::Key_Right);
        Key(Qt::Key_End);
        Key(Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(heard.Children(input, QAccessible::Focus), (std::vector<int>{1, 4, 3}));

        // The grid without the focus keeps quiet about its current cell, whatever moves it.
        output->setCurrentColumn(3);
        output->setColCount(2);
        QCOMPARE(output->currentColumn(), 1);
        QCOMPARE(heard.Count(output, QAccessible::Focus), std::size_t{0});

        // Gaining the focus: Qt names the grid, then the grid names its current cell, the last
        // word a reader hears.
        heard.Clear();
        Key(Qt::Key_Tab, Qt::ShiftModifier);
        QTRY_COMPARE(Focused(), static_cast<QWidget *>(output));
        QTRY_COMPARE(heard.Children(output, QAccessible::Focus), (std::vector<int>{-1, 1}));
        QCOMPARE(heard.Count(input, QAccessible::Focus), std::size_t{0});

        // Closing the cell editor gives the focus back to the grid, and the reader the cell.
        heard.Clear();
        Key(Qt::Key_Tab);
        QTRY_COMPARE(Focused(), static_cast<QWidget *>(input));
        Key(Qt::Key_F2);
        QVERIFY(input->isEditing());
        QTest::qWait(0);
        heard.Clear();
        Key(Qt::Key_Return);
        QVERIFY(!input->isEditing());
        QTRY_COMPARE(heard.Children(input, QAccessible::Focus), (std::vector<int>{-1, 3}));

        // Focus that moves on before the cell is named leaves nothing to name.
        heard.Clear();
        output->setFocus(Qt::OtherFocusReason);
        input->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(heard.Children(input, QAccessible::Focus), (std::vector<int>{-1, 3}));
        QCOMPARE(heard.Children(output, QAccessible::Focus), std::vector<int>{-1});
    }

    // A change to the current cell's text or to the range around it, without a move, tells the
    // cell anew, as a new object, for a reader to speak; a move tells its cell once. The
    // current cell of a range says how many cells are selected.
    void changesOnTheCurrentCellAreToldAnew_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<std::vector<int>>("focus"); // the Focus notices, by column
        QTest::addColumn<bool>("newCell");           // the current cell is a new object
        QTest::addColumn<QString>("description");
        QTest::newRow("Delete") << "Delete" << std::vector<int>{2} << true << "";
        QTest::newRow("Ctrl+X") << "Ctrl+X" << std::vector<int>{2} << true << "";
        QTest::newRow("Ctrl+Z") << "Ctrl+Z" << std::vector<int>{2} << true << "";
        QTest::newRow("Ctrl+A") << "Ctrl+A" << std::vector<int>{2} << true << "5 cells selected";
        QTest::newRow("Shift+Right")
            << "Shift+Right" << std::vector<int>{3} << false << "2 cells selected";
        QTest::newRow("Right") << "Right" << std::vector<int>{3} << false << "";
        QTest::newRow("typing in the editor") << "type" << std::vector<int>{} << false << "";
    }
    void changesOnTheCurrentCellAreToldAnew() {
        QFETCH(QString, action);
        QFETCH(std::vector<int>, focus);
        QFETCH(bool, newCell);
        QFETCH(QString, description);
        SetInput({"a", "b", "c", "d", "e"});
        input->setCurrentColumn(2);
        if (action == QLatin1String("Ctrl+Z"))
            input->setCellText(2, QStringLiteral("x"));
        QTest::qWait(0);
        QAccessibleInterface *before = Cell(input, 2);
        HeardEvents heard;
        if (action == QLatin1String("Delete"))
            Key(Qt::Key_Delete);
        else if (action == QLatin1String("Ctrl+X"))
            Key(Qt::Key_X, Qt::ControlModifier);
        else if (action == QLatin1String("Ctrl+Z"))
            Key(Qt::Key_Z, Qt::ControlModifier);
        else if (action == QLatin1String("Ctrl+A"))
            Key(Qt::Key_A, Qt::ControlModifier);
        else if (action == QLatin1String("Shift+Right"))
            Key(Qt::Key_Right, Qt::ShiftModifier);
        else if (action == QLatin1String("Right"))
            Key(Qt::Key_Right);
        else
            QTest::keyClicks(Focused(), QStringLiteral("12"));
        QTest::qWait(20);
        QCOMPARE(heard.Children(input, QAccessible::Focus), focus);
        QAccessibleInterface *current = Cell(input, input->currentColumn());
        QCOMPARE(current != before, newCell || input->currentColumn() != 2);
        QCOMPARE(current->text(QAccessible::Name), input->cellText(input->currentColumn()).isEmpty()
                                                       ? QStringLiteral("blank")
                                                       : input->cellText(input->currentColumn()));
        QCOMPARE(current->text(QAccessible::Description), description);
        // The cell a reader held before is still a cell of its column.
        QVERIFY(before->isValid());
    }

    void aSelectionChangeIsOneNotice() {
        HeardEvents heard;
        for (TStringGrid *grid : {input, output}) {
            grid->setColCount(1000000);
            grid->setFocus();
            QTRY_COMPARE(Focused(), static_cast<QWidget *>(grid));
            heard.Clear();
            Key(Qt::Key_End, Qt::ShiftModifier); // selects the whole row
            QCOMPARE(heard.Count(grid, QAccessible::SelectionWithin), std::size_t{1});
            Key(Qt::Key_Home); // and collapses it onto the first cell
            QCOMPARE(heard.Count(grid, QAccessible::SelectionWithin), std::size_t{2});
            for (const auto type :
                 {QAccessible::Selection, QAccessible::SelectionAdd, QAccessible::SelectionRemove})
                QCOMPARE(heard.Count(grid, type), std::size_t{0});
        }
    }

    void aHeldCellOfARemovedColumnTurnsInvalid() {
        SetInput({"a", "b", "c", "d", "e"});
        QAccessibleInterface *last = Cell(input, 4);
        QAccessibleInterface *before = Cell(input, 3);
        const QAccessible::Id lastId = QAccessible::uniqueId(last);
        Click("Button2");
        QCOMPARE(Table(input)->columnCount(), 4);
        QVERIFY(!last->isValid());
        QVERIFY(last->state().invalid);
        QCOMPARE(last->text(QAccessible::Name), QString());
        QCOMPARE(last->rect(), QRect());
        QCOMPARE(last->tableCellInterface()->columnIndex(), -1);
        QVERIFY(!last->tableCellInterface()->isSelected());
        QCOMPARE(Iface(input)->indexOfChild(last), -1);
        QVERIFY(!Table(input)->cellAt(0, 4));
        // Until the grid goes, the cache still knows it, so a reader asking by id is safe too.
        QCOMPARE(QAccessible::accessibleInterface(lastId), last);
        QVERIFY(before->isValid());
        QCOMPARE(before->text(QAccessible::Name), QStringLiteral("d"));

        // The column comes back with its text, as a new cell; the held one stays invalid.
        Click("Button1");
        QAccessibleInterface *again = Cell(input, 4);
        QVERIFY(again && again != last);
        QCOMPARE(again->text(QAccessible::Name), QStringLiteral("e"));
        QVERIFY(!last->isValid());

        // The output grid shrinks under a reader in "выполнить".
        QAccessibleInterface *outputLast = Cell(output, 4);
        SetInput({"1", "-1"});
        Click("Button5");
        QCOMPARE(Table(output)->columnCount(), 2);
        QVERIFY(!outputLast->isValid());
        QCOMPARE(CellNames(output), (QStringList{"1", "-1"}));
        QVERIFY(output->currentIndex().isValid());
    }

    void interfacesGoWithTheGrid() {
        QAccessibleInterface *last = Cell(input, 4);
        const QAccessible::Id retired = QAccessible::uniqueId(last);
        const QAccessible::Id live = QAccessible::uniqueId(Cell(input, 0));
        const QAccessible::Id table = QAccessible::uniqueId(Iface(input));
        const QAccessible::Id outputCell = QAccessible::uniqueId(Cell(output, 2));
        Click("Button2");
        QVERIFY(!last->isValid());
        form.reset();
        for (const QAccessible::Id id : {retired, live, table, outputCell})
            QVERIFY(!QAccessible::accessibleInterface(id));
    }

    void aMillionColumnsCostOnlyTheCellsAskedFor() {
        constexpr int n = 1000000;
        input->setColCount(n);
        input->setCellText(n - 1, "last");
        TStringGridAccessible *grid = GridIface(input);
        QVERIFY(grid);
        const int before = grid->CellInterfaceCount();
        QCOMPARE(grid->columnCount(), n);
        QCOMPARE(grid->childCount(), n);
        QAccessibleInterface *cell = grid->cellAt(0, n - 1);
        QVERIFY(cell && cell->isValid());
        QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("last"));
        QCOMPARE(cell->tableCellInterface()->columnIndex(), n - 1);
        QVERIFY(cell->state().invisible);
        QCOMPARE(grid->child(n - 1), cell);
        QCOMPARE(grid->indexOfChild(cell), n - 1);
        QCOMPARE(grid->CellInterfaceCount(), before + 1);

        Key(Qt::Key_End);
        QCOMPARE(grid->focusChild(), cell);
        QVERIFY(cell->state().focused);
        QVERIFY(!cell->state().invisible);

        // A selection across the whole row is counted from its ranges, making no cells beyond
        // the new current one, which the reader is told about.
        Key(Qt::Key_Home, Qt::ShiftModifier);
        const int afterMove = grid->CellInterfaceCount();
        QCOMPARE(grid->selectedCellCount(), n);
        QVERIFY(grid->isColumnSelected(0));
        QVERIFY(grid->isColumnSelected(n - 1));
        QVERIFY(grid->isRowSelected(0));
        QCOMPARE(grid->selectedRowCount(), 1);
        QCOMPARE(grid->selectedColumnCount(), n);
        QVERIFY(cell->state().selected);
        QCOMPARE(grid->CellInterfaceCount(), afterMove);
        Key(Qt::Key_End);
        QCOMPARE(grid->selectedCellCount(), 1);
        QCOMPARE(grid->selectedCells(), QList<QAccessibleInterface *>{cell});
        QCOMPARE(grid->selectedColumns(), QList<int>{n - 1});
        QVERIFY(!grid->isRowSelected(0));
    }

    void theWindowIsAFrameAndAnEmptyCellIsBlank() {
        QAccessibleInterface *window = Iface(form.get());
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Form1"));
        // A reader passes over a cell without a name in silence; its value stays its text.
        SetInput({"", "0", " "});
        const QStringList names{"blank", "0", " "};
        for (int c = 0; c < 3; ++c) {
            QCOMPARE(Cell(input, c)->text(QAccessible::Name), names[c]);
            QCOMPARE(Cell(input, c)->text(QAccessible::Value), input->cellText(c));
        }
        QCOMPARE(CellNames(output), QStringList(5, QStringLiteral("blank")));
    }

    // F2, Enter and typing open the editor (a click does as Enter does); each time it is a text
    // named by its grid inside the current cell, holding the cell's text, and gone from the cell
    // again once it closes.
    void theOpenEditorIsANamedTextInsideItsCell() {
        struct Case {
            Qt::Key key;
            QString text; // after the key
            int caret;
        };
        for (const Case &c : {Case{Qt::Key_F2, "-12", 3}, Case{Qt::Key_Return, "-12", 3},
                              Case{Qt::Key_7, "7", 1}}) {
            SetInput({"x", "-12"});
            input->setCurrentColumn(1);
            QAccessibleInterface *cell = Cell(input, 1);
            QCOMPARE(cell->childCount(), 0);
            Key(c.key);
            QLineEdit *editor = Editor();
            QVERIFY(editor);
            QAccessibleInterface *text = Iface(editor);
            QCOMPARE(cell->childCount(), 1);
            QCOMPARE(cell->child(0), text);
            QCOMPARE(cell->indexOfChild(text), 0);
            QCOMPARE(text->parent(), cell);
            QCOMPARE(Iface(input)->focusChild(), text);
            QCOMPARE(text->role(), QAccessible::EditableText);
            QCOMPARE(text->text(QAccessible::Name), QStringLiteral("Input"));
            QCOMPARE(text->text(QAccessible::Value), c.text);
            QVERIFY(text->state().focused);
            QVERIFY(text->state().editable);
            QAccessibleTextInterface *chars = text->textInterface();
            QVERIFY(chars);
            QCOMPARE(chars->characterCount(), c.text.size());
            // Offsets beyond either end are the ends.
            QCOMPARE(chars->text(-5, 99), c.text);
            QCOMPARE(chars->characterRect(static_cast<int>(c.text.size())), QRect());
            QVERIFY(chars->characterRect(0).isValid());
            QCOMPARE(chars->cursorPosition(), c.caret);
            Key(Qt::Key_Return);
            QVERIFY(!Editor());
            QCOMPARE(cell->childCount(), 0);
            QVERIFY(!cell->child(0));
        }
    }

    void aReaderEditsAsTypingDoes() {
        SetInput({"12"});
        Key(Qt::Key_F2);
        QAccessibleEditableTextInterface *edit = Iface(Editor())->editableTextInterface();
        QVERIFY(edit);
        edit->insertText(0, QStringLiteral("-"));
        QCOMPARE(input->cellText(0), QStringLiteral("-12"));
        edit->replaceText(1, 99, QStringLiteral("7"));
        QCOMPARE(input->cellText(0), QStringLiteral("-7"));
        edit->deleteText(0, 1);
        QCOMPARE(input->cellText(0), QStringLiteral("7"));
    }

    void theErrorBoxIsAnAlertWithItsMessage() {
        // Qt's own interface for a text view warns on standard error when a reader asks at the
        // end of the text, as flat review does.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("QTextCursor")));
        const QString message = QStringLiteral("'1\r\n5' is not a valid integer value.");
        QAccessible::Role role{};
        QString name, description, read;
        int count = -1, start = -2, end = -2;
        QRect pastEnd, last;
        BoxWatcher watcher([&](TErrorBox *box) {
            QAccessibleInterface *alert = Iface(box);
            role = alert->role();
            name = alert->text(QAccessible::Name);
            description = alert->text(QAccessible::Description);
            QAccessibleTextInterface *text =
                Iface(box->findChild<QPlainTextEdit *>())->textInterface();
            count = text->characterCount();
            read = text->text(0, count);
            text->textAtOffset(count, QAccessible::LineBoundary, &start, &end);
            text->textBeforeOffset(count, QAccessible::LineBoundary, &start, &end);
            text->textAfterOffset(count, QAccessible::CharBoundary, &start, &end);
            pastEnd = text->characterRect(count);
            last = text->characterRect(count - 1);
            BoxWatcher::ClickOk(box);
        });
        SetInput({"1\r\n5"});
        Click("Button5");
        QCOMPARE(watcher.Seen().size(), std::size_t{1});
        QCOMPARE(role, QAccessible::AlertMessage);
        QCOMPARE(name, TApplication::Title());
        QCOMPARE(description, message);
        QCOMPARE(count, message.size());
        QCOMPARE(read, message);
        QCOMPARE(pastEnd, QRect());
        QVERIFY(last.isValid());
    }

    void buttonsKeepTheirPressAction() {
        for (const DesignedControl &control : DesignedControls) {
            if (!QByteArray(control.name).startsWith("Button"))
                continue;
            QAccessibleInterface *button = Iface(Button(control.name));
            QVERIFY(button);
            QCOMPARE(button->role(), QAccessible::PushButton);
            QCOMPARE(button->text(QAccessible::Name), QString::fromUtf8(control.caption));
            QVERIFY(button->actionInterface());
            QVERIFY(button->actionInterface()->actionNames().contains(
                QAccessibleActionInterface::pressAction()));
        }
        // The press is animated, so the command runs a moment later.
        Iface(Button("Button1"))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(Table(input)->columnCount(), 6);
        SetInput({"5", "-3", "0"});
        Iface(Button("Button5"))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(CellNames(output), (QStringList{"5", "0", "-3"}));
    }
};

SIGNROW_WINDOW_TEST_MAIN(AccessibilityTest)

#include "accessibility_test.moc"
