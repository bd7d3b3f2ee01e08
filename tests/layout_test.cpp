// The window as it is laid out and painted: places, sizes, font, the window's own scrolling, the
// grids' cells and lines, where cell texts stand, and how the focus shows.

#include "WindowFixture.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QScrollArea>
#include <QScrollBar>

#include <climits>
#include <optional>

namespace {

// Pixels of text drawn in the window-text colour (black), not of the cell or its frame.
bool IsDark(QRgb pixel) {
    return std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}) < 128;
}

// The top-left of the first character drawn in `area`: its leftmost dark column, and the top
// of the dark pixels within that character's advance (later characters and the caret are left
// out). Null when nothing dark is there.
std::optional<QPoint> TextOrigin(const QImage &image, QRect area, int advance) {
    area &= image.rect();
    int left = INT_MAX;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (IsDark(image.pixel(x, y)))
                left = std::min(left, x);
    if (left == INT_MAX)
        return std::nullopt;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = left; x < std::min(left + advance, area.right() + 1); ++x)
            if (IsDark(image.pixel(x, y)))
                return QPoint(left, y);
    return std::nullopt;
}

QString Describe(QRgb pixel) {
    return QColor(pixel).name();
}

} // namespace

class LayoutTest : public WindowFixture {
    Q_OBJECT

    QRect CellRect(const TStringGrid *grid, int col) const {
        return grid->visualRect(grid->model()->index(0, col));
    }

  private slots:
    void startsAsDesigned() {
        QCOMPARE(form->objectName(), QStringLiteral("Form1"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Form1"));
        QCOMPARE(form->frameGeometry().topLeft(), QPoint(603, 188));
        QCOMPARE(form->frameGeometry().size(), QSize(469, 349));
        for (TStringGrid *grid : {input, output}) {
            QCOMPARE(grid->ColCount(), 5);
            QCOMPARE(CellsOf(grid), QStringList(5, QString()));
            QCOMPARE(grid->currentColumn(), 0);
            // One row and no fixed cells: the first cell starts at the top left of the view.
            QCOMPARE(grid->model()->rowCount(), 1);
            QCOMPARE(CellRect(grid, 0).topLeft(), QPoint(0, 0));
            QCOMPARE(grid->frameShadow(), QFrame::Sunken);
            // 64 by 24 pixels a cell, 1-pixel lines between: five columns take 325 pixels and
            // overflow the 320-pixel grid, four fit.
            QCOMPARE(CellRect(grid, 1).size(), QSize(64, 24));
            QCOMPARE(grid->columnViewportPosition(4), 4 * 65);
            QVERIFY(grid->horizontalScrollBar()->isVisible());
            QVERIFY(!grid->verticalScrollBar()->isVisible());
            QVERIFY(!grid->tabKeyNavigation());
        }
        QVERIFY(input->options() & TStringGrid::goEditing);
        QVERIFY(!(output->options() & TStringGrid::goEditing));
        QVERIFY(output->options() & TStringGrid::goRangeSelect);
        QVERIFY(!(output->model()->flags(output->model()->index(0, 0)) & Qt::ItemIsEditable));
        QCOMPARE(input->accessibleName(), QStringLiteral("Input"));
        QCOMPARE(output->accessibleName(), QStringLiteral("Output"));
        // The window's background, around and below the controls, is the button face.
        const QImage window = form->grab().toImage();
        const QRgb face = form->palette().color(QPalette::Button).rgb();
        for (const QPoint at : {QPoint(3, 3), QPoint(400, 300), QPoint(150, 125)})
            QCOMPARE(Describe(window.pixel(at)), Describe(face));
    }

    void controlsKeepTheirPlaces_data() { AddDesignedControlRows(); }
    void controlsKeepTheirPlaces() {
        QFETCH(QString, caption);
        QWidget *control = DesignedControlInPlace(form.get());
        if (!control)
            return;
        QCOMPARE(control->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(QFontInfo(control->font()).pixelSize(), 11);
        QVERIFY(!control->font().bold() && !control->font().italic());
        if (auto *button = qobject_cast<QPushButton *>(control)) {
            QCOMPARE(button->text(), caption);
            QCOMPARE(button->accessibleName(), caption);
            QVERIFY(!button->isDefault());
        }
    }

    void windowScrollsWhenTooSmall() {
        auto *scroll = form->findChild<QScrollArea *>();
        QVERIFY(scroll);
        QCOMPARE(scroll->focusPolicy(), Qt::NoFocus);
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        QVERIFY(!scroll->verticalScrollBar()->isVisible());
        form->resize(300, 400);
        QTRY_VERIFY(scroll->horizontalScrollBar()->isVisible());
        QVERIFY(!scroll->verticalScrollBar()->isVisible());
        // The controls scroll with the window's bar and keep their size.
        scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
        QVERIFY(scroll->horizontalScrollBar()->value() > 0);
        QCOMPARE(output->mapTo(form.get(), QPoint(0, 0)),
                 QPoint(8 - scroll->horizontalScrollBar()->value(), 144));
        form->resize(400, 150);
        QTRY_VERIFY(scroll->verticalScrollBar()->isVisible());
        QTRY_VERIFY(!scroll->horizontalScrollBar()->isVisible());
        QCOMPARE(output->size(), QSize(320, 57));
        form->resize(328, 201);
        QTRY_VERIFY(!scroll->verticalScrollBar()->isVisible());
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
    }

    void linesAreOnePixelBetweenCells_data() {
        QTest::addColumn<QString>("grid");
        QTest::newRow("Input") << "Input";
        QTest::newRow("Output") << "Output";
    }
    void linesAreOnePixelBetweenCells() {
        QFETCH(QString, grid);
        TStringGrid *g = Grid(grid);
        const QImage image = Grab(g);
        const QRgb base = g->palette().color(QPalette::Base).rgb();
        // Between columns 1 and 2, and under the row; cells 1 and 2 are neither current nor
        // selected, so they show the window colour right up to the line.
        const QRect one = CellRect(g, 1);
        const QRect two = CellRect(g, 2);
        QCOMPARE(two.left(), one.right() + 2);
        const int y = one.center().y();
        QCOMPARE(Describe(image.pixel(one.right(), y)), Describe(base));
        QVERIFY(image.pixel(one.right() + 1, y) != base);
        QCOMPARE(Describe(image.pixel(two.left(), y)), Describe(base));
        QCOMPARE(Describe(image.pixel(one.center().x(), one.bottom())), Describe(base));
        QVERIFY(image.pixel(one.center().x(), one.bottom() + 1) != base);
    }

    void textStandsTwoPixelsInAndIsClipped_data() {
        QTest::addColumn<QString>("grid");
        QTest::newRow("Input") << "Input";
        QTest::newRow("Output") << "Output";
    }
    void textStandsTwoPixelsInAndIsClipped() {
        QFETCH(QString, grid);
        TStringGrid *g = Grid(grid);
        // Cells 1 and 2 are plain (not current); cell 2 is empty.
        g->setCellText(1, QString(40, QLatin1Char('8')));
        const QImage image = Grab(g);
        const QRect cell = CellRect(g, 1);
        const QFontMetrics metrics(g->font());
        const std::optional<QPoint> origin =
            TextOrigin(image, cell, metrics.horizontalAdvance(QLatin1Char('8')));
        QVERIFY(origin);
        // Where the glyph's own box puts its ink when the text starts 2 pixels in.
        const QRect ink = metrics.tightBoundingRect(QStringLiteral("8"));
        const QPoint expected(cell.left() + 2 + ink.left(),
                              cell.top() + 2 + metrics.ascent() + ink.top());
        QVERIFY2((*origin - expected).manhattanLength() <= 1,
                 qPrintable(QStringLiteral("text at (%1,%2), expected (%3,%4)")
                                .arg(origin->x())
                                .arg(origin->y())
                                .arg(expected.x())
                                .arg(expected.y())));
        // Forty characters do not fit: nothing of them reaches the next cell.
        QVERIFY(!TextOrigin(image, CellRect(g, 2).adjusted(0, 0, 1, 1), 64));
    }

    void editorTextStaysWhereTheCellDrewIt() {
        input->setCellText(0, QStringLiteral("88"));
        const QRect cell = CellRect(input, 0);
        const int advance = QFontMetrics(input->font()).horizontalAdvance(QLatin1Char('8'));
        const QImage closed = Grab(input);
        Key(Qt::Key_F2);
        QVERIFY(Editor());
        QVERIFY(!Editor()->hasSelectedText());
        QCOMPARE(Editor()->cursorPosition(), 2);
        const QImage open = Grab(input);
        KeepGrab(closed, QStringLiteral("editor-closed"));
        KeepGrab(open, QStringLiteral("editor-open"));
        const std::optional<QPoint> before = TextOrigin(closed, cell, advance);
        const std::optional<QPoint> after = TextOrigin(open, cell, advance);
        QVERIFY(before && after);
        QCOMPARE(*after, *before);
    }

    void focusShowsOnTheCurrentCell_data() {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<QString>("other");
        QTest::newRow("input focused") << QKeySequence() << "Input"
                                       << "Output";
        QTest::newRow("output focused")
            << QKeySequence(Qt::ShiftModifier | Qt::Key_Backtab) << "Output"
            << "Input";
    }
    void focusShowsOnTheCurrentCell() {
        QFETCH(QKeySequence, keys);
        QFETCH(QString, focused);
        QFETCH(QString, other);
        // Colours that tell the two selection colours and the window colour apart.
        QPalette palette = form->palette();
        palette.setColor(QPalette::Active, QPalette::Highlight, QColor(0x10, 0x60, 0xc0));
        palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0xc0, 0xd0, 0x40));
        palette.setColor(QPalette::Base, QColor(0xff, 0xff, 0xf0));
        form->setPalette(palette);
        Keys(keys);
        QTRY_VERIFY(Grid(focused)->hasFocus());
        const QImage withFocus = Grab(Grid(focused));
        const QImage without = Grab(Grid(other));
        KeepGrab(withFocus, QStringLiteral("focus-%1-focused").arg(focused));
        KeepGrab(without, QStringLiteral("focus-%1-unfocused").arg(other));
        const QString active = palette.color(QPalette::Active, QPalette::Highlight).name();
        const QString inactive = palette.color(QPalette::Inactive, QPalette::Highlight).name();
        const QString base = palette.color(QPalette::Base).name();

        // Every pixel that is wrong, so that one run tells the whole story.
        QStringList wrong;
        const auto expect = [&wrong](const char *what, const QImage &image, QPoint at,
                                     const QString &colour) {
            if (Describe(image.pixel(at)) != colour)
                wrong << QStringLiteral("%1 at (%2,%3) is %4, not %5")
                             .arg(QLatin1String(what))
                             .arg(at.x())
                             .arg(at.y())
                             .arg(Describe(image.pixel(at)), colour);
        };
        // The focused grid: its current cell plain inside a frame in the selection colour.
        const QRect cell = CellRect(Grid(focused), 0);
        const QPoint centre = cell.center();
        for (const QPoint frame :
             {QPoint(cell.left() + 1, centre.y()), QPoint(cell.right() - 1, centre.y()),
              QPoint(centre.x(), cell.top() + 1), QPoint(centre.x(), cell.bottom() - 1)})
            expect("focused current cell, frame", withFocus, frame, active);
        // The other grid: its current cell filled with the inactive selection colour.
        expect("unfocused current cell", without, CellRect(Grid(other), 0).center(), inactive);
        // Other cells are plain in both.
        expect("focused grid, other cell", withFocus, CellRect(Grid(focused), 2).center(), base);
        expect("unfocused grid, other cell", without, CellRect(Grid(other), 2).center(), base);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
        // The focused current cell is plain inside its frame, not filled with the selection.
        QCOMPARE(Describe(withFocus.pixel(centre)), base);
    }
};

SIGNROW_WINDOW_TEST_MAIN(LayoutTest)

#include "layout_test.moc"
