#pragma once

#include "TCellTexts.h"
#include "TStringGridModel.h"
#include "TStringGridUndo.h"

#include <QAbstractItemView>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QMenu;
class TStringGridDelegate;

// A one-row grid of text cells, configured from the form description through its properties.
// Every column has the same width, so a column's place is computed, never stored: rows of a
// million columns cost nothing per column here, and adding or removing one costs the same at any
// length.
// Keys: Left/Right/Home/End move the current cell; with Shift and goRangeSelect they extend a
// range from the anchor. With goEditing the current cell opens an editor on typing, Backspace,
// F2, Enter or a click on it, and every change in the editor is stored at once. Ctrl+C copies the
// selected cells, tab-separated; Ctrl+V in an editable grid pastes a row of cells.
class TStringGrid : public QAbstractItemView {
    Q_OBJECT
    // The form compiler calls set<Property>, hence setColCount.
    Q_PROPERTY(int ColCount READ ColCount WRITE setColCount)
    Q_PROPERTY(int columnWidth READ columnWidth WRITE setColumnWidth)
    Q_PROPERTY(int rowHeight READ rowHeight WRITE setRowHeight)
    Q_PROPERTY(TGridOptions options READ options WRITE setOptions)
    // Whether the cell editor is open: what the screen-reader interface asks.
    Q_PROPERTY(bool editing READ isEditing)

  public:
    enum TGridOption {
        // The grid has no fixed rows or columns, so these two draw nothing; they are kept so
        // that a form description can name them.
        goFixedVertLine = 0x01,
        goFixedHorzLine = 0x02,
        // A line 1 pixel wide right of each cell and one below the row.
        goVertLine = 0x04,
        goHorzLine = 0x08,
        goRangeSelect = 0x10,
        goEditing = 0x20,
    };
    Q_DECLARE_FLAGS(TGridOptions, TGridOption)
    Q_FLAG(TGridOptions)

    using TFormatValue = TStringGridModel::TFormatValue;

    explicit TStringGrid(QWidget *parent = nullptr);
    ~TStringGrid() override;

    int ColCount() const;
    int columnWidth() const { return m_columnWidth; }
    int rowHeight() const { return m_rowHeight; }
    TGridOptions options() const { return m_options; }

    // A new count moves the current cell onto the last column if it fell out (scrolling to it)
    // and collapses any selected range onto the current cell; adding columns leaves the current
    // cell and the scroll position as they are; the same count changes nothing.
    void setColCount(int count);
    void setColumnWidth(int width);
    void setRowHeight(int height);
    void setOptions(TGridOptions options);

    // Any cell, shown or not; a cell never written is empty.
    QString cellText(int col) const;
    void setCellText(int col, const QString &text);

    // The texts of columns 0..n-1 as UTF-8, read in place: valid until the grid changes.
    TCellTexts::View rowTexts(int n) const;
    // `values` into columns 0.., each formatted only when its text is read (one change
    // notification); columns past them keep their texts.
    void writeValues(std::vector<std::int32_t> values, TFormatValue format);
    // Storage for the next writeValues of `n` values, reused from the one before last.
    std::vector<std::int32_t> takeValueStorage(std::size_t n);

    int currentColumn() const { return currentIndex().column(); }
    // Makes a column current, collapsing the selection onto it, and scrolls it into view.
    void setCurrentColumn(int col, bool scroll = true);

    bool isEditing() const { return state() == EditingState; }

    // Where a column starts in the viewport (negative when scrolled out at the left). The
    // leftmost column shown starts at 0.
    int columnViewportPosition(int col) const;

    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint &point) const override;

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

    // Selects the whole row; the current cell stays.
    void selectAll() override;

  protected:
    // Every move of the current cell by a key goes through here.
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex &index) const override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected,
                          const QItemSelection &deselected) override;
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = {}) override;
    // EditNextItem and EditPreviousItem (Tab and Shift+Tab in the editor) close the editor and
    // move the focus to the next or previous control: the grid does not take Tab for itself.
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    // Right button, Menu key: the menu of TStringGridMenu.
    void contextMenuEvent(QContextMenuEvent *event) override;
    // A tooltip with the whole text of a cell too narrow for it.
    bool viewportEvent(QEvent *event) override;

  private:
    enum class Opening { SelectAll, CaretAtEnd };
    // The open editor: a TCellEditor, or a TLongTextEditor for a long text.
    QWidget *OpenEditor(Opening how);
    void CloseEditor();
    void MoveTo(int col, bool extend);
    void ApplyLines();
    int VertLineWidth() const { return m_options & goVertLine ? 1 : 0; }
    int HorzLineWidth() const { return m_options & goHorzLine ? 1 : 0; }
    int ColumnPitch() const { return m_columnWidth + VertLineWidth(); }
    int RowPitch() const { return m_rowHeight + HorzLineWidth(); }
    qint64 RowLength() const { return qint64(ColCount()) * ColumnPitch(); }
    // The leftmost column shown: the horizontal scroll bar counts columns.
    int LeftCol() const;
    qint64 ScrolledPixels() const;
    // How many columns the viewport shows whole, with their lines; at least one.
    int WholeColumnsShown() const;
    // The column under viewport x (any column number, also outside the row).
    int ColumnAt(int x) const;
    void ColumnsChanged();
    // The selected range, or the current cell: first and last column.
    std::pair<int, int> SelectedColumns() const;
    // Puts `texts` into columns first..first+count-1 and keeps the texts they held as one undo
    // step; the column count grows to `colCountAfter` where it is lower. `beforeChange` runs
    // once everything the change and its step need is there: what throws before the change
    // leaves the cells, the column count and the steps as they were.
    void ReplaceCells(const QString &name, int first, int count, TCellTexts texts,
                      int colCountAfter = 0, const std::function<void()> &beforeChange = {});
    // Columns first..last came back by an undo or redo: shown, with the range's other end as the
    // anchor that Shift and the arrows move from.
    void ShowExchanged(int first, int last);
    // Closes the editor as its grid does (see TCellEditor::Closing).
    void CloseEditorWidget(QWidget *editor, QAbstractItemDelegate::EndEditHint hint);
    // The line editor's text grew too long for it: the long-text editor takes over.
    void TakeOverLongText(QWidget *editor, const QString &text, int caret);
    QMenu *ShowMenu(QPoint globalPos);
    void ShowMenuAtCurrentCell();

    TStringGridModel *m_model;       // owned by this widget (Qt parent)
    TStringGridDelegate *m_delegate; // likewise
    QPersistentModelIndex m_anchor;  // fixed end of a range extended with Shift
    int m_columnWidth = 64;
    int m_rowHeight = 24;
    TGridOptions m_options =
        TGridOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect);
    bool m_openOnRelease = false;
    TStringGridUndo m_undo;
    bool m_menuQueued = false;
    int m_wheelSteps = 0; // scrolling a wheel asked for that is not a whole column yet, ×120
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TStringGrid::TGridOptions)
