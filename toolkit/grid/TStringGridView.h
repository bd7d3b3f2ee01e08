#pragma once

#include "TStringGridModel.h"

#include <QAbstractItemView>

#include <utility>

// What a one-row grid shows and how one moves in it: its cells in columns of one width, their
// lines, the current cell and a range selected around it, scrolled a whole column at a time.
// Every column has the same width, so a column's place is computed, never stored: rows of a
// million columns cost nothing per column here, and adding or removing one costs the same at any
// length. TStringGrid adds the editing, the commands and what keys and the mouse do.
class TStringGridView : public QAbstractItemView {
    Q_OBJECT
    Q_PROPERTY(int columnWidth READ columnWidth WRITE setColumnWidth)
    Q_PROPERTY(int rowHeight READ rowHeight WRITE setRowHeight)
    Q_PROPERTY(TGridOptions options READ options WRITE setOptions)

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

    explicit TStringGridView(QWidget *parent = nullptr);

    int ColCount() const;
    int columnWidth() const { return m_columnWidth; }
    int rowHeight() const { return m_rowHeight; }
    TGridOptions options() const { return m_options; }
    void setColumnWidth(int width);
    void setRowHeight(int height);
    void setOptions(TGridOptions options);

    // Any cell, shown or not; a cell never written is empty.
    QString cellText(int col) const;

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
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

    // Makes a column current; with `extend` and goRangeSelect, selects the range from the
    // anchor to it instead.
    void MoveTo(int col, bool extend);
    // The selected range, or the current cell: first and last column.
    std::pair<int, int> SelectedColumns() const;

    TStringGridModel *m_model;      // owned by this widget (Qt parent)
    QPersistentModelIndex m_anchor; // fixed end of a range extended with Shift
    TGridOptions m_options =
        TGridOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect);

  private:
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

    int m_columnWidth = 64;
    int m_rowHeight = 24;
    int m_wheelSteps = 0; // scrolling a wheel asked for that is not a whole column yet, ×120
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TStringGridView::TGridOptions)
