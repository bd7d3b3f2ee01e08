#pragma once

// What the main window should show after each thing a user does, worked out from the window's
// rules alone: no widget, no toolkit code, only the row logic's cell conversion and result
// texts. The monkey test drives the real window and this model side by side and compares them.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace monkey {

// The controls that take the focus, in tab order; Tab wraps around at both ends.
enum class Control { Input, Button1, Button2, Button3, Button4, Button5, Output };
inline constexpr int ControlCount = 7;

// The keys the window has rules for. Tab with Shift is Shift+Tab; Enter stands for both Return
// and the keypad's Enter.
enum class Key { Backspace, F2, Enter, Escape, Tab, Left, Right, Up, Down, Home, End, Space };

// The commands of Button1 to Button5, in that order.
enum class Command { Plus, Minus, Random, Exit, Run };

// A one-row grid.
struct Grid {
    int colCount = 5;
    std::vector<QString> cells; // every text ever written, hidden columns too; missing ones empty
    int col = 0;                // the current cell
    int anchor = 0;             // the fixed end of the selected range, which runs to `col`

    QString Cell(int c) const;
    int First() const { return anchor < col ? anchor : col; }
    int Last() const { return anchor < col ? col : anchor; }
};

// The input grid's cell editor while it is open on the current cell. Positions count UTF-16
// code units of the cell's text; the selection runs between `anchor` and `caret`.
struct Editor {
    qsizetype caret = 0;
    qsizetype anchor = 0;
    QString opened; // the cell's text when the editor opened: an edit that changed it is a step

    qsizetype SelectionStart() const { return anchor < caret ? anchor : caret; }
    qsizetype SelectionLength() const { return anchor < caret ? caret - anchor : anchor - caret; }
};

// What the last "выполнить" gave: the arranged texts, or the text of the error box it raised.
struct RunOutcome {
    std::optional<QString> box;
    QStringList arranged;
};

class WindowModel {
  public:
    // The window as it is first shown: five empty columns in each grid, column 0 current in
    // both, the input grid focused with its editor closed.
    WindowModel() = default;

    const Grid &Input() const { return m_input; }
    const Grid &Output() const { return m_output; }
    Control Focus() const { return m_focus; }
    const std::optional<Editor> &OpenEditor() const { return m_editor; }
    // The text of the cell the editor is open on (or would open on).
    QString CurrentText() const { return m_input.Cell(m_input.col); }
    QString SelectedText() const;
    const std::optional<RunOutcome> &LastRun() const { return m_lastRun; }
    // How many windows were opened: "выход" closes the window and the next one starts fresh.
    int Windows() const { return m_windows; }

    // What the user does. Each returns the command it ran, if any. "random" leaves the input as
    // it was until FillRandom is given the values it drew.
    std::optional<Command> Press(Key key, bool shift = false);
    // One printable character (a UTF-16 pair for one beyond the 16-bit range).
    std::optional<Command> Type(const QString &character);
    // A click on a grid: on column `col`, or outside its cells when there is none. A click on
    // the input grid's open editor is ClickEditor instead.
    void ClickCell(Control grid, std::optional<int> col, bool shift = false);
    // A click in the open editor that puts the caret at `position`.
    void ClickEditor(qsizetype position, bool shift = false);
    Command ClickButton(int index);
    // Ctrl+C: the clipboard's new text, or nothing when it is left as it was.
    std::optional<QString> Copy() const;
    // Ctrl+V of a clipboard holding `text`.
    void Paste(const QString &text);
    // The values "random" drew, one per input column.
    void FillRandom(std::span<const std::int32_t> values);
    // With the input grid focused and its editor closed: Delete, Ctrl+X (returning the
    // clipboard's new text), and undo and redo of the input's changes. Elsewhere they do nothing.
    void Delete();
    std::optional<QString> Cut();
    void Undo();
    void Redo();
    // The steps kept, and how many of them are done (the rest can be redone).
    std::size_t Steps() const { return m_steps.size(); }
    std::size_t StepsDone() const { return m_done; }

    // How many steps the input keeps, the oldest dropped first.
    static constexpr std::size_t StepLimit = 100;

    // The row paste on its own: `text` cut into the cells from the current one on.
    static QStringList RowPieces(const QString &text);
    // What "выполнить" gives for a row of cell texts.
    static RunOutcome Arrange(const QStringList &texts);

  private:
    // One change of the input's cells, kept plainly: every text before and after it, the
    // columns it changed and the column count before and after it.
    struct Step {
        std::vector<QString> before;
        std::vector<QString> after;
        int first;
        int last;
        int colCountBefore;
        int colCountAfter;
    };
    bool GridKeysReachInput() const { return m_focus == Control::Input && !m_editor; }
    void Push(std::vector<QString> before, int first, int last, int colCountBefore);
    // Puts back one side of a step: its texts, and the column count `to` if the count is still
    // `from`, or else as many columns as show the changed ones `to` showed.
    void Apply(const Step &step, const std::vector<QString> &cells, int from, int to);

    Command Run(Command command);
    void Focus(Control control);
    void MoveTo(Grid &grid, int col, bool extend);
    static void SetColCount(Grid &grid, int count);
    static void SetCell(Grid &grid, int col, const QString &text);

    void OpenEditor(bool selectAll);
    void CloseEditor();
    void ReplaceSelection(const QString &text);
    void MoveCaret(qsizetype to, bool extend);
    qsizetype CharBefore(qsizetype at, bool lineEndAsOne) const;
    qsizetype CharAfter(qsizetype at, bool lineEndAsOne) const;

    Grid m_input;
    Grid m_output;
    Control m_focus = Control::Input;
    std::optional<Editor> m_editor;
    std::optional<RunOutcome> m_lastRun;
    int m_windows = 1;
    std::vector<Step> m_steps;
    std::size_t m_done = 0;
};

} // namespace monkey
