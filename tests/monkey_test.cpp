// A long random session of clicks, keys, copies and pastes on the main window, checked after
// every action against monkey::WindowModel, which works out from the window's rules what it
// should show. A failure names the seed and the action; MONKEY_SEED=<seed> replays the same
// session, MONKEY_ACTIONS=<n> changes its length.

#include "TApplication.h"
#include "TLongTextEditor.h"
#include "TStringGrid.h"
#include "UnitMain.h"
#include "WindowTestSupport.h"
#include "monkey/Describe.h"
#include "monkey/WindowModel.h"
#include "row/Row.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

using namespace monkey;

namespace {

// The error box's caption: the title made from this executable's file name.
const QString BoxTitle = QStringLiteral("monkey_test");

// The check macros build their message only on failure and leave the calling function with
// false, so the caller's caller can stop as well.
#define MONKEY_VERIFY(cond, what)                                                                  \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            Fail(#cond, what, __FILE__, __LINE__);                                                 \
            return false;                                                                          \
        }                                                                                          \
    } while (false)

// Each operand is evaluated once and held by reference, so a call with a cost or an effect can
// stand here directly. The trailing underscores keep the two locals from clashing with the
// caller's names; an operand must not itself mention actual_ or expected_.
#define MONKEY_COMPARE(actual, expected, what)                                                     \
    do {                                                                                           \
        const auto &actual_ = (actual);                                                            \
        const auto &expected_ = (expected);                                                        \
        if (!(actual_ == expected_)) {                                                             \
            Fail(#actual " == " #expected,                                                         \
                 QString(what) + QStringLiteral(": ") + Versus(actual_, expected_), __FILE__,      \
                 __LINE__);                                                                        \
            return false;                                                                          \
        }                                                                                          \
    } while (false)

// Passes on a failure that the called step has already reported, adding no report of its own. The
// do/while shape makes it one statement, so it can follow an unbraced if or for.
#define MONKEY_STEP(call)                                                                          \
    do {                                                                                           \
        if (!(call))                                                                               \
            return false;                                                                          \
    } while (false)

// Plays one session on the real form and on the model side by side. A step reads what it needs
// from the window, tells the model, sends the event and then compares the two. That order matters:
// the event moves focus, caret and current cell, so a target or position read after it would
// describe the wrong moment. All randomness comes from m_rng, so one more draw anywhere changes
// everything a seed plays after it.
class Monkey {
  public:
    explicit Monkey(std::uint32_t seed);

    // The weights are collected in the order of m_actions, so the number drawn is directly the
    // index of the action. Returns false as soon as a step fails; by then the failure has been
    // reported.
    bool Run(int actions) {
        MONKEY_STEP(OpenWindow());
        std::vector<double> weights;
        for (const Action &action : m_actions)
            weights.push_back(action.weight);
        std::discrete_distribution<std::size_t> choose(weights.begin(), weights.end());
        for (m_action = 0; m_action < actions; ++m_action) {
            const Action &action = m_actions[choose(m_rng)];
            m_currentAction = action.name;
            m_step = QString::fromUtf8(action.name);
            MONKEY_STEP(action.act(*this));
            // CheckState looks at the current input cell only, so a wrong text elsewhere could go
            // unseen for a while. Comparing every cell after the 200th, 400th and so on bounds how
            // long, without paying for it at each action.
            if (m_action % 200 == 199)
                MONKEY_STEP(CheckAllCells());
        }
        // Covers the actions since the last periodic check: with 250 actions, the final 50.
        MONKEY_STEP(CheckAllCells());
        // The counts tell whether the session reached the rarer paths at all; a run that passes
        // with no refused runs or row pastes has tested little of them.
        qInfo("monkey: %d actions, %d runs arranged, %d refused, %d windows opened, %d pastes "
              "into an editor, %d row pastes, %d copies, %d undos",
              actions, m_arranged, m_refused, m_model.Windows(), m_editorPastes, m_rowPastes,
              m_copies, m_undos);
        return true;
    }

  private:
    // Weights are relative and need not add up to anything, since the distribution scales them.
    // The name is kept as a bare pointer, here and in m_currentAction, so it must be a string
    // literal or live as long. act returns false once a failure has been reported.
    struct Action {
        const char *name;
        double weight;
        std::function<bool(Monkey &)> act;
    };

    // Used at the start and again after the exit command. It does not touch the model, yet
    // compares the new window with it at the end, so the model must already describe a freshly
    // opened window when this is called.
    bool OpenWindow() {
        // The testers go before the form, so they hear nothing of the teardown of the models they
        // watch. The old form is then destroyed before the new one is built, so two never exist
        // together; m_input, m_output and m_buttons dangle until they are looked up again below.
        m_testers = {};
        m_form.reset();
        m_form = std::make_unique<TForm1>();
        m_form->ShowAtDesignedPlace();
        // Without an active window there is no focus widget, and the key actions send their events
        // to that widget.
        MONKEY_VERIFY(QTest::qWaitForWindowActive(m_form.get()), "the window became active");
        m_input = m_form->findChild<TStringGrid *>(QStringLiteral("Input"));
        m_output = m_form->findChild<TStringGrid *>(QStringLiteral("Output"));
        MONKEY_VERIFY(m_input && m_output, "both grids exist");
        for (std::size_t i = 0; i < m_buttons.size(); ++i) {
            // Object names count from 1 and the array from 0: Button4 lands in m_buttons[3].
            // WidgetOf and ClickButton rely on this.
            m_buttons[i] = m_form->findChild<QPushButton *>(QStringLiteral("Button%1").arg(i + 1));
            MONKEY_VERIFY(m_buttons[i], "every button exists");
        }
        // Checks every signal of both grids' models for the whole life of the window.
        for (std::size_t i = 0; i < m_testers.size(); ++i)
            m_testers[i] = std::make_unique<QAbstractItemModelTester>(
                (i == 0 ? m_input : m_output)->model(),
                QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The window takes the focus some time after it becomes active.
        static_cast<void>(
            QTest::qWaitFor([this] { return QApplication::focusWidget() == m_input; }));
        // The result of the wait above is dropped because a timeout is not the verdict: CheckState
        // compares the focus itself and names both widgets if they differ.
        MONKEY_STEP(CheckState());
        return CheckAllCells();
    }

    // Takes the distance from Button1 as the index, so the button enumerators must be consecutive
    // and in the order of m_buttons: Button4 gives 3. Any value other than the two grids is
    // treated as a button.
    QWidget *WidgetOf(Control c) const {
        switch (c) {
        case Control::Input:
            return m_input;
        case Control::Output:
            return m_output;
        default:
            return m_buttons[static_cast<std::size_t>(static_cast<int>(c) -
                                                      static_cast<int>(Control::Button1))];
        }
    }

    // The cell editor, wherever the grid keeps it: the one line edit, or the editor of long
    // texts, inside it that shows.
    QWidget *Editor() const {
        // The search goes through all descendants of the grid, so it does not matter which child
        // holds the editor. Visibility decides: an editor that exists but is hidden is passed
        // over.
        for (QWidget *editor : m_input->findChildren<QWidget *>()) {
            if ((qobject_cast<QLineEdit *>(editor) || qobject_cast<TLongTextEditor *>(editor)) &&
                editor->isVisible())
                return editor;
        }
        // Null means that no editor shows. CheckState turns that into a failure when the model
        // expects one.
        return nullptr;
    }
    // `read` applied to the editor as the kind of editor it is; both read alike.
    template <typename Read> static auto OnEditor(QWidget *editor, Read read) {
        // The generic callable is instantiated for both editor classes, and both returns must
        // deduce the same type. A widget that is neither kind would reach read as a null pointer,
        // so pass only a non-null result of Editor().
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            return read(line);
        return read(qobject_cast<TLongTextEditor *>(editor));
    }

    // Accepts null because the focus widget or the widget under a point may be missing, and the
    // messages must still be readable. A widget without an object name goes by its class name.
    static QString NameOf(const QWidget *w) {
        if (!w)
            return QStringLiteral("nothing");
        return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                         : w->objectName();
    }

    // Lists the last actions, then fails the test naming the seed, the action and what
    // differs. The list goes out line by line: a test failure's message is cut short.
    void Fail(const char *check, const QString &what, const char *file, int line) const {
        qInfo("monkey: the last actions before the failure:");
        for (const QString &step : m_trail)
            qInfo("  %s", qPrintable(step));
        // The last two texts go in with a single arg call, which fills both places in one pass.
        // With two calls, a percent sign followed by a digit inside m_step would be taken for a
        // place to fill.
        const QString where = QStringLiteral("MONKEY_SEED=%1, action %2: %3\n   %4")
                                  .arg(m_seed)
                                  .arg(m_action)
                                  .arg(m_step, what);
        // This only records the failure with QtTest; it does not leave any function. Stopping is
        // up to the return false in the macros.
        QTest::qVerify(false, check, qPrintable(where), file, line);
    }

    // Call it before the event is sent, so that a failure during the step names that step and not
    // the one before. It also replaces the bare action name Run put into m_step.
    void Note(const QString &detail) {
        const QString step = QString::fromUtf8(CurrentActionName()) + QStringLiteral(": ") + detail;
        m_step = step;
        m_trail.push_back(QStringLiteral("%1: %2").arg(m_action).arg(step));
        // Keeps the last 25 steps: the 26th pushes out the oldest. A single action can add just
        // one entry however many events it sends, as a run of clicks does.
        if (m_trail.size() > 25)
            m_trail.pop_front();
    }

    // No action has been chosen while the first window opens, hence the fallback.
    const char *CurrentActionName() const { return m_currentAction ? m_currentAction : "open"; }

    // Both ends are included, and low must not exceed high. The standard fixes the numbers mt19937
    // yields but not how the distributions use them, so a seed repeats its session only with the
    // same standard library.
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_rng); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(m_rng); }
    // The range ends at N - 1 because Uniform includes its upper end. An empty array would give an
    // invalid range.
    template <typename T, std::size_t N> const T &Pick(const std::array<T, N> &items) {
        return items[static_cast<std::size_t>(Uniform(0, static_cast<int>(N) - 1))];
    }

    // Something that looks like a number, often one the program takes.
    QString NumberText() {
        // Built from left to right: perhaps leading spaces, perhaps a sign, then hexadecimal or
        // decimal digits, perhaps a tail. The result has at least one character, since even the
        // shortest hexadecimal form keeps its prefix; ClipboardText depends on that.
        QString t;
        if (Chance(0.15))
            t += QString(Uniform(1, 3), u' ');
        // Six equal outcomes: 0 to 2 give no sign, 3 a plus, 4 and 5 a minus. So half the numbers
        // are unsigned and a third are negative.
        const int sign = Uniform(0, 5);
        if (sign == 3)
            t += u'+';
        else if (sign >= 4)
            t += u'-';
        if (Chance(0.3)) {
            static constexpr std::array<const char *, 5> prefixes{"$", "x", "X", "0x", "0X"};
            static constexpr std::array<char, 22> hex{'0', '1', '2', '3', '4', '5', '6', '7',
                                                      '8', '9', 'a', 'b', 'c', 'd', 'e', 'f',
                                                      'A', 'B', 'C', 'D', 'E', 'F'};
            t += QLatin1String(Pick(prefixes));
            if (Chance(0.2))
                t += QString(Uniform(1, 3), u'0');
            // One time in twenty the lower limit is 0, which can leave a bare prefix such as "0x"
            // with no digit after it. At the other end, nine digits are 36 bits, more than a
            // 32-bit value holds.
            for (int n = Uniform(Chance(0.05) ? 0 : 1, 9); n > 0; --n)
                t += QLatin1Char(Pick(hex));
        } else if (Chance(0.12)) {
            // Values at and just past the largest signed 32-bit number, the largest unsigned one,
            // numbers with too many digits, and a small number behind a long run of zeros, where
            // counting characters instead of value would go wrong. Random digits would hardly ever
            // hit these.
            static constexpr std::array<const char *, 8> edges{
                "2147483647", "2147483648",           "2147483649", "4294967295",
                "0",          "00000000000000000012", "9999999999", "21474836470"};
            t += QLatin1String(Pick(edges));
        } else {
            // Up to ten digits, so both ordinary values and ones beyond 32 bits come up, as do
            // leading zeros.
            for (int n = Uniform(1, 10); n > 0; --n)
                t += QChar(u'0' + Uniform(0, 9));
        }
        // Puts something behind a number that may otherwise be fine: 12 becomes "12x", "12." or
        // "12 ".
        if (Chance(0.08)) {
            static constexpr std::array<const char *, 5> tails{" ", ".", "x", "e", "0x"};
            t += QLatin1String(Pick(tails));
        }
        return t;
    }

    // One character: mostly what numbers are made of, some tabs, letters and signs from other
    // scripts (Cyrillic look-alikes, full-width and Arabic-Indic digits, characters from
    // beyond the 16-bit range).
    QString RandomChar(bool tabs) {
        // Strings rather than single QChars, because the last two entries take two UTF-16 units
        // each. Callers must therefore not assume that one character adds one to the size of a
        // text.
        static const std::array<QString, 24> others{
            QStringLiteral("п"),  QStringLiteral("я"), QStringLiteral("т"),
            QStringLiteral("ь"),  QStringLiteral("х"), QStringLiteral("Х"),
            QStringLiteral("О"),  QStringLiteral("é"), QStringLiteral("ß"),
            QStringLiteral("€"),  QStringLiteral("…"), QStringLiteral("\u00A0"),
            QStringLiteral("１"), QStringLiteral("٣"), QStringLiteral("²"),
            QStringLiteral("<"),  QStringLiteral("&"), QStringLiteral("."),
            QStringLiteral(","),  QStringLiteral("'"), QStringLiteral("\""),
            QStringLiteral("_"),  QStringLiteral("😀"), QStringLiteral("𝟙")};
        static constexpr std::array<char, 10> ascii{' ', '+', '-', '$', 'x',
                                                    'X', 'a', 'F', 'e', '0'};
        // Of 100 values, 0 to 44 give a digit, 45 to 74 a character from the ASCII list and 75 to
        // 77 a tab. The rest come from the other list, and so do 75 to 77 when tabs are not
        // wanted, which makes it 25 in 100 instead of 22.
        const int kind = Uniform(0, 99);
        if (kind < 45)
            return QString(QChar(u'0' + Uniform(0, 9)));
        if (kind < 75)
            return QString(QLatin1Char(Pick(ascii)));
        if (kind < 78 && tabs)
            return QStringLiteral("\t");
        return Pick(others);
    }

    QString RandomText() {
        // Either branch gives at least one character. Tabs are allowed in the second, so typing
        // such a text can move the focus halfway through.
        if (Chance(0.45))
            return NumberText();
        QString t;
        for (int n = Uniform(1, 12); n > 0; --n)
            t += RandomChar(true);
        return t;
    }

    QString LineBreak() { return Chance(0.5) ? QStringLiteral("\n") : QStringLiteral("\r\n"); }

    // A clipboard text: a number or two with a break, a short row of cells, or a long one of
    // up to 100,000 characters with tabs and line breaks.
    QString ClipboardText() {
        // Kind 0, one in ten, is the long text; 1 to 4 give a short row; 5 to 9 give a single text
        // with perhaps one break in it.
        const int kind = Uniform(0, 9);
        QString text;
        if (kind == 0) {
            // The loop ends once this size is reached, so the last piece usually runs past it. The
            // spare 3000 is room for that piece; if it is not enough, the string simply grows.
            const int length = Uniform(1000, 100000);
            text.reserve(length + 3000);
            while (text.size() < length) {
                if (Chance(0.3)) {
                    // One cell of 100 to 3000 characters. Tabs are kept out, since one would split
                    // it into several cells.
                    for (int n = Uniform(100, 3000); n > 0; --n)
                        text += RandomChar(false);
                } else {
                    text += Chance(0.7) ? NumberText() : RandomText();
                }
                text += Chance(0.7) ? QStringLiteral("\t") : LineBreak();
            }
        } else if (kind <= 4) {
            for (int n = Uniform(1, 8); n > 0; --n) {
                // Separators go between pieces, so none comes first. Testing for an empty text is
                // enough because no piece is empty.
                if (!text.isEmpty())
                    text += Chance(0.6) ? QStringLiteral("\t") : LineBreak();
                text += Chance(0.7) ? NumberText() : RandomText();
            }
        } else {
            text = Chance(0.6) ? NumberText() : RandomText();
            static constexpr std::array<const char *, 5> breaks{"\t", "\n", "\r\n", "\t\t", "\r"};
            // Often in front, where only spaces may stand; never inside a surrogate pair.
            if (Chance(0.5)) {
                // Uniform includes the size itself, so the break may also land behind the last
                // character.
                qsizetype at = Chance(0.4) ? 0 : Uniform(0, static_cast<int>(text.size()));
                // In a text that is just one emoji, position 1 lies between its two halves; the
                // unit before it is a high surrogate, so the break moves to 0.
                if (at > 0 && text[at - 1].isHighSurrogate())
                    --at;
                text.insert(at, QLatin1String(Pick(breaks)));
            }
        }
        // Applies to all three kinds, so even a lone number can end in a line break, or in two.
        if (Chance(0.3))
            text += Chance(0.8) ? LineBreak() : QStringLiteral("\n\n");
        return text;
    }

    // index counts from 0. PlusMinusRun passes note as false, so that a run of a thousand clicks
    // leaves one entry in the trail instead of pushing everything else out.
    bool ClickButton(int index, bool note = true) {
        QPushButton *button = m_buttons[static_cast<std::size_t>(index)];
        const QPoint at = button->mapTo(m_form.get(), button->rect().center());
        if (note)
            Note(QStringLiteral("click %1 \"%2\"").arg(button->objectName(), button->text()));
        // The model answers which command the click has to run; Act then sends the click and
        // checks that command's effects.
        const Command command = m_model.ClickButton(index);
        // The click goes to the window at the button's centre, not to the button object, so Qt
        // itself finds the widget under the point. A button covered by something else would not
        // get it.
        return Act(command,
                   [&] { QTest::mouseClick(m_form->windowHandle(), Qt::LeftButton, {}, at); });
    }

    bool PlusMinusRun() {
        // Wide rows now and then, narrower ones mostly: the model tester walks the whole row on
        // every change of a cell.
        const int cols = m_model.Input().colCount;
        // Pulls the width back to a middle range: below 50 columns a run grows seven times in ten,
        // from 50 to 299 half the time, from 300 on only 15 times in 100.
        const bool grow = Chance(cols < 50 ? 0.7 : cols < 300 ? 0.5 : 0.15);
        int length = Chance(0.95) ? Uniform(1, 30) : Uniform(100, 1000);
        // Holds growth near 2000 columns, counting one per click: at 1990 a run of 30 is cut to
        // 10. At 2000 or more the difference is zero or negative, and the outer max still leaves
        // one click.
        if (grow)
            length = std::max(std::min(length, 2000 - cols), 1);
        Note(QStringLiteral("%1 clicks on %2").arg(length).arg(grow ? "+" : "-"));
        for (int i = 0; i < length; ++i)
            MONKEY_STEP(ClickButton(grow ? 0 : 1, false));
        // Each click has already been through CheckState; the comparison of all cells is done once
        // for the whole run.
        return CheckAllCells();
    }

    // Picks a point in the viewport, finds out from the window what lies there, and tells the
    // model about an editor click or a cell click accordingly. The model has no notion of pixels,
    // so the column or character position has to come from the window.
    bool ClickGrid(Control which) {
        TStringGrid *grid = which == Control::Input ? m_input : m_output;
        QWidget *viewport = grid->viewport();
        const QRect area = viewport->rect();
        const QRect currentRect = grid->visualRect(grid->currentIndex());
        // The row and the line under it.
        const int rowHeight = std::clamp(currentRect.height() + 1, 1, area.height());
        // Four clicks in five stay in the band of the row; the fifth may fall anywhere in the
        // viewport, also below the row, where there is no cell.
        QPoint at(Uniform(0, area.width() - 1),
                  Chance(0.8) ? Uniform(0, rowHeight - 1) : Uniform(0, area.height() - 1));
        // The current cell can be partly or wholly scrolled out. Only its visible part is aimed
        // at, and if nothing of it shows, the random point stays.
        const QRect current = currentRect.intersected(area);
        if (Chance(0.35) && !current.isEmpty())
            at = current.center();
        const bool shift = Chance(0.15);
        const QPoint inWindow = viewport->mapTo(m_form.get(), at);
        // Asked of the form, not the grid, so it is the widget the click will really reach: the
        // editor, the viewport or something lying over them.
        QWidget *hit = m_form->childAt(inWindow);
        const QModelIndex index = grid->indexAt(at);
        QWidget *editor = m_model.OpenEditor() ? Editor() : nullptr;

        if (editor && hit == editor) {
            // The character position is taken before the click, as the click may scroll the text
            // and the same point would then mean another character.
            const QPoint inEditor = editor->mapFrom(m_form.get(), inWindow);
            const qsizetype position =
                OnEditor(editor, [&](auto *e) { return e->cursorPositionAt(inEditor); });
            Note(QStringLiteral("%1click the editor at (%2,%3), character %4")
                     .arg(shift ? "shift+" : "")
                     .arg(at.x())
                     .arg(at.y())
                     .arg(position));
            m_model.ClickEditor(position, shift);
        } else {
            Note(QStringLiteral("%1click %2 at (%3,%4), column %5")
                     .arg(shift ? "shift+" : "", grid->objectName())
                     .arg(at.x())
                     .arg(at.y())
                     .arg(index.isValid() ? index.column() : -1));
            // With the editor ruled out, only the viewport may be under the point. Anything else
            // would take the click while the model believes a cell was clicked.
            MONKEY_VERIFY(hit == viewport, QStringLiteral("the point is on %1").arg(NameOf(hit)));
            // A point outside every cell reaches the model as no column, not as -1, which appears
            // only in the note.
            m_model.ClickCell(
                which, index.isValid() ? std::optional<int>(index.column()) : std::nullopt, shift);
        }
        QTest::mouseClick(m_form->windowHandle(), Qt::LeftButton,
                          shift ? Qt::ShiftModifier : Qt::NoModifier, inWindow);
        return CheckState();
    }

    bool TypeText() {
        const QString text = RandomText();
        Note(QStringLiteral("type %1 into %2")
                 .arg(Shown(text), NameOf(QApplication::focusWidget())));
        return Type(text);
    }

    bool TypeLongText() {
        // Long texts are meant for the input grid. With the focus elsewhere this action becomes a
        // Tab or Shift+Tab, which moves the focus along.
        if (m_model.Focus() != Control::Input)
            return KeyAction(Key::Tab, true);
        QString text;
        const int length = Uniform(1000, 5000);
        // The last character may be a surrogate pair that starts at length - 1, which makes the
        // text one unit longer than length.
        text.reserve(length + 1);
        while (text.size() < length)
            text += Chance(0.7) ? QString(QChar(u'0' + Uniform(0, 9))) : RandomChar(false);
        Note(QStringLiteral("type %1 into %2")
                 .arg(Shown(text), NameOf(QApplication::focusWidget())));
        return Type(text);
    }

    // Each character goes to whatever has the focus by then, as a user's typing does.
    bool Type(const QString &text) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A surrogate pair is sent as one key event. Half a pair is not a character, and the
            // model gets the same whole string.
            const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QString c = text.mid(i, length);
            i += length - 1;
            // Goes through Press, which sends the real Tab key. The focus may have moved
            // afterwards, so the target is looked up again for every character.
            if (c == QLatin1String("\t")) {
                MONKEY_STEP(Press(Key::Tab, false));
            } else if (c == QLatin1String(" ")) {
                // A space presses a focused button; "выход" only now and then.
                if (m_model.Focus() != Control::Button4 || Chance(0.02))
                    MONKEY_STEP(Press(Key::Space, false));
            } else {
                QWidget *target = QApplication::focusWidget();
                MONKEY_VERIFY(target, "some widget has the focus");
                const auto command = m_model.Type(c);
                // Qt's codes for Latin letters are those of the capitals: "a" becomes 0x41,
                // Qt::Key_A. toUcs4 joins a surrogate pair into one code point first.
                const auto key = static_cast<Qt::Key>(QChar::toUpper(c.toUcs4().front()));
                MONKEY_STEP(Act(command, [&] {
                    QTest::sendKeyEvent(QTest::Click, target, key, c, Qt::NoModifier);
                }));
            }
        }
        return true;
    }

    bool KeyAction(Key key, bool shiftable) {
        // The chance is drawn only for keys that may be shifted.
        bool shift = shiftable && Chance(0.3);
        // Space or Enter on "выход" would close the window: only now and then.
        if (m_model.Focus() == Control::Button4 && (key == Key::Space || key == Key::Enter) &&
            !Chance(0.02)) {
            // The substitute Tab takes the focus off the button. The note is written after the
            // swap, so the trail reads "Space: Tab on Button4": first the action chosen, then the
            // key sent.
            key = Key::Tab;
            shift = false;
        }
        Note(QStringLiteral("%1%2 on %3")
                 .arg(shift ? "Shift+" : "", KeyName(key), NameOf(QApplication::focusWidget())));
        return Press(key, shift);
    }

    static QString KeyName(Key key) {
        // Indexed by the value of Key, so the names must follow the order of its enumerators. A
        // key added there needs an entry at the same place here.
        static const std::array<const char *, 12> names{"Backspace", "F2",   "Enter", "Escape",
                                                        "Tab",       "Left", "Right", "Up",
                                                        "Down",      "Home", "End",   "Space"};
        return QString::fromLatin1(names[static_cast<std::size_t>(key)]);
    }

    // One key to the focused widget, as the platform reports it.
    bool Press(Key key, bool shift) {
        // Fixed before the event, since the key itself may move the focus or open or close an
        // editor.
        QWidget *target = QApplication::focusWidget();
        MONKEY_VERIFY(target, "some widget has the focus");
        Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
        Qt::Key qtKey = Qt::Key_unknown;
        QString text;
        switch (key) {
        case Key::Backspace:
            qtKey = Qt::Key_Backspace;
            text = QStringLiteral("\b");
            break;
        case Key::F2:
            qtKey = Qt::Key_F2;
            break;
        case Key::Enter:
            // The keypad's Enter comes with the keypad modifier.
            qtKey = Chance(0.2) ? Qt::Key_Enter : Qt::Key_Return;
            if (qtKey == Qt::Key_Enter)
                modifiers |= Qt::KeypadModifier;
            text = QStringLiteral("\r");
            break;
        case Key::Escape:
            qtKey = Qt::Key_Escape;
            text = QStringLiteral("\x1b");
            break;
        case Key::Tab:
            // Shift+Tab arrives as a key of its own, Backtab, with the Shift modifier and no text.
            qtKey = shift ? Qt::Key_Backtab : Qt::Key_Tab;
            if (!shift)
                text = QStringLiteral("\t");
            break;
        case Key::Space:
            qtKey = Qt::Key_Space;
            text = QStringLiteral(" ");
            break;
        case Key::Home:
            qtKey = Qt::Key_Home;
            break;
        case Key::End:
            qtKey = Qt::Key_End;
            break;
        // Meant for the four arrows. Down is the last resort of the chain, so a new enumerator
        // without a case of its own would be sent as Down.
        default:
            // X11 reports the arrow keys with the keypad modifier now and then.
            qtKey = key == Key::Left    ? Qt::Key_Left
                    : key == Key::Right ? Qt::Key_Right
                    : key == Key::Up    ? Qt::Key_Up
                                        : Qt::Key_Down;
            if (Chance(0.5))
                modifiers |= Qt::KeypadModifier;
            break;
        }
        // The model learns only the key and Shift. The random choice between Return and the
        // keypad's Enter, and the keypad modifier on arrows, are not passed on, so the window has
        // to treat the variants alike.
        const auto command = m_model.Press(key, shift);
        return Act(command,
                   [&] { QTest::sendKeyEvent(QTest::Click, target, qtKey, text, modifiers); });
    }

    bool Copy() {
        QWidget *target = QApplication::focusWidget();
        MONKEY_VERIFY(target, "some widget has the focus");
        Note(QStringLiteral("Ctrl+C on %1").arg(NameOf(target)));
        // A marker put on the clipboard first. If the model says nothing is copied, the marker
        // must still be there; the action number keeps it distinct from one left by an earlier
        // action.
        const QString before = QStringLiteral("(the clipboard before action %1)").arg(m_action);
        QGuiApplication::clipboard()->setText(before);
        const std::optional<QString> copied = m_model.Copy();
        QTest::keySequence(target, QKeySequence::Copy);
        if (copied)
            ++m_copies;
        MONKEY_COMPARE(QGuiApplication::clipboard()->text(), copied.value_or(before),
                       "the clipboard");
        return CheckState();
    }

    bool Paste() {
        const QString text = ClipboardText();
        QGuiApplication::clipboard()->setText(text);
        QWidget *target = QApplication::focusWidget();
        MONKEY_VERIFY(target, "some widget has the focus");
        Note(QStringLiteral("Ctrl+V of %1 on %2").arg(Shown(text), NameOf(target)));
        // Decided before the model is told of the paste, which may change the state this reads.
        // The same value chooses the checks at the end.
        const bool rowPaste = !m_model.OpenEditor() && m_model.Focus() == Control::Input;
        if (m_model.OpenEditor())
            ++m_editorPastes;
        else if (rowPaste)
            ++m_rowPastes;
        m_model.Paste(text);
        QTest::keySequence(target, QKeySequence::Paste);
        MONKEY_STEP(CheckState());
        // CheckState compares the text of one cell only, while pasting into the row can fill many,
        // so that case gets the full comparison.
        return rowPaste ? CheckAllCells() : true;
    }

    // Ctrl+Z, Ctrl+Shift+Z, Delete and Ctrl+X as the grids take them. An open editor is
    // finished with Enter first: inside it these keys are the editor's own, which the model
    // does not follow.
    enum class GridKey { Undo, Redo, Delete, Cut };
    bool PressGridKey(GridKey which) {
        // Enter goes through Press, so the model closes its editor too. The target is looked up
        // only after this, because the focus leaves the editor with it.
        if (m_model.OpenEditor())
            MONKEY_STEP(Press(Key::Enter, false));
        QWidget *target = QApplication::focusWidget();
        MONKEY_VERIFY(target, "some widget has the focus");
        // Indexed by GridKey, so the order must match that enum.
        static constexpr std::array<const char *, 4> names{"Ctrl+Z", "Ctrl+Shift+Z", "Delete",
                                                           "Ctrl+X"};
        // The step counts are read before the key is sent, so they show where in the undo history
        // it was pressed.
        Note(QStringLiteral("%1 on %2 (%3 of %4 steps done)")
                 .arg(QLatin1String(names[static_cast<std::size_t>(which)]), NameOf(target))
                 .arg(m_model.StepsDone())
                 .arg(m_model.Steps()));
        switch (which) {
        case GridKey::Undo:
            m_model.Undo();
            QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
            ++m_undos;
            break;
        case GridKey::Redo:
            m_model.Redo();
            QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            break;
        case GridKey::Delete:
            m_model.Delete();
            QTest::keyClick(target, Qt::Key_Delete);
            break;
        case GridKey::Cut: {
            // The same marker as in Copy: a cut that takes nothing must leave the clipboard as it
            // was.
            const QString before = QStringLiteral("(the clipboard before action %1)").arg(m_action);
            QGuiApplication::clipboard()->setText(before);
            const std::optional<QString> copied = m_model.Cut();
            QTest::keySequence(target, QKeySequence::Cut);
            MONKEY_COMPARE(QGuiApplication::clipboard()->text(), copied.value_or(before),
                           "the clipboard");
            break;
        }
        }
        MONKEY_STEP(CheckState());
        // One undo, redo, delete or cut can change several cells, and CheckState would notice only
        // the current one.
        return CheckAllCells();
    }

    // Runs `trigger` (a click or a key), then checks the command it ran, if any, and the
    // window against the model.
    template <typename Trigger> bool Act(std::optional<Command> command, Trigger trigger) {
        // command was worked out by the model before this call, so by now the model is ahead of
        // the window and the trigger brings the window level.
        trigger();
        if (!command)
            return CheckState();
        switch (*command) {
        case Command::Random:
            // The model cannot foresee random numbers. They have to be read from the window into
            // the model before CheckState, which would otherwise compare the current cell with the
            // old text.
            MONKEY_STEP(CheckRandom());
            break;
        case Command::Exit:
            // The form object still exists here, merely hidden. OpenWindow replaces it and checks
            // the new window, so the CheckState at the end is skipped.
            MONKEY_VERIFY(!m_form->isVisible(), "\"выход\" closed the window");
            return OpenWindow();
        case Command::Run:
            MONKEY_STEP(CheckRun());
            break;
        // The remaining commands leave nothing special to look at; the common check below is
        // enough.
        default:
            break;
        }
        return CheckState();
    }

    // Takes the numbers from the window, checks that each is allowed, and hands them to the model.
    // The full comparison afterwards then tests how they are written and that the other cells kept
    // their texts.
    bool CheckRandom() {
        const int n = m_model.Input().colCount;
        MONKEY_COMPARE(m_input->ColCount(), n, "input columns");
        std::vector<std::int32_t> values;
        for (int c = 0; c < n; ++c) {
            // Needs a name of its own because the string_view below points into it.
            const QByteArray utf8 = m_input->cellText(c).toUtf8();
            std::int32_t value = 0;
            // Both limits are included, so 100 different values pass. A text that does not parse
            // fails here as well.
            MONKEY_VERIFY(row::TryCellToInt(std::string_view(utf8.constData(),
                                                             static_cast<std::size_t>(utf8.size())),
                                            value) &&
                              value >= -50 && value <= 49,
                          QStringLiteral("random value %1 in column %2")
                              .arg(Shown(QString::fromUtf8(utf8)))
                              .arg(c));
            values.push_back(value);
        }
        // The model writes the texts FormatRow gives, which the check of every cell compares.
        m_model.FillRandom(values);
        return CheckAllCells();
    }

    bool CheckRun() {
        // The dereference relies on the model having recorded a run, which holds because Act comes
        // here only for Command::Run.
        const RunOutcome &run = *m_model.LastRun();
        if (run.box) {
            ++m_refused;
            // A running total for the whole session, raised only here. CheckState compares it
            // after every action, so a box that comes up for any other reason is noticed at once.
            ++m_boxesExpected;
            MONKEY_COMPARE(static_cast<int>(m_boxes.Seen().size()), m_boxesExpected, "error boxes");
            // back() has an element, as the comparison above has just matched a count of at least
            // one.
            const SeenBox &box = m_boxes.Seen().back();
            MONKEY_COMPARE(box.title, BoxTitle, "error box caption");
            // Its text exactly, as selecting all of it and copying gives it back.
            MONKEY_COMPARE(box.copied, *run.box, "error box text");
            // The focus comes back to the button once the window is active again.
            static_cast<void>(QTest::qWaitFor(
                [this] { return QApplication::focusWidget() == WidgetOf(m_model.Focus()); }));
        } else {
            ++m_arranged;
        }
        // Done for both outcomes: a refused run must leave the cells as the model says just as
        // much as a successful one.
        return CheckAllCells();
    }

    // The selected range of a grid, as "first..last" and the number of cells selected.
    static QString RangeOf(const TStringGrid *grid) {
        // Start values that any real range replaces. If last is still negative after the loop,
        // there was no selection.
        int first = INT_MAX;
        int last = -1;
        qsizetype cells = 0;
        bool otherRows = false;
        for (const QItemSelectionRange &range : grid->selectionModel()->selection()) {
            first = std::min(first, range.left());
            last = std::max(last, range.right());
            // The sum of cells reveals gaps that the two ends hide: columns 1 to 2 and 4 alone
            // give "1..4, 3 cells", while the model's unbroken range gives "1..4, 4 cells".
            cells += static_cast<qsizetype>(range.width()) * range.height();
            otherRows = otherRows || range.top() != 0 || range.bottom() != 0;
        }
        if (last < 0)
            return QStringLiteral("nothing");
        return QStringLiteral("%1..%2, %3 cells%4")
            .arg(first)
            .arg(last)
            .arg(cells)
            .arg(otherRows ? ", rows other than 0" : "");
    }
    // The two texts are compared as strings, so the wording must stay the same as in the overload
    // above.
    static QString RangeOf(const Grid &grid) {
        return QStringLiteral("%1..%2, %3 cells")
            .arg(grid.First())
            .arg(grid.Last())
            .arg(grid.Last() - grid.First() + 1);
    }

    // The number of columns comes first, because a wrong count would explain the differences after
    // it. The current cell must be valid before its column means anything.
    bool CheckGrid(const TStringGrid *grid, const Grid &expected) {
        const QString name = grid->objectName();
        MONKEY_COMPARE(grid->ColCount(), expected.colCount, name + QStringLiteral(" columns"));
        MONKEY_VERIFY(grid->currentIndex().isValid(), name + QStringLiteral(" has a current cell"));
        MONKEY_COMPARE(grid->currentColumn(), expected.col,
                       name + QStringLiteral(" current column"));
        MONKEY_COMPARE(RangeOf(grid), RangeOf(expected), name + QStringLiteral(" selected range"));
        return true;
    }

    // After every action; cheap enough for that.
    bool CheckState() {
        // The order goes from coarse to fine: window, boxes, model testers, grids, editor, focus,
        // texts and caret. The first difference reported is then close to the cause and not one of
        // its consequences.
        MONKEY_VERIFY(m_form->isVisible(), "the window is open");
        MONKEY_VERIFY(!QApplication::activeModalWidget(),
                      QStringLiteral("no box is left open: %1")
                          .arg(NameOf(QApplication::activeModalWidget())));
        MONKEY_COMPARE(static_cast<int>(m_boxes.Seen().size()), m_boxesExpected, "error boxes");
        // The testers record their failures with QtTest from inside a signal and cannot stop the
        // session. Asking here ties the failure to the action that caused it.
        MONKEY_VERIFY(!QTest::currentTestFailed(),
                      "the grids' models passed every check of QAbstractItemModelTester");
        MONKEY_STEP(CheckGrid(m_input, m_model.Input()));
        MONKEY_STEP(CheckGrid(m_output, m_model.Output()));
        const std::optional<monkey::Editor> &expected = m_model.OpenEditor();
        MONKEY_COMPARE(m_input->isEditing(), expected.has_value(), "input editor open");
        MONKEY_VERIFY(!m_output->isEditing(), "output never edits");
        QWidget *editor = expected ? Editor() : nullptr;
        MONKEY_VERIFY(!expected || editor, "the open editor shows");
        // An open editor holds the focus itself, while the model still names the grid, so the
        // editor takes the grid's place.
        QWidget *expectedFocus = expected ? editor : WidgetOf(m_model.Focus());
        MONKEY_VERIFY(QApplication::focusWidget() == expectedFocus,
                      QStringLiteral("focus on %1, expected %2")
                          .arg(NameOf(QApplication::focusWidget()), NameOf(expectedFocus)));
        const QString cell = m_input->cellText(m_model.Input().col);
        MONKEY_COMPARE(cell, m_model.CurrentText(), "current input cell");
        if (editor) {
            // While the editor is open its text and the cell must agree after every key, not only
            // once Enter has been pressed.
            MONKEY_COMPARE(OnEditor(editor, [](auto *e) { return e->text(); }), cell,
                           "editor text and its cell");
            // The start is left out when nothing is selected: QLineEdit reports -1 then, and the
            // model need not use the same number.
            const auto caret = [](qsizetype at, qsizetype start, qsizetype length) {
                return length > 0 ? QStringLiteral("caret %1, selected %2+%3")
                                        .arg(at)
                                        .arg(start)
                                        .arg(length)
                                  : QStringLiteral("caret %1, nothing selected").arg(at);
            };
            MONKEY_COMPARE(
                OnEditor(editor,
                         [&](auto *e) {
                             return caret(e->cursorPosition(), e->selectionStart(),
                                          e->selectionLength());
                         }),
                caret(expected->caret, expected->SelectionStart(), expected->SelectionLength()),
                "editor caret");
        }
        return true;
    }

    // Every text either grid has held, hidden columns too, and nothing past them.
    bool CheckAllCells() {
        for (const TStringGrid *grid : {m_input, m_output}) {
            const Grid &expected = grid == m_input ? m_model.Input() : m_model.Output();
            // The model keeps texts of columns that have since been removed, so this can be more
            // than colCount.
            const int written = static_cast<int>(expected.cells.size());
            // With five texts written and three columns left, columns 0 to 6 are compared: the
            // shown ones, the two hidden ones and two past the end. Both sides must accept a
            // column beyond their last.
            for (int c = 0; c < std::max(written, expected.colCount) + 2; ++c)
                MONKEY_COMPARE(grid->cellText(c), expected.Cell(c),
                               QStringLiteral("%1 column %2").arg(grid->objectName()).arg(c));
        }
        return true;
    }

    std::uint32_t m_seed;
    // The single source of chance for the session, seeded once and carried on across reopened
    // windows.
    std::mt19937 m_rng;
    std::vector<Action> m_actions;
    // Stays -1 while the first window opens, so a failure with that number happened before any
    // action.
    int m_action = -1;
    const char *m_currentAction = nullptr;
    QString m_step = QStringLiteral("opening the window");
    std::deque<QString> m_trail;

    WindowModel m_model;
    // Declared before m_form, so it is ready before the first window and outlives the last.
    BoxWatcher m_boxes; // for the whole session: reads and dismisses every box with its OK
    int m_boxesExpected = 0;
    std::array<std::unique_ptr<QAbstractItemModelTester>, 2> m_testers;
    std::unique_ptr<TForm1> m_form;
    // Owned by the form and looked up again by each OpenWindow; do not keep copies across a
    // reopening.
    TStringGrid *m_input = nullptr;
    TStringGrid *m_output = nullptr;
    std::array<QPushButton *, 5> m_buttons{};

    // These six only feed the summary printed at the end of Run; no check depends on them.
    int m_arranged = 0;
    int m_refused = 0;
    int m_editorPastes = 0;
    int m_rowPastes = 0;
    int m_copies = 0;
    int m_undos = 0;
};

Monkey::Monkey(std::uint32_t seed) : m_seed(seed), m_rng(seed) {
    // The index is captured by value because the returned function is stored in m_actions and
    // called long after this one has returned.
    const auto button = [](int index) {
        return [index](Monkey &m) { return m.ClickButton(index); };
    };
    const auto key = [](Key k, bool shiftable) {
        return [k, shiftable](Monkey &m) { return m.KeyAction(k, shiftable); };
    };
    // The weights add up to 113.61, so typing, with 20, is a bit under 18 in 100 actions, and the
    // exit button, with 0.03, comes up about five times in 20000. Adding, moving or reweighting an
    // entry changes what an existing seed plays.
    m_actions = {
        {"click +", 7, button(0)},
        {"click -", 7, button(1)},
        {"click random", 3, button(2)},
        {"click выход", 0.03, button(3)},
        {"click выполнить", 5, button(4)},
        {"a run of + or -", 2.5, &Monkey::PlusMinusRun},
        {"click the input grid", 14, [](Monkey &m) { return m.ClickGrid(Control::Input); }},
        {"click the output grid", 5, [](Monkey &m) { return m.ClickGrid(Control::Output); }},
        {"type", 20, &Monkey::TypeText},
        {"type a long text", 0.08, &Monkey::TypeLongText},
        {"Backspace", 4, key(Key::Backspace, false)},
        {"F2", 4, key(Key::F2, true)},
        {"Enter", 5, key(Key::Enter, true)},
        {"Escape", 2, key(Key::Escape, false)},
        {"Tab", 7, key(Key::Tab, true)},
        {"Left", 3, key(Key::Left, true)},
        {"Right", 3, key(Key::Right, true)},
        {"Up", 1, key(Key::Up, true)},
        {"Down", 1, key(Key::Down, true)},
        {"Home", 2, key(Key::Home, true)},
        {"End", 2, key(Key::End, true)},
        {"Space", 1, key(Key::Space, false)},
        {"Ctrl+C", 3, &Monkey::Copy},
        {"Ctrl+V", 4, &Monkey::Paste},
        {"Ctrl+Z", 3, [](Monkey &m) { return m.PressGridKey(GridKey::Undo); }},
        {"Ctrl+Shift+Z", 2, [](Monkey &m) { return m.PressGridKey(GridKey::Redo); }},
        {"Delete", 1.5, [](Monkey &m) { return m.PressGridKey(GridKey::Delete); }},
        {"Ctrl+X", 1.5, [](Monkey &m) { return m.PressGridKey(GridKey::Cut); }},
    };
}

// A message handler is a plain function without state of its own, so the one to pass messages on
// to has to be kept outside it.
QtMessageHandler previousHandler = nullptr;

// Keys the window rightly ignores (Escape, say) make QtTest warn each time, and the offscreen
// platform warns on every error box; thousands of those would bury a real report.
void QuietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    // Both type and full text must match; every other message, the failure trail included, goes on
    // unchanged.
    if (type == QtWarningMsg &&
        (message == QLatin1String("Keyboard event not accepted by receiving widget") ||
         message == QLatin1String("This plugin does not support propagateSizeHints()")))
        return;
    previousHandler(type, context, message);
}

} // namespace

class MonkeyTest : public QObject {
    Q_OBJECT

  private slots:
    void randomSession() {
        // A fixed default, so that runs without the variable all play the same session.
        std::uint32_t seed = 20240611;
        // Text that is not a number gives 0, which is a seed like any other; the line printed
        // below shows the one in use.
        if (const QByteArray env = qgetenv("MONKEY_SEED"); !env.isEmpty())
            seed = env.toUInt();
        int actions = 20000;
        if (const QByteArray env = qgetenv("MONKEY_ACTIONS"); !env.isEmpty())
            actions = env.toInt();
        // Printed before the session starts, so the seed is known even if the process dies in the
        // middle.
        qInfo("monkey: MONKEY_SEED=%u", seed);
        previousHandler = qInstallMessageHandler(QuietHandler);
        // The temporary Monkey is destroyed at the end of this statement, so its window is gone
        // before the old message handler comes back.
        const bool passed = Monkey(seed).Run(actions);
        qInstallMessageHandler(previousHandler);
        // Comes after the handler is restored, because a failing QVERIFY2 leaves the function at
        // once. Details have been reported by Fail; this adds how to replay.
        QVERIFY2(passed, qPrintable(QStringLiteral("replay with MONKEY_SEED=%1").arg(seed)));
    }
};

SIGNROW_WINDOW_TEST_MAIN(MonkeyTest)

#include "monkey_test.moc"
