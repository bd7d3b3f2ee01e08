#include "TCellsChange.h"

#include "TStringGridModel.h"

TCellsChange::TCellsChange(const QString &name, int first, int count, TCellTexts texts,
                           int colCountBefore)
    : m_name(name), m_first(first), m_count(count), m_other(std::move(texts)),
      m_colCountBefore(colCountBefore) {}

void TCellsChange::Done(int colCountAfter) noexcept {
    m_colCountAfter = colCountAfter;
    m_bytes = sizeof *this + m_other.MemoryBytes();
}

void TCellsChange::Undo(TStringGridModel &model) {
    model.exchangeCells(m_first, m_count, m_other, m_colCountAfter, m_colCountBefore);
}

void TCellsChange::Redo(TStringGridModel &model) {
    model.exchangeCells(m_first, m_count, m_other, m_colCountBefore, m_colCountAfter);
}
