// The editor for long cell texts on its own: its keys do what the short editor's do, its own undo,
// and a megabyte text kept whole through keys, paints and pastes.

#include "TCellEditor.h"
#include "TLongTextEditor.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QSignalSpy>
#include <QtTest/QTest>

// Runs a lone TLongTextEditor through simulated keys, clicks and clipboard traffic, then checks
// its text, caret, selection and signals. init builds and focuses a fresh editor before each test
// function and each data row, and cleanup destroys it, so neither text nor undo steps pass from
// one row to the next. keys_data only records key events; keys sets the start text and replays
// them. The last test drives a TCellEditor instead and checks the signal with which it gives up a
// text past TLongTextEditor::LongText. The clipboard outlives the editors, so init empties it.
class LongTextEditorTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TLongTextEditor> editor;

    // Whether anything darker than the background shows in the editor.
    static bool ShowsText(TLongTextEditor *e) {
        // Grabbing renders the widget through its own painting, so a dark pixel means that
        // something was really drawn. The threshold counts on dark text over a light background.
        const QImage image = e->grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    return true;
        return false;
    }

  private slots:
    void init() {
        editor = std::make_unique<TLongTextEditor>();
        // The click test depends on this size: x 1 lies at the left edge, x 60 and 62 near the
        // right one, and y 12 at half the height. Ten digits are meant to be wider than the view,
        // so that it has to scroll.
        editor->resize(64, 24);
        editor->show();
        editor->activateWindow();
        editor->setFocus();
        // Keyboard focus takes effect only in an active window, so the test waits here before it
        // sends anything.
        QVERIFY(QTest::qWaitForWindowActive(editor.get()));
        QGuiApplication::clipboard()->clear();
    }
    void cleanup() { editor.reset(); }

    void keys_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QTestEventList>("events");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("selected");

        // Both methods return the object itself, so a row can chain its steps in one expression
        // and take the finished list at the end.
        struct Steps {
            QTestEventList list;
            Steps &key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
                list.addKeyClick(key, modifiers);
                return *this;
            }
            Steps &type(const QString &text) {
                list.addKeyClicks(text);
                return *this;
            }
        };
        // The temporary lives until the end of the full expression, long enough for the row to
        // copy its list.
        const auto keys = [] { return Steps(); };
        const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
        const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;

        // setText leaves the caret after the text, at 5 here, and the rows without a Home key
        // build on that.
        QTest::newRow("typing at the end")
            << "ab cd" << keys().type("xy").list << "ab cdxy" << 7 << "";
        QTest::newRow("Home, then typing")
            << "ab cd" << keys().key(Qt::Key_Home).type("x").list << "xab cd" << 1 << "";
        QTest::newRow("Left twice")
            << "ab cd" << keys().key(Qt::Key_Left).key(Qt::Key_Left).type("x").list << "ab xcd" << 4
            << "";
        QTest::newRow("Shift+Home selects, typing replaces")
            << "ab cd" << keys().key(Qt::Key_Home, shift).type("x").list << "x" << 1 << "";
        // The caret goes from 5 to 3 while the anchor stays at 5, which selects "cd".
        QTest::newRow("Shift+Left selects")
            << "ab cd" << keys().key(Qt::Key_Left, shift).key(Qt::Key_Left, shift).list << "ab cd"
            << 3 << "cd";
        // The third Left starts from the caret at 3 and ends at 2; it does not merely drop the
        // selection and stay at its left edge.
        QTest::newRow("Left moves on from the caret, ending the selection")
            << "ab cd"
            << keys().key(Qt::Key_Left, shift).key(Qt::Key_Left, shift).key(Qt::Key_Left).list
            << "ab cd" << 2 << "";
        QTest::newRow("Backspace")
            << "ab cd" << keys().key(Qt::Key_Backspace).list << "ab c" << 4 << "";
        // The four UTF-8 bytes are one character but two UTF-16 units, so the caret starts at 3
        // and one Backspace must bring it to 1. Removing a single unit would leave half a pair
        // behind.
        QTest::newRow("Backspace takes a whole surrogate pair")
            << QString::fromUtf8("a\xF0\x9F\x98\x80") << keys().key(Qt::Key_Backspace).list << "a"
            << 1 << "";
        QTest::newRow("Delete at the start")
            << "ab cd" << keys().key(Qt::Key_Home).key(Qt::Key_Delete).list << "b cd" << 0 << "";
        // From 0 the caret passes "ab" and the space to stand at 3, before "cd"; the typed
        // character then moves it to 4.
        QTest::newRow("Ctrl+Right to the next word")
            << "ab cd" << keys().key(Qt::Key_Home).key(Qt::Key_Right, ctrl).type("x").list
            << "ab xcd" << 4 << "";
        QTest::newRow("Ctrl+Left to the word's start")
            << "ab cd" << keys().key(Qt::Key_Left, ctrl).type("x").list << "ab xcd" << 4 << "";
        QTest::newRow("Ctrl+A selects all")
            << "ab cd" << keys().key(Qt::Key_A, ctrl).list << "ab cd" << 5 << "ab cd";
        QTest::newRow("Ctrl+A, Delete")
            << "ab cd" << keys().key(Qt::Key_A, ctrl).key(Qt::Key_Delete).list << "" << 0 << "";
        // Characters typed in a row form one undo step: a single Ctrl+Z takes back all three.
        QTest::newRow("Ctrl+Z undoes the typing")
            << "ab cd" << keys().type("xyz").key(Qt::Key_Z, ctrl).list << "ab cd" << 5 << "";
        QTest::newRow("Ctrl+Y redoes it")
            << "ab cd" << keys().type("xy").key(Qt::Key_Z, ctrl).key(Qt::Key_Y, ctrl).list
            << "ab cdxy" << 7 << "";
        QTest::newRow("Ctrl+Shift+Z redoes it")
            << "ab cd" << keys().type("xy").key(Qt::Key_Z, ctrl).key(Qt::Key_Z, ctrl | shift).list
            << "ab cdxy" << 7 << "";
        // Backspace makes "ab c" and typing makes "ab cx". The undo takes back only the "x", so a
        // deletion and the typing after it are separate steps, and the caret returns from 0 to 4,
        // where the change was.
        QTest::newRow("undo, step by step")
            << "ab cd"
            << keys().key(Qt::Key_Backspace).type("x").key(Qt::Key_Home).key(Qt::Key_Z, ctrl).list
            << "ab c" << 4 << "";
        QTest::newRow("Ctrl+X, then Ctrl+V elsewhere") << "ab cd"
                                                       << keys()
                                                              .key(Qt::Key_Left, shift)
                                                              .key(Qt::Key_X, ctrl)
                                                              .key(Qt::Key_Home)
                                                              .key(Qt::Key_V, ctrl)
                                                              .list
                                                       << "dab c" << 1 << "";
        QTest::newRow("Escape does nothing")
            << "ab cd" << keys().key(Qt::Key_Escape).list << "ab cd" << 5 << "";
        QTest::newRow("Up and Down do nothing")
            << "ab cd" << keys().key(Qt::Key_Home).key(Qt::Key_Down).key(Qt::Key_Up).list << "ab cd"
            << 0 << "";
    }
    void keys() {
        QFETCH(QString, start);
        QFETCH(QTestEventList, events);
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QString, selected);
        editor->setText(start);
        // The spy is made after setText, so it records only what the events cause. Undo and redo
        // must signal as well, since the last signal has to carry the final text.
        QSignalSpy edited(editor.get(), &TLongTextEditor::textEdited);
        events.simulate(editor.get());
        QCOMPARE(editor->text(), text);
        QCOMPARE(editor->cursorPosition(), caret);
        QCOMPARE(editor->selectedText(), selected);
        // Every change is told, with the text it made.
        if (!edited.isEmpty())
            QCOMPARE(edited.last().at(0).toString(), text);
        else
            QCOMPARE(text, start);
    }

    void enterFinishesTabMovesOn() {
        QSignalSpy finished(editor.get(), &TLongTextEditor::finished);
        QSignalSpy tabbed(editor.get(), &TLongTextEditor::tabbed);
        QTest::keyClick(editor.get(), Qt::Key_Return);
        QTest::keyClick(editor.get(), Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClick(editor.get(), Qt::Key_Tab);
        // Qt reports Shift+Tab as the key Backtab, so going backwards needs a case of its own; the
        // signal's argument is true for forward and false for back.
        QTest::keyClick(editor.get(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(finished.count(), 2);
        QCOMPARE(tabbed.count(), 2);
        QCOMPARE(tabbed.at(0).at(0).toBool(), true);
        QCOMPARE(tabbed.at(1).at(0).toBool(), false);
    }

    void aClickPlacesTheCaret() {
        editor->setText(QStringLiteral("0123456789"));
        QTest::keyClick(editor.get(), Qt::Key_Home);
        // The caret is moved off 0 first, so that the click at the left edge has something to
        // change.
        QTest::keyClick(editor.get(), Qt::Key_Right);
        QTest::mouseClick(editor.get(), Qt::LeftButton, {}, QPoint(1, 12));
        QCOMPARE(editor->cursorPosition(), 0);
        // Shift keeps the anchor at 0 and moves only the caret. How many digits fit before x 60
        // depends on the font, hence the loose bound.
        QTest::mouseClick(editor.get(), Qt::LeftButton, Qt::ShiftModifier, QPoint(60, 12));
        QVERIFY(editor->cursorPosition() > 3);
        QCOMPARE(editor->selectionStart(), 0);
        // The view scrolled to the end shows its last characters at the right edge.
        QTest::keyClick(editor.get(), Qt::Key_End);
        QTest::mouseClick(editor.get(), Qt::LeftButton, {}, QPoint(62, 12));
        QCOMPARE(editor->cursorPosition(), 10);
    }

    void aMegabyteTextStaysWhole() {
        QString text;
        text.reserve(1 << 20);
        // The size is tested before each addition, so the text ends a little above 1 << 20
        // characters, always on a separator.
        for (int i = 0; text.size() < (1 << 20); ++i)
            text += QString::number(i - 5000) + QLatin1Char(i % 7 ? '\t' : ' ');
        editor->setText(text);
        QVERIFY(ShowsText(editor.get())); // the end, where the caret is
        QTest::keyClick(editor.get(), Qt::Key_Home);
        QVERIFY(ShowsText(editor.get()));
        QCOMPARE(editor->text(), text);
        QTest::keyClicks(editor.get(), QStringLiteral("x"));
        QTest::keyClick(editor.get(), Qt::Key_End);
        QTest::keyClick(editor.get(), Qt::Key_Backspace);
        QCOMPARE(editor->text(), QLatin1Char('x') + text.chopped(1));
        // The first undo brings back the last character, the second removes the "x" at the start:
        // two edits at opposite ends of the text, two steps.
        QTest::keyClick(editor.get(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(editor.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor->text(), text);

        // A row of 3.3 MB pasted into the open editor, at the caret.
        const QString row = text.repeated(3) + text.left(300000);
        QGuiApplication::clipboard()->setText(row);
        // With everything selected the paste replaces the old text, so the result is the row alone
        // and the caret stands at its end.
        QTest::keyClick(editor.get(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor.get(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(editor->text(), row);
        QCOMPARE(editor->cursorPosition(), row.size());
        QVERIFY(ShowsText(editor.get()));
        QTest::keyClick(editor.get(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor.get(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), row);
    }

    // The line editor hands a text on before it grows too long for it, and lays out none of it.
    void theLineEditorHandsALongTextOn() {
        TCellEditor line;
        line.setText(QStringLiteral("abcd"));
        line.setSelection(1, 2); // "bc"
        QSignalSpy outgrown(&line, &TCellEditor::outgrown);
        const QString longText(TLongTextEditor::LongText, QLatin1Char('7'));
        QGuiApplication::clipboard()->setText(longText);
        QTest::keyClick(&line, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(outgrown.count(), 1);
        QCOMPARE(outgrown.at(0).at(0).toString(), QLatin1Char('a') + longText + QLatin1Char('d'));
        // The caret to go on from comes with the text: after the "a" and the pasted part, before
        // the "d".
        QCOMPARE(outgrown.at(0).at(1).toInt(), 1 + TLongTextEditor::LongText);
        QCOMPARE(line.text(), QStringLiteral("abcd"));

        // Up to the length it keeps the text itself, and one typed character more hands it on.
        line.setText(longText.chopped(3));
        // LongText - 3 characters and these three make exactly LongText, which the line editor
        // still keeps; the "!" typed below makes LongText + 1.
        QGuiApplication::clipboard()->setText(QStringLiteral("xyz"));
        QTest::keyClick(&line, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(line.text(), longText.chopped(3) + QStringLiteral("xyz"));
        QCOMPARE(outgrown.count(), 1);
        QTest::keyClicks(&line, QStringLiteral("!"));
        QCOMPARE(outgrown.count(), 2);
        QCOMPARE(outgrown.at(1).at(0).toString(), longText.chopped(3) + QStringLiteral("xyz!"));
    }
};

QTEST_MAIN(LongTextEditorTest)

#include "long_text_editor_test.moc"
