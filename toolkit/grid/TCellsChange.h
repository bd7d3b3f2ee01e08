#pragma once

#include "TStringGridModel.h"

#include <QString>

#include <cstddef>

// One change of a grid's cells as an undo step: a finished edit, a paste, Delete, a cut, or
// texts written by the program. It keeps only the texts the change overwrote (and the column
// counts before and after it); undo and redo trade those with the model's, so a step costs the
// overwritten texts and nothing per column beyond them. The room for the exchange is made when
// the step is made (TCellTexts::PrepareSwap), so undoing and redoing it take no memory.
class TCellsChange {
  public:
    // A step about to be done: `texts` are the change's own, which Content() trades with the
    // model's once room is made for that; Done() follows with the column count after it.
    TCellsChange(const QString &name, int first, int count, TCellTexts texts, int colCountBefore);

    TStringGridModel::TContent &Content() noexcept { return m_other; }
    // `whole`: the exchange is a trade of the whole storage (TStringGridModel::prepareSwap).
    void Done(int colCountAfter, bool whole = false) noexcept;

    // The model tells its views where the change lies.
    void Undo(TStringGridModel &model);
    void Redo(TStringGridModel &model);
    const QString &Name() const noexcept { return m_name; }
    // What the step keeps, in bytes.
    std::size_t Bytes() const noexcept { return m_bytes; }

  private:
    std::size_t Kept() const noexcept;

    QString m_name;
    int m_first;
    int m_count;
    // What the model does not show now, before the change or after it: the range's texts, or
    // with m_whole, the row's whole content.
    TStringGridModel::TContent m_other;
    int m_colCountBefore;
    int m_colCountAfter = 0;
    bool m_whole = false;
    std::size_t m_bytes = 0;
};
