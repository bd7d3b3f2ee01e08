#include "TStringGrid.h"

#include "ClipboardText.h"
#include "TApplication.h"
#include "ClipboardCells.h"
#include "TCellEditor.h"
#include "TCellsChange.h"
#include "TLongTextEditor.h"
#include "TStringGridAccessible.h"
#include "TStringGridClipboard.h"
#include "TStringGridMenu.h"
#include "TStringGridDelegate.h"
#include "TStringGridKeys.h"
#include "TStringGridNotices.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <utility>

TStringGrid::TStringGrid(QWidget *parent)
    : QAbstractItemView(parent), m_model(new TStringGridModel(this)),
      m_delegate(new TStringGridDelegate(this)), m_undo(*m_model) {
    // Before anything can ask for the grid's interface.
    InstallStringGridAccessibility();
    setModel(m_model);
    setItemDelegate(m_delegate);
    // The horizontal scroll bar counts columns: the leftmost column shown always starts at the
    // left edge, so no cell is shown cut off at its start (a "-355" would read "355"). Adding
    // columns at the right leaves the view where it is, even when it is scrolled to the end.
    setHorizontalScrollMode(ScrollPerItem);
    setVerticalScrollMode(ScrollPerPixel);
    setEditTriggers(NoEditTriggers); // the grid opens its editor itself, by the rules above
    setTabKeyNavigation(false);
    setSelectionBehavior(SelectItems);
    setDragEnabled(false);
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    for (auto signal : {&QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
        connect(m_model, signal, this, &TStringGrid::ColumnsChanged);
    connect(m_delegate, &TStringGridDelegate::outgrown, this, &TStringGrid::TakeOverLongText);
    connect(m_model, &TStringGridModel::cellsExchanged, this, &TStringGrid::ShowExchanged);
    setOptions(m_options);
    ApplyLines();
    // There always is a current cell. Nothing to scroll yet: scrolling a hidden view would only
    // cost the window's start a round trip to the display server.
    setCurrentColumn(0, false);
}

TStringGrid::~TStringGrid() = default;

int TStringGrid::ColCount() const {
    return m_model->columnCount();
}

void TStringGrid::setColCount(int count) {
    count = std::max(count, 1);
    if (count == ColCount())
        return;
    CloseEditor();
    const int before = currentColumn();
    m_model->setColCount(count);
    const int col = std::min(std::max(before, 0), count - 1);
    // Scroll only when the current cell had to move; otherwise the view stays where it was.
    setCurrentColumn(col, col != before);
}

void TStringGrid::setColumnWidth(int width) {
    m_columnWidth = std::max(width, 0);
    ApplyLines();
}

void TStringGrid::setRowHeight(int height) {
    m_rowHeight = std::max(height, 0);
    ApplyLines();
}

void TStringGrid::setOptions(TGridOptions options) {
    m_options = options;
    m_model->setEditable(options & goEditing);
    setSelectionMode(options & goRangeSelect ? ContiguousSelection : SingleSelection);
    ApplyLines();
}

void TStringGrid::ApplyLines() {
    // The scroll bar's arrows move by one column.
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(RowPitch());
    updateGeometries();
    viewport()->update();
}

void TStringGrid::ColumnsChanged() {
    updateGeometries();
    viewport()->update();
}

int TStringGrid::LeftCol() const {
    return horizontalScrollBar()->value();
}

qint64 TStringGrid::ScrolledPixels() const {
    return qint64(LeftCol()) * ColumnPitch();
}

int TStringGrid::WholeColumnsShown() const {
    const int pitch = ColumnPitch();
    return pitch > 0 ? std::max(viewport()->width() / pitch, 1) : 1;
}

int TStringGrid::ColumnAt(int x) const {
    const int pitch = ColumnPitch();
    if (pitch <= 0)
        return LeftCol();
    // Rounded down, also left of the viewport.
    const int shift = x >= 0 ? x / pitch : -((-qint64(x) + pitch - 1) / pitch);
    return static_cast<int>(std::clamp<qint64>(qint64(LeftCol()) + shift, INT_MIN, INT_MAX));
}

int TStringGrid::columnViewportPosition(int col) const {
    // Far-off columns are placed far off, within what a rectangle can hold.
    constexpr qint64 far = 1 << 30;
    return static_cast<int>(
        std::clamp<qint64>(qint64(col - qint64(LeftCol())) * ColumnPitch(), -far, far));
}

QRect TStringGrid::visualRect(const QModelIndex &index) const {
    if (!index.isValid() || index.model() != m_model)
        return {};
    // The cell without its lines, which lie to its right and below.
    return QRect(columnViewportPosition(index.column()), -verticalOffset(), m_columnWidth,
                 m_rowHeight);
}

QModelIndex TStringGrid::indexAt(const QPoint &point) const {
    const qint64 y = qint64(point.y()) + verticalOffset();
    if (point.x() < 0 || y < 0 || y >= RowPitch() || ColumnPitch() == 0)
        return {};
    const int col = ColumnAt(point.x());
    return col < ColCount() ? m_model->index(0, col) : QModelIndex();
}

void TStringGrid::scrollTo(const QModelIndex &index, ScrollHint) {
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

QModelIndex TStringGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers) {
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

int TStringGrid::horizontalOffset() const {
    // In pixels. Past what an int holds it wraps around: Qt only takes differences of it (where
    // a drag started against where it is now), and those stay right.
    return static_cast<int>(static_cast<std::uint32_t>(ScrolledPixels()));
}

int TStringGrid::verticalOffset() const {
    return verticalScrollBar()->value();
}

bool TStringGrid::isIndexHidden(const QModelIndex &) const {
    return false;
}

void TStringGrid::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) {
    // The columns the rectangle touches, clamped to the row: a drag past either end selects up
    // to that end.
    const QRect r = rect.normalized();
    const auto columnAt = [this](int x) { return std::clamp(ColumnAt(x), 0, ColCount() - 1); };
    const int first = columnAt(r.left());
    const int last = columnAt(r.right());
    selectionModel()->select(QItemSelection(m_model->index(0, first), m_model->index(0, last)),
                             command);
}

QRegion TStringGrid::visualRegionForSelection(const QItemSelection &selection) const {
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

void TStringGrid::updateGeometries() {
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

void TStringGrid::scrollContentsBy(int dx, int dy) {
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

void TStringGrid::paintEvent(QPaintEvent *event) {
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

void TStringGrid::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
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

void TStringGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
    QAbstractItemView::currentChanged(current, previous);
    // A screen reader follows the current cell of the grid that has the focus.
    NoticeCurrentCell(this);
}

void TStringGrid::selectionChanged(const QItemSelection &selected,
                                   const QItemSelection &deselected) {
    QAbstractItemView::selectionChanged(selected, deselected);
    NoticeSelectionChanged(this);
}

QString TStringGrid::cellText(int col) const {
    return m_model->text(col);
}

void TStringGrid::setCellText(int col, const QString &text) {
    const QByteArray utf8 = text.toUtf8();
    const std::string_view bytes(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    if (!(m_options & goEditing) || col < 0)
        return m_model->setText(col, bytes);
    TCellTexts texts;
    texts.Set(0, bytes);
    ReplaceCells(tr("Edit"), col, 1, std::move(texts));
}

TCellTexts::View TStringGrid::rowTexts(int n) const {
    return m_model->texts(n);
}

void TStringGrid::writeValues(std::vector<std::int32_t> values, TFormatValue format) {
    const int count = static_cast<int>(std::min<std::size_t>(values.size(), INT_MAX));
    if (!(m_options & goEditing) || count <= 0)
        return m_model->writeValues(std::move(values), format);
    // The step keeps the texts the values overwrite, and the room to put them back, before
    // anything changes. The values are kept as such; an undo formats them into their columns,
    // in room made here.
    auto step = std::make_unique<TCellsChange>(tr("Change"), 0, count, m_model->copyTexts(0, count),
                                               ColCount());
    m_model->prepareSwap(0, count, step->Texts());
    m_model->writeValues(std::move(values), format);
    step->Done(ColCount());
    m_undo.Push(std::move(step));
}

std::vector<std::int32_t> TStringGrid::takeValueStorage(std::size_t n) {
    return m_model->takeValueStorage(n);
}

void TStringGrid::setCurrentColumn(int col, bool scroll) {
    const QModelIndex target = m_model->index(0, col);
    if (!target.isValid())
        return;
    m_anchor = target;
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    if (scroll)
        scrollTo(target);
}

void TStringGrid::MoveTo(int col, bool extend) {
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

QWidget *TStringGrid::OpenEditor(Opening how) {
    const QModelIndex current = currentIndex();
    if (!(m_options & goEditing) || !(current.flags() & Qt::ItemIsEditable))
        return nullptr;
    scrollTo(current);
    const bool opening = state() != EditingState;
    if (opening) {
        // The text the cell had, for the edit's undo step: without the room for it, no edit.
        try {
            m_undo.BeginEdit(currentColumn());
        } catch (const std::bad_alloc &) {
            TApplication::Dispatch(
                [] { throw TOutOfMemory(tr("Not enough memory to edit this cell.")); });
            return nullptr;
        }
        edit(current);
    }
    QWidget *editor = indexWidget(current);
    if (!editor)
        return nullptr;
    if (opening)
        itemDelegateForIndex(current)->setEditorData(editor, current); // now it is shown
    const auto open = [how](auto *e) {
        if (how == Opening::SelectAll) {
            e->selectAll();
        } else {
            e->deselect();
            e->end(false);
        }
    };
    if (auto *line = qobject_cast<TCellEditor *>(editor))
        open(line);
    else if (auto *longEditor = qobject_cast<TLongTextEditor *>(editor))
        open(longEditor);
    else
        return nullptr;
    return editor;
}

void TStringGrid::TakeOverLongText(QWidget *editor, const QString &text, int caret) {
    const QModelIndex current = currentIndex();
    if (!editor || indexWidget(current) != editor)
        return;
    // The line editor goes first, so that it is never handed the long text to lay out; the edit
    // goes on in the long-text editor as the same undo step.
    CloseEditorWidget(editor, QAbstractItemDelegate::NoHint);
    m_model->setData(current, text, Qt::EditRole);
    edit(current);
    if (auto *longEditor = qobject_cast<TLongTextEditor *>(indexWidget(current))) {
        // An editor is filled only once it is shown (see OpenEditor).
        itemDelegateForIndex(current)->setEditorData(longEditor, current);
        longEditor->setCursorPosition(caret);
    }
}

void TStringGrid::CloseEditor() {
    if (state() != EditingState)
        return;
    if (QWidget *editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TStringGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) {
    const bool moveOn = hint == QAbstractItemDelegate::EditNextItem ||
                        hint == QAbstractItemDelegate::EditPreviousItem;
    CloseEditorWidget(editor, moveOn ? QAbstractItemDelegate::NoHint : hint);
    if (!m_undo.EndEdit()) {
        // The user is told once the editor is gone.
        QMetaObject::invokeMethod(
            this,
            [] {
                TApplication::Dispatch([] {
                    throw TOutOfMemory(tr("Not enough memory to keep this edit for undo. It stays "
                                          "in its cell, but no change made so far can be undone."));
                });
            },
            Qt::QueuedConnection);
    }
    if (moveOn)
        focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
}

void TStringGrid::CloseEditorWidget(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) {
    // The view takes the focus back before it hides the editor.
    if (auto *line = qobject_cast<TCellEditor *>(editor))
        line->Closing();
    QAbstractItemView::closeEditor(editor, hint);
}

bool TStringGrid::canUndo() const {
    return (m_options & goEditing) && m_undo.CanUndo();
}

bool TStringGrid::canRedo() const {
    return (m_options & goEditing) && m_undo.CanRedo();
}

void TStringGrid::undo() {
    if (!canUndo())
        return;
    // An edit left open is closed without a step of its own: a step must not be pushed while
    // one is being undone.
    m_undo.CancelEdit();
    CloseEditor();
    m_undo.Undo();
}

void TStringGrid::redo() {
    if (!canRedo())
        return;
    m_undo.CancelEdit();
    CloseEditor();
    m_undo.Redo();
}

void TStringGrid::ShowExchanged(int first, int last) {
    const int col = std::min(first, ColCount() - 1);
    const int shownLast = std::min(last, ColCount() - 1);
    setCurrentColumn(col);
    if (shownLast > col && (m_options & goRangeSelect)) {
        m_anchor = m_model->index(0, shownLast);
        selectionModel()->select(
            QItemSelection(m_model->index(0, col), m_model->index(0, shownLast)),
            QItemSelectionModel::ClearAndSelect);
    }
}

void TStringGrid::deleteSelectedCells() {
    if (!(m_options & goEditing))
        return;
    const auto [first, last] = SelectedColumns();
    ReplaceCells(tr("Delete"), first, last - first + 1, TCellTexts());
}

void TStringGrid::ReplaceCells(const QString &name, int first, int count, TCellTexts texts,
                               int colCountAfter, const std::function<void()> &beforeChange) {
    if (first < 0 || count <= 0)
        return;
    auto step = std::make_unique<TCellsChange>(name, first, count, std::move(texts), ColCount());
    m_model->prepareSwap(first, count, step->Texts());
    if (beforeChange)
        beforeChange();
    // From here on nothing needs memory of the row's size.
    m_model->swapTexts(first, count, step->Texts());
    if (colCountAfter > ColCount())
        setColCount(colCountAfter);
    if (!(m_options & goEditing))
        return;
    step->Done(ColCount());
    m_undo.Push(std::move(step));
}

void TStringGrid::keyPressEvent(QKeyEvent *event) {
    using Action = TStringGridKeys::Action;
    const TStringGridKeys::Meaning meaning =
        TStringGridKeys::Of(event, isEditing(), m_options & goEditing);
    switch (meaning.action) {
    case Action::Ignore:
        return event->ignore();
    case Action::Stay:
        return;
    case Action::MoveLeft:
        return MoveTo(moveCursor(MoveLeft, Qt::NoModifier).column(), meaning.extend);
    case Action::MoveRight:
        return MoveTo(moveCursor(MoveRight, Qt::NoModifier).column(), meaning.extend);
    case Action::MoveHome:
        return MoveTo(moveCursor(MoveHome, Qt::NoModifier).column(), meaning.extend);
    case Action::MoveEnd:
        return MoveTo(moveCursor(MoveEnd, Qt::NoModifier).column(), meaning.extend);
    case Action::Copy:
        return TApplication::Dispatch([this] { copy(); });
    case Action::Paste:
        return TApplication::Dispatch([this] { paste(); });
    case Action::Cut:
        return TApplication::Dispatch([this] { cut(); });
    case Action::Undo:
        return TApplication::Dispatch([this] { undo(); });
    case Action::Redo:
        return TApplication::Dispatch([this] { redo(); });
    case Action::SelectAll:
        return selectAll();
    case Action::Delete:
        return TApplication::Dispatch([this] { deleteSelectedCells(); });
    case Action::Menu:
        return ShowMenuAtCurrentCell();
    case Action::EditAtEnd:
        OpenEditor(Opening::CaretAtEnd);
        return;
    case Action::EditAll:
        OpenEditor(Opening::SelectAll);
        return;
    case Action::EditWithKey:
        // The editor opens with the whole text selected, so this key replaces it.
        if (QWidget *editor = OpenEditor(Opening::SelectAll))
            QCoreApplication::sendEvent(editor, event);
        return;
    }
}

void TStringGrid::inputMethodEvent(QInputMethodEvent *event) {
    // Text composed by an input method replaces the cell's text, as typing does.
    if ((m_options & goEditing) && !event->commitString().isEmpty()) {
        if (QWidget *editor = OpenEditor(Opening::SelectAll))
            QCoreApplication::sendEvent(editor, event);
        return;
    }
    event->ignore();
}

void TStringGrid::focusInEvent(QFocusEvent *event) {
    QAbstractItemView::focusInEvent(event);
    viewport()->update(); // the current cell's frame and the selection colour change
    NoticeCurrentCellAfterFocusIn(this);
}

void TStringGrid::focusOutEvent(QFocusEvent *event) {
    QAbstractItemView::focusOutEvent(event);
    viewport()->update();
}

void TStringGrid::mousePressEvent(QMouseEvent *event) {
    m_openOnRelease = false;
    const QModelIndex hit = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !hit.isValid()) {
        event->accept();
        return;
    }
    if ((event->modifiers() & Qt::ShiftModifier) && (m_options & goRangeSelect)) {
        MoveTo(hit.column(), true);
        return;
    }
    if (m_options & goEditing) {
        // A click on the current cell opens its editor on release; on another cell it only
        // makes that cell current. No range is dragged out in an editable grid.
        if (hit == currentIndex())
            m_openOnRelease = true;
        else
            MoveTo(hit.column(), false);
        return;
    }
    QAbstractItemView::mousePressEvent(event); // starts a drag selection
    m_anchor = currentIndex();
}

void TStringGrid::mouseMoveEvent(QMouseEvent *event) {
    if (m_options & goEditing) {
        event->accept();
        return;
    }
    QAbstractItemView::mouseMoveEvent(event);
}

void TStringGrid::mouseReleaseEvent(QMouseEvent *event) {
    if (m_options & goEditing) {
        if (m_openOnRelease && event->button() == Qt::LeftButton &&
            indexAt(event->position().toPoint()) == currentIndex())
            OpenEditor(Opening::SelectAll);
        m_openOnRelease = false;
        event->accept();
        return;
    }
    QAbstractItemView::mouseReleaseEvent(event);
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent *event) {
    // The second press of a double-click does nothing beyond the first.
    m_openOnRelease = false;
    event->accept();
}

void TStringGrid::selectAll() {
    if (!(m_options & goRangeSelect) || ColCount() <= 0)
        return;
    m_anchor = m_model->index(0, 0);
    selectionModel()->select(
        QItemSelection(m_model->index(0, 0), m_model->index(0, ColCount() - 1)),
        QItemSelectionModel::ClearAndSelect);
}

void TStringGrid::wheelEvent(QWheelEvent *event) {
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

namespace {

// A cell's whole text for a tooltip, in lines short enough for a screen; a text beyond what a
// tooltip can sensibly show ends with how long it is.
QString TipText(const QString &text) {
    constexpr qsizetype lineLength = 100;
    constexpr qsizetype maxLines = 20;
    QString tip;
    qsizetype pos = 0;
    for (qsizetype line = 0; pos < text.size() && line < maxLines; ++line) {
        qsizetype end = std::min(pos + lineLength, text.size());
        if (end < text.size() && text.at(end).isLowSurrogate())
            --end;
        if (line > 0)
            tip += QLatin1Char('\n');
        tip += text.mid(pos, end - pos);
        pos = end;
    }
    if (pos < text.size())
        //: The end of a tooltip cut short: how many characters the cell holds
        tip +=
            TStringGrid::tr("\n… (%n characters in all)", nullptr, static_cast<int>(text.size()));
    return tip;
}

} // namespace

bool TStringGrid::viewportEvent(QEvent *event) {
    if (event->type() != QEvent::ToolTip)
        return QAbstractItemView::viewportEvent(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const QModelIndex index = indexAt(help->pos());
    // Only a cell its text does not fit: the text starts 2 pixels in and is cut at the edge.
    const QString shown = index.data(TStringGridModel::ShownTextRole).toString();
    if (!index.isValid() || shown.isEmpty() ||
        (shown.size() < TStringGridModel::ShownTextLength &&
         2 + fontMetrics().horizontalAdvance(shown) <= m_columnWidth)) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    QToolTip::showText(help->globalPos(), TipText(cellText(index.column())), viewport(),
                       visualRect(index));
    return true;
}

std::pair<int, int> TStringGrid::SelectedColumns() const {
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

QByteArray TStringGrid::selectedUtf8() const {
    const auto [first, last] = SelectedColumns();
    return TStringGridClipboard::CellsText(*m_model, first, last);
}

QString TStringGrid::selectedText() const {
    return QString::fromUtf8(selectedUtf8());
}

void TStringGrid::copy() const {
    const auto [first, last] = SelectedColumns();
    TApplication::RefusingWithoutMemory(
        [this] { TStringGridClipboard::Offer(selectedUtf8()); },
        [&] {
            return tr("Not enough memory to copy %1.")
                .arg(TStringGridClipboard::Cells(qint64(last) - first + 1));
        });
}

void TStringGrid::cut() {
    if (!(m_options & goEditing))
        return;
    const auto [first, last] = SelectedColumns();
    // The clipboard takes the cells only once the room to empty them and to undo that is there.
    TApplication::RefusingWithoutMemory(
        [&] {
            ReplaceCells(tr("Cut"), first, last - first + 1, TCellTexts(), 0,
                         [this] { TStringGridClipboard::Offer(selectedUtf8()); });
        },
        [&] {
            return tr("Not enough memory to cut %1.")
                .arg(TStringGridClipboard::Cells(qint64(last) - first + 1));
        });
}

void TStringGrid::pasteRow(const QByteArray &utf8) {
    if (!(m_options & goEditing))
        return;
    const std::string_view text(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    const std::size_t cells = clipboard::CountCells(text);
    if (cells == 0)
        return; // an empty text changes nothing
    const int col = SelectedColumns().first;
    const int count = static_cast<int>(std::min<std::size_t>(cells, INT_MAX - col));
    TApplication::RefusingWithoutMemory(
        [&] {
            // The cells are read into storage of their own first: the grid changes only once
            // all of them are there. They go in before the columns added for them, which thus
            // show their texts.
            TCellTexts pasted;
            clipboard::PasteCells(text, pasted, 0, cells);
            ReplaceCells(tr("Paste"), col, count, std::move(pasted),
                         static_cast<int>(std::min<qint64>(qint64(col) + count, INT_MAX)));
        },
        [&] {
            return tr("Not enough memory to paste %1.").arg(TStringGridClipboard::Cells(count));
        });
}

void TStringGrid::paste() {
    TApplication::RefusingWithoutMemory(
        [this] {
            const QByteArray text = TStringGridClipboard::Text();
            if (!text.isNull())
                pasteRow(text);
        },
        [] { return tr("Not enough memory to paste from the clipboard."); });
}

void TStringGrid::contextMenuEvent(QContextMenuEvent *event) {
    event->accept();
    if (isEditing())
        return; // the editor's own menu
    if (event->reason() != QContextMenuEvent::Mouse)
        return ShowMenuAtCurrentCell();
    // A right click on a cell outside the selection makes it current, as a left click would;
    // inside, the selection stays for the menu to act on.
    const QModelIndex hit = indexAt(event->pos());
    if (hit.isValid() && !selectionModel()->isSelected(hit))
        MoveTo(hit.column(), false);
    ShowMenu(event->globalPos());
}

void TStringGrid::ShowMenuAtCurrentCell() {
    // The Menu key comes as a key and, on some platforms, as a menu request as well: one menu.
    if (m_menuQueued)
        return;
    m_menuQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_menuQueued = false;
            const QRect cell = visualRect(currentIndex()) & viewport()->rect();
            TStringGridMenu::StartOnFirstEntry(
                ShowMenu(viewport()->mapToGlobal(cell.isValid() ? cell.bottomLeft() : QPoint())));
        },
        Qt::QueuedConnection);
}

QMenu *TStringGrid::ShowMenu(QPoint globalPos) {
    const bool editable = m_options & goEditing;
    const auto entry = [this](bool enabled, void (TStringGrid::*command)()) {
        return TStringGridMenu::Entry{enabled, [this, command] { (this->*command)(); }};
    };
    return TStringGridMenu::Show(
        this, globalPos,
        {entry(canUndo(), &TStringGrid::undo), entry(canRedo(), &TStringGrid::redo),
         entry(editable, &TStringGrid::cut),
         TStringGridMenu::Entry{true, [this] { copy(); }},
         entry(editable && ClipboardHasText(), &TStringGrid::paste),
         entry(editable, &TStringGrid::deleteSelectedCells),
         entry(bool(m_options & goRangeSelect), &TStringGrid::selectAll)});
}
