// The grid's undo and redo: every change to the cells is one step, kept as the texts it
// overwrote (TCellsChange), with the room to put them back made before the change is done.
#include "TStringGrid.h"

#include "TApplication.h"
#include "TCellsChange.h"

#include <new>

#include <algorithm>
#include <climits>

bool TStringGrid::canUndo() const {
    return (m_options & goEditing) && m_done > 0;
}

bool TStringGrid::canRedo() const {
    return (m_options & goEditing) && m_done < m_steps.size();
}

int TStringGrid::undoSteps() const {
    return static_cast<int>(m_done);
}

int TStringGrid::redoSteps() const {
    return static_cast<int>(m_steps.size() - m_done);
}

std::size_t TStringGrid::undoBytes() const {
    std::size_t bytes = 0;
    for (const auto &step : m_steps)
        bytes += step->Bytes();
    return bytes;
}

void TStringGrid::undo() {
    if (!canUndo())
        return;
    m_steps[m_done - 1]->Undo(*this);
    --m_done;
}

void TStringGrid::redo() {
    if (!canRedo())
        return;
    m_steps[m_done]->Redo(*this);
    ++m_done;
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
    PushStep(std::move(step));
}

void TStringGrid::PushStep(std::unique_ptr<TCellsChange> step) noexcept {
    // A new step drops those that were undone. The room for StepLimit + 1 was made at the start.
    m_steps.resize(m_done);
    m_steps.push_back(std::move(step));
    // The oldest go first, past the limit or the budget, but the newest always stays: a change
    // just made can be undone whatever it cost.
    std::size_t bytes = undoBytes();
    while (m_steps.size() > StepLimit || (m_steps.size() > 1 && bytes > UndoBudget)) {
        bytes -= m_steps.front()->Bytes();
        m_steps.erase(m_steps.begin());
    }
    m_done = m_steps.size();
}

void TStringGrid::BeginEditStep() {
    const int col = currentColumn();
    m_editBefore = m_model->copyTexts(col, 1);
    m_editColumn = col;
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
    try {
        auto step = std::make_unique<TCellsChange>(tr("Edit"), col, 1, std::move(before), ColCount());
        m_model->prepareSwap(col, 1, step->Texts());
        step->Done(ColCount());
        PushStep(std::move(step));
    } catch (const std::bad_alloc &) {
        // The edit is in its cell already and stays. Without its step the earlier ones would
        // put back texts over it, so they go too; the user is told once the editor is gone.
        m_steps.clear();
        m_done = 0;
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
