#pragma once

// A short text packed into one 64-bit word: how the cell storage (toolkit/cells) keeps a text of
// up to seven bytes in its column's own slot, and how the row logic (row/) reads such a text
// without a loop over its chars. Both include this and nothing of each other.
//
// The word holds the text's bytes from the lowest byte up (byte k is the byte at address k on a
// little-endian machine), zeros after them, and the text's length in the top byte. A top byte
// above ShortCapacity (LongTag, as the storage writes it) marks a longer text, not held in the
// word.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace packed {

inline constexpr std::size_t ShortCapacity = 7;
inline constexpr std::uint8_t LongTag = 0xFF;

// The length of the text a word holds, or a value above ShortCapacity for a longer text.
constexpr std::uint64_t Length(std::uint64_t word) noexcept {
    return word >> 56;
}

// The word of a text of at most ShortCapacity bytes, from eight bytes that can be read at `eight`
// and start with the text: one load, no loop. Little-endian machines only.
inline std::uint64_t FromEight(const char *eight, std::size_t length) noexcept {
    static_assert(std::endian::native == std::endian::little);
    std::uint64_t word = 0;
    std::memcpy(&word, eight, sizeof word);
    word &= (std::uint64_t{1} << (8 * length)) - 1;
    return word | std::uint64_t{length} << 56;
}

// The word of any text: its bytes and length, or LongTag on top of nothing for a longer one.
inline std::uint64_t Pack(std::string_view text) noexcept {
    if (text.size() > ShortCapacity)
        return std::uint64_t{LongTag} << 56;
    std::uint64_t word = 0;
    for (std::size_t k = 0; k < text.size(); ++k)
        word |= std::uint64_t{static_cast<unsigned char>(text[k])} << (8 * k);
    return word | std::uint64_t{text.size()} << 56;
}

} // namespace packed
