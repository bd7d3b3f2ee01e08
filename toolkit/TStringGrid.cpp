#include "TStringGrid.h"

#include "TStringGridDelegate.h"
#include "TStringGridModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <limits>

TStringGrid::TStringGrid(QWidget *parent)
    : QTableView(parent), m_model(new TStringGridModel(this)),
      m_delegate(new TStringGridDelegate(this)) {
    setModel(m_model);
    setItemDelegate(m_delegate);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    for (QHeaderView *header : {horizontalHeader(), verticalHeader()}) {
        header->setMinimumSectionSize(0);
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setSectionsMovable(false);
    }
    setEditTriggers(NoEditTriggers); // the grid opens its editor itself, by the rules above
    setTabKeyNavigation(false);
    setSelectionBehavior(SelectItems);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setDragEnabled(false);
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setOptions(m_options);
    setDefaultColWidth(m_defaultColWidth);
    setDefaultRowHeight(m_defaultRowHeight);
    EnsureCurrentCell();
}

TStringGrid::~TStringGrid() = default;

int TStringGrid::ColCount() const {
    return m_model->columnCount();
}
int TStringGrid::RowCount() const {
    return m_model->rowCount();
}

void TStringGrid::setColCount(int count) {
    count = std::max(count, 1);
    if (count == ColCount())
        return;
    CloseEditor();
    const QModelIndex before = currentIndex();
    m_model->SetColCount(count);
    if (m_fixedCols >= count)
        setFixedCols(count - 1);
    const int col =
        std::clamp(before.isValid() ? before.column() : m_fixedCols, m_fixedCols, count - 1);
    const int row = before.isValid() ? before.row() : m_fixedRows;
    // Scroll only when the current cell had to move; otherwise the view stays where it was.
    SetCurrentCell(col, row, col != before.column());
}

void TStringGrid::setRowCount(int count) {
    count = std::max(count, 1);
    if (count == RowCount())
        return;
    CloseEditor();
    const QModelIndex before = currentIndex();
    m_model->SetRowCount(count);
    if (m_fixedRows >= count)
        setFixedRows(count - 1);
    const int row =
        std::clamp(before.isValid() ? before.row() : m_fixedRows, m_fixedRows, count - 1);
    const int col = before.isValid() ? before.column() : m_fixedCols;
    SetCurrentCell(col, row, row != before.row());
}

void TStringGrid::setFixedCols(int count) {
    m_fixedCols = std::clamp(count, 0, ColCount() - 1);
    m_model->SetFixed(m_fixedCols, m_fixedRows);
    SetCurrentCell(m_fixedCols, m_fixedRows); // a new layout starts at its first free cell
}

void TStringGrid::setFixedRows(int count) {
    m_fixedRows = std::clamp(count, 0, RowCount() - 1);
    m_model->SetFixed(m_fixedCols, m_fixedRows);
    SetCurrentCell(m_fixedCols, m_fixedRows);
}

void TStringGrid::setDefaultColWidth(int width) {
    m_defaultColWidth = std::max(width, 0);
    ApplyLines();
}

void TStringGrid::setDefaultRowHeight(int height) {
    m_defaultRowHeight = std::max(height, 0);
    ApplyLines();
}

void TStringGrid::setOptions(TGridOptions options) {
    m_options = options;
    m_model->SetEditable(options & goEditing);
    setSelectionMode(options & goRangeSelect ? ContiguousSelection : SingleSelection);
    ApplyLines();
}

void TStringGrid::ApplyLines() {
    // Qt draws a grid line inside each section, so a section is the cell plus its line.
    const bool lines = m_options & (goVertLine | goHorzLine);
    setShowGrid(lines);
    const int line = lines ? 1 : 0;
    horizontalHeader()->setDefaultSectionSize(m_defaultColWidth + line);
    verticalHeader()->setDefaultSectionSize(m_defaultRowHeight + line);
}

QString TStringGrid::Cells(int col, int row) const {
    return m_model->Text(col, row);
}

void TStringGrid::SetCells(int col, int row, const QString &text) {
    m_model->SetText(col, row, text);
}

std::vector<std::string> TStringGrid::RowTexts(int row, int count) const {
    return m_model->RowTexts(row, count);
}

void TStringGrid::SetRowTexts(int row, std::span<const std::string> texts) {
    m_model->SetRowTexts(row, texts);
}

void TStringGrid::SetCurrentCell(int col, int row, bool scroll) {
    const QModelIndex target = m_model->index(row, col);
    if (!target.isValid())
        return;
    m_anchor = target;
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    if (scroll)
        scrollTo(target);
}

void TStringGrid::EnsureCurrentCell() {
    // The accessible table of some Qt versions crashes on a view without a current cell.
    const QModelIndex current = currentIndex();
    if (current.isValid() && !m_model->IsFixed(current.column(), current.row()))
        return;
    if (m_fixedCols < ColCount() && m_fixedRows < RowCount())
        SetCurrentCell(m_fixedCols, m_fixedRows);
}

void TStringGrid::SelectRange(const QModelIndex &anchor, const QModelIndex &current) {
    const QModelIndex topLeft = m_model->index(std::min(anchor.row(), current.row()),
                                               std::min(anchor.column(), current.column()));
    const QModelIndex bottomRight = m_model->index(std::max(anchor.row(), current.row()),
                                                   std::max(anchor.column(), current.column()));
    selectionModel()->select(QItemSelection(topLeft, bottomRight),
                             QItemSelectionModel::ClearAndSelect);
}

void TStringGrid::MoveTo(int col, int row, bool extend) {
    col = std::clamp(col, m_fixedCols, ColCount() - 1);
    row = std::clamp(row, m_fixedRows, RowCount() - 1);
    const QModelIndex target = m_model->index(row, col);
    if (!target.isValid())
        return;
    if (extend && (m_options & goRangeSelect)) {
        if (!m_anchor.isValid())
            m_anchor = currentIndex();
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
        SelectRange(m_anchor, target);
        scrollTo(target);
    } else {
        SetCurrentCell(col, row);
    }
}

QLineEdit *TStringGrid::OpenEditor(Opening how) {
    EnsureCurrentCell();
    const QModelIndex current = currentIndex();
    if (!(m_options & goEditing) || !(current.flags() & Qt::ItemIsEditable))
        return nullptr;
    scrollTo(current);
    if (state() != EditingState)
        edit(current);
    auto *editor = qobject_cast<QLineEdit *>(indexWidget(current));
    if (!editor)
        return nullptr;
    if (how == Opening::SelectAll) {
        editor->selectAll();
    } else {
        editor->deselect();
        editor->end(false);
    }
    return editor;
}

void TStringGrid::CloseEditor() {
    if (state() != EditingState)
        return;
    if (QWidget *editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TStringGrid::keyPressEvent(QKeyEvent *event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool plain = !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const int col = Col();
    const int row = Row();
    if (plain) {
        switch (event->key()) {
        case Qt::Key_Left:
            return MoveTo(col - 1, row, shift);
        case Qt::Key_Right:
            return MoveTo(col + 1, row, shift);
        case Qt::Key_Home:
            return MoveTo(m_fixedCols, row, shift);
        case Qt::Key_End:
            return MoveTo(ColCount() - 1, row, shift);
        case Qt::Key_Up:
            return MoveTo(col, row - 1, shift);
        case Qt::Key_Down:
            return MoveTo(col, row + 1, shift);
        case Qt::Key_PageUp:
            return MoveTo(col, m_fixedRows, shift);
        case Qt::Key_PageDown:
            return MoveTo(col, RowCount() - 1, shift);
        default:
            break;
        }
    }
    if ((m_options & goEditing) && plain) {
        const int key = event->key();
        if (key == Qt::Key_F2 && !shift) {
            OpenEditor(Opening::CaretAtEnd);
            return;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OpenEditor(Opening::SelectAll);
            return;
        }
        const QString text = event->text();
        if (key == Qt::Key_Backspace || (!text.isEmpty() && text.front().isPrint())) {
            // The editor opens with the whole text selected, so this key replaces it.
            if (QLineEdit *editor = OpenEditor(Opening::SelectAll))
                QCoreApplication::sendEvent(editor, event);
            return;
        }
    }
    if (event->matches(QKeySequence::Copy))
        return QTableView::keyPressEvent(event); // copies the current cell's text
    event->ignore();
}

void TStringGrid::inputMethodEvent(QInputMethodEvent *event) {
    // Text composed by an input method replaces the cell's text, as typing does.
    if ((m_options & goEditing) && !event->commitString().isEmpty()) {
        if (QLineEdit *editor = OpenEditor(Opening::SelectAll))
            QCoreApplication::sendEvent(editor, event);
        return;
    }
    event->ignore();
}

void TStringGrid::keyboardSearch(const QString &) {
    // Typing never jumps to a cell by its text.
}

void TStringGrid::focusInEvent(QFocusEvent *event) {
    EnsureCurrentCell();
    QTableView::focusInEvent(event);
}

void TStringGrid::mousePressEvent(QMouseEvent *event) {
    m_openOnRelease = false;
    const QModelIndex hit = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !hit.isValid() ||
        !(hit.flags() & Qt::ItemIsSelectable)) {
        event->accept();
        return;
    }
    if ((event->modifiers() & Qt::ShiftModifier) && (m_options & goRangeSelect)) {
        MoveTo(hit.column(), hit.row(), true);
        return;
    }
    if (m_options & goEditing) {
        // A click on the current cell opens its editor on release; on another cell it only
        // makes that cell current. No range is dragged out in an editable grid.
        if (hit == currentIndex())
            m_openOnRelease = true;
        else
            MoveTo(hit.column(), hit.row(), false);
        return;
    }
    QTableView::mousePressEvent(event); // starts a drag selection
    m_anchor = currentIndex();
}

void TStringGrid::mouseMoveEvent(QMouseEvent *event) {
    if (m_options & goEditing) {
        event->accept();
        return;
    }
    QTableView::mouseMoveEvent(event);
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
    QTableView::mouseReleaseEvent(event);
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent *event) {
    // The second press of a double-click does nothing beyond the first.
    m_openOnRelease = false;
    event->accept();
}
