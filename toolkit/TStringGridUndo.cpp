// The grid's undo and redo: every change to the cells is one step on the grid's QUndoStack,
// kept as the texts it overwrote (TCellsChange).
#include "TStringGrid.h"

#include "TCellsChange.h"

#include <QUndoStack>

#include <algorithm>
#include <climits>

bool TStringGrid::canUndo() const {
    return (m_options & goEditing) && m_undo->canUndo();
}

bool TStringGrid::canRedo() const {
    return (m_options & goEditing) && m_undo->canRedo();
}

void TStringGrid::undo() {
    if (canUndo())
        m_undo->undo();
}

void TStringGrid::redo() {
    if (canRedo())
        m_undo->redo();
}

void TStringGrid::deleteSelectedCells() {
    if (!(m_options & goEditing))
        return;
    const auto [first, last] = SelectedColumns();
    Record(tr("Delete"), first, last - first + 1,
           [&] { m_model->clearTexts(first, last - first + 1); });
}

void TStringGrid::Record(const QString &name, int first, int count,
                         const std::function<void()> &change) {
    if (!(m_options & goEditing) || first < 0 || count <= 0)
        return change();
    TCellTexts before = m_model->copyTexts(first, count);
    const int colCountBefore = ColCount();
    change();
    m_undo->push(
        new TCellsChange(this, name, first, count, std::move(before), colCountBefore, ColCount()));
}

void TStringGrid::BeginEditStep() {
    const int col = currentColumn();
    m_editColumn = col;
    m_editBefore = m_model->copyTexts(col, 1);
}

void TStringGrid::EndEditStep() {
    const int col = std::exchange(m_editColumn, -1);
    TCellTexts before = std::move(m_editBefore);
    m_editBefore = TCellTexts();
    if (col < 0)
        return;
    // An edit that changed nothing is no step.
    if (m_model->hasText(col, before[0]))
        return;
    m_undo->push(
        new TCellsChange(this, tr("Edit"), col, 1, std::move(before), ColCount(), ColCount()));
}

void TStringGrid::exchangeCells(int first, int count, TCellTexts &other, int colCountFrom,
                                int colCountTo) {
    // An edit left open is closed without a step of its own: a step must not be pushed while
    // the stack is undoing one.
    m_editColumn = -1;
    CloseEditor();
    m_model->swapTexts(first, count, other);
    const int last = static_cast<int>(std::min<qint64>(qint64(first) + count - 1, INT_MAX));
    // Untouched since the step, the column count goes back exactly; changed since by "+" or "-",
    // it keeps the user's columns but shows every changed cell the step's own count showed, so
    // that what comes back (a pasted row, an edit in a column "-" hid) is seen.
    const int target = ColCount() == colCountFrom
                           ? colCountTo
                           : std::max(ColCount(), static_cast<int>(std::min<qint64>(
                                                      colCountTo, qint64(last) + 1)));
    setColCount(target);
    // What changed is shown: its first column current, the rest of it selected, with the
    // range's other end as the anchor that Shift and the arrows move from.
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
