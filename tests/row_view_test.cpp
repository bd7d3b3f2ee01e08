// How the rows read and move: Ctrl+A selects a whole row, the vertical wheel scrolls a row
// sideways, a clipped cell shows its whole text in a tooltip, and the focus marks are plain to
// see: the current cell's frame clear of its text, a ring on a button with the focus.

#include "WindowFixture.h"

#include <QHelpEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

class RowViewTest : public WindowFixture {
    Q_OBJECT

    static void Wheel(TStringGrid *grid, QPoint angle) {
        const QPointF at(grid->viewport()->rect().center());
        QWheelEvent event(at, grid->viewport()->mapToGlobal(at), QPoint(), angle, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(grid->viewport(), &event);
    }
    static void AskForTip(TStringGrid *grid, int col) {
        const QPoint at = CellCentre(grid, col);
        QHelpEvent event(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(grid->viewport(), &event);
    }
    // Pixels of `image` within a small distance of `colour`.
    static int PixelsNear(const QImage &image, const QColor &colour) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                        std::abs(c.blue() - colour.blue()) <
                    40)
                    ++count;
            }
        return count;
    }

  private slots:
    void ctrlASelectsTheWholeRow_data() {
        QTest::addColumn<QString>("grid");
        QTest::newRow("Input") << "Input";
        QTest::newRow("Output") << "Output";
    }
    void ctrlASelectsTheWholeRow() {
        QFETCH(QString, grid);
        SetInput({"1", "2", "3", "4", "5", "6"});
        Click("Button5");
        TStringGrid *g = Grid(grid);
        g->setFocus();
        QTRY_VERIFY(g->hasFocus());
        g->setCurrentColumn(2);
        Key(Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(SelectedColumns(g), (QList<int>{0, 1, 2, 3, 4, 5}));
        QCOMPARE(g->currentColumn(), 2);
        QVERIFY(!g->isEditing());
        Key(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text().count(u'\t'), 5);
    }

    void theVerticalWheelScrollsTheRowSideways_data() {
        QTest::addColumn<QString>("grid");
        QTest::newRow("Input") << "Input";
        QTest::newRow("Output") << "Output";
    }
    void theVerticalWheelScrollsTheRowSideways() {
        QFETCH(QString, grid);
        input->setColCount(40);
        Click("Button3");
        Click("Button5");
        TStringGrid *g = Grid(grid);
        QScrollBar *bar = g->horizontalScrollBar();
        QCOMPARE(bar->value(), 0);
        const int notch = QApplication::wheelScrollLines() * (g->columnWidth() + 1);
        Wheel(g, QPoint(0, -120)); // a notch down, towards the end of the row
        QCOMPARE(bar->value(), notch);
        Wheel(g, QPoint(0, -60)); // half notches add up
        Wheel(g, QPoint(0, -60));
        QCOMPARE(bar->value(), 2 * notch);
        Wheel(g, QPoint(0, 120));
        QCOMPARE(bar->value(), notch);
        for (int i = 0; i < 5; ++i)
            Wheel(g, QPoint(0, 120));
        QCOMPARE(bar->value(), 0);
        QCOMPARE(g->verticalScrollBar()->value(), 0);
    }

    void aClippedCellShowsItsTextInATooltip_data() {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tip"); // empty: no tooltip
        QTest::newRow("Input, clipped") << "Input"
                                        << "-2147483648"
                                        << "-2147483648";
        QTest::newRow("Input, fits") << "Input"
                                     << "-5"
                                     << "";
        QTest::newRow("Output, clipped") << "Output"
                                         << "-2147483648"
                                         << "-2147483648";
        QTest::newRow("Output, fits") << "Output"
                                      << "-5"
                                      << "";
        QTest::newRow("a long text in lines")
            << "Input" << QString(150, u'x') << QString(100, u'x') + u'\n' + QString(50, u'x');
    }
    void aClippedCellShowsItsTextInATooltip() {
        QFETCH(QString, grid);
        QFETCH(QString, text);
        QFETCH(QString, tip);
        SetInput({"0", text});
        if (grid == QLatin1String("Output")) {
            Click("Button5");
            QCOMPARE(output->cellText(1), text);
        }
        TStringGrid *g = Grid(grid);
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
        AskForTip(g, 1);
        if (tip.isEmpty()) {
            QTest::qWait(50);
            QVERIFY(!QToolTip::isVisible());
        } else {
            QTRY_VERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), tip);
            KeepGrab(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                     QStringLiteral("tooltip"));
        }
        QToolTip::hideText();
    }

    void aHugeTextsTipSaysHowLongItIs() {
        input->setCellText(0, QString(1 << 20, u'7'));
        AskForTip(input, 0);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text().count(u'\n'), 20);
        QVERIFY(QToolTip::text().endsWith(QStringLiteral("(1048576 characters in all)")));
        QToolTip::hideText();
    }

    // The current cell's frame and its text: at least one pixel of the cell's own colour
    // between them, across and down.
    void theFocusFrameStandsClearOfTheText() {
        input->setCellText(0, QStringLiteral("88888888888"));
        QTRY_VERIFY(input->hasFocus());
        const QImage image = Grab(input);
        KeepGrab(image, QStringLiteral("focus-frame"));
        const QColor frame = input->palette().color(QPalette::Active, QPalette::Highlight);
        const QColor base = input->palette().color(QPalette::Active, QPalette::Base);
        const QRect cell = input->visualRect(input->model()->index(0, 0));
        QCOMPARE(image.pixelColor(cell.left(), cell.center().y()), frame);
        QCOMPARE(image.pixelColor(cell.center().x(), cell.top()), frame);
        QCOMPARE(image.pixelColor(cell.right(), cell.center().y()), frame);
        QCOMPARE(image.pixelColor(cell.center().x(), cell.bottom()), frame);
        // The whole column and row next to the frame on the inside are clear.
        for (int y = cell.top() + 1; y < cell.bottom(); ++y)
            QCOMPARE(image.pixelColor(cell.left() + 1, y), base);
        for (int x = cell.left() + 1; x < cell.right(); ++x)
            QCOMPARE(image.pixelColor(x, cell.top() + 1), base);
        // And the text is there, next to that.
        int ink = 0;
        for (int y = cell.top() + 2; y < cell.bottom(); ++y)
            for (int x = cell.left() + 2; x < cell.right(); ++x)
                ink += qGray(image.pixel(x, y)) < 128;
        QVERIFY(ink > 20);
    }

    void aFocusedButtonShowsARing() {
        QPushButton *button = Button("Button3");
        const QColor ring = button->palette().color(QPalette::Active, QPalette::Highlight);
        Key(Qt::Key_Tab);
        Key(Qt::Key_Tab);
        QTRY_VERIFY(Button("Button2")->hasFocus());
        const int unfocused = PixelsNear(button->grab().toImage(), ring);
        Key(Qt::Key_Tab);
        QTRY_VERIFY(button->hasFocus());
        const QImage focused = button->grab().toImage();
        KeepGrab(focused, QStringLiteral("focused-button"));
        // A ring two pixels wide all round, clear of the caption.
        const int perimeter = 2 * (button->width() + button->height()) - 16;
        QVERIFY2(PixelsNear(focused, ring) - unfocused >= perimeter,
                 qPrintable(QStringLiteral("%1 ring pixels focused, %2 not")
                                .arg(PixelsNear(focused, ring))
                                .arg(unfocused)));
    }
};

SIGNROW_WINDOW_TEST_MAIN(RowViewTest)

#include "row_view_test.moc"
