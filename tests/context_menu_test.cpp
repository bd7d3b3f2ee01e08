// The grids' context menu: opened by the right button, the Menu key or Shift+F10; Undo, Redo,
// Cut, Copy, Paste, Delete and Select All, each enabled only where it applies, and each doing
// what its key does.

#include "WindowFixture.h"

#include <QMenu>

class ContextMenuTest : public WindowFixture {
    Q_OBJECT

    // The open menu, or null.
    static QMenu *OpenMenu() { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }

    // The open menu's entries, "Name" when enabled and "(Name)" when not, without separators
    // and mnemonics.
    static QStringList Entries(QMenu *menu) {
        QStringList entries;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            const QString name = action->text().remove(u'&');
            entries << (action->isEnabled() ? name : u'(' + name + u')');
        }
        return entries;
    }
    static QAction *Entry(QMenu *menu, const QString &name) {
        for (QAction *action : menu->actions())
            if (action->text().remove(u'&') == name)
                return action;
        return nullptr;
    }
    // Opens the input's menu by the Menu key and chooses an entry, as a click on it would.
    void Choose(const QString &name) {
        Key(Qt::Key_Menu);
        QTRY_VERIFY(OpenMenu());
        QMenu *menu = OpenMenu();
        QAction *action = Entry(menu, name);
        QVERIFY2(action, qPrintable(name));
        menu->close();
        action->trigger();
    }

    void OpenBy(const QString &how, TStringGrid *grid, int col) {
        if (how == QLatin1String("right button")) {
            QTest::mouseClick(form->windowHandle(), Qt::RightButton, {},
                              InWindow(grid->viewport(), CellCentre(grid, col)));
            // Offscreen, nothing turns the press into a context menu event as a desktop does.
            QContextMenuEvent event(QContextMenuEvent::Mouse, CellCentre(grid, col),
                                    grid->viewport()->mapToGlobal(CellCentre(grid, col)));
            QCoreApplication::sendEvent(grid->viewport(), &event);
        } else if (how == QLatin1String("Menu key")) {
            Key(Qt::Key_Menu);
        } else {
            Key(Qt::Key_F10, Qt::ShiftModifier);
        }
    }

  private slots:
    void entries_data() {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("entries");
        const QStringList fresh{"(Undo)",  "(Redo)", "Cut",       "Copy",
                                "(Paste)", "Delete", "Select All"};
        const QStringList changed{"Undo", "(Redo)", "Cut", "Copy", "Paste", "Delete", "Select All"};
        const QStringList output{"(Undo)",  "(Redo)",   "(Cut)",     "Copy",
                                 "(Paste)", "(Delete)", "Select All"};
        QTest::newRow("Input, nothing done, right button") << "Input"
                                                           << "fresh"
                                                           << "right button" << fresh;
        QTest::newRow("Input, nothing done, Menu key") << "Input"
                                                       << "fresh"
                                                       << "Menu key" << fresh;
        QTest::newRow("Input, nothing done, Shift+F10") << "Input"
                                                        << "fresh"
                                                        << "Shift+F10" << fresh;
        QTest::newRow("Input after a change, with text to paste") << "Input"
                                                                  << "changed"
                                                                  << "Menu key" << changed;
        QTest::newRow("Input after an undo")
            << "Input"
            << "undone"
            << "Shift+F10"
            << QStringList{"(Undo)", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All"};
        QTest::newRow("Output, right button") << "Output"
                                              << "changed"
                                              << "right button" << output;
        QTest::newRow("Output, Shift+F10") << "Output"
                                           << "changed"
                                           << "Shift+F10" << output;
    }
    void entries() {
        QFETCH(QString, grid);
        QFETCH(QString, state);
        QFETCH(QString, how);
        QFETCH(QStringList, entries);
        if (state != QLatin1String("fresh")) {
            Type(QStringLiteral("5"));
            Key(Qt::Key_Return);
            QGuiApplication::clipboard()->setText(QStringLiteral("7"));
            if (state == QLatin1String("undone"))
                Key(Qt::Key_Z, Qt::ControlModifier);
        }
        TStringGrid *g = Grid(grid);
        g->setFocus();
        QTRY_VERIFY(g->hasFocus());
        OpenBy(how, g, 0);
        QTRY_VERIFY(OpenMenu());
        QCOMPARE(Entries(OpenMenu()), entries);
    }

    // An entry does what its key does.
    void entriesAct() {
        SetInput({"a", "b", "c", "d"});
        input->setCurrentColumn(1);
        Choose(QStringLiteral("Select All"));
        QCOMPARE(SelectedColumns(input), (QList<int>{0, 1, 2, 3}));
        QCOMPARE(input->currentColumn(), 1);
        Choose(QStringLiteral("Cut"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("a\tb\tc\td"));
        QCOMPARE(CellsOf(input), (QStringList{"", "", "", ""}));
        Choose(QStringLiteral("Undo"));
        QCOMPARE(CellsOf(input), (QStringList{"a", "b", "c", "d"}));
        input->setCurrentColumn(2);
        Choose(QStringLiteral("Paste"));
        QCOMPARE(CellsOf(input), (QStringList{"a", "b", "a", "b", "c", "d"}));
        Choose(QStringLiteral("Delete"));
        QCOMPARE(input->cellText(2), QString());
        Choose(QStringLiteral("Redo")); // nothing to redo: disabled
        QCOMPARE(input->cellText(2), QString());
        Choose(QStringLiteral("Copy"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("\"\""));
        QVERIFY(input->hasFocus());
    }

    // A right click on a cell outside the selection makes it current first; inside, the
    // selection stays for the menu to act on.
    void theRightButtonPicksTheCell() {
        SetInput({"a", "b", "c", "d"});
        OpenBy(QStringLiteral("right button"), input, 2);
        QTRY_VERIFY(OpenMenu());
        OpenMenu()->close();
        QCOMPARE(input->currentColumn(), 2);
        QVERIFY(!input->isEditing());
        Key(Qt::Key_Left, Qt::ShiftModifier);
        OpenBy(QStringLiteral("right button"), input, 1);
        QTRY_VERIFY(OpenMenu());
        OpenMenu()->close();
        QCOMPARE(SelectedColumns(input), (QList<int>{1, 2}));
    }

    // In an open editor the menu keys are the editor's; the grid shows no menu of its own.
    void noGridMenuWhileEditing() {
        Key(Qt::Key_F2);
        QVERIFY(input->isEditing());
        Key(Qt::Key_F10, Qt::ShiftModifier);
        QTest::qWait(50);
        QVERIFY(!OpenMenu());
        QVERIFY(input->isEditing());
    }
};

SIGNROW_WINDOW_TEST_MAIN(ContextMenuTest)

#include "context_menu_test.moc"
