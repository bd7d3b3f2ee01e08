#include "TCellTexts.h"

#include <cstring>

std::uint32_t TCellTexts::LongIndex(const Slot &slot) noexcept {
    std::uint32_t index = 0;
    std::memcpy(&index, slot.bytes, sizeof index);
    return index;
}

namespace {

// Copies a text of at most seven bytes with fixed-size moves, which compile to plain loads and
// stores; a memcpy of a variable size is a library call, and a row is a million of them.
void CopyShort(char *to, const char *from, std::size_t size) noexcept {
    if (size >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + size - 4, from + size - 4, 4);
    } else if (size >= 2) {
        std::memcpy(to, from, 2);
        std::memcpy(to + size - 2, from + size - 2, 2);
    } else if (size == 1) {
        to[0] = from[0];
    }
}

} // namespace

void TCellTexts::ReleaseLong(Slot &slot) noexcept {
    if (slot.tag != LongTag)
        return;
    const std::uint32_t index = LongIndex(slot);
    // Give the memory back now: a megabyte text replaced by a short one should not linger.
    std::string().swap(m_long[index]);
    m_freeLong.push_back(index);
    slot = Slot{};
}

void TCellTexts::Set(std::size_t col, std::string_view text) {
    if (col >= m_slots.size()) {
        if (text.empty())
            return; // reads as empty already
        m_slots.resize(col + 1);
    }
    Slot &slot = m_slots[col];
    if (text.size() <= InlineCapacity) {
        ReleaseLong(slot);
        slot = Slot{};
        CopyShort(slot.bytes, text.data(), text.size());
        slot.tag = static_cast<std::uint8_t>(text.size());
        return;
    }
    if (slot.tag == LongTag) {
        m_long[LongIndex(slot)].assign(text);
        return;
    }
    std::uint32_t index = 0;
    if (!m_freeLong.empty()) {
        index = m_freeLong.back();
        m_long[index].assign(text);
        m_freeLong.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m_long.size());
        m_long.emplace_back(text);
    }
    slot = Slot{};
    std::memcpy(slot.bytes, &index, sizeof index);
    slot.tag = LongTag;
}

void TCellTexts::Reserve(std::size_t columns) {
    m_slots.reserve(columns);
}
