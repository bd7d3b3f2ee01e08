/*
 * Keeps the texts of a row, one small slot per column. A text that fits lies in the slot itself
 * with its size as the tag; a longer one lies in m_long, and the slot holds its index there under
 * LongTag. Freed indexes wait in m_freeLong until NewLong hands them out again. An index means
 * something only in the storage that issued it, so copying or swapping between storages gives each
 * long text a new index.
 */
#include "TCellTexts.h"

#include <algorithm>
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
    // Two moves that may overlap cover each size without a loop: for 5 bytes, bytes 0 to 3 and
    // then 1 to 4. Size 0 touches neither pointer.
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
    // The text is stored before the slot is cleared, so a failed allocation leaves the slot as it
    // was.
    const std::uint32_t index = NewLong(std::string(text));
    slot = Slot{};
    std::memcpy(slot.bytes, &index, sizeof index);
    slot.tag = LongTag;
}

std::uint32_t TCellTexts::NewLong(std::string &&text) {
    if (m_freeLong.empty()) {
        m_long.push_back(std::move(text));
        return static_cast<std::uint32_t>(m_long.size() - 1);
    }
    const std::uint32_t index = m_freeLong.back();
    m_freeLong.pop_back();
    m_long[index] = std::move(text);
    return index;
}

std::string TCellTexts::Take(Slot &slot) {
    std::string text;
    if (slot.tag == LongTag) {
        const std::uint32_t index = LongIndex(slot);
        text.swap(m_long[index]);
        m_freeLong.push_back(index);
    } else {
        text.assign(slot.bytes, slot.tag);
    }
    slot = Slot{};
    return text;
}

// The slot must be empty, as Take leaves it: a long index still in it would be overwritten without
// going back to m_freeLong.
void TCellTexts::Put(Slot &slot, std::string &&text) {
    if (text.size() <= InlineCapacity) {
        CopyShort(slot.bytes, text.data(), text.size());
        slot.tag = static_cast<std::uint8_t>(text.size());
        return;
    }
    const std::uint32_t index = NewLong(std::move(text));
    std::memcpy(slot.bytes, &index, sizeof index);
    slot.tag = LongTag;
}

TCellTexts TCellTexts::CopyRange(std::size_t first, std::size_t count) const {
    TCellTexts copy;
    if (first >= m_slots.size())
        return copy;
    const std::size_t end = std::min(m_slots.size(), first + count);
    copy.m_slots.assign(m_slots.begin() + static_cast<std::ptrdiff_t>(first),
                        m_slots.begin() + static_cast<std::ptrdiff_t>(end));
    // The copied slots still carry this storage's indexes; each is replaced by one from the copy.
    for (Slot &slot : copy.m_slots) {
        if (slot.tag != LongTag)
            continue;
        const std::uint32_t index = copy.NewLong(std::string(m_long[LongIndex(slot)]));
        std::memcpy(slot.bytes, &index, sizeof index);
    }
    return copy;
}

void TCellTexts::SwapRange(std::size_t first, std::size_t count, TCellTexts &other) {
    if (count == 0)
        return;
    // Columns past either storage read as empty: give them room where a text may come.
    const std::size_t theirs = first + std::min(count, other.m_slots.size());
    if (m_slots.size() < theirs)
        m_slots.resize(theirs);
    // With first 2, count 5, four slots here and one in other, theirs is 3 and mine is 2, so other
    // grows to two slots and columns 2 and 3 are swapped.
    const std::size_t mine = m_slots.size() > first ? std::min(m_slots.size() - first, count) : 0;
    if (other.m_slots.size() < mine)
        other.m_slots.resize(mine);
    for (std::size_t i = 0; i < mine; ++i) {
        Slot &a = m_slots[first + i];
        Slot &b = other.m_slots[i];
        if (a.tag != LongTag && b.tag != LongTag) {
            std::swap(a, b);
            continue;
        }
        // Take empties a before Put fills it, and each long index goes back to the free list of
        // its own storage.
        std::string fromA = Take(a);
        Put(a, other.Take(b));
        other.Put(b, std::move(fromA));
    }
}

void TCellTexts::Reserve(std::size_t columns) {
    m_slots.reserve(columns);
}
