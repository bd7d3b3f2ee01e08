#pragma once

#include "TCellTexts.h"

#include <QUndoCommand>

class TStringGrid;

// One change of a grid's cells as an undo step: a finished edit, a paste, Delete, a cut, or
// texts written by the program. It is made once the change is done and keeps only the texts the
// change overwrote (and the column counts before and after it); undo and redo trade those with
// the grid's, so a step costs the overwritten texts and nothing per column beyond them.
class TCellsChange : public QUndoCommand {
  public:
    TCellsChange(TStringGrid *grid, const QString &name, int first, int count,
                 TCellTexts overwritten, int colCountBefore, int colCountAfter);

    void undo() override;
    void redo() override;

  private:
    TStringGrid *m_grid;
    int m_first;
    int m_count;
    TCellTexts m_other; // the texts the grid does not show now: before the change, or after
    int m_colCountBefore;
    int m_colCountAfter;
    bool m_done = true; // pushed after the change, so the first redo has nothing to do
};
