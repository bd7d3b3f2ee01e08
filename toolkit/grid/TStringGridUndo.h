#pragma once

#include "TCellTexts.h"
#include "TCellsChange.h"

#include <cstddef>
#include <memory>
#include <vector>

class TStringGridModel;

// A grid's undo and redo: every change to its cells is one step (TCellsChange), kept as the
// texts it overwrote, with the room to put them back made before the change is done. Steps act
// on the model, which tells the views what came back. The oldest steps go first past StepLimit
// steps or past UndoBudget bytes kept, down to one.
// Not a QUndoStack: its limit counts steps and cannot change while it holds any, so it cannot
// drop the oldest steps by the memory they keep, and a push may allocate, where a change must
// keep its step without fresh memory (room for StepLimit + 1 is made at start).
class TStringGridUndo {
  public:
    static constexpr std::size_t StepLimit = 100;
    static constexpr std::size_t UndoBudget = std::size_t{64} << 20;

    explicit TStringGridUndo(TStringGridModel &model);

    bool CanUndo() const noexcept { return m_done > 0; }
    bool CanRedo() const noexcept { return m_done < m_steps.size(); }
    int UndoSteps() const noexcept { return static_cast<int>(m_done); }
    int RedoSteps() const noexcept { return static_cast<int>(m_steps.size() - m_done); }
    std::size_t Bytes() const noexcept;
    void Undo();
    void Redo();

    // Keeps a step that is done; takes no memory. A new step drops those that were undone.
    void Push(std::unique_ptr<TCellsChange> step) noexcept;

    // An edit in the cell editor: the text the column had when the editor opened, kept for the
    // edit's step (throws std::bad_alloc, recording nothing); then, as the editor closes, the
    // step, unless the text stayed the same. False where memory ran out for the step: the edit
    // stays in its cell, and every step goes, since the earlier ones would put back texts over
    // it. CancelEdit forgets an edit, for an editor closed by an undo or redo.
    void BeginEdit(int col);
    bool EndEdit();
    void CancelEdit() noexcept { m_editColumn = -1; }

  private:
    TStringGridModel &m_model;
    std::vector<std::unique_ptr<TCellsChange>> m_steps; // oldest first
    std::size_t m_done = 0;                             // steps done; those past it can be redone
    TCellTexts m_editBefore;
    int m_editColumn = -1; // the column whose edit is being recorded, or -1
};
