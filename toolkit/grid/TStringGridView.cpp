#include "TStringGridView.h"

#include "TStringGridAccessible.h"
#include "TStringGridNotices.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cstdint>

TStringGridView::TStringGridView(QWidget *parent)
    : QAbstractItemView(parent), m_model(new TStringGridModel(this)) {
    // Before anything can ask for the grid's interface.
    InstallStringGridAccessibility();
    setModel(m_model);
    // The horizontal scroll bar counts columns: the leftmost column shown always starts at the
    // left edge, so no cell is shown cut off at its start (a "-355" would read "355"). Adding
    // columns at the right leaves the view where it is, even when it is scrolled to the end.
    setHorizontalScrollMode(ScrollPerItem);
    setVerticalScrollMode(ScrollPerPixel);
    setSelectionBehavior(SelectItems);
    setDragEnabled(false);
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    for (auto signal : {&QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
        connect(m_model, signal, this, &TStringGridView::ColumnsChanged);
    setOptions(m_options);
    ApplyLines();
}

int TStringGridView::ColCount() const {
    return m_model->columnCount();
}

void TStringGridView::setColumnWidth(int width) {
    m_columnWidth = std::max(width, 0);
    ApplyLines();
}

void TStringGridView::setRowHeight(int height) {
    m_rowHeight = std::max(height, 0);
    ApplyLines();
}

void TStringGridView::setOptions(TGridOptions options) {
    m_options = options;
    m_model->setEditable(options & goEditing);
    setSelectionMode(options & goRangeSelect ? ContiguousSelection : SingleSelection);
    ApplyLines();
}

void TStringGridView::ApplyLines() {
    // The scroll bar's arrows move by one column.
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(RowPitch());
    updateGeometries();
    viewport()->update();
}

void TStringGridView::ColumnsChanged() {
    updateGeometries();
    viewport()->update();
}

int TStringGridView::LeftCol() const {
    return horizontalScrollBar()->value();
}

qint64 TStringGridView::ScrolledPixels() const {
    return qint64(LeftCol()) * ColumnPitch();
}

int TStringGridView::WholeColumnsShown() const {
    const int pitch = ColumnPitch();
    return pitch > 0 ? std::max(viewport()->width() / pitch, 1) : 1;
}

int TStringGridView::ColumnAt(int x) const {
    const int pitch = ColumnPitch();
    if (pitch <= 0)
        return LeftCol();
    // Rounded down, also left of the viewport.
    const int shift = x >= 0 ? x / pitch : -((-qint64(x) + pitch - 1) / pitch);
    return static_cast<int>(std::clamp<qint64>(qint64(LeftCol()) + shift, INT_MIN, INT_MAX));
}

int TStringGridView::columnViewportPosition(int col) const {
    // Far-off columns are placed far off, within what a rectangle can hold.
    constexpr qint64 far = 1 << 30;
    return static_cast<int>(
        std::clamp<qint64>(qint64(col - qint64(LeftCol())) * ColumnPitch(), -far, far));
}

QRect TStringGridView::visualRect(const QModelIndex &index) const {
    if (!index.isValid() || index.model() != m_model)
        return {};
    // The cell without its lines, which lie to its right and below.
    return QRect(columnViewportPosition(index.column()), -verticalOffset(), m_columnWidth,
                 m_rowHeight);
}

QModelIndex TStringGridView::indexAt(const QPoint &point) const {
    const qint64 y = qint64(point.y()) + verticalOffset();
    if (point.x() < 0 || y < 0 || y >= RowPitch() || ColumnPitch() == 0)
        return {};
    const int col = ColumnAt(point.x());
    return col < ColCount() ? m_model->index(0, col) : QModelIndex();
}

void TStringGridView::scrollTo(const QModelIndex &index, ScrollHint) {
    if (!index.isValid())
        return;
    // The least scrolling that shows the whole cell with its line.
    QScrollBar *bar = horizontalScrollBar();
    const int col = index.column();
    if (col < bar->value())
        bar->setValue(col);
    else if (qint64(col) >= qint64(bar->value()) + WholeColumnsShown())
        bar->setValue(col - WholeColumnsShown() + 1);
    verticalScrollBar()->setValue(0);
}

QModelIndex TStringGridView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers) {
    const int col = currentColumn();
    switch (cursorAction) {
    case MoveLeft:
    case MovePrevious:
        return m_model->index(0, std::max(col - 1, 0));
    case MoveRight:
    case MoveNext:
        return m_model->index(0, std::min(col + 1, ColCount() - 1));
    case MoveHome:
        return m_model->index(0, 0);
    case MoveEnd:
        return m_model->index(0, ColCount() - 1);
    default:
        return currentIndex();
    }
}

int TStringGridView::horizontalOffset() const {
    // In pixels. Past what an int holds it wraps around: Qt only takes differences of it (where
    // a drag started against where it is now), and those stay right.
    return static_cast<int>(static_cast<std::uint32_t>(ScrolledPixels()));
}

int TStringGridView::verticalOffset() const {
    return verticalScrollBar()->value();
}

bool TStringGridView::isIndexHidden(const QModelIndex &) const {
    return false;
}

void TStringGridView::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) {
    // The columns the rectangle touches, clamped to the row: a drag past either end selects up
    // to that end.
    const QRect r = rect.normalized();
    const auto columnAt = [this](int x) { return std::clamp(ColumnAt(x), 0, ColCount() - 1); };
    const int first = columnAt(r.left());
    const int last = columnAt(r.right());
    selectionModel()->select(QItemSelection(m_model->index(0, first), m_model->index(0, last)),
                             command);
}

QRegion TStringGridView::visualRegionForSelection(const QItemSelection &selection) const {
    QRegion region;
    const QRect shown = viewport()->rect();
    for (const QItemSelectionRange &range : selection) {
        if (!range.isValid() || range.model() != m_model)
            continue;
        const qint64 left = qint64(range.left()) * ColumnPitch() - ScrolledPixels();
        const qint64 right = qint64(range.right() + 1) * ColumnPitch() - ScrolledPixels();
        const int l =
            static_cast<int>(std::clamp<qint64>(left, shown.left() - 1, shown.right() + 1));
        const int r =
            static_cast<int>(std::clamp<qint64>(right, shown.left() - 1, shown.right() + 1));
        if (r > l)
            region += QRect(l, -verticalOffset(), r - l, RowPitch()) & shown;
    }
    return region;
}

void TStringGridView::updateGeometries() {
    const QSize shown = viewport()->size();
    QScrollBar *h = horizontalScrollBar();
    // Scrolled to the end, the last column is shown whole, the leftmost one starting at the left
    // edge; what is left of the width stays blank.
    const int whole = WholeColumnsShown();
    h->setRange(0, RowLength() > shown.width() ? std::max(ColCount() - whole, 0) : 0);
    h->setPageStep(whole);
    QScrollBar *v = verticalScrollBar();
    v->setRange(0, std::max(RowPitch() - shown.height(), 0));
    v->setPageStep(shown.height());
    QAbstractItemView::updateGeometries();
}

void TStringGridView::scrollContentsBy(int dx, int dy) {
    // dx is in columns. Moves the open editor along with the cells; a jump past the viewport's
    // width repaints it all and puts the editor where its cell now is.
    const qint64 pixels = qint64(dx) * ColumnPitch();
    if (pixels > -viewport()->width() && pixels < viewport()->width()) {
        viewport()->scroll(static_cast<int>(pixels), dy);
        return;
    }
    viewport()->update();
    updateEditorGeometries();
}

void TStringGridView::paintEvent(QPaintEvent *event) {
    QPainter painter(viewport());
    const QRect dirty = event->rect();
    const int pitch = ColumnPitch();
    if (pitch <= 0 || ColCount() <= 0)
        return;
    const int first = std::clamp(ColumnAt(dirty.left()), 0, ColCount() - 1);
    const int last = std::clamp(ColumnAt(dirty.right()), 0, ColCount() - 1);

    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex current = currentIndex();
    const bool focused = hasFocus() || viewport()->hasFocus();
    const QStyle::State base = option.state;
    for (int col = first; col <= last; ++col) {
        const QModelIndex index = m_model->index(0, col);
        option.rect = visualRect(index);
        option.state = base;
        if (selectionModel()->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (focused && index == current)
            option.state |= QStyle::State_HasFocus;
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }

    if (!(m_options & (goVertLine | goHorzLine)))
        return;
    // A line to the right of each cell and one below the row, over the cells only.
    QStyleOptionViewItem gridOption;
    initViewItemOption(&gridOption);
    const auto gridColor =
        static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &gridOption, this));
    painter.setPen(QPen(QColor::fromRgba(gridColor), 0));
    const int top = -verticalOffset();
    const int bottom = top + m_rowHeight;
    if (m_options & goVertLine) {
        for (int col = first; col <= last; ++col) {
            const int x = columnViewportPosition(col) + m_columnWidth;
            painter.drawLine(x, top, x, bottom - 1 + HorzLineWidth());
        }
    }
    if (m_options & goHorzLine) {
        const int left = columnViewportPosition(first);
        const int right = columnViewportPosition(last) + pitch - 1;
        painter.drawLine(left, bottom, right, bottom);
    }
    // The current cell's focus frame continues on the lines around it, so that it reads at a
    // glance while the frame inside the cell stays one pixel clear of the text.
    if (focused && current.isValid() && current.column() >= first && current.column() <= last) {
        const QRect cell = visualRect(current);
        painter.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(cell.adjusted(-1, -1, 0, 0));
    }
}

void TStringGridView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                  const QList<int> &roles) {
    // One cell: Qt's own handling, which also refreshes an open editor.
    if (topLeft == bottomRight)
        return QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
    // A range: one rectangle, computed; Qt would gather it cell by cell over the whole range.
    if (!topLeft.isValid() || !bottomRight.isValid())
        return;
    const QModelIndex current = currentIndex();
    if (isEditing() && current.column() >= topLeft.column() &&
        current.column() <= bottomRight.column()) {
        if (QWidget *editor = indexWidget(current))
            itemDelegateForIndex(current)->setEditorData(editor, current);
    }
    const qint64 left = qint64(topLeft.column()) * ColumnPitch() - ScrolledPixels();
    const qint64 right = qint64(bottomRight.column() + 1) * ColumnPitch() - ScrolledPixels();
    const QRect shown = viewport()->rect();
    if (right > shown.left() && left <= shown.right())
        viewport()->update(shown);
    NoticeCellsChanged(this, topLeft.column(), bottomRight.column());
}

void TStringGridView::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
    QAbstractItemView::currentChanged(current, previous);
    // A screen reader follows the current cell of the grid that has the focus.
    NoticeCurrentCell(this);
}

void TStringGridView::selectionChanged(const QItemSelection &selected,
                                       const QItemSelection &deselected) {
    QAbstractItemView::selectionChanged(selected, deselected);
    NoticeSelectionChanged(this);
}

QString TStringGridView::cellText(int col) const {
    return m_model->text(col);
}

void TStringGridView::setCurrentColumn(int col, bool scroll) {
    const QModelIndex target = m_model->index(0, col);
    if (!target.isValid())
        return;
    m_anchor = target;
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    if (scroll)
        scrollTo(target);
}

void TStringGridView::MoveTo(int col, bool extend) {
    const QModelIndex target = m_model->index(0, std::clamp(col, 0, ColCount() - 1));
    if (!extend || !(m_options & goRangeSelect))
        return setCurrentColumn(target.column());
    if (!m_anchor.isValid())
        m_anchor = currentIndex();
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    const int first = std::min(m_anchor.column(), target.column());
    const int last = std::max(m_anchor.column(), target.column());
    selectionModel()->select(QItemSelection(m_model->index(0, first), m_model->index(0, last)),
                             QItemSelectionModel::ClearAndSelect);
    scrollTo(target);
}

void TStringGridView::focusInEvent(QFocusEvent *event) {
    QAbstractItemView::focusInEvent(event);
    viewport()->update(); // the current cell's frame and the selection colour change
    NoticeCurrentCellAfterFocusIn(this);
}

void TStringGridView::focusOutEvent(QFocusEvent *event) {
    QAbstractItemView::focusOutEvent(event);
    viewport()->update();
}

void TStringGridView::selectAll() {
    if (!(m_options & goRangeSelect) || ColCount() <= 0)
        return;
    m_anchor = m_model->index(0, 0);
    selectionModel()->select(
        QItemSelection(m_model->index(0, 0), m_model->index(0, ColCount() - 1)),
        QItemSelectionModel::ClearAndSelect);
}

void TStringGridView::wheelEvent(QWheelEvent *event) {
    const QPoint delta = event->angleDelta();
    if (delta.y() == 0 || std::abs(delta.x()) > std::abs(delta.y()))
        return QAbstractItemView::wheelEvent(event);
    // One row, so the vertical wheel moves it sideways: a notch (120) as many columns as a list
    // moves lines. A fine-grained wheel's small steps add up to whole columns.
    m_wheelSteps += delta.y() * QApplication::wheelScrollLines();
    const int columns = m_wheelSteps / 120;
    m_wheelSteps -= columns * 120;
    QScrollBar *bar = horizontalScrollBar();
    bar->setValue(bar->value() - columns);
    event->accept();
}

std::pair<int, int> TStringGridView::SelectedColumns() const {
    int first = currentColumn();
    int last = first;
    const QItemSelection selection = selectionModel()->selection();
    if (!selection.isEmpty()) {
        // The selection is one contiguous range of one row.
        first = selection.front().left();
        last = selection.front().right();
        for (const QItemSelectionRange &range : selection) {
            first = std::min(first, range.left());
            last = std::max(last, range.right());
        }
    }
    return {first, last};
}
