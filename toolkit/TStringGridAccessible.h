#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class QAbstractItemModel;
class QAbstractItemView;
class QModelIndex;

// Makes assistive technology see every TStringGrid through TStringGridAccessible, and turns the
// focus and selection notifications of the grids' table view into its terms. Call once the
// application object exists; later calls do nothing.
void InstallStringGridAccessibility();

// What the installed handler does with one notification before passing it on to `deliver`:
// a notification about a cell of a TStringGrid is renumbered from the table view's numbering
// (which leaves places for headers) to the grid's children; a focus notification names the
// grid's current cell while the grid has the keyboard focus and is dropped when it is only the
// current cell of a grid without the focus. Any other notification is passed on unchanged.
void RouteStringGridEvent(QAccessibleEvent *event, QAccessible::UpdateHandler deliver);

class TStringGridCellAccessible;

// A one-row grid as a table for screen readers: one child per cell, row by row, no headers.
// Past the last child, child() also takes the numbers the table view uses in its notifications.
// Cell interfaces are made when asked for and kept until their cell goes away (a column or row
// removed or inserted at or before it, or a new layout or model); a cell that went away stays
// alive, invalid, until the grid is destroyed, so a reader still holding it is safe.
class TStringGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit TStringGridAccessible(QAbstractItemView *view);
    ~TStringGridAccessible() override;

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface *> selectedCells() const override;
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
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
    void modelChange(QAccessibleTableModelChangeEvent *event) override;

    // How many cell interfaces exist for the current cells: those asked for so far.
    int CellInterfaceCount() const { return static_cast<int>(m_cells.size()); }
    // The child index of the current cell while the grid has the keyboard focus, else -1.
    int FocusedChild() const;
    // The child index of the cell the table view means by `number` in its notifications,
    // or -1 when it means no cell.
    int ChildFromViewNumber(int number) const;

  private:
    friend class TStringGridCellAccessible;

    QAbstractItemView *View() const;
    // The view's model, first dropping every cell if the view has changed models.
    QAbstractItemModel *Model() const;
    QModelIndex Index(int row, int column) const;
    bool IsSelected(const QModelIndex &index) const;
    // Merged [left, right] column spans of the selection in a row, left to right.
    std::vector<std::pair<int, int>> SelectedSpans(int row) const;
    // Calls visit(row, column) for each selected cell, row by row, left to right.
    template <typename Visit> void ForEachSelectedCell(Visit visit) const;
    void Watch(QAbstractItemModel *model) const;
    // Retires every cell at or below `row`, or at or right of `column`.
    void RetireFrom(int row, int column) const;
    void AnnounceTextChange(const QModelIndex &topLeft, const QModelIndex &bottomRight) const;

    // Cells by (row << 32 | column). The cache owns the interfaces; ids are how to reach them.
    mutable std::unordered_map<quint64, QAccessible::Id> m_cells;
    mutable std::vector<QAccessible::Id> m_retired;
    mutable QPointer<QAbstractItemModel> m_model;
    mutable std::unique_ptr<QObject> m_modelWatch; // receiver of the model's signals
};
