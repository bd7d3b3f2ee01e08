// The shell's rules that need no window: the title, the error box's text and the main window's
// placement.
#include "ShellRules.h"

#include <QtTest/QTest>

// Checks three text rules and one placement rule of the shell as plain functions, values in and
// values out. Qt Test calls each slot ending in _data first, then runs the slot of the same name
// once per row, so the cases share no state and need no order. The column names and types given in
// a _data slot must match the QFETCH lines of its partner, or the test fails at run time.
class ShellRulesTest : public QObject {
    Q_OBJECT

  private slots:
    void titleRule_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << "/usr/bin/signrow"
                               << "signrow";
        // Letters after the first are lowered, while the first stays as it is: SIGNROW gives
        // Signrow, and sIGNROW gives signrow.
        QTest::newRow("capitals") << "/opt/SIGNROW.EXE"
                                  << "Signrow";
        QTest::newRow("first kept") << "sIGNROW"
                                    << "signrow";
        // The directory has to go before the cut at the dot: cutting the whole path first would
        // stop inside "/a.b" and lose the name.
        QTest::newRow("cut at first dot") << "/a.b/My.Prog.exe"
                                          << "My";
        // Lowering must work on Unicode letters; an ASCII-only conversion would leave РЯД
        // unchanged.
        QTest::newRow("cyrillic") << "/x/РЯД"
                                  << "Ряд";
        QTest::newRow("one letter") << "Q"
                                    << "Q";
        QTest::newRow("underscore") << "/build/tests/Error_Box_Test"
                                    << "Error_box_test";
    }
    void titleRule() {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(shell::TitleFromFileName(path), title);
    }

    // The rows pin a comparison by character code: a full stop is added only when the last
    // character sorts after '.', which is 0x2E. So '-' (0x2D) and '!' (0x21) get none, while '/'
    // (0x2F) does.
    void boxTextRule_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        QTest::newRow("letter") << "abc"
                                << "abc.";
        QTest::newRow("dot") << "abc."
                             << "abc.";
        QTest::newRow("below dot") << "abc!"
                                   << "abc!";
        QTest::newRow("dash") << "abc-"
                              << "abc-";
        QTest::newRow("slash") << "abc/"
                               << "abc/.";
        // An empty message has no last character to compare and stays empty.
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("quote") << "''"
                               << "''";
        QTest::newRow("line break") << "abc\n"
                                    << "abc\n";
        // Cyrillic letters lie far above 0x2E, so they get the full stop as Latin ones do.
        QTest::newRow("cyrillic") << "пять"
                                  << "пять.";
    }
    void boxTextRule() {
        QFETCH(QString, message);
        QFETCH(QString, text);
        QCOMPARE(shell::BoxText(message), text);
    }

    void viewTextKeepsEveryCharacter_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "'1.5' is not a valid integer value."
                               << "'1.5' is not a valid integer value.";
        QTest::newRow("markup") << "'<b>1</b>'"
                                << "'<b>1</b>'";
        QTest::newRow("line feed") << "a\nb"
                                   << "a\nb";
        // Each CR becomes a paragraph separator, U+2029, and the LF stays, so the pair shows as
        // two breaks and is not merged into one.
        QTest::newRow("CR LF, two breaks") << "a\r\nb"
                                           << "a\u2029\nb";
        QTest::newRow("lone CR") << "\ra\r"
                                 << "\u2029a\u2029";
        QTest::newRow("tab and no-break space") << "\t1\u00a02"
                                                << "\t1\u00a02";
        QTest::newRow("empty") << ""
                               << "";
    }
    void viewTextKeepsEveryCharacter() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(shell::ViewText(text), shown);
    }

    void placement_data() {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("placed");
        // The designed frame is 469 by 349 at 603,188: right edge 1071, bottom 536.
        QTest::newRow("roomy") << QRect(0, 0, 1920, 1040) << QPoint(603, 188);
        QTest::newRow("fits exactly") << QRect(603, 188, 469, 349) << QPoint(603, 188);
        QTest::newRow("fits to the pixel") << QRect(0, 0, 1072, 537) << QPoint(603, 188);
        // The last column here is 1070, one short of the frame's right edge at 1071, so the frame
        // moves left by one, from 603 to 602.
        QTest::newRow("a pixel too far right") << QRect(0, 0, 1071, 600) << QPoint(602, 188);
        QTest::newRow("too far right") << QRect(0, 0, 800, 600) << QPoint(331, 188);
        QTest::newRow("too far down") << QRect(0, 0, 1280, 500) << QPoint(603, 151);
        // Each axis is moved by itself: 640 - 469 = 171 across and 400 - 349 = 51 down.
        QTest::newRow("both") << QRect(0, 0, 640, 400) << QPoint(171, 51);
        QTest::newRow("panel at the top") << QRect(0, 200, 1280, 800) << QPoint(603, 200);
        QTest::newRow("panel at the left") << QRect(650, 0, 1280, 800) << QPoint(650, 188);
        QTest::newRow("screen right of the first")
            << QRect(1920, 0, 1280, 1024) << QPoint(1920, 188);
        // This screen ends at x = -1, so the frame's left edge goes to 0 - 469 = -469; negative
        // coordinates are ordinary here.
        QTest::newRow("screen left of the first")
            << QRect(-1280, 0, 1280, 1024) << QPoint(-469, 188);
        QTest::newRow("screen above, offset") << QRect(300, -900, 1600, 900) << QPoint(603, -349);
        // Fitting the right edge would give 400 - 469 = -69; the left edge wins, so x is 0 and the
        // overhang falls on the right.
        QTest::newRow("narrower than the frame") << QRect(0, 0, 400, 800) << QPoint(0, 188);
        QTest::newRow("lower than the frame") << QRect(0, 0, 1280, 300) << QPoint(603, 0);
        QTest::newRow("smaller both ways, offset")
            << QRect(2000, 1000, 400, 300) << QPoint(2000, 1000);
    }
    void placement() {
        QFETCH(QRect, available);
        QFETCH(QPoint, placed);
        const QRect designed(603, 188, 469, 349);
        const QRect frame = shell::PlacedFrame(designed, available);
        QCOMPARE(frame.topLeft(), placed);
        // The frame is only moved, never shrunk, even where the area is smaller than it.
        QCOMPARE(frame.size(), designed.size());
    }
};

// This main creates no application object, so the rules tested here must work without one.
QTEST_APPLESS_MAIN(ShellRulesTest)

#include "shell_rules_test.moc"
