/*
 * Undoes and redoes a change by trading the kept texts with the grid's through exchangeCells, with
 * the column counts passed in opposite order; m_done keeps redo from trading twice while the
 * change is in place.
 */
#include "TCellsChange.h"

#include "TStringGrid.h"

TCellsChange::TCellsChange(TStringGrid *grid, const QString &name, int first, int count,
                           TCellTexts overwritten, int colCountBefore, int colCountAfter)
    : QUndoCommand(name), m_grid(grid), m_first(first), m_count(count),
      m_other(std::move(overwritten)), m_colCountBefore(colCountBefore),
      m_colCountAfter(colCountAfter) {}

void TCellsChange::undo() {
    m_grid->exchangeCells(m_first, m_count, m_other, m_colCountAfter, m_colCountBefore);
    m_done = false;
}

void TCellsChange::redo() {
    if (m_done)
        return;
    m_grid->exchangeCells(m_first, m_count, m_other, m_colCountBefore, m_colCountAfter);
    m_done = true;
}
