#pragma once

#include "THugePageAllocator.h"
#include "packed/PackedText.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// The texts of a row of cells: any bytes, any length, by column; a column never written reads as
// the empty text. Kept compact because rows of a million columns are ordinary: a text of up to
// seven bytes (every number "random" writes and most that people type) lives in its column's own
// eight-byte slot, a longer one in a list of its own that the slot points to.
class TCellTexts {
  public:
    class View;

    // Columns that have storage; every column past them reads as the empty text.
    std::size_t size() const noexcept { return m_slots.size(); }

    std::string_view operator[](std::size_t col) const noexcept {
        if (col >= m_slots.size())
            return {};
        const Slot &slot = m_slots[col];
        if (slot.tag != LongTag)
            return {slot.bytes, slot.tag};
        return m_long[LongIndex(slot)];
    }

    // The text of a column packed into one word, as packed/PackedText.h states the form: for a
    // text of up to seven bytes that is its slot as it stands.
    std::uint64_t Packed(std::size_t col) const noexcept {
        std::uint64_t word = 0;
        if (col < m_slots.size())
            std::memcpy(&word, &m_slots[col], sizeof word);
        return word;
    }

    void Set(std::size_t col, std::string_view text);

    // Writes the text of each of `values`, as `format` writes it (room for 16 chars), into
    // columns first, first+1, ...; the storage grows once. Values from -128 to 127, which rows
    // of small numbers are made of, are formatted once per call, not once per column.
    using TFormat = std::size_t (*)(std::int32_t value, char *out);
    void SetValues(std::size_t first, const std::int32_t *values, std::size_t count,
                   TFormat format);

    // Writes texts into columns first, first+1, ... in turn, each a piece of one `source` text
    // given by where it starts and ends: how the cells of a pasted row, cut by the clipboard's
    // rules (ClipboardCells.h), go in without a copy of their own. Room for `count` pieces is
    // made at once; `cut(put)` then calls put(start, end) for each piece, `count` times at most.
    // Inline, with the piece's writer a local of its own: a pasted row is a million pieces.
    template <typename Cut>
    void WritePieces(std::size_t first, std::string_view source, std::size_t count, Cut cut);

    // Makes room for `columns` columns at once, so that a bulk write grows the storage once.
    void Reserve(std::size_t columns);

    // Columns 0..n-1, read in place: what the row logic reads a row through.
    View Prefix(std::size_t n) const noexcept;

    // Columns first..first+count-1, copied into storage of their own as its columns 0..count-1:
    // what an undo step keeps of the texts a change overwrites.
    TCellTexts CopyRange(std::size_t first, std::size_t count) const;
    // Columns first..first+count-1 of this storage and columns 0..count-1 of `other` trade their
    // texts, without copying any: undoing a change and redoing it. Once PrepareSwap has made room
    // for the same range, this and every later exchange of it (while neither storage gains long
    // texts elsewhere) takes no memory: an undo can always be done.
    void SwapRange(std::size_t first, std::size_t count, TCellTexts &other);
    // Makes room for SwapRange(first, count, other), both ways: columns up to first+count here
    // and up to count in `other`, and entries for the long texts each side would take from the
    // other. At least `columns` columns here, too. Throws std::bad_alloc, changing no text.
    void PrepareSwap(std::size_t first, std::size_t count, TCellTexts &other,
                     std::size_t columns = 0);
    // Whether every column from `col` on reads as the empty text.
    bool EmptyFrom(std::size_t col) const noexcept;
    // This storage and `other` trade places whole, which takes no memory. Where the range of an
    // exchange starts at column 0 and neither holds a text past it, that is the same exchange as
    // SwapRange's, without the room it needs: a pasted row becomes the row's storage instead
    // of being copied into room made for it beside.
    void SwapWhole(TCellTexts &other) noexcept;

    // The memory this storage holds, in bytes: what an undo step's texts cost.
    std::size_t MemoryBytes() const noexcept;

  private:
    static constexpr std::size_t InlineCapacity = packed::ShortCapacity;
    static constexpr std::uint8_t LongTag = packed::LongTag;

    // tag 0..7: the text is the first `tag` bytes; LongTag: bytes hold an index into m_long. As
    // one word, on a little-endian machine, a slot is a text packed as packed/PackedText.h says.
    struct Slot {
        char bytes[InlineCapacity] = {};
        std::uint8_t tag = 0;
    };
    static_assert(sizeof(Slot) == 8);

    static std::uint32_t LongIndex(const Slot &slot) noexcept;
    void ReleaseLong(Slot &slot) noexcept;
    // Takes the text out of a slot, leaving it empty, and puts one into an empty slot. Take never
    // allocates; Put does only when no entry of m_long is free and it has no room for one more.
    std::string Take(Slot &slot) noexcept;
    void Put(Slot &slot, std::string &&text);
    std::uint32_t NewLong(std::string &&text);
    void FreeLong(std::uint32_t index) noexcept;
    void Assign(Slot &slot, std::string_view text);
    // Long texts in use, and those among columns first..first+count-1.
    std::size_t LongsInUse() const noexcept { return m_long.size() - m_freeCount; }
    std::size_t LongsIn(std::size_t first, std::size_t count) const noexcept;

    static constexpr std::uint32_t NoFree = 0xFFFFFFFF;

    std::vector<Slot, THugePageAllocator<Slot>> m_slots;
    std::vector<std::string> m_long;
    // The entries of m_long no slot points to, as a list through the entries themselves: each
    // holds the index of the next in its first four bytes, which a string keeps without
    // allocating. Freeing an entry thus never needs memory.
    std::uint32_t m_freeHead = NoFree;
    std::size_t m_freeCount = 0;
};

// A read-only view of the first n columns, valid until the texts change.
class TCellTexts::View {
  public:
    View(const TCellTexts &texts, std::size_t n) noexcept : m_texts(&texts), m_size(n) {}

    std::size_t size() const noexcept { return m_size; }
    std::string_view operator[](std::size_t col) const noexcept { return (*m_texts)[col]; }
    std::uint64_t Packed(std::size_t col) const noexcept { return m_texts->Packed(col); }

  private:
    const TCellTexts *m_texts;
    std::size_t m_size;
};

inline TCellTexts::View TCellTexts::Prefix(std::size_t n) const noexcept {
    return View(*this, n);
}

template <typename Cut>
void TCellTexts::WritePieces(std::size_t first, std::string_view source, std::size_t count,
                             Cut cut) {
    if (first + count > m_slots.size())
        m_slots.resize(first + count);
    const char *data = source.data();
    const std::size_t size = source.size();
    Slot *slot = m_slots.data() + first;
    cut([&](std::size_t start, std::size_t end) {
        const std::size_t length = end - start;
        // A short piece with eight chars of the source from its start goes in as one word.
        if constexpr (std::endian::native == std::endian::little) {
            if (length <= InlineCapacity && start + 8 <= size && slot->tag != LongTag) {
                const std::uint64_t word = packed::FromEight(data + start, length);
                std::memcpy(static_cast<void *>(slot++), &word, sizeof word);
                return;
            }
        }
        Assign(*slot++, std::string_view(data + start, length));
    });
}
