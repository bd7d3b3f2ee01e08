/*
 * Presents an item view to screen readers as a table whose children are its cells, numbered row *
 * columns + column without headers. Cells are made when asked for, registered with QAccessible and
 * found again through m_cells. Model() is where a new model is noticed; it retires the old cells
 * and connects to the new model's signals, which retire cells that moved and announce changed
 * texts. Retired cells stay registered but invalid until the table is destroyed. Events from the
 * view pass through an update handler that turns the view's own cell numbers into child numbers
 * before they are delivered.
 */
#include "TStringGridAccessible.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>

#include <algorithm>
#include <climits>

namespace {

// The row fills the upper 32 bits and the column the lower, so row 1, column 2 gives 0x100000002.
// The casts through quint32 keep a sign bit from spreading into the other half.
quint64 Key(int row, int column) {
    return (quint64(quint32(row)) << 32) | quint32(column);
}
int RowOf(quint64 key) {
    return int(quint32(key >> 32));
}
int ColumnOf(quint64 key) {
    return int(quint32(key));
}

// Qt's own rule for a selected item: inside the selection, selectable and enabled.
bool CanBeSelected(const QModelIndex &index) {
    const Qt::ItemFlags flags = index.flags();
    return (flags & Qt::ItemIsSelectable) && (flags & Qt::ItemIsEnabled);
}

// The spans must be sorted and disjoint, as SelectedSpans returns them; then only the last span
// starting at or before the column can hold it. With {2,4} and {7,9}, column 5 finds {2,4}, which
// ends too early, so the answer is false.
bool Covers(const std::vector<std::pair<int, int>> &spans, int column) {
    const auto after = std::upper_bound(spans.begin(), spans.end(), column,
                                        [](int c, const auto &span) { return c < span.first; });
    return after != spans.begin() && std::prev(after)->second >= column;
}

} // namespace

// One cell as a reader sees it. It remembers a row and a column rather than a model index and
// looks the index up through the table on each call, so a position that no longer exists makes it
// invalid instead of leaving a stale index behind.
class TStringGridCellAccessible : public QAccessibleInterface,
                                  public QAccessibleTableCellInterface {
  public:
    TStringGridCellAccessible(TStringGridAccessible *table, int row, int column)
        : m_table(table), m_row(row), m_column(column) {}

    // There is no way back: from here on Index() is invalid, and the text, rectangle and state
    // follow from that. A cell later made for the same position is a new object.
    void Retire() { m_retired = true; }
    const TStringGridAccessible *Table() const { return m_table; }
    int Row() const { return m_row; }
    int Column() const { return m_column; }

    bool isValid() const override { return Index().isValid(); }
    // A cell has no QObject, so an event made for it carries none either, and RouteStringGridEvent
    // passes it on untouched.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return isValid() ? m_table->window() : nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return m_table; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override {
        // The cast must come before the conversion to void*: the table-cell part is a second base
        // class and need not start at the same address as this.
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        return nullptr;
    }

    bool isSelected() const override { return m_table->IsSelected(Index()); }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return isValid() ? m_column : -1; }
    int rowIndex() const override { return isValid() ? m_row : -1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return m_table; }

  private:
    QModelIndex Index() const {
        if (m_retired)
            return {};
        const QModelIndex index = m_table->Index(m_row, m_column);
        // Finding that the view has a new model retires every cell, this one too.
        return m_retired ? QModelIndex() : index;
    }

    TStringGridAccessible *m_table; // deletes this cell when it goes, so it outlives it
    int m_row;
    int m_column;
    bool m_retired = false;
};

// Name and value are both the displayed text. An invalid index yields an empty string.
QString TStringGridCellAccessible::text(QAccessible::Text t) const {
    if (t != QAccessible::Name && t != QAccessible::Value)
        return {};
    return Index().data(Qt::DisplayRole).toString();
}

// The view gives the rectangle in viewport coordinates; readers expect screen coordinates, so it
// is moved by the viewport's origin on the screen.
QRect TStringGridCellAccessible::rect() const {
    const QModelIndex index = Index();
    if (!index.isValid())
        return {};
    const QAbstractItemView *view = m_table->View();
    return view->visualRect(index).translated(view->viewport()->mapToGlobal(QPoint(0, 0)));
}

QAccessible::State TStringGridCellAccessible::state() const {
    QAccessible::State st;
    const QModelIndex index = Index();
    if (!index.isValid()) {
        st.invalid = true;
        return st;
    }
    const QAbstractItemView *view = m_table->View();
    const Qt::ItemFlags flags = index.flags();
    st.disabled = !(flags & Qt::ItemIsEnabled);
    st.selectable = st.focusable = bool(flags & Qt::ItemIsSelectable);
    st.editable = bool(flags & Qt::ItemIsEditable);
    st.selected = m_table->IsSelected(index);
    // Each grid has a current cell; only the one in the grid with the keyboard focus is focused.
    st.focused = view->hasFocus() && view->currentIndex() == index;
    // A cell scrolled wholly out of the viewport counts as invisible even though the view itself
    // is shown.
    st.invisible =
        !view->isVisible() || !view->visualRect(index).intersects(view->viewport()->rect());
    return st;
}

void InstallStringGridAccessibility() {
    // Installing twice would make route its own successor: next would point to route, and the
    // first event would recurse without end.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // The factory is asked with each class name from the object's own class up; answering
    // for ours makes a subclass of the grid get this interface too.
    QAccessible::installFactory([](const QString &key, QObject *object) -> QAccessibleInterface * {
        auto *view = qobject_cast<QAbstractItemView *>(object);
        if (view && key == QLatin1String("TStringGrid"))
            return new TStringGridAccessible(view);
        return nullptr;
    });
    // Both handlers are static because an update handler is a plain function pointer: the lambdas
    // can capture nothing and must reach these by other means.
    static QAccessible::UpdateHandler next = nullptr;
    static QAccessible::UpdateHandler route = [](QAccessibleEvent *event) {
        RouteStringGridEvent(event, [](QAccessibleEvent *e) {
            if (next)
                return next(e);
            // Qt hands a table-model change to the table's modelChange before it calls us;
            // delivering it again would hand it over twice, and the platform bridge ignores it.
            if (e->type() == QAccessible::TableModelChanged)
                return;
            // Only Qt itself, with no handler installed, can reach the platform's bridge.
            QAccessible::installUpdateHandler(nullptr);
            QAccessible::updateAccessibility(e);
            // Putting the route back right after the delivery is what gets the next event
            // translated again.
            QAccessible::installUpdateHandler(route);
        });
    };
    // The handler that was there before is kept and called after the translation, so installing
    // this one does not silence it.
    next = QAccessible::installUpdateHandler(route);
}

// Calls deliver at most once. Events of other objects go through unchanged; those of a grid have
// their child number rewritten in place, or are dropped when no cell corresponds to it.
void RouteStringGridEvent(QAccessibleEvent *event, QAccessible::UpdateHandler deliver) {
    // An event made for an interface rather than an object keeps that interface's id where a
    // child index would be, so only object events are looked at.
    QObject *object = event->object();
    // A negative child means the object as a whole and needs no translation. Focus is the
    // exception: focus on the grid itself has to be turned into focus on its current cell.
    if (!object || (event->type() != QAccessible::Focus && event->child() < 0))
        return deliver(event);
    auto *grid =
        dynamic_cast<TStringGridAccessible *>(QAccessible::queryAccessibleInterface(object));
    if (!grid || !grid->isValid())
        return deliver(event);
    if (event->type() == QAccessible::Focus) {
        // The number the event came with is ignored here; the child is worked out afresh from the
        // view's current cell.
        const int focused = grid->FocusedChild();
        if (focused >= 0) {
            event->setChild(focused);
            deliver(event);
        } else if (event->child() < 0) {
            deliver(event); // the grid itself, which has no current cell
        }
        // Otherwise a grid without the focus changed its current cell: nothing to hear.
        return;
    }
    // Numbers that stand for the corner or a header give -1, since those are not children of this
    // table.
    const int child = grid->ChildFromViewNumber(event->child());
    if (child < 0)
        return;
    event->setChild(child);
    deliver(event);
}

TStringGridAccessible::TStringGridAccessible(QAbstractItemView *view)
    : QAccessibleWidget(view, QAccessible::Table) {}

TStringGridAccessible::~TStringGridAccessible() {
    // Runs while the grid is being destroyed: the view is no longer there to ask.
    for (const auto &[key, id] : m_cells)
        QAccessible::deleteAccessibleInterface(id);
    // Retired cells are still registered and point to this table, so they have to go with it just
    // like the current ones.
    for (const QAccessible::Id id : m_retired)
        QAccessible::deleteAccessibleInterface(id);
}

// Null when the object is gone or is no longer an item view, as during its destruction; callers
// have to check.
QAbstractItemView *TStringGridAccessible::View() const {
    return qobject_cast<QAbstractItemView *>(object());
}

// Queries come through here rather than asking the view directly, so a replaced model is noticed
// before an answer is given. The call can therefore retire cells, including the one that is
// asking.
QAbstractItemModel *TStringGridAccessible::Model() const {
    const QAbstractItemView *view = View();
    QAbstractItemModel *model = view ? view->model() : nullptr;
    if (model != m_model) {
        RetireFrom(0, 0);
        Watch(model);
    }
    return model;
}

// Checks the ranges itself and returns an invalid index for a position outside the model. View()
// needs no check after Model() has returned a model, since that model came from the view.
QModelIndex TStringGridAccessible::Index(int row, int column) const {
    const QAbstractItemModel *model = Model();
    if (!model || row < 0 || column < 0)
        return {};
    const QModelIndex root = View()->rootIndex();
    if (row >= model->rowCount(root) || column >= model->columnCount(root))
        return {};
    return model->index(row, column, root);
}

void TStringGridAccessible::Watch(QAbstractItemModel *model) const {
    m_model = model;
    // The watch object is the context of the connections below. Replacing it destroys the old one
    // and with it the connections to the previous model; with a null model nothing is connected
    // anew.
    m_modelWatch = std::make_unique<QObject>();
    if (!model)
        return;
    QObject *watch = m_modelWatch.get();
    // In a model with nested items, changes below another parent do not move the cells shown here.
    auto atRoot = [this](const QModelIndex &parent) {
        const QAbstractItemView *view = View();
        return view && parent == view->rootIndex();
    };
    // Cells after an inserted or removed line have moved: they are new cells to a reader.
    auto columnsChanged = [this, atRoot](const QModelIndex &parent, int first, int) {
        // No row reaches INT_MAX, so only the column decides: a column inserted at 3 keeps the
        // cells of columns 0 to 2 and retires those from 3 on, in each row.
        if (atRoot(parent))
            RetireFrom(INT_MAX, first);
    };
    auto rowsChanged = [this, atRoot](const QModelIndex &parent, int first, int) {
        if (atRoot(parent))
            RetireFrom(first, INT_MAX);
    };
    // A move, a new layout or a reset can put any cell elsewhere, so none is kept.
    auto everythingChanged = [this] { RetireFrom(0, 0); };
    QObject::connect(model, &QAbstractItemModel::columnsInserted, watch, columnsChanged);
    QObject::connect(model, &QAbstractItemModel::columnsRemoved, watch, columnsChanged);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, watch, rowsChanged);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, watch, rowsChanged);
    QObject::connect(model, &QAbstractItemModel::columnsMoved, watch, everythingChanged);
    QObject::connect(model, &QAbstractItemModel::rowsMoved, watch, everythingChanged);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, watch, everythingChanged);
    QObject::connect(model, &QAbstractItemModel::modelReset, watch, everythingChanged);
    QObject::connect(model, &QAbstractItemModel::dataChanged, watch,
                     [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                         AnnounceTextChange(topLeft, bottomRight);
                     });
}

// Keeps a cell only if its row and its column both lie before the given ones; (0, 0) therefore
// retires them all. The interfaces are marked rather than deleted, because a reader may still hold
// one; the destructor deletes them.
void TStringGridAccessible::RetireFrom(int row, int column) const {
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        if (RowOf(it->first) < row && ColumnOf(it->first) < column) {
            ++it;
            continue;
        }
        // The lookup gives null for an interface that has already been deleted; its entry is then
        // simply dropped.
        if (auto *cell = static_cast<TStringGridCellAccessible *>(
                QAccessible::accessibleInterface(it->second))) {
            cell->Retire();
            m_retired.push_back(it->second);
        }
        it = m_cells.erase(it);
    }
}

void TStringGridAccessible::AnnounceTextChange(const QModelIndex &topLeft,
                                               const QModelIndex &bottomRight) const {
    // Only cells a reader has asked for can have a name it remembers.
    if (!QAccessible::isActive() || m_cells.empty())
        return;
    const QAbstractItemView *view = View();
    if (!view || topLeft.parent() != view->rootIndex())
        return;
    // The ids are collected first because delivering an event can lead a reader back into cellAt
    // or RetireFrom, which change m_cells and would break a loop over it. For the same reason each
    // id is looked up again just before its event is sent.
    std::vector<QAccessible::Id> changed;
    for (const auto &[key, id] : m_cells) {
        if (RowOf(key) >= topLeft.row() && RowOf(key) <= bottomRight.row() &&
            ColumnOf(key) >= topLeft.column() && ColumnOf(key) <= bottomRight.column())
            changed.push_back(id);
    }
    for (const QAccessible::Id id : changed) {
        if (QAccessibleInterface *cell = QAccessible::accessibleInterface(id)) {
            QAccessibleEvent event(cell, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        }
    }
}

void *TStringGridAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TStringGridAccessible::state() const {
    QAccessible::State st = QAccessibleWidget::state();
    if (const QAbstractItemView *view = View()) {
        switch (view->selectionMode()) {
        case QAbstractItemView::ExtendedSelection:
        // A contiguous range also holds several cells, so it is reported the same way as an
        // extended selection.
        case QAbstractItemView::ContiguousSelection:
            st.extSelectable = true;
            st.multiSelectable = true;
            break;
        case QAbstractItemView::MultiSelection:
            st.multiSelectable = true;
            break;
        default:
            break;
        }
    }
    return st;
}

int TStringGridAccessible::rowCount() const {
    const QAbstractItemModel *model = Model();
    return model ? model->rowCount(View()->rootIndex()) : 0;
}

int TStringGridAccessible::columnCount() const {
    const QAbstractItemModel *model = Model();
    return model ? model->columnCount(View()->rootIndex()) : 0;
}

int TStringGridAccessible::childCount() const {
    // The product is formed in 64 bits and then capped: 70000 rows of 70000 columns would overflow
    // an int.
    return int(std::min<qint64>(qint64(rowCount()) * columnCount(), INT_MAX));
}

// Returns the same interface for a cell as long as it is not retired, so a reader can recognise
// it. Positions outside the model give null and leave no entry behind.
QAccessibleInterface *TStringGridAccessible::cellAt(int row, int column) const {
    if (!Index(row, column).isValid())
        return nullptr;
    const quint64 key = Key(row, column);
    if (const auto found = m_cells.find(key); found != m_cells.end()) {
        if (QAccessibleInterface *cell = QAccessible::accessibleInterface(found->second))
            return cell;
        m_cells.erase(found); // deleted behind our back; make it anew
    }
    auto *cell =
        new TStringGridCellAccessible(const_cast<TStringGridAccessible *>(this), row, column);
    // Registering hands the interface to QAccessible's cache; from then on it is deleted through
    // its id and not directly.
    m_cells.emplace(key, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

QAccessibleInterface *TStringGridAccessible::child(int index) const {
    const int columns = columnCount();
    if (index < 0 || columns <= 0)
        return nullptr;
    // With 4 columns, child 6 is row 1, column 2. In a one-row grid the view's number for a cell
    // is always past the last child: for column 2 of 4 it is 8, which the lines below turn back
    // into child 2.
    if (index < childCount())
        return cellAt(index / columns, index % columns);
    // Qt resolves the table view's notifications by the view's numbering before they reach
    // RouteStringGridEvent. Past the last child only the view's numbering can be meant.
    const int child = ChildFromViewNumber(index);
    return child >= 0 ? cellAt(child / columns, child % columns) : nullptr;
}

// The inverse of child. A cell of another table, a retired one or an interface of another kind
// gives -1.
int TStringGridAccessible::indexOfChild(const QAccessibleInterface *child) const {
    const auto *cell = dynamic_cast<const TStringGridCellAccessible *>(child);
    if (!cell || cell->Table() != this || !cell->isValid())
        return -1;
    return cell->Row() * columnCount() + cell->Column();
}

QAccessibleInterface *TStringGridAccessible::childAt(int x, int y) const {
    const QAbstractItemView *view = View();
    if (!view)
        return nullptr;
    // The point comes in screen coordinates. One over the frame or a scroll bar lies outside the
    // viewport and hits no cell.
    const QPoint at = view->viewport()->mapFromGlobal(QPoint(x, y));
    if (!view->viewport()->rect().contains(at))
        return nullptr;
    const QModelIndex index = view->indexAt(at);
    return index.isValid() ? cellAt(index.row(), index.column()) : nullptr;
}

// The child number of the current cell, or -1 when the view lacks the keyboard focus or has no
// valid current cell under its root. RouteStringGridEvent relies on -1 to hold back changes in a
// grid that is not focused.
int TStringGridAccessible::FocusedChild() const {
    const QAbstractItemView *view = View();
    if (!view || !view->hasFocus())
        return -1;
    const QModelIndex current = view->currentIndex();
    if (!current.isValid() || current.parent() != view->rootIndex() ||
        !Index(current.row(), current.column()).isValid())
        return -1;
    return current.row() * columnCount() + current.column();
}

QAccessibleInterface *TStringGridAccessible::focusChild() const {
    const int focused = FocusedChild();
    if (focused >= 0)
        return child(focused);
    // The cell editor, while it has the focus.
    const QAbstractItemView *view = View();
    QWidget *focus = QApplication::focusWidget();
    if (view && focus && view->isAncestorOf(focus))
        return QAccessible::queryAccessibleInterface(focus);
    return nullptr;
}

int TStringGridAccessible::ChildFromViewNumber(int number) const {
    // QTableView numbers a cell as if its corner, header row and header column were children
    // too, shown or not: (row + 1) * (columns + 1) + column + 1. It numbers during a change
    // with the model's counts of that moment, which are the counts read here.
    const int rows = rowCount();
    const int columns = columnCount();
    // With INT_MAX columns, columns + 1 below would overflow.
    if (number < 0 || columns <= 0 || columns == INT_MAX)
        return -1;
    // For one row of 4 columns, number 8 gives row 8 / 5 - 1 = 0 and column 8 % 5 - 1 = 2, so
    // child 2. Number 3 gives row -1, the header row, and number 5 gives column -1, the header
    // column.
    const int row = number / (columns + 1) - 1;
    const int column = number % (columns + 1) - 1;
    if (row < 0 || row >= rows || column < 0)
        return -1;
    return row * columns + column;
}

bool TStringGridAccessible::IsSelected(const QModelIndex &index) const {
    const QAbstractItemView *view = View();
    return index.isValid() && view && view->selectionModel() &&
           view->selectionModel()->isSelected(index);
}

// The selected columns of one row as inclusive spans, sorted and with no overlap or contact
// between them. Covers needs that order, counting needs each cell only once, and isRowSelected
// needs a full row to be a single span.
std::vector<std::pair<int, int>> TStringGridAccessible::SelectedSpans(int row) const {
    std::vector<std::pair<int, int>> spans;
    const QAbstractItemView *view = View();
    if (!view || !view->selectionModel() || !Model())
        return spans;
    const QModelIndex root = view->rootIndex();
    for (const QItemSelectionRange &range : view->selectionModel()->selection()) {
        if (range.parent() == root && range.top() <= row && row <= range.bottom())
            spans.emplace_back(range.left(), range.right());
    }
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<int, int>> merged;
    for (const auto &span : spans) {
        // The + 1 also joins spans that merely touch: {0,2} and {3,5} become {0,5}.
        if (!merged.empty() && span.first <= merged.back().second + 1)
            merged.back().second = std::max(merged.back().second, span.second);
        else
            merged.push_back(span);
    }
    return merged;
}

// Visits row by row, left to right, and walks only the selected spans, so a small selection in a
// very long row stays cheap. Cells that are disabled or not selectable are left out even when a
// range includes them.
template <typename Visit> void TStringGridAccessible::ForEachSelectedCell(Visit visit) const {
    const QAbstractItemModel *model = Model();
    if (!model)
        return;
    const QModelIndex root = View()->rootIndex();
    const int rows = model->rowCount(root);
    for (int row = 0; row < rows; ++row) {
        for (const auto &[left, right] : SelectedSpans(row)) {
            for (int column = left; column <= right; ++column) {
                if (CanBeSelected(model->index(row, column, root)))
                    visit(row, column);
            }
        }
    }
}

int TStringGridAccessible::selectedCellCount() const {
    int count = 0;
    ForEachSelectedCell([&count](int, int) { ++count; });
    return count;
}

// Makes and registers an interface for each selected cell that has none yet, which
// selectedCellCount avoids.
QList<QAccessibleInterface *> TStringGridAccessible::selectedCells() const {
    QList<QAccessibleInterface *> cells;
    ForEachSelectedCell(
        [this, &cells](int row, int column) { cells.push_back(cellAt(row, column)); });
    return cells;
}

bool TStringGridAccessible::isColumnSelected(int column) const {
    const int rows = rowCount();
    // Without rows the loop below would find nothing unselected and answer true.
    if (rows <= 0 || !Index(0, column).isValid())
        return false;
    for (int row = 0; row < rows; ++row) {
        if (!IsSelected(Index(row, column)))
            return false;
    }
    return true;
}

QList<int> TStringGridAccessible::selectedColumns() const {
    QList<int> columns;
    const QAbstractItemModel *model = Model();
    if (!model)
        return columns;
    const QModelIndex root = View()->rootIndex();
    const int rows = model->rowCount(root);
    // The spans are worked out once per row, not again for each candidate column.
    std::vector<std::vector<std::pair<int, int>>> spans;
    for (int row = 0; row < rows; ++row)
        spans.push_back(SelectedSpans(row));
    // spans.front() below needs at least one row.
    if (spans.empty())
        return columns;
    // A column is selected when its cell is in every row; the first row names the candidates.
    for (const auto &[left, right] : spans.front()) {
        for (int column = left; column <= right; ++column) {
            bool selected = true;
            for (int row = 0; row < rows && selected; ++row)
                selected = Covers(spans[std::size_t(row)], column) &&
                           CanBeSelected(model->index(row, column, root));
            if (selected)
                columns.push_back(column);
        }
    }
    return columns;
}

int TStringGridAccessible::selectedColumnCount() const {
    return int(selectedColumns().size());
}

bool TStringGridAccessible::isRowSelected(int row) const {
    const QAbstractItemModel *model = Model();
    if (!model || !Index(row, 0).isValid())
        return false;
    const QModelIndex root = View()->rootIndex();
    const int columns = model->columnCount(root);
    // Only a row the selection covers from end to end needs its cells looked at.
    const auto spans = SelectedSpans(row);
    // With 5 columns only the single span {0,4} passes. A gap shows up as a second span, and {0,3}
    // ends too early.
    if (spans.size() != 1 || spans.front().first > 0 || spans.front().second < columns - 1)
        return false;
    for (int column = 0; column < columns; ++column) {
        if (!CanBeSelected(model->index(row, column, root)))
            return false;
    }
    return true;
}

QList<int> TStringGridAccessible::selectedRows() const {
    QList<int> rows;
    const int count = rowCount();
    for (int row = 0; row < count; ++row) {
        if (isRowSelected(row))
            rows.push_back(row);
    }
    return rows;
}

int TStringGridAccessible::selectedRowCount() const {
    return int(selectedRows().size());
}

void TStringGridAccessible::modelChange(QAccessibleTableModelChangeEvent *) {
    // The cells follow the model's own signals, which come whether or not a reader listens;
    // here only a new model needs noticing.
    Model();
}
