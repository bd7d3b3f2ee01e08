#pragma once

#include "TCellTexts.h"
#include "TStringGridModel.h"

#include <QAbstractItemView>

#include <cstdint>
#include <span>
#include <vector>

class TCellEditor;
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
    // The setters are in lower case because the form compiler calls set<Property>.
    Q_PROPERTY(int ColCount READ ColCount WRITE setColCount)
    Q_PROPERTY(int DefaultColWidth READ DefaultColWidth WRITE setDefaultColWidth)
    Q_PROPERTY(int DefaultRowHeight READ DefaultRowHeight WRITE setDefaultRowHeight)
    Q_PROPERTY(TGridOptions Options READ Options WRITE setOptions)

  public:
    enum TGridOption {
        goFixedVertLine = 0x01,
        goFixedHorzLine = 0x02,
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
    int DefaultColWidth() const { return m_defaultColWidth; }
    int DefaultRowHeight() const { return m_defaultRowHeight; }
    TGridOptions Options() const { return m_options; }

    // A new count moves the current cell onto the last column if it fell out (scrolling to it)
    // and collapses any selected range onto the current cell; adding columns leaves the current
    // cell and the scroll position as they are; the same count changes nothing.
    void setColCount(int count);
    void setDefaultColWidth(int width);
    void setDefaultRowHeight(int height);
    void setOptions(TGridOptions options);

    // Any cell, shown or not; a cell never written is empty.
    QString Cells(int col) const;
    void SetCells(int col, const QString &text);

    // The texts of columns 0..n-1 as UTF-8, read in place: valid until the grid changes.
    TCellTexts::View RowTexts(int n) const;
    // The texts of `values` into columns 0.. (one change notification).
    void WriteValues(std::span<const std::int32_t> values, TFormatValue format);
    // `values` shown in columns 0.., each formatted when a view or a reader asks for it.
    void ShowValues(std::vector<std::int32_t> values, TFormatValue format);
    // Storage for the next ShowValues of `n` values, reused from the one before last.
    std::vector<std::int32_t> TakeValueStorage(std::size_t n);

    int Col() const { return currentIndex().column(); }
    // Makes a column current, collapsing the selection onto it, and scrolls it into view.
    void SetCurrentCell(int col, bool scroll = true);

    bool EditorMode() const { return state() == EditingState; }

    // Where a column starts in the viewport (negative when scrolled out at the left).
    int columnViewportPosition(int col) const;

    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint &point) const override;

    // The selected cells (or the current one) as text, tab-separated, and the paste of a row of
    // cells from text cut at tabs and line ends into the current cell and those to its right.
    QString SelectionText() const;
    void PasteRow(const QByteArray &utf8);

    // Closes the editor, if open, and moves the focus to the next or previous control.
    void MoveFocusOn(bool forward);

  protected:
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

    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

  private:
    enum class Opening { SelectAll, CaretAtEnd };
    TCellEditor *OpenEditor(Opening how);
    void CloseEditor();
    void MoveTo(int col, bool extend);
    void ApplyLines();
    int LineWidth() const;
    int ColumnPitch() const { return m_defaultColWidth + LineWidth(); }
    int RowPitch() const { return m_defaultRowHeight + LineWidth(); }
    qint64 RowLength() const { return qint64(ColCount()) * ColumnPitch(); }
    void ColumnsChanged();
    // Tells a screen reader which cell is current, while the grid has the focus.
    void AnnounceCurrentCell();
    void Copy() const;
    void Paste();

    TStringGridModel *m_model;       // owned by this widget (Qt parent)
    TStringGridDelegate *m_delegate; // likewise
    QPersistentModelIndex m_anchor;  // fixed end of a range extended with Shift
    int m_defaultColWidth = 64;
    int m_defaultRowHeight = 24;
    TGridOptions m_options =
        TGridOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect);
    bool m_openOnRelease = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TStringGrid::TGridOptions)
