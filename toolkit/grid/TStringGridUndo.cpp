#include "TStringGridUndo.h"

#include "TStringGridModel.h"

#include <QCoreApplication>

#include <new>
#include <utility>

TStringGridUndo::TStringGridUndo(TStringGridModel &model) : m_model(model) {
    // Room for every step there can be, so that keeping one never needs memory.
    m_steps.reserve(StepLimit + 1);
}

std::size_t TStringGridUndo::Bytes() const noexcept {
    std::size_t bytes = 0;
    for (const auto &step : m_steps)
        bytes += step->Bytes();
    return bytes;
}

void TStringGridUndo::Undo() {
    if (!CanUndo())
        return;
    m_steps[m_done - 1]->Undo(m_model);
    --m_done;
}

void TStringGridUndo::Redo() {
    if (!CanRedo())
        return;
    m_steps[m_done]->Redo(m_model);
    ++m_done;
}

void TStringGridUndo::Push(std::unique_ptr<TCellsChange> step) noexcept {
    // The room for StepLimit + 1 was made at the start.
    m_steps.resize(m_done);
    m_steps.push_back(std::move(step));
    // The oldest go first, past the limit or the budget, but the newest always stays: a change
    // just made can be undone whatever it cost.
    std::size_t bytes = Bytes();
    while (m_steps.size() > StepLimit || (m_steps.size() > 1 && bytes > UndoBudget)) {
        bytes -= m_steps.front()->Bytes();
        m_steps.erase(m_steps.begin());
    }
    m_done = m_steps.size();
}

void TStringGridUndo::BeginEdit(int col) {
    m_editBefore = m_model.copyTexts(col, 1);
    m_editColumn = col;
}

bool TStringGridUndo::EndEdit() {
    const int col = std::exchange(m_editColumn, -1);
    TCellTexts before = std::move(m_editBefore);
    m_editBefore = TCellTexts();
    // An edit that changed nothing is no step.
    if (col < 0 || m_model.hasText(col, before[0]))
        return true;
    try {
        auto step =
            std::make_unique<TCellsChange>(QCoreApplication::translate("TStringGrid", "Edit"), col,
                                           1, std::move(before), m_model.columnCount());
        m_model.prepareSwap(col, 1, step->Content());
        step->Done(m_model.columnCount());
        Push(std::move(step));
        return true;
    } catch (const std::bad_alloc &) {
        m_steps.clear();
        m_done = 0;
        return false;
    }
}
