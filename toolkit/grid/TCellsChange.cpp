/*
 * Undo and redo are the same exchange of the held cells with the model's, given the two column
 * counts in opposite order, so they have to alternate, starting with an undo once Done has set the
 * count after the change.
 */
#include "TCellsChange.h"

#include "TStringGridModel.h"

TCellsChange::TCellsChange(const QString &name, int first, int count, TCellTexts texts,
                           int colCountBefore)
    : m_name(name), m_first(first), m_count(count), m_other{std::move(texts), {}, nullptr},
      m_colCountBefore(colCountBefore) {}

std::size_t TCellsChange::Kept() const noexcept {
    return sizeof *this + m_other.texts.MemoryBytes() +
           m_other.values.capacity() * sizeof(std::int32_t);
}

void TCellsChange::Done(int colCountAfter, bool whole) noexcept {
    m_colCountAfter = colCountAfter;
    m_whole = whole;
    // Counted only now, as the held content is traded between construction and this call.
    m_bytes = Kept();
}

void TCellsChange::Undo(TStringGridModel &model) {
    model.exchangeCells(m_first, m_count, m_other, m_colCountAfter, m_colCountBefore, m_whole);
    // A trade of whole storages leaves the step with the other one.
    m_bytes = Kept();
}

void TCellsChange::Redo(TStringGridModel &model) {
    model.exchangeCells(m_first, m_count, m_other, m_colCountBefore, m_colCountAfter, m_whole);
    m_bytes = Kept();
}
