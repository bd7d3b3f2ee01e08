// A long random session of clicks and keys on the main window. The test keeps its own account
// of what the window should show and compares after every action. A failure names the seed and
// the action; MONKEY_SEED=<seed> replays the same session, MONKEY_ACTIONS=<n> changes its length.

#include "TApplication.h"
#include "TStringGrid.h"
#include "UnitMain.h"
#include "WindowTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QWindow>
#include <QtTest/QTest>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace {

// The focusable controls in their tab order, which wraps around.
enum class Control { Input, Button1, Button2, Button3, Button4, Button5, Output };
constexpr int controlCount = 7;

Control Next(Control c) {
    return static_cast<Control>((static_cast<int>(c) + 1) % controlCount);
}
Control Previous(Control c) {
    return static_cast<Control>((static_cast<int>(c) + controlCount - 1) % controlCount);
}
std::optional<int> ButtonIndex(Control c) {
    if (c >= Control::Button1 && c <= Control::Button5)
        return static_cast<int>(c) - static_cast<int>(Control::Button1);
    return std::nullopt;
}

// The cell grammar, written apart from the program's: spaces, one optional sign, then decimal
// digits within 32 bits or a hex prefix with at most eight significant digits (two's
// complement, a "-" wraps around).
std::optional<std::int32_t> ParseCell(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    QStringView rest = text.mid(i);
    int base = 10;
    if (rest.startsWith(u'$') || rest.startsWith(u'x') || rest.startsWith(u'X')) {
        base = 16;
        rest = rest.mid(1);
    } else if (rest.startsWith(u"0x") || rest.startsWith(u"0X")) {
        base = 16;
        rest = rest.mid(2);
    }
    if (rest.isEmpty())
        return std::nullopt;
    std::uint64_t magnitude = 0;
    int significant = 0;
    for (const QChar c : rest) {
        const char16_t u = c.unicode();
        int digit = -1;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (base == 16 && u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        else if (base == 16 && u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        if (digit < 0)
            return std::nullopt;
        if (significant > 0 || digit > 0)
            ++significant;
        if (significant > (base == 16 ? 8 : 10))
            return std::nullopt;
        magnitude =
            magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    }
    if (base == 10 && magnitude > (negative ? 2147483648u : 2147483647u))
        return std::nullopt;
    const auto bits = static_cast<std::uint32_t>(magnitude);
    return static_cast<std::int32_t>(negative ? 0u - bits : bits);
}

QString Shown(const QString &text) {
    QString s =
        text.size() > 80 ? text.left(60) + QStringLiteral("…(%1 chars)").arg(text.size()) : text;
    s.replace(u'\t', QStringLiteral("\\t"));
    s.replace(u'\n', QStringLiteral("\\n"));
    s.replace(u'\r', QStringLiteral("\\r"));
    return u'"' + s + u'"';
}
QString Shown(int value) {
    return QString::number(value);
}
QString Shown(std::size_t value) {
    return QString::number(value);
}
QString Shown(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
QString Shown(const QStringList &list) {
    QStringList parts;
    for (qsizetype i = 0; i < std::min<qsizetype>(list.size(), 12); ++i)
        parts << Shown(list[i]);
    if (list.size() > 12)
        parts << QStringLiteral("… %1 in all").arg(list.size());
    return u'[' + parts.join(u',') + u']';
}

// Two texts side by side: where they first differ, for long ones.
QString Versus(const QString &actual, const QString &expected) {
    if (actual.size() <= 80 && expected.size() <= 80)
        return QStringLiteral("got %1, expected %2").arg(Shown(actual), Shown(expected));
    qsizetype at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    const auto around = [at](const QString &s) {
        QString part;
        for (const QChar c : s.mid(std::max<qsizetype>(at - 10, 0), 20))
            part += QStringLiteral("U+%1 ").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        return part;
    };
    return QStringLiteral("got %1 chars, expected %2, first difference at %3: got [%4], "
                          "expected [%5]")
        .arg(actual.size())
        .arg(expected.size())
        .arg(at)
        .arg(around(actual), around(expected));
}
template <typename T> QString Versus(const T &actual, const T &expected) {
    return QStringLiteral("got ") + Shown(actual) + QStringLiteral(", expected ") + Shown(expected);
}

// The check macros build their message only on failure and leave the calling function with
// false, so the caller's caller can stop as well.
#define MONKEY_VERIFY(cond, what)                                                                  \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            QTest::qVerify(false, #cond, qPrintable(Where(what)), __FILE__, __LINE__);             \
            return false;                                                                          \
        }                                                                                          \
    } while (false)

#define MONKEY_COMPARE(actual, expected, what)                                                     \
    do {                                                                                           \
        const auto &actual_ = (actual);                                                            \
        const auto &expected_ = (expected);                                                        \
        if (!(actual_ == expected_)) {                                                             \
            QTest::qVerify(false, #actual " == " #expected,                                        \
                           qPrintable(Where(QString(what) + QStringLiteral(": ") +                 \
                                            Versus(actual_, expected_))),                          \
                           __FILE__, __LINE__);                                                    \
            return false;                                                                          \
        }                                                                                          \
    } while (false)

#define MONKEY_STEP(call)                                                                          \
    do {                                                                                           \
        if (!(call))                                                                               \
            return false;                                                                          \
    } while (false)

class Monkey {
  public:
    explicit Monkey(std::uint32_t seed) : m_seed(seed), m_rng(seed) {}

    bool Run(int actions) {
        MONKEY_STEP(OpenWindow());
        for (m_action = 0; m_action < actions; ++m_action) {
            MONKEY_STEP(Act());
            if (m_action % 200 == 199)
                MONKEY_STEP(CheckAllCells());
        }
        MONKEY_STEP(CheckAllCells());
        qInfo("monkey: %d actions, %d runs arranged, %d refused, %d windows opened, %d pastes "
              "into a cell",
              actions, m_arranged, m_refused, m_windows, m_pasted);
        return true;
    }

  private:
    // --- the window -------------------------------------------------------------------------

    bool OpenWindow() {
        m_form.reset();
        m_form = std::make_unique<TForm1>();
        m_form->ShowAtDesignedPlace();
        MONKEY_VERIFY(QTest::qWaitForWindowActive(m_form.get()), "the window became active");
        m_input = GridOf(m_form.get(), "Input");
        m_output = GridOf(m_form.get(), "Output");
        MONKEY_VERIFY(m_input && m_output, "both grids exist");
        for (int i = 0; i < 5; ++i) {
            m_buttons[static_cast<std::size_t>(i)] = ButtonOf(
                m_form.get(), QStringLiteral("Button%1").arg(i + 1).toLatin1().constData());
            MONKEY_VERIFY(m_buttons[static_cast<std::size_t>(i)], "every button exists");
        }
        ++m_windows;
        m_cols = 5;
        m_cells.assign(5, QString());
        m_inCol = 0;
        m_editing = false;
        m_outCols = 5;
        m_out.assign(5, QString());
        m_outCol = 0;
        m_focus = Control::Input;
        // The window takes the focus some time after it becomes active.
        static_cast<void>(
            QTest::qWaitFor([this] { return QApplication::focusWidget() == m_input; }));
        MONKEY_STEP(CheckState());
        return CheckAllCells();
    }

    QWidget *WidgetOf(Control c) const {
        switch (c) {
        case Control::Input:
            return m_input;
        case Control::Output:
            return m_output;
        default:
            return m_buttons[static_cast<std::size_t>(*ButtonIndex(c))];
        }
    }

    QLineEdit *Editor() const {
        return qobject_cast<QLineEdit *>(m_input->indexWidget(m_input->currentIndex()));
    }

    static QString NameOf(const QWidget *w) {
        if (!w)
            return QStringLiteral("nothing");
        return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                         : w->objectName();
    }

    // --- failure reports ----------------------------------------------------------------------

    QString Where(const QString &what) const {
        QString where = QStringLiteral("MONKEY_SEED=%1, action %2: %3\n   %4")
                            .arg(m_seed)
                            .arg(m_action)
                            .arg(m_step, what);
        where += QStringLiteral("\n   last actions:");
        for (const QString &step : m_trail)
            where += QStringLiteral("\n     ") + step;
        return where;
    }

    void Note(const QString &step) {
        m_step = step;
        m_trail.push_back(QStringLiteral("%1: %2").arg(m_action).arg(step));
        if (m_trail.size() > 25)
            m_trail.pop_front();
    }

    // --- randomness ---------------------------------------------------------------------------

    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_rng); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(m_rng); }
    template <typename T, std::size_t N> const T &Pick(const std::array<T, N> &items) {
        return items[static_cast<std::size_t>(Uniform(0, static_cast<int>(N) - 1))];
    }

    // Something that looks like a number, often one the program takes.
    QString NumberText() {
        QString t;
        if (Chance(0.15))
            t += QString(Uniform(1, 3), u' ');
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
            for (int n = Uniform(Chance(0.05) ? 0 : 1, 9); n > 0; --n)
                t += QLatin1Char(Pick(hex));
        } else if (Chance(0.12)) {
            static constexpr std::array<const char *, 8> edges{
                "2147483647", "2147483648",           "2147483649", "4294967295",
                "0",          "00000000000000000012", "9999999999", "21474836470"};
            t += QLatin1String(Pick(edges));
        } else {
            for (int n = Uniform(1, 10); n > 0; --n)
                t += QChar(u'0' + Uniform(0, 9));
        }
        if (Chance(0.08)) {
            static constexpr std::array<const char *, 5> tails{" ", ".", "x", "e", "0x"};
            t += QLatin1String(Pick(tails));
        }
        return t;
    }

    // One typed character: mostly what numbers are made of, some tabs, letters and signs from
    // other scripts (Cyrillic look-alikes, full-width and Arabic-Indic digits, characters from
    // beyond the 16-bit range).
    QString RandomChar(bool tabs) {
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
        if (Chance(0.45))
            return NumberText();
        QString t;
        for (int n = Uniform(1, 12); n > 0; --n)
            t += RandomChar(true);
        return t;
    }

    // --- actions ------------------------------------------------------------------------------

    bool Act() {
        // Weights of: button 1, 2, 3, 4, 5, a run of "+" or "-", a click in the input grid, in
        // the output grid, typing, typing a long text, a single key, a paste.
        static constexpr std::array<double, 12> weights{7,  7, 3,  0.03, 5,  2.5,
                                                        14, 5, 20, 0.1,  36, 3};
        std::discrete_distribution<int> choose(weights.begin(), weights.end());
        switch (const int what = choose(m_rng)) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
            Note(QStringLiteral("click Button%1").arg(what + 1));
            return ClickButton(what);
        case 5:
            return PlusMinusRun();
        case 6:
            return ClickGrid(m_input);
        case 7:
            return ClickGrid(m_output);
        case 8: {
            const QString text = RandomText();
            Note(QStringLiteral("type %1 into %2")
                     .arg(Shown(text), NameOf(QApplication::focusWidget())));
            return Type(text);
        }
        case 9:
            return TypeLongText();
        case 10:
            return SingleKey();
        default:
            return Paste();
        }
    }

    // Ctrl+V: into an open editor it inserts at the caret like typing, the only way a tab or a
    // line break gets into a cell; on the input grid it writes a row of cells cut at tabs and
    // line ends from the current cell on; anywhere else it does nothing.
    bool Paste() {
        QString text;
        if (Chance(0.1)) {
            const int length = Uniform(1000, 100000);
            text.reserve(length + 2);
            while (text.size() < length)
                text += RandomChar(true);
        } else {
            text = Chance(0.6) ? NumberText() : RandomText();
            static constexpr std::array<const char *, 4> breaks{"\t", "\n", "\r\n", "\t\t"};
            // Often in front, where only spaces may stand.
            if (Chance(0.5))
                text.insert(Chance(0.4) ? 0 : Uniform(0, static_cast<int>(text.size())),
                            QLatin1String(Pick(breaks)));
        }
        QGuiApplication::clipboard()->setText(text);
        QWidget *target = QApplication::focusWidget();
        Note(QStringLiteral("paste %1 into %2").arg(Shown(text), NameOf(target)));
        MONKEY_VERIFY(target, QStringLiteral("some widget has the focus"));
        if (m_editing) {
            QLineEdit *editor = Editor();
            MONKEY_VERIFY(editor, QStringLiteral("the open editor exists"));
            m_cells[static_cast<std::size_t>(m_inCol)] = Inserted(*editor, text);
            ++m_pasted;
        } else if (target == m_input) {
            QString row = text;
            if (row.endsWith(QLatin1String("\r\n")))
                row.chop(2);
            else if (row.endsWith(QLatin1Char('\n')))
                row.chop(1);
            row.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            const QStringList pieces = row.split(QRegularExpression(QStringLiteral("[\t\n]")));
            const auto end =
                static_cast<std::size_t>(m_inCol) + static_cast<std::size_t>(pieces.size());
            if (m_cells.size() < end)
                m_cells.resize(end);
            for (qsizetype i = 0; i < pieces.size(); ++i)
                m_cells[static_cast<std::size_t>(m_inCol) + static_cast<std::size_t>(i)] =
                    pieces[i];
            m_cols = std::max(m_cols, static_cast<int>(end));
            ++m_pasted;
        }
        QTest::keySequence(target, QKeySequence::Paste);
        return CheckState();
    }

    bool ClickButton(int index) {
        QPushButton *button = m_buttons[static_cast<std::size_t>(index)];
        const QPoint at = button->mapTo(m_form.get(), button->rect().center());
        // The button takes the focus, which closes an open cell editor.
        m_editing = false;
        m_focus = static_cast<Control>(static_cast<int>(Control::Button1) + index);
        return Command(index,
                       [&] { QTest::mouseClick(m_form->windowHandle(), Qt::LeftButton, {}, at); });
    }

    bool PlusMinusRun() {
        const bool grow = m_cols < 200 ? Chance(0.55) : Chance(0.3);
        int length = Chance(0.8) ? Uniform(1, 30) : Uniform(100, 1000);
        if (grow)
            length = std::min(length, 3000 - m_cols);
        Note(QStringLiteral("%1 clicks on %2").arg(length).arg(grow ? "+" : "-"));
        for (int i = 0; i < length; ++i)
            MONKEY_STEP(ClickButton(grow ? 0 : 1));
        return CheckAllCells();
    }

    // Runs a button's command through `trigger` (a click or a key) and checks its effect on
    // the window against the model.
    template <typename Trigger> bool Command(int index, Trigger trigger) {
        const std::size_t boxesBefore = m_boxes.Seen().size();
        switch (index) {
        case 0:
            trigger();
            ++m_cols;
            if (m_cells.size() < static_cast<std::size_t>(m_cols))
                m_cells.resize(static_cast<std::size_t>(m_cols));
            break;
        case 1:
            trigger();
            if (m_cols > 1)
                --m_cols;
            m_inCol = std::min(m_inCol, m_cols - 1);
            break;
        case 2: {
            trigger();
            MONKEY_COMPARE(m_input->ColCount(), m_cols, "input columns");
            for (int c = 0; c < m_cols; ++c) {
                const QString text = m_input->Cells(c);
                bool ok = false;
                const int v = text.toInt(&ok);
                MONKEY_VERIFY(
                    ok && v >= -50 && v <= 49 && QString::number(v) == text,
                    QStringLiteral("random value %1 in column %2").arg(Shown(text)).arg(c));
                m_cells[static_cast<std::size_t>(c)] = text;
            }
            break;
        }
        case 3:
            trigger();
            MONKEY_VERIFY(!m_form->isVisible(), QStringLiteral("\"выход\" closed the window"));
            MONKEY_COMPARE(m_boxes.Seen().size(), boxesBefore, "error boxes");
            return OpenWindow();
        case 4:
            MONKEY_STEP(Run(trigger));
            break;
        default:
            break;
        }
        MONKEY_COMPARE(m_boxes.Seen().size(), boxesBefore + (m_refusedNow ? 1 : 0), "error boxes");
        m_refusedNow = false;
        return CheckState();
    }

    template <typename Trigger> bool Run(Trigger trigger) {
        QStringList values; // as plain decimal texts
        std::optional<int> bad;
        for (int c = 0; c < m_cols && !bad; ++c) {
            if (const auto v = ParseCell(m_cells[static_cast<std::size_t>(c)]))
                values << QString::number(*v);
            else
                bad = c;
        }
        const QStringList inputBefore = CellsOf(m_input);
        const QStringList outputBefore = CellsOf(m_output);
        const std::size_t boxesBefore = m_boxes.Seen().size();
        trigger();
        if (bad) {
            ++m_refused;
            m_refusedNow = true;
            MONKEY_COMPARE(m_boxes.Seen().size(), boxesBefore + 1, "one error box");
            const SeenBox &box = m_boxes.Seen().back();
            const QString expected = QStringLiteral("'%1' is not a valid integer value.")
                                         .arg(m_cells[static_cast<std::size_t>(*bad)]);
            // Copied exactly; shown with each CR and each LF as a line break of its own.
            MONKEY_COMPARE(box.copied, expected,
                           QStringLiteral("error box naming column %1").arg(*bad));
            const QString shown = QString(expected).replace(u'\r', u'\n');
            MONKEY_COMPARE(box.shown, shown, "error box text as shown");
            MONKEY_VERIFY(IsStopIcon(box.icon), QStringLiteral("the error box has the stop icon"));
            MONKEY_VERIFY(box.okButton, QStringLiteral("the error box has OK"));
            MONKEY_COMPARE(box.buttonCount, 1, "error box buttons");
            MONKEY_COMPARE(CellsOf(m_input), inputBefore, "input after a refused run");
            MONKEY_COMPARE(CellsOf(m_output), outputBefore, "output after a refused run");
            // The focus comes back to the button once the window is active again.
            static_cast<void>(
                QTest::qWaitFor([this] { return QApplication::focusWidget() == m_buttons[4]; }));
            return true;
        }
        ++m_arranged;
        const QStringList expected = ExpectedArrangement(values);
        m_outCols = m_cols;
        if (m_out.size() < static_cast<std::size_t>(m_cols))
            m_out.resize(static_cast<std::size_t>(m_cols));
        for (int c = 0; c < m_cols; ++c)
            m_out[static_cast<std::size_t>(c)] = expected[c];
        m_outCol = std::min(m_outCol, m_cols - 1);
        MONKEY_COMPARE(m_output->ColCount(), m_cols, "output columns");
        MONKEY_COMPARE(CellsOf(m_output), expected, "arranged row");
        MONKEY_COMPARE(CellsOf(m_input), inputBefore, "input after a run");
        return true;
    }

    bool ClickGrid(TStringGrid *grid) {
        QWidget *viewport = grid->viewport();
        const QRect area = viewport->rect();
        const int rowHeight =
            std::min(grid->visualRect(grid->currentIndex()).height() + 1, area.height());
        QPoint at(Uniform(0, area.width() - 1),
                  Chance(0.8) ? Uniform(0, rowHeight - 1) : Uniform(0, area.height() - 1));
        const QRect current = grid->visualRect(grid->currentIndex()).intersected(area);
        if (Chance(0.35) && !current.isEmpty())
            at = current.center();
        const bool shift = Chance(0.15);
        const QPoint inWindow = viewport->mapTo(m_form.get(), at);
        QWidget *hit = m_form->childAt(inWindow);
        const QModelIndex index = grid->indexAt(at);
        Note(QStringLiteral("%1click %2 at (%3,%4), column %5")
                 .arg(shift ? "shift+" : "", grid->objectName())
                 .arg(at.x())
                 .arg(at.y())
                 .arg(index.isValid() ? index.column() : -1));

        const bool onEditor = m_editing && hit == Editor();
        MONKEY_VERIFY(onEditor || hit == viewport,
                      QStringLiteral("the point is on %1").arg(NameOf(hit)));
        if (!onEditor) {
            // The grid takes the focus; an open editor stores its text and closes.
            m_editing = false;
            if (grid == m_input) {
                m_focus = Control::Input;
                if (index.isValid()) {
                    if (!shift && index.column() == m_inCol)
                        m_editing = true;
                    m_inCol = index.column();
                }
            } else {
                m_focus = Control::Output;
                if (index.isValid())
                    m_outCol = index.column();
            }
        }
        QTest::mouseClick(m_form->windowHandle(), Qt::LeftButton,
                          shift ? Qt::ShiftModifier : Qt::NoModifier, inWindow);
        MONKEY_STEP(CheckState());
        if (m_editing && !onEditor)
            MONKEY_STEP(CheckOpenedSelected());
        return true;
    }

    bool Type(const QString &text) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QString c = text.mid(i, length);
            i += length - 1;
            if (c == QStringLiteral("\t"))
                MONKEY_STEP(Key(Qt::Key_Tab, Qt::NoModifier, c));
            else if (c == QStringLiteral(" "))
                MONKEY_STEP(Key(Qt::Key_Space, Qt::NoModifier, c));
            else
                MONKEY_STEP(Key(static_cast<Qt::Key>(QChar::toUpper(c.toUcs4().front())),
                                Qt::NoModifier, c));
        }
        return true;
    }

    bool TypeLongText() {
        if (m_focus != Control::Input)
            return SingleKey();
        QString text;
        const int length = Uniform(2000, 6000);
        text.reserve(length + 1);
        while (text.size() < length)
            text += Chance(0.7) ? QString(QChar(u'0' + Uniform(0, 9))) : RandomChar(false);
        Note(QStringLiteral("type %1 into %2")
                 .arg(Shown(text), NameOf(QApplication::focusWidget())));
        return Type(text);
    }

    bool SingleKey() {
        struct Choice {
            Qt::Key key;
            int weight;
            bool shiftable;
        };
        static constexpr std::array<Choice, 14> keys{{{Qt::Key_Backspace, 4, false},
                                                      {Qt::Key_F2, 4, true},
                                                      {Qt::Key_Return, 4, true},
                                                      {Qt::Key_Enter, 1, false},
                                                      {Qt::Key_Escape, 2, false},
                                                      {Qt::Key_Tab, 4, false},
                                                      {Qt::Key_Backtab, 3, false},
                                                      {Qt::Key_Left, 3, true},
                                                      {Qt::Key_Right, 3, true},
                                                      {Qt::Key_Up, 1, true},
                                                      {Qt::Key_Down, 1, true},
                                                      {Qt::Key_Home, 2, true},
                                                      {Qt::Key_End, 2, true},
                                                      {Qt::Key_Space, 1, false}}};
        std::array<int, keys.size()> weights{};
        std::transform(keys.begin(), keys.end(), weights.begin(),
                       [](const Choice &c) { return c.weight; });
        const Choice &choice = keys[static_cast<std::size_t>(
            std::discrete_distribution<int>(weights.begin(), weights.end())(m_rng))];
        Qt::KeyboardModifiers modifiers;
        if (choice.shiftable && Chance(0.3))
            modifiers |= Qt::ShiftModifier;
        if (choice.key == Qt::Key_Backtab)
            modifiers |= Qt::ShiftModifier;
        // X11 reports the arrow keys and the keypad's Enter with the keypad modifier.
        if (choice.key == Qt::Key_Enter ||
            (choice.key >= Qt::Key_Left && choice.key <= Qt::Key_Down && Chance(0.5)))
            modifiers |= Qt::KeypadModifier;
        const QString text = choice.key == Qt::Key_Space       ? QStringLiteral(" ")
                             : choice.key == Qt::Key_Backspace ? QStringLiteral("\b")
                             : choice.key == Qt::Key_Return || choice.key == Qt::Key_Enter
                                 ? QStringLiteral("\r")
                             : choice.key == Qt::Key_Escape ? QStringLiteral("\x1b")
                             : choice.key == Qt::Key_Tab    ? QStringLiteral("\t")
                                                            : QString();
        Note(QStringLiteral("key %1 on %2")
                 .arg(QKeySequence(static_cast<int>(modifiers & ~Qt::KeypadModifier) | choice.key)
                          .toString(),
                      NameOf(QApplication::focusWidget())));
        return Key(choice.key, modifiers, text);
    }

    // One key to the focused widget: the model's prediction, the key, the check.
    bool Key(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &text) {
        QWidget *target = QApplication::focusWidget();
        MONKEY_VERIFY(target, QStringLiteral("some widget has the focus"));
        const bool shift = modifiers & Qt::ShiftModifier;
        const bool printable = !text.isEmpty() && (text.front().isPrint() || text.size() == 2);
        const bool tab = key == Qt::Key_Tab && !shift;
        const bool backtab = key == Qt::Key_Backtab || (key == Qt::Key_Tab && shift);
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        const bool navigation = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up ||
                                key == Qt::Key_Down || key == Qt::Key_Home || key == Qt::Key_End;
        const auto send = [&] { QTest::sendKeyEvent(QTest::Click, target, key, text, modifiers); };

        if (const auto button = ButtonIndex(m_focus)) {
            if (key == Qt::Key_Space || enter) {
                // Space and Enter press the focused button; "выход" only now and then.
                if (*button == 3 && !Chance(0.02))
                    return true;
                return Command(*button, send);
            }
            // The arrows walk the tab order, with Shift too; Home and End do nothing.
            if (tab || key == Qt::Key_Right || key == Qt::Key_Down)
                m_focus = Next(m_focus);
            else if (backtab || key == Qt::Key_Left || key == Qt::Key_Up)
                m_focus = Previous(m_focus);
            send();
            return CheckState();
        }

        if (m_focus == Control::Output) {
            if (tab)
                m_focus = Next(m_focus);
            else if (backtab)
                m_focus = Previous(m_focus);
            else if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home ||
                     key == Qt::Key_End)
                m_outCol = Moved(m_outCol, m_outCols, key);
            send();
            return CheckState();
        }

        if (m_editing) {
            QLineEdit *editor = Editor();
            MONKEY_VERIFY(editor, QStringLiteral("the open editor exists"));
            QString &cell = m_cells[static_cast<std::size_t>(m_inCol)];
            if (printable) {
                cell = Inserted(*editor, text);
            } else if (key == Qt::Key_Backspace) {
                cell = Erased(*editor);
            } else if (enter || tab || backtab) {
                m_editing = false;
                m_focus = tab       ? Next(Control::Input)
                          : backtab ? Previous(Control::Input)
                                    : Control::Input;
            }
            send();
            return CheckState();
        }

        // The input grid with its editor closed.
        bool opened = false;
        if (printable && text.front().isPrint()) {
            m_cells[static_cast<std::size_t>(m_inCol)] = text;
            m_editing = true;
        } else if (key == Qt::Key_Backspace) {
            m_cells[static_cast<std::size_t>(m_inCol)].clear();
            m_editing = true;
        } else if (enter || (key == Qt::Key_F2 && !shift)) {
            m_editing = opened = true;
        } else if (tab) {
            m_focus = Next(m_focus);
        } else if (backtab) {
            m_focus = Previous(m_focus);
        } else if (navigation) {
            m_inCol = Moved(m_inCol, m_cols, key);
        }
        send();
        MONKEY_STEP(CheckState());
        if (opened && key == Qt::Key_F2) {
            QLineEdit *editor = Editor();
            MONKEY_VERIFY(!editor->hasSelectedText() &&
                              editor->cursorPosition() == editor->text().size(),
                          QStringLiteral("F2 opened the editor with the caret at the end"));
        } else if (opened) {
            MONKEY_STEP(CheckOpenedSelected());
        }
        return true;
    }

    static int Moved(int col, int count, Qt::Key key) {
        switch (key) {
        case Qt::Key_Left:
            return std::max(col - 1, 0);
        case Qt::Key_Right:
            return std::min(col + 1, count - 1);
        case Qt::Key_Home:
            return 0;
        case Qt::Key_End:
            return count - 1;
        default:
            return col;
        }
    }

    // What a line edit holds after typing `c`: the selection replaced, else `c` at the caret,
    // as far as the length limit lets it in.
    static QString Inserted(const QLineEdit &editor, const QString &c) {
        QString text = editor.text();
        qsizetype at = editor.cursorPosition();
        if (editor.hasSelectedText()) {
            at = editor.selectionStart();
            text.remove(at, editor.selectionLength());
        }
        text.insert(at, c.left(std::max<qsizetype>(editor.maxLength() - text.size(), 0)));
        return text;
    }

    // After Backspace: the selection gone, else the character before the caret.
    static QString Erased(const QLineEdit &editor) {
        QString text = editor.text();
        if (editor.hasSelectedText()) {
            text.remove(editor.selectionStart(), editor.selectionLength());
        } else if (const qsizetype at = editor.cursorPosition(); at > 0) {
            const bool pair =
                at > 1 && text[at - 1].isLowSurrogate() && text[at - 2].isHighSurrogate();
            text.remove(at - (pair ? 2 : 1), pair ? 2 : 1);
        }
        return text;
    }

    // --- checks -------------------------------------------------------------------------------

    bool CheckOpenedSelected() {
        QLineEdit *editor = Editor();
        MONKEY_VERIFY(editor, QStringLiteral("the editor opened"));
        MONKEY_COMPARE(editor->selectedText(), editor->text(), "text selected on opening");
        return true;
    }

    // After every action; cheap enough for that.
    bool CheckState() {
        MONKEY_VERIFY(m_form->isVisible(), QStringLiteral("the window is open"));
        MONKEY_VERIFY(!QApplication::activeModalWidget(),
                      QStringLiteral("no box is left open: %1")
                          .arg(NameOf(QApplication::activeModalWidget())));
        MONKEY_COMPARE(m_input->ColCount(), m_cols, "input columns");
        MONKEY_VERIFY(m_input->currentIndex().isValid(),
                      QStringLiteral("input has a current cell"));
        MONKEY_COMPARE(m_input->Col(), m_inCol, "input current column");
        MONKEY_COMPARE(m_output->ColCount(), m_outCols, "output columns");
        MONKEY_VERIFY(m_output->currentIndex().isValid(),
                      QStringLiteral("output has a current cell"));
        MONKEY_COMPARE(m_output->Col(), m_outCol, "output current column");
        MONKEY_COMPARE(m_input->EditorMode(), m_editing, "input editor open");
        MONKEY_VERIFY(!m_output->EditorMode(), QStringLiteral("output never edits"));
        QWidget *expectedFocus = m_editing ? Editor() : WidgetOf(m_focus);
        MONKEY_VERIFY(expectedFocus && QApplication::focusWidget() == expectedFocus,
                      QStringLiteral("focus on %1, expected %2")
                          .arg(NameOf(QApplication::focusWidget()), NameOf(expectedFocus)));
        const QString cell = m_input->Cells(m_inCol);
        if (m_editing)
            MONKEY_COMPARE(Editor()->text(), cell, "editor text and its cell");
        MONKEY_COMPARE(cell, m_cells[static_cast<std::size_t>(m_inCol)], "current input cell");
        return true;
    }

    // Every text either grid has held, hidden columns too.
    bool CheckAllCells() {
        for (std::size_t c = 0; c < m_cells.size(); ++c)
            MONKEY_COMPARE(m_input->Cells(static_cast<int>(c)), m_cells[c],
                           QStringLiteral("input column %1").arg(c));
        for (std::size_t c = 0; c < m_out.size(); ++c)
            MONKEY_COMPARE(m_output->Cells(static_cast<int>(c)), m_out[c],
                           QStringLiteral("output column %1").arg(c));
        return true;
    }

    std::uint32_t m_seed;
    std::mt19937 m_rng;
    int m_action = -1;
    QString m_step = QStringLiteral("opening the window");
    std::deque<QString> m_trail;

    BoxWatcher m_boxes; // for the whole session: reads and dismisses every error box
    std::unique_ptr<TForm1> m_form;
    TStringGrid *m_input = nullptr;
    TStringGrid *m_output = nullptr;
    std::array<QPushButton *, 5> m_buttons{};

    // What the window should show.
    int m_cols = 5;
    std::vector<QString> m_cells; // every input text, hidden columns too
    int m_inCol = 0;
    bool m_editing = false;
    int m_outCols = 5;
    std::vector<QString> m_out;
    int m_outCol = 0;
    Control m_focus = Control::Input;
    bool m_refusedNow = false;

    int m_arranged = 0;
    int m_refused = 0;
    int m_windows = 0;
    int m_pasted = 0;
};

QtMessageHandler previousHandler = nullptr;

// Keys the window rightly ignores (Escape, say) make QtTest warn each time, and the offscreen
// platform warns on every error box; thousands of those would bury a real report.
void QuietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message) {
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
        std::uint32_t seed = 20240611;
        if (const QByteArray env = qgetenv("MONKEY_SEED"); !env.isEmpty())
            seed = env.toUInt();
        int actions = 20000;
        if (const QByteArray env = qgetenv("MONKEY_ACTIONS"); !env.isEmpty())
            actions = env.toInt();
        qInfo("monkey: MONKEY_SEED=%u", seed);
        previousHandler = qInstallMessageHandler(QuietHandler);
        const bool passed = Monkey(seed).Run(actions);
        qInstallMessageHandler(previousHandler);
        QVERIFY2(passed, qPrintable(QStringLiteral("replay with MONKEY_SEED=%1").arg(seed)));
    }
};

int main(int argc, char *argv[]) {
    TApplication app(argc, argv);
    MonkeyTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "monkey_test.moc"
