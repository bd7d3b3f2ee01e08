// The window as a screen reader sees it: the grids as tables of cells, which cell is focused,
// cells that go away under a reader, rows of a million columns, and the buttons' press action.
#include "TApplication.h"
#include "TStringGrid.h"
#include "TStringGridAccessible.h"
#include "UnitMain.h"
#include "WindowTestSupport.h"

#include <QAccessible>
#include <QStringListModel>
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

// What a notification became on its way to the platform.
struct Delivered {
    QAccessible::Event type;
    QObject *object;
    int child;
    QAccessibleInterface *target;
};
std::vector<Delivered> delivered;

void Record(QAccessibleEvent *event) {
    delivered.push_back(
        {event->type(), event->object(), event->child(), event->accessibleInterface()});
}

// How Qt 6.4's table view numbers a cell in its notifications: as if its corner, header row and
// header column were children too, shown or not.
int ViewNumber(TStringGrid *grid, int col) {
    return (0 + 1) * (grid->ColCount() + 1) + col + 1;
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TForm1> form;
    TStringGrid *input = nullptr;
    TStringGrid *output = nullptr;

    QPushButton *Button(const char *name) const { return ButtonOf(form.get(), name); }
    void Click(const char *name) { QTest::mouseClick(Button(name), Qt::LeftButton); }
    static QWidget *Focused() { return QApplication::focusWidget(); }
    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Focused(), key, modifiers);
    }
    static void Type(const QString &text) {
        for (const QChar c : text)
            QTest::keyClicks(Focused(), QString(c));
    }
    void SetInput(const QStringList &texts) {
        input->setColCount(static_cast<int>(texts.size()));
        for (int c = 0; c < texts.size(); ++c)
            input->SetCells(c, texts[c]);
    }
    static bool CellFocused(TStringGrid *grid, int col) { return Cell(grid, col)->state().focused; }

  private slots:
    void init() {
        form = std::make_unique<TForm1>();
        form->ShowAtDesignedPlace();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        input = GridOf(form.get(), "Input");
        output = GridOf(form.get(), "Output");
        QVERIFY(input && output);
        QTRY_COMPARE(Focused(), static_cast<QWidget *>(input));
    }
    void cleanup() { form.reset(); }

    void gridsAreTablesOfCellsWithoutHeaders() {
        std::vector<QAccessibleInterface *> tables;
        Collect(Iface(form.get()), QAccessible::Table, tables);
        QCOMPARE(tables.size(), std::size_t{2});
        QCOMPARE(tables[0], Iface(input));
        QCOMPARE(tables[1], Iface(output));
        for (TStringGrid *grid : {input, output}) {
            QAccessibleInterface *table = Iface(grid);
            QCOMPARE(table->text(QAccessible::Name), grid->accessibleName());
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
            // The fifth column is cut off by the grid's edge: on screen it is out of view.
            for (int c = 0; c < 4; ++c) {
                QAccessibleInterface *cell = table->child(c);
                const QRect rect = cell->rect();
                const QModelIndex index = grid->model()->index(0, c);
                QCOMPARE(rect,
                         QRect(grid->viewport()->mapToGlobal(grid->visualRect(index).topLeft()),
                               grid->visualRect(index).size()));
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
        input->SetCells(0, "12");
        QCOMPARE(first->text(QAccessible::Name), QStringLiteral("12"));
        QCOMPARE(first->text(QAccessible::Value), QStringLiteral("12"));
        input->SetCells(0, "+007");

        Click("Button5");
        QCOMPARE(Table(output)->columnCount(), 3);
        QCOMPARE(CellNames(output), (QStringList{"7", "31", "0"}));
        for (int c = 0; c < 3; ++c) {
            const QModelIndex index = output->model()->index(0, c);
            QCOMPARE(Cell(output, c)->text(QAccessible::Name),
                     output->model()->data(index, Qt::DisplayRole).toString());
        }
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
        QCOMPARE(GridIface(input)->FocusedChild(), 1);

        for (int i = 0; i < 6; ++i)
            Key(Qt::Key_Tab);
        QTRY_COMPARE(Focused(), static_cast<QWidget *>(output));
        QVERIFY(CellFocused(output, 0));
        QVERIFY(!CellFocused(input, 1));
        QCOMPARE(GridIface(input)->FocusedChild(), -1);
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
        QVERIFY(input->EditorMode());
        QVERIFY(!CellFocused(input, 1));
        QAccessibleInterface *editor = Iface(input)->focusChild();
        QVERIFY(editor);
        QCOMPARE(editor->role(), QAccessible::EditableText);
    }

    void notificationsNameTheGridsCells() {
        Key(Qt::Key_Right);
        Key(Qt::Key_Right);
        output->SetCurrentCell(3, 0);
        struct Case {
            const char *what;
            QObject *object;
            QAccessible::Event type;
            int child;
            bool delivered;
            int deliveredChild;
        };
        const Case cases[] = {
            {"current cell of the focused grid", input, QAccessible::Focus, ViewNumber(input, 2),
             true, 2},
            {"focused grid itself", input, QAccessible::Focus, -1, true, 2},
            {"current cell of a grid without the focus", output, QAccessible::Focus,
             ViewNumber(output, 3), false, 0},
            {"grid without the focus itself", output, QAccessible::Focus, -1, true, -1},
            {"selected cell", output, QAccessible::SelectionAdd, ViewNumber(output, 4), true, 4},
            {"deselected cell", input, QAccessible::SelectionRemove, ViewNumber(input, 0), true, 0},
            {"the view's header place", output, QAccessible::SelectionAdd, 3, false, 0},
            {"past the last cell", output, QAccessible::SelectionAdd, ViewNumber(output, 5), false,
             0},
            {"another control", Button("Button1"), QAccessible::Focus, -1, true, -1},
        };
        for (const Case &c : cases) {
            delivered.clear();
            QAccessibleEvent event(c.object, c.type);
            event.setChild(c.child);
            RouteStringGridEvent(&event, &Record);
            QVERIFY2(delivered.size() == (c.delivered ? 1u : 0u), c.what);
            if (!c.delivered)
                continue;
            QCOMPARE(delivered[0].type, c.type);
            QCOMPARE(delivered[0].object, c.object);
            QCOMPARE(delivered[0].child, c.deliveredChild);
            QAccessibleInterface *expected =
                c.deliveredChild < 0 ? Iface(c.object) : Iface(c.object)->child(c.deliveredChild);
            QVERIFY2(delivered[0].target == expected, c.what);
        }

        // Qt looks up the view's number before the notification is routed; it finds the cell.
        QCOMPARE(Iface(output)->child(ViewNumber(output, 4)), Cell(output, 4));
        QCOMPARE(Iface(output)->child(ViewNumber(output, 0)), Cell(output, 0));

        // A notification made for a cell interface passes as it is.
        delivered.clear();
        QAccessibleEvent named(Cell(output, 1), QAccessible::NameChanged);
        RouteStringGridEvent(&named, &Record);
        QCOMPARE(delivered.size(), std::size_t{1});
        QCOMPARE(delivered[0].target, Cell(output, 1));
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

    void cellsGoWithTheirModel() {
        TStringGrid grid;
        QAccessibleInterface *own = Table(&grid)->cellAt(0, 1);
        QVERIFY(own && own->isValid());
        // A list model: one column, one row a text.
        QStringListModel model({"a", "b"});
        grid.setModel(&model);
        QVERIFY(!own->isValid());
        QCOMPARE(Table(&grid)->rowCount(), 2);
        QCOMPARE(Table(&grid)->columnCount(), 1);
        QAccessibleInterface *cell = Table(&grid)->cellAt(1, 0);
        QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("b"));
        QCOMPARE(Iface(&grid)->indexOfChild(cell), 1);

        // A reset of the same shape: what a reader held is gone all the same.
        model.setStringList({"p", "q"});
        QVERIFY(!cell->isValid());
        QAccessibleInterface *fresh = Table(&grid)->cellAt(1, 0);
        QVERIFY(fresh && fresh != cell && fresh->isValid());
        QCOMPARE(fresh->text(QAccessible::Name), QStringLiteral("q"));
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
        input->SetCells(n - 1, "last");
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
        QCOMPARE(grid->FocusedChild(), n - 1);
        QVERIFY(cell->state().focused);
        QVERIFY(!cell->state().invisible);

        // A selection across the whole row is counted from its ranges, making no cells.
        Key(Qt::Key_Home, Qt::ShiftModifier);
        QCOMPARE(grid->selectedCellCount(), n);
        QVERIFY(grid->isColumnSelected(0));
        QVERIFY(grid->isColumnSelected(n - 1));
        QVERIFY(grid->isRowSelected(0));
        QCOMPARE(grid->selectedRowCount(), 1);
        QCOMPARE(grid->selectedColumnCount(), n);
        QVERIFY(cell->state().selected);
        QCOMPARE(grid->CellInterfaceCount(), before + 1);
        Key(Qt::Key_End);
        QCOMPARE(grid->selectedCellCount(), 1);
        QCOMPARE(grid->selectedCells(), QList<QAccessibleInterface *>{cell});
        QCOMPARE(grid->selectedColumns(), QList<int>{n - 1});
        QVERIFY(!grid->isRowSelected(0));
    }

    void buttonsKeepTheirPressAction() {
        for (const char *name : {"Button1", "Button2", "Button3", "Button4", "Button5"}) {
            QAccessibleInterface *button = Iface(Button(name));
            QVERIFY(button);
            QCOMPARE(button->role(), QAccessible::PushButton);
            QCOMPARE(button->text(QAccessible::Name), Button(name)->text());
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

int main(int argc, char *argv[]) {
    TApplication app(argc, argv);
    AccessibilityTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "accessibility_test.moc"
