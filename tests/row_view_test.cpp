// How the rows read and move: Ctrl+A selects a whole row, the vertical wheel scrolls a row
// sideways, a clipped cell shows its whole text in a tooltip, and the focus marks are plain to
// see: the current cell's frame clear of its text, a ring on a button with the focus.

#include "WindowFixture.h"

#include <QHelpEvent>
#include <QScrollBar>
#include <QStyleOptionSlider>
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
        // The bar counts columns.
        const int notch = QApplication::wheelScrollLines();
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

    // Every way of scrolling a row leaves the leftmost column shown starting at the grid's left
    // edge: read from the pixels, the lines between cells stand a whole column apart from there,
    // and the first cell's text starts 2 pixels in, its minus sign shown. Only the rightmost
    // column may be cut off.
    void scrollingShowsWholeColumns_data() {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("how");
        for (const char *grid : {"Input", "Output"}) {
            for (const char *how : {"End", "Right to the fifth column", "scroll bar dragged",
                                    "scroll bar clicked right of its slider", "a wheel notch",
                                    "a fine wheel's part of a notch", "End, then fewer columns"})
                QTest::addRow("%s, %s", grid, how) << grid << 12 << how;
        }
        // The same code scrolls both grids; a million columns cost the model checker time.
        QTest::addRow("Input, End in a million columns") << "Input" << 1000000 << "End";
    }
    void scrollingShowsWholeColumns() {
        QFETCH(QString, grid);
        QFETCH(int, columns);
        QFETCH(QString, how);
        // A minus sign cut off would show a negative number as a positive one.
        TStringGrid *g = Grid(grid);
        for (TStringGrid *each : {input, output}) {
            const int n = each == g ? columns : 12;
            each->setColCount(n);
            for (int c = 0; c < 12; ++c) {
                each->setCellText(c, QStringLiteral("-355"));
                each->setCellText(n - 1 - c, QStringLiteral("-355"));
            }
        }
        g->setFocus();
        QTRY_VERIFY(g->hasFocus());
        QScrollBar *bar = g->horizontalScrollBar();
        QTRY_VERIFY(bar->isVisible());
        QCOMPARE(g->indexAt(QPoint(0, 5)).column(), 0);
        // Where the first cell's text starts unscrolled: the minus sign's own margin added.
        const auto textLeft = [g](const QImage &image) {
            for (int x = 0; x < g->columnWidth(); ++x)
                for (int y = 0; y < g->rowHeight(); ++y)
                    if (qGray(image.pixel(x, y)) < 128)
                        return x;
            return -1;
        };
        g->setCurrentColumn(1); // the current cell's colours not on the first cell
        const int textStart = textLeft(Grab(g));
        QVERIFY(textStart >= 2 && textStart < 6);
        g->setCurrentColumn(0);
        if (how == QLatin1String("End")) {
            Key(Qt::Key_End);
        } else if (how == QLatin1String("Right to the fifth column")) {
            for (int i = 0; i < 4; ++i)
                Key(Qt::Key_Right);
        } else if (how.startsWith(QLatin1String("scroll bar"))) {
            QStyleOptionSlider option;
            option.initFrom(bar);
            option.orientation = Qt::Horizontal;
            option.state |= QStyle::State_Horizontal;
            option.minimum = bar->minimum();
            option.maximum = bar->maximum();
            option.sliderPosition = option.sliderValue = bar->value();
            option.singleStep = bar->singleStep();
            option.pageStep = bar->pageStep();
            option.subControls = QStyle::SC_All;
            const QRect slider = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                              QStyle::SC_ScrollBarSlider, bar);
            QVERIFY(!slider.isEmpty());
            const QPoint from = slider.center();
            const QPoint to = how.endsWith(QLatin1String("dragged"))
                                  ? from + QPoint(37, 0)
                                  : QPoint(slider.right() + 3, from.y());
            const auto send = [bar](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
                QMouseEvent event(type, at, bar->mapToGlobal(at),
                                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                                  buttons, Qt::NoModifier);
                QCoreApplication::sendEvent(bar, &event);
            };
            if (how.endsWith(QLatin1String("dragged"))) {
                send(QEvent::MouseButtonPress, from, Qt::LeftButton);
                for (int step = 1; step <= 4; ++step)
                    send(QEvent::MouseMove, from + (to - from) * step / 4, Qt::LeftButton);
                send(QEvent::MouseButtonRelease, to, Qt::NoButton);
            } else {
                send(QEvent::MouseButtonPress, to, Qt::LeftButton);
                send(QEvent::MouseButtonRelease, to, Qt::NoButton);
            }
        } else if (how == QLatin1String("a wheel notch")) {
            Wheel(g, QPoint(0, -120));
        } else if (how == QLatin1String("a fine wheel's part of a notch")) {
            Wheel(g, QPoint(0, -50));
        } else if (how == QLatin1String("End, then fewer columns")) {
            Key(Qt::Key_End);
            if (g == input) {
                Click("Button2"); // "-"
            } else {
                // A shorter result.
                input->setColCount(9);
                for (int c = 0; c < 9; ++c)
                    input->setCellText(c, QStringLiteral("-355"));
                Click("Button5");
                QCOMPARE(output->ColCount(), 9);
            }
        }
        const int first = g->indexAt(QPoint(0, 5)).column();
        QVERIFY2(first > 0, "the row did not scroll");
        QCOMPARE(g->visualRect(g->model()->index(0, first)).left(), 0);
        if (how.startsWith(QLatin1String("End")) || how.startsWith(QLatin1String("Right"))) {
            // The current cell, at the right end, is shown whole.
            QVERIFY(g->visualRect(g->currentIndex()).right() < g->viewport()->width());
        }

        // Move the focus away, so that no focus frame stands on a line; read the painted row.
        if (g->hasFocus())
            Key(Qt::Key_Tab);
        QTRY_VERIFY(!g->hasFocus());
        const QImage image = Grab(g);
        KeepGrab(image, QStringLiteral("whole columns, %1, %2").arg(grid, how));
        QStyleOptionViewItem option;
        option.initFrom(g);
        const QRgb line =
            static_cast<QRgb>(g->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, g));
        // Under the text, above the line below the row.
        const int y = g->rowHeight() - 1;
        QList<int> lines;
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) == (line & 0xffffff))
                lines << x;
        const int pitch = g->columnWidth() + 1;
        QVERIFY2(lines.size() >= 3, qPrintable(QStringLiteral("%1 lines").arg(lines.size())));
        for (int x : lines)
            QVERIFY2(x % pitch == pitch - 1,
                     qPrintable(QStringLiteral("a line at x = %1, not at a column's end").arg(x)));
        // The leftmost cell's text, its minus sign first, where it starts unscrolled.
        QCOMPARE(textLeft(image), textStart);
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
