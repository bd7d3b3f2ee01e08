/*
 * Stores a row's texts in eight-byte slots, with texts over seven bytes in m_long and their index
 * in the slot. Each long entry in use belongs to exactly one slot, so a slot tagged long is
 * released or emptied through Take before its bytes are replaced. Freed entries form a list that
 * NewLong draws on before it grows m_long. Assign overwrites a slot in place, while Take and Put
 * move texts between two storages for SwapRange, which PrepareSwap can spare from allocating.
 */
#include "TCellTexts.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

// Meaningful only while the slot's tag is LongTag; otherwise the bytes are text.
std::uint32_t TCellTexts::LongIndex(const Slot &slot) noexcept {
    std::uint32_t index = 0;
    std::memcpy(&index, slot.bytes, sizeof index);
    return index;
}

namespace {

// Copies a text of at most seven bytes with fixed-size moves, which compile to plain loads and
// stores; a memcpy of a variable size is a library call, and a row is a million of them.
void CopyShort(char *to, const char *from, std::size_t size) noexcept {
    // The two moves may overlap: six bytes go as 0..3 and 2..5, three bytes as 0..1 and 1..2.
    // Nothing outside `size` is read or written.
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

// The slot that held `index` still names it afterwards, so the caller must reset that slot.
// Freeing 2 and then 5 leaves 5 as the head, with entry 5 holding 2.
void TCellTexts::FreeLong(std::uint32_t index) noexcept {
    // Give the memory back now: a megabyte text replaced by a short one should not linger.
    std::string &entry = m_long[index];
    std::string().swap(entry);
    char next[sizeof m_freeHead];
    std::memcpy(next, &m_freeHead, sizeof next);
    entry.assign(next, sizeof next); // within the string's own room: no allocation
    m_freeHead = index;
    ++m_freeCount;
}

void TCellTexts::ReleaseLong(Slot &slot) noexcept {
    if (slot.tag != LongTag)
        return;
    FreeLong(LongIndex(slot));
    slot = Slot{};
}

void TCellTexts::Set(std::size_t col, std::string_view text) {
    if (col >= m_slots.size()) {
        if (text.empty())
            return; // reads as empty already
        m_slots.resize(col + 1);
    }
    Assign(m_slots[col], text);
}

void TCellTexts::Assign(Slot &slot, std::string_view text) {
    if (text.size() <= InlineCapacity) {
        ReleaseLong(slot);
        // Clears the bytes past the text too, since Packed hands out the whole slot as one word.
        slot = Slot{};
        CopyShort(slot.bytes, text.data(), text.size());
        slot.tag = static_cast<std::uint8_t>(text.size());
        return;
    }
    if (slot.tag == LongTag) {
        // The entry is reused, so the slot's index stays right.
        m_long[LongIndex(slot)].assign(text);
        return;
    }
    // Done before the slot is touched: if memory runs out, the slot keeps its old text.
    const std::uint32_t index = NewLong(std::string(text));
    slot = Slot{};
    std::memcpy(slot.bytes, &index, sizeof index);
    slot.tag = LongTag;
}

std::uint32_t TCellTexts::NewLong(std::string &&text) {
    if (m_freeHead == NoFree) {
        m_long.push_back(std::move(text));
        return static_cast<std::uint32_t>(m_long.size() - 1);
    }
    const std::uint32_t index = m_freeHead;
    // The link to the next free entry lies in this entry's own bytes, so it must be read before
    // the text replaces it.
    std::memcpy(&m_freeHead, m_long[index].data(), sizeof m_freeHead);
    --m_freeCount;
    m_long[index] = std::move(text);
    return index;
}

std::string TCellTexts::Take(Slot &slot) noexcept {
    std::string text;
    if (slot.tag == LongTag) {
        const std::uint32_t index = LongIndex(slot);
        // Moves the text out without copying a long one's characters; FreeLong then finds the
        // entry empty and links it into the list.
        text.swap(m_long[index]);
        FreeLong(index);
    } else {
        text.assign(slot.bytes, slot.tag);
    }
    slot = Slot{};
    return text;
}

// The slot must be empty on entry: its old bytes are not cleared here, and a long entry it still
// named would be lost.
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

// The copy holds only columns that have storage, so it may be shorter than `count`; the rest read
// as empty from it.
TCellTexts TCellTexts::CopyRange(std::size_t first, std::size_t count) const {
    TCellTexts copy;
    if (first >= m_slots.size())
        return copy;
    const std::size_t end = std::min(m_slots.size(), first + count);
    copy.m_slots.assign(m_slots.begin() + static_cast<std::ptrdiff_t>(first),
                        m_slots.begin() + static_cast<std::ptrdiff_t>(end));
    for (Slot &slot : copy.m_slots) {
        if (slot.tag != LongTag)
            continue;
        // The copied slot still carries an index into the source's list. Each long text gets an
        // entry of the copy's own: source indexes 7 and 3 become 0 and 1.
        const std::uint32_t index = copy.NewLong(std::string(m_long[LongIndex(slot)]));
        std::memcpy(slot.bytes, &index, sizeof index);
    }
    return copy;
}

std::size_t TCellTexts::LongsIn(std::size_t first, std::size_t count) const noexcept {
    if (first >= m_slots.size())
        return 0;
    const std::size_t end = std::min(m_slots.size(), first + count);
    std::size_t longs = 0;
    for (std::size_t c = first; c < end; ++c)
        longs += m_slots[c].tag == LongTag;
    return longs;
}

void TCellTexts::PrepareSwap(std::size_t first, std::size_t count, TCellTexts &other,
                             std::size_t columns) {
    // Room on each side for the long texts the other holds in the range: an exchange frees an
    // entry for each it gives away, so once this is reserved, the range can go back and forth.
    const std::size_t mine = LongsIn(first, count);
    const std::size_t theirs = other.LongsIn(0, count);
    // With 10 long texts in use here and 3 to come, room for 13 is enough, as free entries are
    // used up before the list grows.
    m_long.reserve(LongsInUse() + theirs);
    other.m_long.reserve(other.LongsInUse() + mine);
    // Resized rather than reserved, so that SwapRange finds both sides long enough. Added slots
    // read as empty, so a failure partway changes no text.
    const std::size_t needed = std::max(first + count, columns);
    if (m_slots.size() < needed)
        m_slots.resize(needed);
    if (other.m_slots.size() < count)
        other.m_slots.resize(count);
}

bool TCellTexts::EmptyFrom(std::size_t col) const noexcept {
    for (std::size_t c = col; c < m_slots.size(); ++c)
        if (m_slots[c].tag != 0)
            return false;
    return true;
}

// All four members must trade together: the slots' indexes and the free list refer to their own
// m_long.
void TCellTexts::SwapWhole(TCellTexts &other) noexcept {
    m_slots.swap(other.m_slots);
    m_long.swap(other.m_long);
    std::swap(m_freeHead, other.m_freeHead);
    std::swap(m_freeCount, other.m_freeCount);
}

std::size_t TCellTexts::MemoryBytes() const noexcept {
    std::size_t bytes = m_slots.capacity() * sizeof(Slot) + m_long.capacity() * sizeof(std::string);
    for (const std::string &text : m_long) {
        // A text within the string's own room takes nothing more.
        if (text.capacity() > std::string().capacity())
            bytes += text.capacity() + 1;
    }
    return bytes;
}

void TCellTexts::SwapRange(std::size_t first, std::size_t count, TCellTexts &other) {
    if (count == 0)
        return;
    // Columns past either storage read as empty: give them room where a text may come.
    const std::size_t theirs = first + std::min(count, other.m_slots.size());
    if (m_slots.size() < theirs)
        m_slots.resize(theirs);
    // With 5 slots here, first 3, count 4 and one slot in `other`, two pairs are exchanged and
    // `other` grows to two. Columns past that are empty on both sides.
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
        // Both texts are taken before either is put back, so each Put gets an empty slot and can
        // reuse the entry just freed on its side.
        std::string fromA = Take(a);
        Put(a, other.Take(b));
        other.Put(b, std::move(fromA));
    }
}

void TCellTexts::SetValues(std::size_t first, const std::int32_t *values, std::size_t count,
                           TFormat format) {
    if (count == 0)
        return;
    if (first + count > m_slots.size())
        m_slots.resize(first + count);
    Slot *slot = m_slots.data() + first;
    char buffer[16];
    constexpr std::size_t SmallValues = 256; // -128..127
    // Filling the table costs 256 format calls, so below 1024 values each is formatted directly.
    if (count < 4 * SmallValues) {
        for (std::size_t i = 0; i < count; ++i)
            Assign(slot[i], std::string_view(buffer, format(values[i], buffer)));
        return;
    }
    // Each small value's slot, formatted once; a text that does not fit a slot is marked long.
    Slot small[SmallValues];
    for (std::size_t k = 0; k < SmallValues; ++k) {
        const std::size_t size = format(static_cast<std::int32_t>(k) - 128, buffer);
        small[k] = Slot{};
        if (size <= InlineCapacity) {
            CopyShort(small[k].bytes, buffer, size);
            small[k].tag = static_cast<std::uint8_t>(size);
        } else {
            small[k].tag = LongTag;
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Unsigned wrap-around makes one comparison test both bounds: -128 gives 0, 127 gives 255,
        // 128 gives 256 and -129 gives 4294967295.
        const auto k = static_cast<std::uint32_t>(values[i]) + 128u;
        // A slot holding a long text goes through Assign so that its entry is freed. A table slot
        // marked long carries no index and must not be copied.
        if (k < SmallValues && slot[i].tag != LongTag && small[k].tag != LongTag)
            slot[i] = small[k];
        else
            Assign(slot[i], std::string_view(buffer, format(values[i], buffer)));
    }
}

void TCellTexts::Reserve(std::size_t columns) {
    // Only capacity grows: size() and what the columns read as stay the same.
    m_slots.reserve(columns);
}
