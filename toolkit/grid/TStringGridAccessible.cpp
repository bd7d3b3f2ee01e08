#include "TStringGridAccessible.h"

#include "TCellEditor.h"
#include "TCellEditorAccessible.h"
#include "TStringGridNotices.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>

#include <algorithm>

namespace {

// The class whose objects this interface is for. The grid is read through Qt's view interface
// and its properties, so that the grid can install this without the two needing each other.
constexpr char GridClass[] = "TStringGrid";

bool IsEditing(const QAbstractItemView *grid) {
    return grid->property("editing").toBool();
}

// The editor open on a column of the grid, or null.
TCellEditor *EditorOn(const QAbstractItemView *grid, int column) {
    if (!IsEditing(grid) || grid->currentIndex().column() != column)
        return nullptr;
    return qobject_cast<TCellEditor *>(grid->indexWidget(grid->currentIndex()));
}

} // namespace

class TStringGridCellAccessible : public QAccessibleInterface,
                                  public QAccessibleTableCellInterface {
  public:
    TStringGridCellAccessible(TStringGridAccessible *table, int column)
        : m_table(table), m_column(column) {}

    void Retire() { m_retired = true; }
    // Replaced by a new interface for the same column: still a cell of it, but no longer where
    // the reader's focus is, so that the new one is not taken for it.
    void Supersede() { m_superseded = true; }
    const TStringGridAccessible *Table() const { return m_table; }
    int Column() const { return m_column; }

    bool isValid() const override { return Index().isValid(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return isValid() ? m_table->window() : nullptr; }
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *parent() const override { return m_table; }
    // The cell editor, while it is open on this cell.
    QAccessibleInterface *child(int index) const override;
    int childCount() const override { return Editor() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface *child) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        return nullptr;
    }

    bool isSelected() const override { return isValid() && m_table->IsSelected(m_column); }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return isValid() ? m_column : -1; }
    int rowIndex() const override { return isValid() ? 0 : -1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return m_table; }

  private:
    QModelIndex Index() const { return m_retired ? QModelIndex() : m_table->Index(m_column); }
    TCellEditor *Editor() const;

    TStringGridAccessible *m_table; // deletes this cell when it goes, so it outlives it
    int m_column;
    bool m_retired = false;
    bool m_superseded = false;
};

QString TStringGridCellAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Description) {
        // The current cell of a range tells how big the range is, which a reader says after
        // the cell's text.
        const QAbstractItemView *grid = isValid() ? m_table->Grid() : nullptr;
        if (!grid || grid->currentIndex().column() != m_column)
            return {};
        const int selected = m_table->selectedColumnCount();
        return selected > 1 ? QCoreApplication::translate("TStringGrid", "%n cells selected",
                                                          nullptr, selected)
                            : QString();
    }
    if (t != QAccessible::Name && t != QAccessible::Value)
        return {};
    const QString text = Index().data(Qt::DisplayRole).toString();
    // A cell without a name is passed over in silence by a screen reader, and a move onto it
    // goes unheard; it is named as readers name an empty cell. Its value stays its text.
    //: What a screen reader says for an empty cell, as readers name one in the language
    if (t == QAccessible::Name && text.isEmpty() && isValid())
        return QCoreApplication::translate("TStringGrid", "blank");
    return text;
}

TCellEditor *TStringGridCellAccessible::Editor() const {
    const QAbstractItemView *grid = isValid() ? m_table->Grid() : nullptr;
    return grid ? EditorOn(grid, m_column) : nullptr;
}

QAccessibleInterface *TStringGridCellAccessible::child(int index) const {
    TCellEditor *editor = index == 0 ? Editor() : nullptr;
    return editor ? QAccessible::queryAccessibleInterface(editor) : nullptr;
}

int TStringGridCellAccessible::indexOfChild(const QAccessibleInterface *child) const {
    const TCellEditor *editor = Editor();
    return editor && child && child->object() == editor ? 0 : -1;
}

QAccessibleInterface *TStringGridCellAccessible::childAt(int x, int y) const {
    QAccessibleInterface *editor = child(0);
    return editor && editor->rect().contains(x, y) ? editor : nullptr;
}

QRect TStringGridCellAccessible::rect() const {
    const QModelIndex index = Index();
    if (!index.isValid() || m_superseded)
        return {};
    const QAbstractItemView *grid = m_table->Grid();
    return grid->visualRect(index).translated(grid->viewport()->mapToGlobal(QPoint(0, 0)));
}

QAccessible::State TStringGridCellAccessible::state() const {
    QAccessible::State st;
    const QModelIndex index = Index();
    if (!index.isValid()) {
        st.invalid = true;
        return st;
    }
    const QAbstractItemView *grid = m_table->Grid();
    const Qt::ItemFlags flags = index.flags();
    st.disabled = !(flags & Qt::ItemIsEnabled);
    st.selectable = st.focusable = bool(flags & Qt::ItemIsSelectable);
    st.editable = bool(flags & Qt::ItemIsEditable);
    st.selected = m_table->IsSelected(m_column);
    // Each grid has a current cell; only the one in the grid with the keyboard focus is focused.
    st.focused = grid->hasFocus() && grid->currentIndex().column() == m_column;
    st.invisible =
        !grid->isVisible() || !grid->visualRect(index).intersects(grid->viewport()->rect());
    return st;
}

namespace {

QAccessibleInterface *StringGridFactory(const QString &key, QObject *object) {
    // The factory is asked with each class name from the object's own class up; answering for
    // ours makes a subclass of the grid get this interface too.
    if (key == QLatin1String(GridClass))
        return new TStringGridAccessible(static_cast<QAbstractItemView *>(object));
    if (key == QLatin1String("TCellEditor")) {
        if (auto *editor = qobject_cast<TCellEditor *>(object))
            return new TCellEditorAccessible(editor);
    }
    return nullptr;
}

} // namespace

void InstallStringGridAccessibility() {
    [[maybe_unused]] static const bool installed =
        (QAccessible::installFactory(StringGridFactory), true);
}

TStringGridAccessible::TStringGridAccessible(QAbstractItemView *grid)
    : QAccessibleWidget(grid, QAccessible::Table) {
    const QAbstractItemModel *model = grid->model();
    // The columns after a removed one move left, so their cells are new cells to a reader.
    // The grid adds columns only at the right end, which moves no cell.
    QObject::connect(model, &QAbstractItemModel::columnsRemoved, &m_modelWatch,
                     [this](const QModelIndex &, int first, int) { RetireFrom(first); });
    QObject::connect(model, &QAbstractItemModel::modelReset, &m_modelWatch,
                     [this] { RetireFrom(0); });
    QObject::connect(model, &QAbstractItemModel::dataChanged, &m_modelWatch,
                     [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                         AnnounceTextChange(topLeft.column(), bottomRight.column());
                         const int current = Grid() ? Grid()->currentIndex().column() : -1;
                         if (current >= topLeft.column() && current <= bottomRight.column())
                             ScheduleRetell();
                     });
    QItemSelectionModel *selection = grid->selectionModel();
    QObject::connect(selection, &QItemSelectionModel::currentChanged, &m_modelWatch, [this] {
        ++m_moves;
        m_movedThisTurn = true;
        QMetaObject::invokeMethod(
            &m_modelWatch, [this] { m_movedThisTurn = false; }, Qt::QueuedConnection);
    });
    m_selectedBefore = selectedColumnCount();
    QObject::connect(selection, &QItemSelectionModel::selectionChanged, &m_modelWatch, [this] {
        // A move tells the new cell itself, with the range's size; a range that grew or shrank
        // around the same cell (Ctrl+A) is told here.
        const int selected = selectedColumnCount();
        const int before = std::exchange(m_selectedBefore, selected);
        if (selected != before && !m_movedThisTurn)
            ScheduleRetell();
    });
}

void TStringGridAccessible::ScheduleRetell() {
    // A reader hears a cell when the focus comes to it, and a changed text or selection of the
    // cell it is on goes unheard: the current cell comes to it anew, as a new object, once the
    // change is done. An open editor speaks for itself; a move after the change tells the cell
    // it moved to.
    QAbstractItemView *grid = Grid();
    if (!QAccessible::isActive() || !grid || !grid->hasFocus() || IsEditing(grid) || m_retellQueued)
        return;
    m_retellQueued = true;
    const int moves = m_moves;
    QMetaObject::invokeMethod(
        &m_modelWatch,
        [this, moves] {
            m_retellQueued = false;
            QAbstractItemView *grid = Grid();
            if (!grid || moves != m_moves || !grid->hasFocus() || IsEditing(grid))
                return;
            // The cell it knew stays a valid cell of its column, for whoever still holds it.
            const int column = grid->currentIndex().column();
            if (const auto found = m_cells.find(column); found != m_cells.end()) {
                static_cast<TStringGridCellAccessible *>(
                    QAccessible::accessibleInterface(found->second))
                    ->Supersede();
                m_superseded.emplace_back(column, found->second);
                m_cells.erase(found);
            }
            NoticeCurrentCell(grid);
        },
        Qt::QueuedConnection);
}

TStringGridAccessible::~TStringGridAccessible() {
    // Runs while the grid is being destroyed: the grid is no longer there to ask.
    for (const auto &[column, id] : m_cells)
        QAccessible::deleteAccessibleInterface(id);
    for (const QAccessible::Id id : m_retired)
        QAccessible::deleteAccessibleInterface(id);
    for (const auto &[column, id] : m_superseded)
        QAccessible::deleteAccessibleInterface(id);
}

QAbstractItemView *TStringGridAccessible::Grid() const {
    // Asked, not assumed: while the grid is being destroyed it is no TStringGrid any more.
    QObject *grid = object();
    return grid && grid->inherits(GridClass) ? static_cast<QAbstractItemView *>(grid) : nullptr;
}

QModelIndex TStringGridAccessible::Index(int column) const {
    const QAbstractItemView *grid = Grid();
    if (!grid || column < 0 || column >= grid->model()->columnCount())
        return {};
    return grid->model()->index(0, column);
}

bool TStringGridAccessible::IsSelected(int column) const {
    const QModelIndex index = Index(column);
    return index.isValid() && Grid()->selectionModel()->isSelected(index);
}

void TStringGridAccessible::RetireFrom(int column) {
    std::erase_if(m_superseded, [this, column](const std::pair<int, QAccessible::Id> &cell) {
        if (cell.first < column)
            return false;
        static_cast<TStringGridCellAccessible *>(QAccessible::accessibleInterface(cell.second))
            ->Retire();
        m_retired.push_back(cell.second);
        return true;
    });
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        if (it->first < column) {
            ++it;
            continue;
        }
        static_cast<TStringGridCellAccessible *>(QAccessible::accessibleInterface(it->second))
            ->Retire();
        m_retired.push_back(it->second);
        it = m_cells.erase(it);
    }
}

void TStringGridAccessible::AnnounceTextChange(int first, int last) const {
    // Only cells a reader has asked for can have a name it remembers.
    if (!QAccessible::isActive())
        return;
    std::vector<QAccessible::Id> changed;
    for (const auto &[column, id] : m_cells) {
        if (column >= first && column <= last)
            changed.push_back(id);
    }
    // Collected first: whoever hears an event may ask for more cells, which changes m_cells.
    for (const QAccessible::Id id : changed) {
        QAccessibleEvent event(QAccessible::accessibleInterface(id), QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void *TStringGridAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TStringGridAccessible::state() const {
    QAccessible::State st = QAccessibleWidget::state();
    if (const QAbstractItemView *grid = Grid())
        st.multiSelectable = st.extSelectable =
            grid->selectionMode() != QAbstractItemView::SingleSelection;
    return st;
}

int TStringGridAccessible::columnCount() const {
    const QAbstractItemView *grid = Grid();
    return grid ? grid->model()->columnCount() : 0;
}

QAccessibleInterface *TStringGridAccessible::cellAt(int row, int column) const {
    if (row != 0 || !Index(column).isValid())
        return nullptr;
    if (const auto found = m_cells.find(column); found != m_cells.end())
        return QAccessible::accessibleInterface(found->second);
    auto *cell = new TStringGridCellAccessible(const_cast<TStringGridAccessible *>(this), column);
    m_cells.emplace(column, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

int TStringGridAccessible::indexOfChild(const QAccessibleInterface *child) const {
    const auto *cell = dynamic_cast<const TStringGridCellAccessible *>(child);
    return cell && cell->Table() == this && cell->isValid() ? cell->Column() : -1;
}

QAccessibleInterface *TStringGridAccessible::childAt(int x, int y) const {
    const QAbstractItemView *grid = Grid();
    if (!grid)
        return nullptr;
    const QPoint at = grid->viewport()->mapFromGlobal(QPoint(x, y));
    if (!grid->viewport()->rect().contains(at))
        return nullptr;
    const QModelIndex index = grid->indexAt(at);
    return index.isValid() ? cellAt(0, index.column()) : nullptr;
}

QAccessibleInterface *TStringGridAccessible::focusChild() const {
    const QAbstractItemView *grid = Grid();
    if (!grid)
        return nullptr;
    if (grid->hasFocus())
        return cellAt(0, grid->currentIndex().column());
    // The cell editor, while it has the focus.
    QWidget *focus = QApplication::focusWidget();
    if (focus && grid->isAncestorOf(focus))
        return QAccessible::queryAccessibleInterface(focus);
    return nullptr;
}

std::vector<std::pair<int, int>> TStringGridAccessible::SelectedSpans() const {
    std::vector<std::pair<int, int>> spans;
    const QAbstractItemView *grid = Grid();
    if (!grid)
        return spans;
    for (const QItemSelectionRange &range : grid->selectionModel()->selection())
        spans.emplace_back(range.left(), range.right());
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<int, int>> merged;
    for (const auto &span : spans) {
        if (!merged.empty() && span.first <= merged.back().second + 1)
            merged.back().second = std::max(merged.back().second, span.second);
        else
            merged.push_back(span);
    }
    return merged;
}

int TStringGridAccessible::selectedColumnCount() const {
    int count = 0;
    for (const auto &[first, last] : SelectedSpans())
        count += last - first + 1;
    return count;
}

QList<int> TStringGridAccessible::selectedColumns() const {
    QList<int> columns;
    for (const auto &[first, last] : SelectedSpans()) {
        for (int column = first; column <= last; ++column)
            columns.push_back(column);
    }
    return columns;
}

QList<QAccessibleInterface *> TStringGridAccessible::selectedCells() const {
    // A list of cells is what is asked for: each one gets its interface.
    QList<QAccessibleInterface *> cells;
    for (const int column : selectedColumns())
        cells.push_back(cellAt(0, column));
    return cells;
}

bool TStringGridAccessible::isColumnSelected(int column) const {
    // One row: a column is selected when its cell is.
    return IsSelected(column);
}

bool TStringGridAccessible::isRowSelected(int row) const {
    const auto spans = SelectedSpans();
    return row == 0 && spans.size() == 1 && spans.front().first == 0 &&
           spans.front().second == columnCount() - 1;
}

QList<int> TStringGridAccessible::selectedRows() const {
    return isRowSelected(0) ? QList<int>{0} : QList<int>{};
}
