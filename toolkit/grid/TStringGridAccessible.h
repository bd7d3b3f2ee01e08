#pragma once

#include <QAccessibleWidget>
#include <QObject>

#include <unordered_map>
#include <utility>
#include <vector>

class QAbstractItemView;
class QModelIndex;

// Makes assistive technology see every TStringGrid through TStringGridAccessible and its cell
// editor as a text inside the cell it edits (TCellEditorAccessible). Each grid calls this as it is
// made; later calls do nothing.
void InstallStringGridAccessibility();

// A one-row grid as a table for screen readers, read through Qt's view interface and the grid's
// properties: row 0 only, no headers, child c is the cell of column c (the number the grid's own
// notifications carry). Cell interfaces are made when asked for and kept until their column is
// removed or the model reset; a cell that went away stays alive, invalid, until the grid is
// destroyed, so a reader still holding it is safe. Selection questions are answered from the
// selected ranges, so a selected row of a million cells costs no more than one of five, except
// where a list of the cells themselves is asked for.
class TStringGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit TStringGridAccessible(QAbstractItemView *grid);
    ~TStringGridAccessible() override;

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    int childCount() const override { return columnCount(); }
    QAccessibleInterface *child(int index) const override { return cellAt(0, index); }
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override;
    int selectedCellCount() const override { return selectedColumnCount(); }
    QList<QAccessibleInterface *> selectedCells() const override;
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override;
    int selectedRowCount() const override { return isRowSelected(0) ? 1 : 0; }
    int columnCount() const override;
    int rowCount() const override { return 1; }
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    // The grid selects by its own rules (an anchor moved by keys and clicks), so a reader
    // cannot change the selection through the table.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // The cells follow the model's signals, which come whether or not a reader listens.
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

    // How many cell interfaces exist for the grid's columns: those asked for so far.
    int CellInterfaceCount() const { return static_cast<int>(m_cells.size()); }

  private:
    friend class TStringGridCellAccessible;

    // The grid, or null once it is being destroyed.
    QAbstractItemView *Grid() const;
    QModelIndex Index(int column) const;
    bool IsSelected(int column) const;
    // The selected columns as merged [first, last] spans, left to right.
    std::vector<std::pair<int, int>> SelectedSpans() const;
    // Retires every cell at or right of `column`.
    void RetireFrom(int column);
    void AnnounceTextChange(int first, int last) const;
    void ScheduleRetell();

    // The cache owns the interfaces; ids are how to reach them.
    mutable std::unordered_map<int, QAccessible::Id> m_cells; // by column
    std::vector<QAccessible::Id> m_retired;
    // Cells replaced by a new interface for the same column (see ScheduleRetell), still valid.
    std::vector<std::pair<int, QAccessible::Id>> m_superseded;
    QObject m_modelWatch; // receives the model's signals for as long as this lives
    int m_moves = 0;      // moves of the current cell so far
    bool m_movedThisTurn = false;
    bool m_retellQueued = false;
    int m_selectedBefore = 1;
};
