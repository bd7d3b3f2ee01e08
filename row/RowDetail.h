#pragma once

// The bodies of row/Row.h's inline conversions and the digit tricks behind them. Row.h includes
// this before its own declarations, which these definitions match; include Row.h, not this.

#include "packed/PackedText.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace row {

namespace detail {

// Throws EConvertError with NotAnIntegerMessage(text). Out of line, so that the loops that call
// it stay small.
[[noreturn]] void ThrowNotAnInteger(std::string_view text);

// The whole grammar of a cell text, as CellToInt describes it: true with the value in `out`, or
// false with `out` untouched. Out of line: most cells never need it.
bool TryCellToIntFull(std::string_view text, std::int32_t &out) noexcept;

// TryShortDecimal for a text of any length, one digit at a time. Out of line: few cells hold
// more than eight chars.
bool TryLongDecimal(std::string_view text, std::int32_t &out) noexcept;

// Four zero bytes: what ShortTextWord's four-byte loads read for a text shorter than four.
inline constexpr char kNoChars[4] = {};

// The chars of a text of one to eight chars in one word: text[k] in byte k (the byte at address k
// on a little-endian machine), zeros above the last. Read without touching a byte past the end,
// which may be the end of a page, and without a branch on the length, which changes from cell to
// cell. The first, middle and last chars cover a text of up to three; two four-byte loads, from
// the start and up to the end, cover one of four to eight. Loads that overlap carry the same
// char to the same byte, so OR-ing them all is exact.
inline std::uint64_t ShortTextWord(const char *text, std::size_t size) noexcept {
    const auto byte = [text](std::size_t k) {
        return std::uint64_t{static_cast<unsigned char>(text[k])} << (8 * k);
    };
    const std::uint64_t word = byte(0) | byte(size >> 1) | byte(size - 1);
    // For a shorter text the four-byte loads read kNoChars instead. The address is picked with
    // a mask: a plain condition is compiled back into a branch.
    const std::uintptr_t fromText = 0 - static_cast<std::uintptr_t>(size >= 4);
    const auto source = [fromText](std::uintptr_t at) {
        return reinterpret_cast<const char *>(
            (at & fromText) | (reinterpret_cast<std::uintptr_t>(kNoChars) & ~fromText));
    };
    const auto start = reinterpret_cast<std::uintptr_t>(text);
    std::uint32_t head = 0;
    std::uint32_t tail = 0;
    std::memcpy(&head, source(start), 4);
    std::memcpy(&tail, source(start + size - 4), 4);
    // For a shorter text `tail` is zero and the shift only has to stay in range.
    return word | head | std::uint64_t{tail} << (8 * ((size - 4) & 7));
}

// An optional "+" or "-" and one to eight digits, `size` chars in all (at most eight), held as
// ShortTextWord gives them: true with the value in `out`, or false with `out` untouched for any
// other text. Bytes of `word` from `size` up are ignored. The digits are checked and summed eight
// at a time in the word's own bytes; eight digits are below 2^31, so no range check is needed.
inline bool TryDecimalWord(std::uint64_t word, std::uint64_t size, std::int32_t &out) noexcept {
    const std::uint64_t first = word & 0xFF;
    const std::uint64_t negative = first == '-';
    const std::uint64_t sign = negative | static_cast<std::uint64_t>(first == '+');
    const std::uint64_t count = size - sign;
    if (size > 8 || count - 1 > 7) // also no digits at all, where count wraps around
        return false;
    const std::uint64_t mask = ~std::uint64_t{0} >> (64 - 8 * count);
    // Each digit's value in its byte. A char below "0" wraps its byte to 0x80 or more (borrowing
    // from the next, which no longer matters), one above "9" reaches 0x80 when 0x76 is added.
    const std::uint64_t digits = ((word >> (8 * sign)) & mask) - (0x3030303030303030u & mask);
    if (((digits | (digits + 0x7676767676767676u)) & 0x8080808080808080u & mask) != 0)
        return false;
    // Moved up so that the last digit is in the top byte, with zeros before the first; then
    // pairs, fours and eights of digits are combined by multiplication.
    std::uint64_t v = digits << (8 * (8 - count));
    v = v * 10 + (v >> 8);
    v = (((v & 0x000000FF000000FFu) * (100 + (1000000ull << 32))) +
         (((v >> 16) & 0x000000FF000000FFu) * (1 + (10000ull << 32)))) >>
        32;
    // Negation as flipping every bit and adding one, both done or both not: the sign changes
    // from cell to cell, and a mispredicted branch costs more.
    const auto magnitude = static_cast<std::uint32_t>(v);
    const auto minus = static_cast<std::uint32_t>(negative);
    out = static_cast<std::int32_t>((magnitude ^ (0u - minus)) + minus);
    return true;
}

// The form most cells have: an optional "+" or "-" and one to ten decimal digits, nothing else.
// True with the value in `out` when the text has that form and the value is in range; false,
// with `out` untouched, for any other text, which TryCellToIntFull then decides. Wherever it
// answers true, TryCellToIntFull gives the same value.
inline bool TryShortDecimal(std::string_view text, std::int32_t &out) noexcept {
    // Up to eight chars, the length of nearly every value people type, in one word.
    if constexpr (std::endian::native == std::endian::little) {
        if (text.size() - 1 < 8) // the empty text wraps around
            return TryDecimalWord(ShortTextWord(text.data(), text.size()), text.size(), out);
    }
    return TryLongDecimal(text, out);
}

// TryShortDecimal for a text packed as PackedCellTexts describes: an optional "+" or "-" and one
// to seven chars in all, digits after the sign. True with the value in `out` for such a text;
// false, with `out` untouched, for any other, which CellToInt then decides.
inline bool TryPackedDecimal(std::uint64_t word, std::int32_t &out) noexcept {
    if constexpr (std::endian::native != std::endian::little)
        return false;
    const std::uint64_t size = packed::Length(word);
    return size <= packed::ShortCapacity && TryDecimalWord(word, size, out);
}

// Writes the low `count` bytes of `word` to out[0..count), the lowest byte first: the chars that
// FormatValue builds in a word, in their order in memory.
template <std::size_t count> inline void StoreLowBytes(char *out, std::uint64_t word) noexcept {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, &word, count);
    } else {
        for (std::size_t k = 0; k < count; ++k)
            out[k] = static_cast<char>(word >> (8 * k));
    }
}

// The text of `value` (below 100) in the low bytes of a word, the first char lowest: "7" or
// "42", no leading zero. Division by 10 as a multiplication and a shift, exact below 179.
constexpr std::uint32_t TwoDigitText(std::uint32_t value) noexcept {
    const std::uint32_t tens = value * 103 >> 10;
    const std::uint32_t text = 0x3030u | tens | (value - tens * 10) << 8;
    return text >> (8 * static_cast<std::uint32_t>(value < 10));
}

// The four decimal digits of `value` (below 10^4) as EightDigits gives eight, in 32 bits.
constexpr std::uint32_t FourDigits(std::uint32_t value) noexcept {
    const std::uint32_t hundreds = value * 5243 >> 19; // value / 100
    const std::uint32_t twos = hundreds | (value - hundreds * 100) << 16;
    const std::uint32_t tens = (twos * 103 >> 10) & 0x000F000Fu; // x / 10, x < 179
    return tens | (twos - tens * 10) << 8;
}

// The eight decimal digits of `value` (below 10^8), leading zeros included, each as a number
// 0..9 in a byte of its own, the first digit in the lowest byte: the order of the text in
// memory on a little-endian machine. Lanes of the word are divided all at once, each division a
// multiplication and a shift that is exact over the lane's range: four digits in each 32-bit
// half, then two in each 16-bit quarter, then one in each byte. The bits a shift moves into the
// lane below are masked off. No loop per digit, no table.
constexpr std::uint64_t EightDigits(std::uint32_t value) noexcept {
    const std::uint64_t fours = value / 10000u | std::uint64_t{value % 10000u} << 32;
    const std::uint64_t hundreds = (fours * 5243 >> 19) & 0x0000007F0000007Fu; // x / 100, x < 43699
    const std::uint64_t twos = hundreds | (fours - hundreds * 100) << 16;
    const std::uint64_t tens = (twos * 103 >> 10) & 0x000F000F000F000Fu; // x / 10, x < 179
    return tens | (twos - tens * 10) << 8;
}

} // namespace detail

inline std::int32_t CellToInt(std::string_view text) {
    std::int32_t value = 0;
    if (!detail::TryShortDecimal(text, value) && !detail::TryCellToIntFull(text, value))
        detail::ThrowNotAnInteger(text);
    return value;
}

inline bool TryCellToInt(std::string_view text, std::int32_t &out) noexcept {
    return detail::TryShortDecimal(text, out) || detail::TryCellToIntFull(text, out);
}

inline std::size_t FormatValue(std::int32_t value, char *out) noexcept {
    // The magnitude by a negation that is a no-op for a value of zero or more.
    const auto bits = static_cast<std::uint32_t>(value);
    const std::uint32_t negative = bits >> 31;
    const std::uint32_t magnitude = (bits ^ (0u - negative)) + negative;
    out[0] = '-'; // the first digit replaces it for a value of zero or more
    char *digits = out + negative;
    if (magnitude < 100) {
        // One or two digits, all that "random" writes.
        detail::StoreLowBytes<2>(digits, detail::TwoDigitText(magnitude));
        return negative + 2 - static_cast<std::size_t>(magnitude < 10);
    }
    if (magnitude < 10000) {
        // Three or four digits, the values people type most: half a word. The leading zero is
        // the low byte when it is zero, dropped by a shift.
        const std::uint32_t four = detail::FourDigits(magnitude);
        const auto zero = static_cast<std::uint32_t>((four & 0xFF) == 0);
        detail::StoreLowBytes<4>(digits, (four + 0x30303030u) >> (8 * zero));
        return negative + 4 - zero;
    }
    if (magnitude < 100000000u) {
        // Five to eight digits: one word. The leading zeros are the low bytes that are zero,
        // dropped by a shift.
        const std::uint64_t eight = detail::EightDigits(magnitude);
        const int zeros = std::countr_zero(eight) >> 3;
        detail::StoreLowBytes<8>(digits, (eight + 0x3030303030303030u) >> (8 * zeros));
        return negative + 8 - static_cast<std::size_t>(zeros);
    }
    // Nine or ten digits: the first one or two, then the last eight whole over the spare char.
    const std::uint32_t high = magnitude / 100000000u; // 1..42
    const std::uint32_t highCount = 1 + static_cast<std::uint32_t>(high >= 10);
    detail::StoreLowBytes<2>(digits, detail::TwoDigitText(high));
    detail::StoreLowBytes<8>(digits + highCount,
                             detail::EightDigits(magnitude % 100000000u) + 0x3030303030303030u);
    return negative + highCount + 8;
}

} // namespace row
