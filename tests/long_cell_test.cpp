// Long texts in the input grid's editor: a megabyte cell opened with F2, a click or typing, and
// a 3.3 MB row pasted into an open editor, all handled by the editor that lays out only what
// shows, with nothing of the text lost or changed.

#include "WindowFixture.h"

#include "TLongTextEditor.h"

class LongCellTest : public WindowFixture {
    Q_OBJECT

    TLongTextEditor *LongEditor() const {
        return qobject_cast<TLongTextEditor *>(input->indexWidget(input->currentIndex()));
    }
    // A text as a row of numbers would make it, `length` characters long.
    static QString RowText(qsizetype length) {
        QString text;
        text.reserve(length + 16);
        for (int i = 0; text.size() < length; ++i)
            text += QString::number(i % 100 - 50) + u'\t';
        text.truncate(length);
        return text;
    }

  private slots:
    void aMegabyteCell_data() {
        QTest::addColumn<QString>("opening");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("selected");
        QTest::newRow("F2") << "F2" << 1 << 0;
        QTest::newRow("Enter") << "Enter" << 1 << 1;
        QTest::newRow("a click on the current cell") << "click" << 1 << 1;
    }
    void aMegabyteCell() {
        QFETCH(QString, opening);
        QFETCH(int, caret);
        QFETCH(int, selected);
        const QString text = RowText(1 << 20);
        input->setCellText(0, text);
        if (opening == QLatin1String("F2"))
            Key(Qt::Key_F2);
        else if (opening == QLatin1String("Enter"))
            Key(Qt::Key_Return);
        else
            ClickCell(input, 0);
        QVERIFY(input->isEditing());
        TLongTextEditor *editor = LongEditor();
        QVERIFY2(editor, "a long text opens in the long-text editor");
        QVERIFY(editor->hasFocus());
        QCOMPARE(editor->text(), text);
        QCOMPARE(editor->cursorPosition() == text.size(), caret == 1);
        QCOMPARE(editor->selectionLength(), selected ? text.size() : 0);
        KeepGrab(Grab(input), QStringLiteral("long-cell-") + opening);

        // Every change is stored at once, as in the short editor.
        Key(Qt::Key_End);
        Type(QStringLiteral("xy"));
        QCOMPARE(input->cellText(0), text + QStringLiteral("xy"));
        Key(Qt::Key_Home);
        Key(Qt::Key_Delete);
        QCOMPARE(input->cellText(0), text.mid(1) + QStringLiteral("xy"));
        Key(Qt::Key_Escape); // does nothing
        QVERIFY(input->isEditing());
        Key(Qt::Key_Return);
        QVERIFY(!input->isEditing());
        QCOMPARE(input->cellText(0), text.mid(1) + QStringLiteral("xy"));
        // The whole edit is one step.
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(input->cellText(0), text);
    }

    void aRowPastedIntoAnOpenEditor() {
        const QString row = RowText(3300000);
        input->setCellText(0, QStringLiteral("ab"));
        Key(Qt::Key_F2);
        Key(Qt::Key_Left);
        QGuiApplication::clipboard()->setText(row);
        Key(Qt::Key_V, Qt::ControlModifier);
        TLongTextEditor *editor = LongEditor();
        QVERIFY2(editor, "the long-text editor took over");
        QVERIFY(editor->hasFocus());
        QCOMPARE(editor->text(), u'a' + row + u'b');
        QCOMPARE(editor->cursorPosition(), 1 + row.size());
        QCOMPARE(input->cellText(0), u'a' + row + u'b');
        QCOMPARE(input->ColCount(), 5); // into the text, not across the row
        Type(QStringLiteral("!"));
        Key(Qt::Key_Tab); // stores, closes and moves on
        QTRY_VERIFY(Button("Button1")->hasFocus());
        QCOMPARE(input->cellText(0), u'a' + row + QStringLiteral("!b"));
        input->setFocus();
        QTRY_VERIFY(input->hasFocus());
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(input->cellText(0), QStringLiteral("ab"));
    }

    // Typing past the line editor's limit hands the text on between two keys; the typing goes
    // on in the long-text editor.
    void typingPastTheLimit() {
        const QString text(TLongTextEditor::LongText - 1, u'5');
        input->setCellText(0, text);
        Key(Qt::Key_F2);
        QVERIFY(Editor());
        Type(QStringLiteral("67"));
        QVERIFY(LongEditor());
        QCOMPARE(LongEditor()->text(), text + QStringLiteral("67"));
        Type(QStringLiteral("8"));
        Key(Qt::Key_Return);
        QCOMPARE(input->cellText(0), text + QStringLiteral("678"));
    }
};

SIGNROW_WINDOW_TEST_MAIN(LongCellTest)

#include "long_cell_test.moc"
