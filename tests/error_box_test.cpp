// The error box for a cell that is no whole number: what it shows and how, how it is dismissed,
// and that the program goes on as before.
#include "TApplication.h"
#include "TErrorBox.h"
#include "TStringGrid.h"
#include "UnitMain.h"
#include "WindowFixture.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QStyle>
#include <QtTest/QTest>

#include <memory>

class ErrorBoxTest : public WindowFixture {
    Q_OBJECT

  private:
    // "выполнить" on the given row; every box it raised.
    std::vector<SeenBox> Run(const QStringList &texts,
                             BoxWatcher::Dismiss dismiss = BoxWatcher::ClickOk) {
        SetInput(texts);
        BoxWatcher watcher(std::move(dismiss));
        Click("Button5");
        return watcher.Seen();
    }
    static QString Message(const QString &cell) {
        return QStringLiteral("'%1' is not a valid integer value.").arg(cell);
    }

  private slots:

    void runAtOnceShowsTheEmptyCellError() {
        BoxWatcher watcher;
        Click("Button5");
        QCOMPARE(watcher.Seen().size(), std::size_t{1});
        const SeenBox &box = watcher.Seen().front();
        QCOMPARE(box.shown, QStringLiteral("'' is not a valid integer value."));
        QCOMPARE(box.copied, QStringLiteral("'' is not a valid integer value."));
        // The title rule applied to this test program's file name: the first character as it is.
        QCOMPARE(box.title, QStringLiteral("error_box_test"));
        QVERIFY(IsStopIcon(box.icon));
        // At a ratio of 1 the style's own stop icon is sharp and is the one shown.
        const QIcon critical = QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
        QCOMPARE(box.icon, critical.pixmap(box.iconSize).toImage());
        QCOMPARE(box.buttonCount, 1);
        QVERIFY(box.okButton);
        QCOMPARE(box.modality, Qt::ApplicationModal);
        QVERIFY(box.okHasFocus);
        QCOMPARE(CellsOf(output), QStringList(5, QString()));
        QCOMPARE(output->ColCount(), 5);
        // The focus goes back to where it was, and the program goes on.
        QTRY_COMPARE(Focused(), static_cast<QWidget *>(Button("Button5")));
        Click("Button1");
        QCOMPARE(input->ColCount(), 6);
        SetInput({"2", "-1", "0"});
        Click("Button5");
        QCOMPARE(CellsOf(output), (QStringList{"2", "0", "-1"}));
        QCOMPARE(watcher.Seen().size(), std::size_t{1});
    }

    void errorNamesTheFirstBadCellAndChangesNothing_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        const auto row = [](const char *name, const QStringList &texts, const QString &cell,
                            const QString &shown) {
            QTest::newRow(name) << texts << Message(cell) << Message(shown);
        };
        row("decimal point", {"1", "1.5", "x"}, "1.5", "1.5");
        row("trailing space", {"12 ", "3"}, "12 ", "12 ");
        row("leading spaces kept", {"   -", "3"}, "   -", "   -");
        row("cyrillic", {"7", "пять"}, "пять", "пять");
        row("markup shown as text", {"<b>1</b>"}, "<b>1</b>", "<b>1</b>");
        row("entity shown as text", {"&lt;1"}, "&lt;1", "&lt;1");
        row("too big", {"2147483648"}, "2147483648", "2147483648");
        row("tab", {"\t1"}, "\t1", "\t1");
        row("no-break space", {"1\u00a0000"}, "1\u00a0000", "1\u00a0000");
        row("line feed", {"1\n2"}, "1\n2", "1\n2");
        // Each of CR and LF shows as a line break; the copy has them as they were.
        row("CR LF", {"1\r\n2"}, "1\r\n2", "1\n\n2");
        row("outside the BMP", {"\U0001F600"}, "\U0001F600", "\U0001F600");
        // The cell's text is named whole, past a NUL character.
        const QString nul = QString::fromUtf8("1\0"
                                              "2",
                                              3);
        row("NUL", {nul}, nul, nul);
    }
    void errorNamesTheFirstBadCellAndChangesNothing() {
        QFETCH(QStringList, texts);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        SetInput({"4", "-4"});
        Click("Button5");
        const QStringList before = CellsOf(output);
        QCOMPARE(before, (QStringList{"4", "-4"}));
        const std::vector<SeenBox> boxes = Run(texts);
        QCOMPARE(boxes.size(), std::size_t{1});
        QCOMPARE(boxes.front().shown, shown);
        QCOMPARE(boxes.front().copied, message);
        QVERIFY(!boxes.front().scrolls);
        QCOMPARE(CellsOf(output), before);
        QCOMPARE(CellsOf(input), texts);
    }

    void shortMessageLooksLikeAMessageBox() {
        const std::vector<SeenBox> boxes = Run({"1.5"});
        QCOMPARE(boxes.size(), std::size_t{1});
        const SeenBox &box = boxes.front();
        // One line, as wide and as high as it needs, with nothing to scroll.
        const QFontMetrics metrics(QApplication::font());
        QCOMPARE(box.lineCount, 1);
        QVERIFY(!box.scrolls);
        QVERIFY2(box.textSize.width() <= metrics.horizontalAdvance(Message("1.5")) + 4,
                 qPrintable(QStringLiteral("text view %1 wide").arg(box.textSize.width())));
        QVERIFY(box.textSize.height() < 2 * metrics.lineSpacing());
        QVERIFY(box.available.contains(box.frame));
    }

    void boxIsAFixedSizeDialog() {
        const std::vector<SeenBox> boxes = Run({"x"});
        QCOMPARE(boxes.size(), std::size_t{1});
        const SeenBox &box = boxes.front();
        QVERIFY(box.fixedSize);
        // Without the customize hint the window manager chooses the buttons, minimise included.
        QVERIFY(box.flags & Qt::CustomizeWindowHint);
        QVERIFY(box.flags & Qt::WindowTitleHint);
        QVERIFY(box.flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(box.flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // A Windows message box has no icon on its title bar: without the system menu hint Qt
        // gives the box a modal frame there, with the close button alone.
#ifdef Q_OS_WIN
        QVERIFY(!(box.flags & Qt::WindowSystemMenuHint));
#else
        QVERIFY(box.flags & Qt::WindowSystemMenuHint);
#endif
    }

    void spacelessCellTextIsShownWhole() {
        const QString cell = QString(79, QLatin1Char('9')) + QLatin1Char('x');
        const std::vector<SeenBox> boxes = Run({"1", cell});
        QCOMPARE(boxes.size(), std::size_t{1});
        const SeenBox &box = boxes.front();
        QCOMPARE(box.buttonCount, 1);
        QCOMPARE(box.shown, Message(cell));
        QCOMPARE(box.copied, Message(cell));
        // Wrapped, not cut, and all of it in view.
        QVERIFY(box.lineCount >= 2);
        QVERIFY(!box.scrolls);
        QVERIFY(box.available.contains(box.frame));
    }

    void hugeCellTextKeepsTheBoxUsable() {
        const QString huge = QString(1 << 20, QLatin1Char('7')) + QLatin1Char('x');
        const std::vector<SeenBox> boxes = Run({"1", huge});
        QCOMPARE(boxes.size(), std::size_t{1});
        const SeenBox &box = boxes.front();
        // All of it, in the box, to read and copy; the box within the screen, the text scrolled.
        QVERIFY(box.shown == Message(huge));
        QVERIFY(box.copied == Message(huge));
        QCOMPARE(box.buttonCount, 1);
        QVERIFY2(box.available.contains(box.frame), qPrintable(QStringLiteral("box %1,%2 %3x%4")
                                                                   .arg(box.frame.x())
                                                                   .arg(box.frame.y())
                                                                   .arg(box.frame.width())
                                                                   .arg(box.frame.height())));
        QVERIFY(box.scrolls);
        QCOMPARE(input->cellText(1), huge);
        // Many lines, each kept to the box's width.
        const std::vector<SeenBox> small = Run({"1.5"});
        QCOMPARE(small.size(), std::size_t{1});
        QCOMPARE(small.front().buttonCount, 1);
        QVERIFY(small.front().textSize.width() < box.textSize.width());
    }

    void keysDismissTheBox_data() {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<bool>("fromTheText");
        QTest::newRow("Return") << Qt::Key_Return << false;
        QTest::newRow("Enter") << Qt::Key_Enter << false;
        QTest::newRow("Space") << Qt::Key_Space << false;
        QTest::newRow("Escape") << Qt::Key_Escape << false;
        // After a click into the text, to select some of it.
        QTest::newRow("Return in the text") << Qt::Key_Return << true;
        QTest::newRow("Escape in the text") << Qt::Key_Escape << true;
    }
    void keysDismissTheBox() {
        QFETCH(Qt::Key, key);
        QFETCH(bool, fromTheText);
        Button("Button5")->setFocus();
        QTRY_COMPARE(Focused(), static_cast<QWidget *>(Button("Button5")));
        int presses = 0;
        bool textHadFocus = false;
        BoxWatcher watcher([&presses, &textHadFocus, key, fromTheText](TErrorBox *box) {
            // Once by the key; should that fail to close it, OK ends the test's wait.
            if (presses++ == 0) {
                auto *text = box->findChild<QPlainTextEdit *>();
                if (fromTheText)
                    QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
                textHadFocus = box->focusWidget() == text;
                QTest::keyClick(box->windowHandle(), key);
            } else {
                BoxWatcher::ClickOk(box);
            }
        });
        QTest::keyClick(Focused(), Qt::Key_Return);
        QCOMPARE(watcher.Seen().size(), std::size_t{1});
        QCOMPARE(presses, 1);
        QCOMPARE(textHadFocus, fromTheText);
        QVERIFY(!QApplication::activeModalWidget());
        QTRY_COMPARE(Focused(), static_cast<QWidget *>(Button("Button5")));
        // The key did nothing else: no command ran.
        QCOMPARE(input->ColCount(), 5);
        QCOMPARE(CellsOf(output), QStringList(5, QString()));
    }

    void copyOnTheBoxTakesTheWholeMessage() {
        QString copied;
        const std::vector<SeenBox> boxes = Run({"a\u00a0b\r\nc"}, [&copied](TErrorBox *box) {
            QGuiApplication::clipboard()->clear();
            QTest::keySequence(box->windowHandle(), QKeySequence::Copy);
            copied = QGuiApplication::clipboard()->text();
            BoxWatcher::ClickOk(box);
        });
        QCOMPARE(boxes.size(), std::size_t{1});
        QCOMPARE(copied, Message("a\u00a0b\r\nc"));
    }
};

SIGNROW_WINDOW_TEST_MAIN(ErrorBoxTest)

#include "error_box_test.moc"
