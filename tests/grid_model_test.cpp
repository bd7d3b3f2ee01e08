// The grid's cell storage and its model, without a window: what they keep, and what the model
// tells its views. Every model here is watched by QAbstractItemModelTester.
#include "PasteCases.h"
#include "TCellTexts.h"
#include "TStringGridModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <charconv>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::size_t Decimal(std::int32_t value, char *out) {
    return static_cast<std::size_t>(std::to_chars(out, out + 11, value).ptr - out);
}

// Another format, to tell which one a cell was written with.
std::size_t Bracketed(std::int32_t value, char *out) {
    out[0] = '[';
    const std::size_t digits = Decimal(value, out + 1); // a value below 10^8 here
    out[digits + 1] = ']';
    return digits + 2;
}

QStringList TextsOf(const TStringGridModel &model, int n) {
    QStringList texts;
    for (int c = 0; c < n; ++c)
        texts << model.text(c);
    return texts;
}

QStringList ViewTexts(TCellTexts::View view) {
    QStringList texts;
    for (std::size_t c = 0; c < view.size(); ++c)
        texts << QString::fromUtf8(view[c].data(), static_cast<qsizetype>(view[c].size()));
    return texts;
}

// The dataChanged signals seen, as "first-last".
QStringList Changes(const QSignalSpy &spy) {
    QStringList changes;
    for (const QList<QVariant> &signal : spy) {
        const auto topLeft = signal[0].value<QModelIndex>();
        const auto bottomRight = signal[1].value<QModelIndex>();
        changes << QStringLiteral("%1-%2").arg(topLeft.column()).arg(bottomRight.column());
    }
    return changes;
}

} // namespace

class GridModelTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TStringGridModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;

  private slots:
    void init() {
        model = std::make_unique<TStringGridModel>();
        tester = std::make_unique<QAbstractItemModelTester>(
            model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
    void cleanup() {
        tester.reset();
        model.reset();
    }

    // --- TCellTexts ---

    void cellTextsKeepAnyBytes_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one byte") << QByteArray("7");
        QTest::newRow("seven bytes, the most a slot holds") << QByteArray("-123456");
        QTest::newRow("eight bytes, the least kept apart") << QByteArray("-1234567");
        QTest::newRow("zero bytes inside") << QByteArray("a\0b\0c", 5);
        QTest::newRow("a zero byte past the slot") << QByteArray("abcdefg\0h", 9);
        QTest::newRow("UTF-8") << QByteArray("выполнить");
        QTest::newRow("a megabyte") << QByteArray(1 << 20, 'x');
    }
    void cellTextsKeepAnyBytes() {
        QFETCH(QByteArray, text);
        const std::string_view bytes(text.constData(), static_cast<std::size_t>(text.size()));
        TCellTexts texts;
        texts.Set(3, bytes);
        QCOMPARE(texts[3], bytes);
        // Columns before it and past the storage read as empty.
        QCOMPARE(texts[0], std::string_view());
        QCOMPARE(texts[1000000], std::string_view());
        // Rewritten with a text of the other kind and back.
        texts.Set(3, "short");
        QCOMPARE(texts[3], std::string_view("short"));
        texts.Set(3, "a text too long for a slot");
        QCOMPARE(texts[3], std::string_view("a text too long for a slot"));
        texts.Set(3, bytes);
        QCOMPARE(texts[3], bytes);
    }

    void anEmptyTextPastTheStorageTakesNone() {
        TCellTexts texts;
        texts.Set(1000, "");
        QCOMPARE(texts.size(), std::size_t{0});
        texts.Set(2, "x");
        QCOMPARE(texts.size(), std::size_t{3});
    }

    void freedLongTextsAreReusedWithoutTouchingOthers() {
        TCellTexts texts;
        const std::string a(100, 'a'), b(200, 'b'), c(300, 'c'), d(400, 'd');
        texts.Set(0, a);
        texts.Set(1, b);
        texts.Set(0, "0");  // frees a's place
        texts.Set(2, c);    // takes it
        texts.Set(3, d);    // a new one
        texts.Set(1, "1");  // frees b's place
        texts.Set(4, a);    // takes it
        texts.Set(2, "22"); // frees c's place
        texts.Set(2, b);    // takes it back
        const std::vector<std::string_view> expected{"0", "1", b, d, a};
        for (std::size_t col = 0; col < expected.size(); ++col)
            QCOMPARE(texts[col], expected[col]);
        // A long text replaced by a long one stays in its place.
        texts.Set(3, c);
        QCOMPARE(texts[3], std::string_view(c));
        QCOMPARE(texts[4], std::string_view(a));
    }

    void aPrefixReadsInPlace() {
        TCellTexts texts;
        texts.Set(0, "1");
        texts.Set(1, std::string(50, 'y'));
        const TCellTexts::View view = texts.Prefix(4);
        QCOMPARE(view.size(), std::size_t{4});
        QCOMPARE(ViewTexts(view), (QStringList{"1", QString(50, u'y'), "", ""}));
    }

    // --- TStringGridModel ---

    void startsWithOneRowOfFiveEmptyColumns() {
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->columnCount(), 5);
        QCOMPARE(TextsOf(*model, 5), QStringList(5, QString()));
        QCOMPARE(model->rowCount(model->index(0, 0)), 0);
        QCOMPARE(model->columnCount(model->index(0, 0)), 0);
    }

    void columnCountRules_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("signal"); // "inserted a-b", "removed a-b" or ""
        QTest::newRow("more") << 8 << 8 << "inserted 5-7";
        QTest::newRow("fewer") << 2 << 2 << "removed 2-4";
        QTest::newRow("none") << 0 << 0 << "removed 0-4";
        QTest::newRow("below none") << -3 << 0 << "removed 0-4";
        QTest::newRow("the same") << 5 << 5 << "";
    }
    void columnCountRules() {
        QFETCH(int, count);
        QFETCH(int, expected);
        QFETCH(QString, signal);
        QSignalSpy inserted(model.get(), &QAbstractItemModel::columnsInserted);
        QSignalSpy removed(model.get(), &QAbstractItemModel::columnsRemoved);
        QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
        model->setColCount(count);
        QCOMPARE(model->columnCount(), expected);
        QStringList seen;
        for (const auto &[spy, name] : {std::pair{&inserted, "inserted"}, {&removed, "removed"}}) {
            for (const QList<QVariant> &s : *spy)
                seen << QStringLiteral("%1 %2-%3").arg(name).arg(s[1].toInt()).arg(s[2].toInt());
        }
        QCOMPARE(seen, signal.isEmpty() ? QStringList() : QStringList{signal});
        QCOMPARE(changed.count(), 0);
    }

    void hiddenColumnsKeepTheirTexts() {
        for (int c = 0; c < 5; ++c)
            model->setText(c, std::to_string(c * 11));
        model->setColCount(2);
        QCOMPARE(model->text(4), QStringLiteral("44"));
        model->setColCount(6);
        QCOMPARE(TextsOf(*model, 6), (QStringList{"0", "11", "22", "33", "44", ""}));
        QCOMPARE(model->data(model->index(0, 4)).toString(), QStringLiteral("44"));
    }

    void writesTellTheViewsWhichShownCellsChanged() {
        QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
        model->setText(1, "a");      // shown
        model->setText(7, "hidden"); // past the column count: no view shows it
        model->writeValues({1, 2, 3, 4, 5, 6, 7}, Decimal); // over the column count
        QCOMPARE(model->pasteRow(3, "x\ty\tz\n"), std::size_t{3});
        QCOMPARE(model->pasteRow(6, "p\tq"), std::size_t{2});
        QCOMPARE(Changes(changed), (QStringList{"1-1", "0-4", "3-4"}));
        for (const QList<QVariant> &signal : changed)
            QCOMPARE(signal[2].value<QList<int>>(), (QList<int>{Qt::DisplayRole, Qt::EditRole}));
        QCOMPARE(TextsOf(*model, 8), (QStringList{"1", "2", "3", "x", "y", "z", "p", "q"}));
    }

    void editsComeInOnlyAsEditRoleOfAnEditableModel() {
        const QModelIndex cell = model->index(0, 2);
        QCOMPARE(model->flags(cell), Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        model->setEditable(true);
        QCOMPARE(model->flags(cell), Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        QVERIFY(!model->setData(cell, QStringLiteral("no"), Qt::DisplayRole));
        QVERIFY(model->setData(cell, QStringLiteral("ёж"), Qt::EditRole));
        QCOMPARE(model->data(cell, Qt::DisplayRole).toString(), QStringLiteral("ёж"));
        QCOMPARE(model->data(cell, Qt::EditRole).toString(), QStringLiteral("ёж"));
        QVERIFY(!model->data(cell, Qt::ToolTipRole).isValid());
    }

    void valuesReadAsTheirTexts() {
        model->setText(4, "kept");
        model->writeValues({-2147483647 - 1, 0, 42}, Decimal);
        QCOMPARE(TextsOf(*model, 5), (QStringList{"-2147483648", "0", "42", "", "kept"}));
        std::string copied;
        model->appendText(0, copied);
        model->appendText(2, copied);
        QCOMPARE(copied, std::string("-214748364842"));
        QCOMPARE(ViewTexts(model->texts(5)), (QStringList{"-2147483648", "0", "42", "", "kept"}));
    }

    // The row logic's view gives a value as such and its text as well, formatted and packed,
    // with no text formatted into the storage.
    void theRowViewReadsValuesAsTheyAre() {
        model->setText(3, "-7");
        model->setText(4, "a text longer than a slot");
        model->writeValues({-2147483647 - 1, 0, 42}, Decimal);
        const TStringGridModel::TRowView view = model->rowView(5);
        QCOMPARE(view.size(), std::size_t{5});
        const std::int32_t expected[] = {-2147483647 - 1, 0, 42};
        for (std::size_t c = 0; c < 3; ++c) {
            std::int32_t value = 1;
            QVERIFY(view.Value(c, value));
            QCOMPARE(value, expected[c]);
        }
        std::int32_t value = 1;
        QVERIFY(!view.Value(3, value));
        QCOMPARE(view[0], std::string_view("-2147483648"));
        QCOMPARE(view.Packed(2), packed::Pack("42"));
        QCOMPARE(view[3], std::string_view("-7"));
        QCOMPARE(view.Packed(3), packed::Pack("-7"));
        QCOMPARE(view[4], std::string_view("a text longer than a slot"));
        // A view on fewer columns stops short of the values past them.
        QCOMPARE(model->rowView(2).size(), std::size_t{2});
        QVERIFY(!model->rowView(2).Value(2, value));
        QCOMPARE(TextsOf(*model, 5),
                 (QStringList{"-2147483648", "0", "42", "-7", "a text longer than a slot"}));
    }

    void aTextWrittenAmongValuesKeepsTheOthers() {
        model->writeValues({1, 2, 3}, Decimal);
        model->setText(1, "b");
        QCOMPARE(TextsOf(*model, 4), (QStringList{"1", "b", "3", ""}));
        model->writeValues({4, 5, 6}, Decimal);
        QCOMPARE(model->pasteRow(1, "x\ty"), std::size_t{2});
        QCOMPARE(TextsOf(*model, 4), (QStringList{"4", "x", "y", ""}));
    }

    void fewerValuesLeaveTheRestAsTheyWere() {
        model->writeValues({1, 2, 3, 4}, Decimal);
        model->writeValues({9, 8}, Decimal);
        QCOMPARE(TextsOf(*model, 5), (QStringList{"9", "8", "3", "4", ""}));
        // In another format: the values left from before keep the text of theirs.
        model->writeValues({7}, Bracketed);
        QCOMPARE(TextsOf(*model, 5), (QStringList{"[7]", "8", "3", "4", ""}));
        QCOMPARE(ViewTexts(model->texts(4)), (QStringList{"[7]", "8", "3", "4"}));
    }

    // A long row of values turned into texts at once, small values from their table: over long,
    // short and empty cells, with values whose text is too long for a slot among them, before
    // and after a range that a paste then overwrites.
    void aLongRowOfValuesBecomesTexts() {
        constexpr int count = 3000;
        std::vector<std::int32_t> values;
        QStringList expected;
        for (int c = 0; c < count; ++c) {
            const std::int32_t v = c % 11 == 0  ? -2147483647 + c
                                   : c % 7 == 0 ? 128 + c
                                                : c % 256 - 128;
            values.push_back(v);
            expected << QString::number(v);
            model->setText(c, c % 3 == 0 ? "a text longer than a slot" : c % 3 == 1 ? "x" : "");
        }
        model->writeValues(values, Decimal);
        QCOMPARE(model->pasteRow(1000, "p\tq"), std::size_t{2});
        expected[1000] = "p";
        expected[1001] = "q";
        QCOMPARE(ViewTexts(model->texts(count)), expected);
        QCOMPARE(TextsOf(*model, count + 1), expected + QStringList{""});
    }

    // The storage of the values written before the current ones is handed out for the next
    // row, not made anew, and the values shown are not touched by it; where it is too small, new
    // storage with room for the row comes instead.
    void valueStorageIsReused() {
        std::vector<std::int32_t> first(1000, 1);
        const std::int32_t *firstData = first.data();
        model->writeValues(std::move(first), Decimal);
        model->writeValues(std::vector<std::int32_t>(1000, 2), Decimal);
        std::vector<std::int32_t> reused = model->takeValueStorage(1000);
        QCOMPARE(reused.data(), firstData);
        QCOMPARE(model->text(999), QStringLiteral("2"));
        reused.assign(1000, 3);
        model->writeValues(std::move(reused), Decimal);
        QCOMPARE(model->text(999), QStringLiteral("3"));
        QVERIFY(model->takeValueStorage(5000).capacity() >= 5000);
    }

    // What an undo step keeps of a range that starts among values written as numbers and ends
    // among the texts past them: the texts as they showed, which swapped back show again.
    void aCopyOfValuesAndTextsSwapsBack() {
        constexpr int values = 3000;
        constexpr int count = values + 4;
        QStringList shown;
        for (int c = 0; c < count; ++c)
            model->setText(c, c % 2 ? "a text longer than a slot" : "t");
        std::vector<std::int32_t> row;
        for (int c = 0; c < values; ++c)
            row.push_back(c % 5 == 0 ? -2147483647 + c : c % 256 - 128);
        model->writeValues(row, Decimal);
        for (int c = 0; c < count; ++c)
            shown << (c < values ? QString::number(row[c]) : model->text(c));
        TStringGridModel::TContent kept{model->copyTexts(1, count - 2)};
        model->clearTexts(1, count - 2);
        QCOMPARE(model->text(1), QString());
        model->swapTexts(1, count - 2, kept);
        QCOMPARE(TextsOf(*model, count), shown);
        QCOMPARE(kept.texts[0], std::string_view());
    }

    // An undo step's exchange: the texts trade places, the column count goes back exactly where
    // nobody changed it since, and grows only as far as the changed columns where somebody did;
    // the views hear which columns came back.
    void anUndoExchangeSetsTextsAndColumnsAndTellsTheViews_data() {
        QTest::addColumn<int>("countNow");
        QTest::addColumn<int>("countTo");
        QTest::addColumn<int>("expected");
        QTest::newRow("untouched: back to fewer") << 7 << 5 << 5;
        QTest::newRow("untouched: back to more") << 7 << 9 << 9;
        QTest::newRow("changed since: grows to show the cells") << 3 << 5 << 5;
        QTest::newRow("changed since: keeps the user's columns") << 9 << 5 << 9;
        QTest::newRow("changed since: only as far as the change") << 2 << 8 << 5;
    }
    void anUndoExchangeSetsTextsAndColumnsAndTellsTheViews() {
        QFETCH(int, countNow);
        QFETCH(int, countTo);
        QFETCH(int, expected);
        for (int c = 0; c < 6; ++c)
            model->setText(c, "t" + std::to_string(c));
        model->setColCount(countNow);
        TStringGridModel::TContent kept;
        kept.texts.Set(0, "a");
        kept.texts.Set(1, std::string(30, 'b'));
        model->prepareSwap(3, 2, kept);
        QSignalSpy exchanged(model.get(), &TStringGridModel::cellsExchanged);
        // The step was made at 7 columns.
        model->exchangeCells(3, 2, kept, 7, countTo);
        QCOMPARE(model->columnCount(), expected);
        QCOMPARE(TextsOf(*model, 6), (QStringList{"t0", "t1", "t2", "a", QString(30, u'b'), "t5"}));
        QCOMPARE(kept.texts[0], std::string_view("t3"));
        QCOMPARE(kept.texts[1], std::string_view("t4"));
        QCOMPARE(exchanged.count(), 1);
        QCOMPARE(exchanged.front().at(0).toInt(), 3);
        QCOMPARE(exchanged.front().at(1).toInt(), 4);
    }

    void aCellShowsTheStartOfALongText() {
        const QString text = QString(600, u'ж');
        model->setText(0, text.toStdString());
        const QString shown =
            model->data(model->index(0, 0), TStringGridModel::ShownTextRole).toString();
        QCOMPARE(shown, QString(512, u'ж'));
        QCOMPARE(model->data(model->index(0, 0)).toString(), text);
        model->writeValues({12}, Decimal);
        QCOMPARE(model->shownText(0), QStringLiteral("12"));
    }

    // Every pasted row of the shared table, from column 1 on: the cells it holds, one
    // notification for the shown ones, and the columns around them as they were.
    void aPasteCutsAtTabsAndLineEnds_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < static_cast<int>(PasteCases().size()); ++i)
            QTest::newRow(PasteCases()[static_cast<std::size_t>(i)].name) << i;
    }
    void aPasteCutsAtTabsAndLineEnds() {
        QFETCH(int, index);
        const PasteCase &paste = PasteCases()[static_cast<std::size_t>(index)];
        const int count = static_cast<int>(paste.cells.size());
        QStringList expected;
        for (int c = 0; c < count + 2; ++c) {
            const std::string old = "old" + std::to_string(c);
            model->setText(c, old);
            expected << QString::fromStdString(old);
        }
        for (int i = 0; i < count; ++i)
            expected[1 + i] = QString::fromStdString(paste.cells[static_cast<std::size_t>(i)]);
        QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
        QCOMPARE(model->pasteRow(1, paste.text), paste.cells.size());
        QCOMPARE(TextsOf(*model, count + 2), expected);
        const int shownLast = std::min(count, model->columnCount() - 1);
        QCOMPARE(changed.count(), count > 0 ? 1 : 0);
        if (count > 0) {
            QCOMPARE(changed.front().at(0).toModelIndex().column(), 1);
            QCOMPARE(changed.front().at(1).toModelIndex().column(), shownLast);
        }
    }
};

QTEST_GUILESS_MAIN(GridModelTest)
#include "grid_model_test.moc"
