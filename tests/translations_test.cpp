// The window in the user's language: the grids' menu, the cell editor's menu (Qt's own texts),
// a tooltip and what a screen reader hears translated, the form's own texts and places as they
// stand in every language, and without a translation the texts as they always were.

#include "Translations.h"
#include "WindowFixture.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QToolTip>
#include <QTranslator>

#include <memory>

class TranslationsTest : public WindowFixture {
    Q_OBJECT

    std::unique_ptr<TTranslations> m_translations;

    // Installs the catalogues of `locale` in place of the last and opens a new window.
    void Speak(const QString &locale) {
        CloseWindow();
        m_translations.reset();
        m_translations = std::make_unique<TTranslations>(QLocale(locale));
        OpenWindow();
    }

    static QMenu *OpenMenu() { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }
    // The open menu's entries without separators, mnemonics and shortcuts; then it is closed.
    static QStringList TakeEntries() {
        QMenu *menu = OpenMenu();
        if (!menu)
            return {QStringLiteral("(no menu)")};
        QStringList entries;
        for (const QAction *action : menu->actions()) {
            if (!action->isSeparator())
                entries << action->text().section(u'\t', 0, 0).remove(u'&');
        }
        menu->close();
        return entries;
    }
    static QStringList englishMenu() {
        return {"Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All"};
    }
    static QString CellName(TStringGrid *grid, int col) {
        return QAccessible::queryAccessibleInterface(grid)->tableInterface()->cellAt(0, col)->text(
            QAccessible::Name);
    }
    static QString Name(QWidget *widget) {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
    }

  private slots:
    void cleanupTestCase() { m_translations.reset(); }

    void menusTooltipsAndNamesInTheLanguage_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("gridMenu");
        QTest::addColumn<QStringList>("editorMenu");
        QTest::addColumn<QString>("tipEnd");
        QTest::addColumn<QString>("blank");
        QTest::addColumn<QStringList>("gridNames");
        const QStringList englishMenu = TranslationsTest::englishMenu();
        const QStringList russianMenu{"Отменить действие",
                                      "Повторить действие",
                                      "Вырезать",
                                      "Копировать",
                                      "Вставить",
                                      "Удалить",
                                      "Выделить всё"};
        const QString englishTip = QStringLiteral("\n… (1048576 characters in all)");
        const QStringList englishNames{"Input", "Output"};
        for (const char *locale : {"C", "en_US"})
            QTest::newRow(locale) << locale << englishMenu << englishMenu << englishTip << "blank"
                                  << englishNames;
        for (const char *locale : {"ru_RU", "ru"})
            QTest::newRow(locale) << locale << russianMenu << russianMenu
                                  << "\n… (всего 1048576 символов)"
                                  << "пусто" << QStringList{"Ввод", "Вывод"};
        // No catalogue of the program's: its texts stay English, Qt's are German.
        QTest::newRow("de_DE") << "de_DE" << englishMenu
                               << QStringList{"Rückgängig", "Wiederherstellen", "Ausschneiden",
                                              "Kopieren", "Einfügen", "Löschen", "Alles auswählen"}
                               << englishTip << "blank" << englishNames;
    }
    void menusTooltipsAndNamesInTheLanguage() {
        QFETCH(QString, locale);
        QFETCH(QStringList, gridMenu);
        QFETCH(QStringList, editorMenu);
        QFETCH(QString, tipEnd);
        QFETCH(QString, blank);
        QFETCH(QStringList, gridNames);
        Speak(locale);

        Key(Qt::Key_Menu);
        QTRY_VERIFY(OpenMenu());
        QCOMPARE(TakeEntries(), gridMenu);
        Key(Qt::Key_F2);
        QVERIFY(Editor());
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(2, 2),
                                  Editor()->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(Editor(), &request);
        QTRY_VERIFY(OpenMenu());
        // The editor's menu is Qt's own, in Qt's catalogue where Qt has one for the language:
        // Debian's Qt has them all; a Qt kit of its base module alone (the one built for
        // Windows) has none, and then Qt's texts stay English.
        if (QTranslator qt; qt.load(QLocale(locale), QStringLiteral("qtbase"), QStringLiteral("_"),
                                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCOMPARE(TakeEntries(), editorMenu);
        else
            QCOMPARE(TakeEntries(), englishMenu());
        Key(Qt::Key_Return);

        input->setCellText(1, QString(1 << 20, u'7'));
        const QPoint at = CellCentre(input, 1);
        QHelpEvent ask(QEvent::ToolTip, at, input->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(input->viewport(), &ask);
        QTRY_VERIFY(QToolTip::isVisible());
        QVERIFY2(QToolTip::text().endsWith(tipEnd), qPrintable(QToolTip::text().right(40)));
        QToolTip::hideText();

        QCOMPARE(CellName(input, 0), blank);
        QCOMPARE(CellName(output, 4), blank);
        QCOMPARE(CellName(input, 1).size(), 1 << 20);
        QCOMPARE((QStringList{Name(input), Name(output)}), gridNames);
    }

    // The captions, the title, the buttons' names, the places of the controls and the error box
    // are the form's own: the same in every language, also where Qt's catalogue would translate
    // the box's button (Chinese) or the language is written right to left (Hebrew).
    void theFormsOwnTextsStay_data() {
        QTest::addColumn<QString>("locale");
        for (const char *locale : {"C", "ru_RU", "zh_CN", "he_IL"})
            QTest::newRow(locale) << locale;
    }
    void theFormsOwnTextsStay() {
        QFETCH(QString, locale);
        Speak(locale);
        QCOMPARE(form->windowTitle(), QStringLiteral("Form1"));
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
        const QWidget *client = input->parentWidget();
        for (const DesignedControl &control : DesignedControls) {
            auto *widget = client->findChild<QWidget *>(QLatin1String(control.name));
            QVERIFY2(widget, control.name);
            QCOMPARE(widget->geometry(), control.geometry);
            if (auto *button = qobject_cast<QPushButton *>(widget)) {
                QCOMPARE(button->text(), QString::fromUtf8(control.caption));
                QCOMPARE(Name(button), QString::fromUtf8(control.caption));
            }
        }

        QString ok;
        BoxWatcher watcher([&ok](TErrorBox *box) {
            ok = BoxWatcher::OkOf(box)->text();
            BoxWatcher::ClickOk(box);
        });
        Click("Button5");
        QTRY_COMPARE(watcher.Seen().size(), std::size_t(1));
        QCOMPARE(watcher.Seen()[0].title, TApplication::Title());
        QCOMPARE(watcher.Seen()[0].shown, QStringLiteral("'' is not a valid integer value."));
        QCOMPARE(ok, QStringLiteral("OK"));
    }
};

SIGNROW_WINDOW_TEST_MAIN(TranslationsTest)

#include "translations_test.moc"
