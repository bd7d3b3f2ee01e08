#pragma once

#include "TCellTexts.h"
#include "TStringGridModel.h"
#include "TStringGridUndo.h"
#include "TStringGridView.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class QMenu;
class TStringGridDelegate;

// A one-row grid of text cells, configured from the form description through its properties
// (TStringGridView shows the cells and the selection).
// Keys: Left/Right/Home/End move the current cell; with Shift and goRangeSelect they extend a
// range from the anchor (TStringGridKeys). With goEditing the current cell opens an editor on
// typing, Backspace, F2, Enter or a click on it, and every change in the editor is stored at
// once. Ctrl+C copies the selected cells, tab-separated; Ctrl+V in an editable grid pastes a row
// of cells.
class TStringGrid : public TStringGridView {
    Q_OBJECT
    // The form compiler calls set<Property>, hence setColCount.
    Q_PROPERTY(int ColCount READ ColCount WRITE setColCount)
    // Whether the cell editor is open: what the screen-reader interface asks.
    Q_PROPERTY(bool editing READ isEditing)

  public:
    using TFormatValue = TStringGridModel::TFormatValue;

    explicit TStringGrid(QWidget *parent = nullptr);
    ~TStringGrid() override;

    // A new count moves the current cell onto the last column if it fell out (scrolling to it)
    // and collapses any selected range onto the current cell; adding columns leaves the current
    // cell and the scroll position as they are; the same count changes nothing.
    void setColCount(int count);

    void setCellText(int col, const QString &text);

    // Columns 0..n-1 as the row logic reads them, in place (TStringGridModel::TRowView): valid
    // until the grid changes.
    TStringGridModel::TRowView rowTexts(int n) const;
    // `values` into columns 0.., each formatted only when its text is read (one change
    // notification); columns past them keep their texts.
    void writeValues(std::vector<std::int32_t> values, TFormatValue format);
    // Storage for the next writeValues of `n` values, reused from the one before last.
    std::vector<std::int32_t> takeValueStorage(std::size_t n);

    // The clipboard (TStringGridClipboard): the selected cells (or the current one) as
    // clipboard text (see ClipboardCells.h), and the paste of such a text into the cells from
    // where the selection starts (its left end, or the current cell), adding columns where the
    // row is longer; an empty text changes nothing. copy(), cut() and paste() use the system
    // clipboard; cut() and the pastes change cells only with goEditing.
    // A copy's text is kept on the clipboard as UTF-8 and offered as such, as text/plain too:
    // serving it to another program converts nothing. Where memory runs out, copy, cut and the
    // pastes throw TOutOfMemory, having changed nothing.
    QString selectedText() const;
    QByteArray selectedUtf8() const;
    void pasteRow(const QByteArray &utf8);
    void copy() const;
    void cut();
    void paste();

    // Undo and redo of the changes to the cells (TStringGridUndo), with goEditing: each
    // finished edit, paste, cut, Delete and each write through setCellText or writeValues is one
    // step. Delete empties the selected cells (or the current one). A change either is done
    // whole with its step kept, or, where memory runs out (std::bad_alloc), changes nothing.
    // The oldest steps go first past StepLimit steps or past UndoBudget bytes kept, down to one.
    // An undone or redone change is shown: its first column current, the rest of it selected.
    static constexpr std::size_t StepLimit = TStringGridUndo::StepLimit;
    static constexpr std::size_t UndoBudget = TStringGridUndo::UndoBudget;
    bool canUndo() const;
    bool canRedo() const;
    int undoSteps() const { return m_undo.UndoSteps(); }
    int redoSteps() const { return m_undo.RedoSteps(); }
    std::size_t undoBytes() const { return m_undo.Bytes(); }
    void undo();
    void redo();
    void deleteSelectedCells();

  protected:
    // EditNextItem and EditPreviousItem (Tab and Shift+Tab in the editor) close the editor and
    // move the focus to the next or previous control: the grid does not take Tab for itself.
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    // Right button, Menu key: the menu of TStringGridMenu.
    void contextMenuEvent(QContextMenuEvent *event) override;
    // A tooltip with the whole text of a cell too narrow for it.
    bool viewportEvent(QEvent *event) override;

  private:
    enum class Opening { SelectAll, CaretAtEnd };
    // The open editor: a TCellEditor, or a TLongTextEditor for a long text.
    QWidget *OpenEditor(Opening how);
    void CloseEditor();
    // Puts `texts` into columns first..first+count-1 and keeps the texts they held as one undo
    // step; the column count grows to `colCountAfter` where it is lower. `beforeChange` runs
    // once everything the change and its step need is there: what throws before the change
    // leaves the cells, the column count and the steps as they were.
    void ReplaceCells(const QString &name, int first, int count, TCellTexts texts,
                      int colCountAfter = 0, const std::function<void()> &beforeChange = {});
    // Undoes or redoes a step, once any open editor is closed.
    void TakeStep(void (TStringGridUndo::*step)());
    // Columns first..last came back by an undo or redo: shown, with the range's other end as the
    // anchor that Shift and the arrows move from.
    void ShowExchanged(int first, int last);
    // Closes the editor as its grid does (see TCellEditor::Closing).
    void CloseEditorWidget(QWidget *editor, QAbstractItemDelegate::EndEditHint hint);
    // The line editor's text grew too long for it: the long-text editor takes over.
    void TakeOverLongText(QWidget *editor, const QString &text, int caret);
    QMenu *ShowMenu(QPoint globalPos);
    void ShowMenuAtCurrentCell();

    TStringGridDelegate *m_delegate; // owned by this widget (Qt parent)
    bool m_openOnRelease = false;
    TStringGridUndo m_undo;
    bool m_menuQueued = false;
};
