#include "WindowModel.h"

#include "row/Row.h"

#include <algorithm>
#include <string_view>

namespace monkey {

namespace {

Control Next(Control c) {
    return static_cast<Control>((static_cast<int>(c) + 1) % ControlCount);
}

Control Previous(Control c) {
    return static_cast<Control>((static_cast<int>(c) + ControlCount - 1) % ControlCount);
}

std::optional<Command> CommandOf(Control c) {
    if (c >= Control::Button1 && c <= Control::Button5)
        return static_cast<Command>(static_cast<int>(c) - static_cast<int>(Control::Button1));
    return std::nullopt;
}

} // namespace

QString Grid::Cell(int c) const {
    return c >= 0 && static_cast<std::size_t>(c) < cells.size() ? cells[static_cast<std::size_t>(c)]
                                                                : QString();
}

QString WindowModel::SelectedText() const {
    if (!m_editor)
        return {};
    return CurrentText().mid(m_editor->SelectionStart(), m_editor->SelectionLength());
}

std::optional<Command> WindowModel::Press(Key key, bool shift) {
    if (key == Key::Space)
        return Type(QStringLiteral(" "));
    if (key == Key::Tab) {
        Focus(shift ? Previous(m_focus) : Next(m_focus));
        return std::nullopt;
    }

    if (const auto command = CommandOf(m_focus)) {
        // Enter presses the button; the arrows walk the tab order, Shift or not.
        switch (key) {
        case Key::Enter:
            return Run(*command);
        case Key::Right:
        case Key::Down:
            Focus(Next(m_focus));
            break;
        case Key::Left:
        case Key::Up:
            Focus(Previous(m_focus));
            break;
        default:
            break;
        }
        return std::nullopt;
    }

    Grid &grid = m_focus == Control::Input ? m_input : m_output;
    if (m_editor) {
        const qsizetype caret = m_editor->caret;
        switch (key) {
        case Key::Enter:
            CloseEditor();
            break;
        case Key::Backspace:
            if (m_editor->SelectionLength() == 0)
                m_editor->anchor = CharBefore(caret, false);
            ReplaceSelection(QString());
            break;
        // The caret moves from where it stands, and without Shift the selection is dropped.
        case Key::Left:
            MoveCaret(CharBefore(caret, true), shift);
            break;
        case Key::Right:
            MoveCaret(CharAfter(caret, true), shift);
            break;
        case Key::Home:
            MoveCaret(0, shift);
            break;
        case Key::End:
            MoveCaret(CurrentText().size(), shift);
            break;
        case Key::F2:
            // As when it opens the editor: the caret after the text, nothing selected.
            if (!shift)
                OpenEditor(false);
            break;
        default: // Escape does nothing: the editor stays open and keeps its text
            break;
        }
        return std::nullopt;
    }

    switch (key) {
    case Key::Left:
        MoveTo(grid, grid.col - 1, shift);
        break;
    case Key::Right:
        MoveTo(grid, grid.col + 1, shift);
        break;
    case Key::Home:
        MoveTo(grid, 0, shift);
        break;
    case Key::End:
        MoveTo(grid, grid.colCount - 1, shift);
        break;
    case Key::Backspace:
        if (m_focus == Control::Input) {
            OpenEditor(true);
            ReplaceSelection(QString());
        }
        break;
    case Key::F2:
        if (m_focus == Control::Input && !shift)
            OpenEditor(false);
        break;
    case Key::Enter:
        if (m_focus == Control::Input)
            OpenEditor(true);
        break;
    default:
        break;
    }
    return std::nullopt;
}

std::optional<Command> WindowModel::Type(const QString &character) {
    if (const auto command = CommandOf(m_focus)) {
        if (character == QLatin1String(" "))
            return Run(*command);
        return std::nullopt;
    }
    if (m_focus != Control::Input)
        return std::nullopt;
    // The editor opens with the cell's whole text selected, so the character replaces it.
    if (!m_editor)
        OpenEditor(true);
    ReplaceSelection(character);
    return std::nullopt;
}

void WindowModel::ClickCell(Control grid, std::optional<int> col, bool shift) {
    if (grid == Control::Output) {
        Focus(Control::Output);
        if (col)
            MoveTo(m_output, *col, shift);
        return;
    }
    // The click takes the focus from an open editor, which closes it with its text stored.
    CloseEditor();
    m_focus = Control::Input;
    if (!col)
        return;
    if (!shift && *col == m_input.col)
        OpenEditor(true);
    else
        MoveTo(m_input, *col, shift);
}

void WindowModel::ClickEditor(qsizetype position, bool shift) {
    if (m_editor)
        MoveCaret(std::clamp<qsizetype>(position, 0, CurrentText().size()), shift);
}

Command WindowModel::ClickButton(int index) {
    const auto button = static_cast<Control>(static_cast<int>(Control::Button1) + index);
    // The button takes the focus before its command runs, so the command finds the text typed
    // so far in its cell and the editor closed.
    Focus(button);
    return Run(*CommandOf(button));
}

std::optional<QString> WindowModel::Copy() const {
    if (m_editor) {
        if (m_editor->SelectionLength() == 0)
            return std::nullopt;
        return SelectedText();
    }
    if (m_focus != Control::Input && m_focus != Control::Output)
        return std::nullopt;
    const Grid &grid = m_focus == Control::Input ? m_input : m_output;
    QStringList texts;
    for (int c = grid.First(); c <= grid.Last(); ++c) {
        // As spreadsheets write a cell: quoted where a tab, a line end or a leading quote would
        // otherwise change it when read back.
        QString text = grid.Cell(c);
        if (text.startsWith(u'"') || text.contains(u'\t') || text.contains(u'\n') ||
            text.contains(u'\r'))
            text = u'"' + text.replace(QLatin1String("\""), QLatin1String("\"\"")) + u'"';
        texts << text;
    }
    if (texts.size() == 1 && texts.front().isEmpty())
        return QStringLiteral("\"\"");
    return texts.join(u'\t');
}

void WindowModel::Paste(const QString &text) {
    if (m_editor) {
        // Into the editor like typing, tabs and line breaks included.
        if (!text.isEmpty() || m_editor->SelectionLength() > 0)
            ReplaceSelection(text);
        return;
    }
    if (m_focus != Control::Input)
        return;
    const QStringList pieces = RowPieces(text);
    const int first = m_input.First();
    if (pieces.isEmpty())
        return;
    std::vector<QString> before = m_input.cells;
    const int colCountBefore = m_input.colCount;
    for (qsizetype i = 0; i < pieces.size(); ++i)
        SetCell(m_input, first + static_cast<int>(i), pieces[i]);
    const qsizetype end = first + pieces.size();
    if (end > m_input.colCount)
        SetColCount(m_input, static_cast<int>(end));
    Push(std::move(before), first, static_cast<int>(end - 1), colCountBefore);
}

void WindowModel::FillRandom(std::span<const std::int32_t> values) {
    const std::vector<std::string> texts =
        row::FormatRow(row::IntRow(values.begin(), values.end()));
    std::vector<QString> before = m_input.cells;
    for (std::size_t c = 0; c < texts.size(); ++c)
        SetCell(m_input, static_cast<int>(c), QString::fromStdString(texts[c]));
    Push(std::move(before), 0, static_cast<int>(texts.size()) - 1, m_input.colCount);
}

void WindowModel::Delete() {
    if (!GridKeysReachInput())
        return;
    std::vector<QString> before = m_input.cells;
    for (int c = m_input.First(); c <= m_input.Last(); ++c)
        SetCell(m_input, c, QString());
    Push(std::move(before), m_input.First(), m_input.Last(), m_input.colCount);
}

std::optional<QString> WindowModel::Cut() {
    if (!GridKeysReachInput())
        return std::nullopt;
    std::optional<QString> copied = Copy();
    Delete();
    return copied;
}

void WindowModel::Undo() {
    if (!GridKeysReachInput() || m_done == 0)
        return;
    const Step &step = m_steps[--m_done];
    Apply(step, step.before, step.colCountAfter, step.colCountBefore);
}

void WindowModel::Redo() {
    if (!GridKeysReachInput() || m_done == m_steps.size())
        return;
    const Step &step = m_steps[m_done++];
    Apply(step, step.after, step.colCountBefore, step.colCountAfter);
}

void WindowModel::Push(std::vector<QString> before, int first, int last, int colCountBefore) {
    // A new step drops the ones that were undone; past the limit the oldest goes.
    m_steps.resize(m_done);
    m_steps.push_back(
        Step{std::move(before), m_input.cells, first, last, colCountBefore, m_input.colCount});
    if (m_steps.size() > StepLimit)
        m_steps.erase(m_steps.begin());
    m_done = m_steps.size();
}

void WindowModel::Apply(const Step &step, const std::vector<QString> &cells, int from, int to) {
    m_input.cells = cells;
    const int count = m_input.colCount == from ? to
                                               : std::max(m_input.colCount, std::min(to, step.last + 1));
    SetColCount(m_input, count);
    // The changed columns that show: the first current, the range selected up to the last.
    m_input.col = std::min(step.first, m_input.colCount - 1);
    m_input.anchor = std::min(step.last, m_input.colCount - 1);
}

void WindowModel::CloseEditor() {
    if (!m_editor)
        return;
    const QString opened = m_editor->opened;
    m_editor.reset();
    // An edit that changed nothing is no step.
    if (CurrentText() == opened)
        return;
    std::vector<QString> before = m_input.cells;
    before[static_cast<std::size_t>(m_input.col)] = opened;
    Push(std::move(before), m_input.col, m_input.col, m_input.colCount);
}

QStringList WindowModel::RowPieces(const QString &text) {
    // Tabs and line ends (LF, CR LF, a lone CR) separate the pieces; one line end at the very
    // end adds none; a piece in double quotes, closed before a separator or the end, is read
    // without them, its doubled quotes single; anything else stands as it is.
    QStringList pieces;
    if (text.isEmpty())
        return pieces;
    const auto separator = [](QChar c) { return c == u'\t' || c == u'\n' || c == u'\r'; };
    qsizetype pos = 0;
    for (;;) {
        QString piece;
        qsizetype end = -1;
        // After a final tab the last piece is empty and pos stands at the end.
        if (pos < text.size() && text[pos] == u'"') {
            QString inner;
            for (qsizetype i = pos + 1; i < text.size(); ++i) {
                if (text[i] != u'"') {
                    inner += text[i];
                } else if (i + 1 < text.size() && text[i + 1] == u'"') {
                    inner += u'"';
                    ++i;
                } else {
                    if (i + 1 == text.size() || separator(text[i + 1])) {
                        piece = inner;
                        end = i + 1;
                    }
                    break;
                }
            }
        }
        if (end < 0) {
            end = pos;
            while (end < text.size() && !separator(text[end]))
                ++end;
            piece = text.mid(pos, end - pos);
        }
        pieces << piece;
        if (end == text.size())
            return pieces;
        qsizetype next = end + 1;
        if (text[end] == u'\r' && next < text.size() && text[next] == u'\n')
            ++next;
        if (text[end] != u'\t' && next == text.size())
            return pieces;
        pos = next;
    }
}

RunOutcome WindowModel::Arrange(const QStringList &texts) {
    row::IntRow values;
    values.reserve(static_cast<std::size_t>(texts.size()));
    for (const QString &text : texts) {
        const QByteArray utf8 = text.toUtf8();
        std::int32_t value = 0;
        if (!row::TryCellToInt(
                std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())), value))
            return {QLatin1Char('\'') + text + QLatin1String("' is not a valid integer value."),
                    {}};
        values.push_back(value);
    }
    // Positives, then zeros, then negatives, each group in its first order.
    const auto zeros =
        std::stable_partition(values.begin(), values.end(), [](std::int32_t v) { return v > 0; });
    std::stable_partition(zeros, values.end(), [](std::int32_t v) { return v == 0; });
    RunOutcome outcome;
    for (const std::string &text : row::FormatRow(values))
        outcome.arranged << QString::fromStdString(text);
    return outcome;
}

Command WindowModel::Run(Command command) {
    const int n = m_input.colCount;
    switch (command) {
    case Command::Plus:
        SetColCount(m_input, n + 1);
        break;
    case Command::Minus:
        if (n > 1)
            SetColCount(m_input, n - 1);
        break;
    case Command::Random:
        break; // FillRandom follows with the values drawn
    case Command::Exit: {
        const int windows = m_windows;
        *this = WindowModel();
        m_windows = windows + 1;
        break;
    }
    case Command::Run: {
        QStringList texts;
        for (int c = 0; c < n; ++c)
            texts << m_input.Cell(c);
        m_lastRun = Arrange(texts);
        if (m_lastRun->box)
            break; // refused: neither grid changes
        SetColCount(m_output, n);
        for (int c = 0; c < n; ++c)
            SetCell(m_output, c, m_lastRun->arranged[c]);
        break;
    }
    }
    return command;
}

void WindowModel::Focus(Control control) {
    if (control != Control::Input)
        CloseEditor();
    m_focus = control;
}

void WindowModel::MoveTo(Grid &grid, int col, bool extend) {
    grid.col = std::clamp(col, 0, grid.colCount - 1);
    if (!extend)
        grid.anchor = grid.col;
}

void WindowModel::SetColCount(Grid &grid, int count) {
    count = std::max(count, 1);
    if (count == grid.colCount)
        return;
    grid.colCount = count;
    // A current cell that fell out moves onto the new last column; any range collapses onto
    // the current cell, whether columns came or went.
    grid.col = std::min(grid.col, count - 1);
    grid.anchor = grid.col;
}

void WindowModel::SetCell(Grid &grid, int col, const QString &text) {
    const auto c = static_cast<std::size_t>(col);
    if (grid.cells.size() <= c)
        grid.cells.resize(c + 1);
    grid.cells[c] = text;
}

void WindowModel::OpenEditor(bool selectAll) {
    const qsizetype end = CurrentText().size();
    // Opened again while open (F2), the edit goes on as the same step.
    const QString opened = m_editor ? m_editor->opened : CurrentText();
    m_editor = Editor{end, selectAll ? 0 : end, opened};
}

void WindowModel::ReplaceSelection(const QString &text) {
    QString cell = CurrentText();
    const qsizetype at = m_editor->SelectionStart();
    cell.replace(at, m_editor->SelectionLength(), text);
    m_editor->caret = m_editor->anchor = at + text.size();
    // Every change in the editor is stored into the cell at once.
    SetCell(m_input, m_input.col, cell);
}

void WindowModel::MoveCaret(qsizetype to, bool extend) {
    m_editor->caret = to;
    if (!extend)
        m_editor->anchor = to;
}

// The texts hold no combining characters, so a character is one code point (one UTF-16 unit or
// a surrogate pair). The caret steps over a CR LF as one, as the editors move by what shows
// as one character; Backspace takes its LF alone.
qsizetype WindowModel::CharBefore(qsizetype at, bool lineEndAsOne) const {
    if (at <= 0)
        return 0;
    const QString text = CurrentText();
    const bool pair = at >= 2 && ((text[at - 1].isLowSurrogate() && text[at - 2].isHighSurrogate()) ||
                                  (lineEndAsOne && text[at - 1] == u'\n' && text[at - 2] == u'\r'));
    return at - (pair ? 2 : 1);
}

qsizetype WindowModel::CharAfter(qsizetype at, bool lineEndAsOne) const {
    const QString text = CurrentText();
    if (at >= text.size())
        return text.size();
    const bool pair =
        at + 1 < text.size() && ((text[at].isHighSurrogate() && text[at + 1].isLowSurrogate()) ||
                                 (lineEndAsOne && text[at] == u'\r' && text[at + 1] == u'\n'));
    return at + (pair ? 2 : 1);
}

} // namespace monkey
