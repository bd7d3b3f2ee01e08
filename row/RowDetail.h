#pragma once

// The bodies of row/Row.h's inline conversions and the digit tricks behind them. Row.h includes
// this at its end; include Row.h, not this.

#include "row/Row.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

namespace row {

namespace detail {

// Throws EConvertError with NotAnIntegerMessage(text). Out of line, so that the loops that call
// it stay small.
[[noreturn]] void ThrowNotAnInteger(std::string_view text);

// The whole grammar of a cell text, as CellToInt describes it: true with the value in `out`, or
// false with `out` untouched. Out of line: most cells never need it.
bool TryCellToIntFull(std::string_view text, std::int32_t &out) noexcept;

// kDigitWeights[9 + k] is 10^k; the nine zeros before it weigh the positions after the last
// digit.
inline constexpr std::uint64_t kDigitWeights[19] = {
    0,  0,   0,    0,     0,      0,       0,        0,         0,         1,
    10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

// Digit position `j` of a text of `count` digits: the digit there times its weight, or, past
// the last digit, that digit read again at weight zero. `bad` gets a bit for a char that is no
// digit.
inline std::uint64_t WeightedDigit(const char *digits, std::size_t count, std::size_t j,
                                   std::uint32_t &bad) noexcept {
    const std::size_t at = j < count ? j : count - 1;
    const std::uint32_t digit =
        static_cast<std::uint32_t>(static_cast<unsigned char>(digits[at])) - 48u;
    bad |= static_cast<std::uint32_t>(digit > 9);
    return digit * kDigitWeights[8 + count - j];
}

template <std::size_t... J>
inline std::uint64_t SumOfDigits(const char *digits, std::size_t count, std::uint32_t &bad,
                                 std::index_sequence<J...>) noexcept {
    return (WeightedDigit(digits, count, J, bad) + ...);
}

// The form most cells have: an optional "+" or "-" and one to ten decimal digits, nothing else.
// True with the value in `out` when the text has that form and the value is in range; false,
// with `out` untouched, for any other text, which TryCellToIntFull then decides. Wherever it
// answers true, TryCellToIntFull gives the same value.
inline bool TryShortDecimal(std::string_view text, std::int32_t &out) noexcept {
    const std::size_t size = text.size();
    if (size - 1 > 10) // the empty text wraps around
        return false;
    const auto negative = static_cast<std::uint32_t>(text[0] == '-');
    const std::size_t first = negative | static_cast<std::uint32_t>(text[0] == '+');
    const std::size_t count = size - first;
    if (count - 1 > 9)
        return false;
    // All ten positions for every length and no branch on the sign: both vary from cell to
    // cell, and a mispredicted branch costs more than the positions past the end.
    std::uint32_t bad = 0;
    const std::uint64_t value =
        SumOfDigits(text.data() + first, count, bad, std::make_index_sequence<10>{});
    if ((bad | static_cast<std::uint32_t>(value > 2147483647u + negative)) != 0)
        return false;
    // Negation as flipping every bit and adding one, both done or both not.
    const auto magnitude = static_cast<std::uint32_t>(value);
    out = static_cast<std::int32_t>((magnitude ^ (0u - negative)) + negative);
    return true;
}

// TryShortDecimal for a text packed as PackedCellTexts describes: an optional "+" or "-" and one
// to seven chars in all, digits after the sign. True with the value in `out` for such a text;
// false, with `out` untouched, for any other, which CellToInt then decides. The digits are
// checked and summed eight at a time in the word's own bytes.
inline bool TryPackedDecimal(std::uint64_t word, std::int32_t &out) noexcept {
    if constexpr (std::endian::native != std::endian::little)
        return false;
    const std::uint64_t size = word >> 56;
    const std::uint64_t first = word & 0xFF;
    const std::uint64_t negative = first == '-';
    const std::uint64_t sign = negative | static_cast<std::uint64_t>(first == '+');
    const std::uint64_t count = size - sign;
    if (size > 7 || count - 1 > 6) // also no digits at all, where count wraps around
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
    const auto magnitude = static_cast<std::uint32_t>(v);
    const auto minus = static_cast<std::uint32_t>(negative);
    out = static_cast<std::int32_t>((magnitude ^ (0u - minus)) + minus);
    return true;
}

inline constexpr std::uint32_t kPowersOfTen[] = {1,      10,      100,      1000,      10000,
                                                 100000, 1000000, 10000000, 100000000, 1000000000};

// Decimal digits of `value`, 1 for 0.
constexpr int DecimalDigitCount(std::uint32_t value) noexcept {
    // bit_width * 1233 / 4096 is log10 of the next power of two, rounded down: the count or
    // one below it. Zero counts as one, which changes no comparison with a power of ten above 1.
    const std::uint32_t nonzero = value | 1u;
    const int guess = (static_cast<int>(std::bit_width(nonzero)) * 1233) >> 12;
    return guess + (nonzero >= kPowersOfTen[guess] ? 1 : 0);
}

// kScaleToTenDigits[d]: what a value of d digits is multiplied by to have ten.
inline constexpr std::uint64_t kScaleToTenDigits[] = {
    10000000000, 1000000000, 100000000, 10000000, 1000000, 100000, 10000, 1000, 100, 10, 1};

// The two chars of each number from 00 to 99.
inline constexpr char kDigitPairs[] = "00010203040506070809"
                                      "10111213141516171819"
                                      "20212223242526272829"
                                      "30313233343536373839"
                                      "40414243444546474849"
                                      "50515253545556575859"
                                      "60616263646566676869"
                                      "70717273747576777879"
                                      "80818283848586878889"
                                      "90919293949596979899";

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
    const int count = detail::DecimalDigitCount(magnitude);
    // Scaled up to ten digits, its first digit leads a field of ten; the zeros it gained fall
    // after the text.
    const std::uint64_t field = magnitude * detail::kScaleToTenDigits[count];
    const auto high = static_cast<std::uint32_t>(field / 100000000u);
    const auto low = static_cast<std::uint32_t>(field % 100000000u);
    const std::uint32_t lowHigh = low / 10000u;
    const std::uint32_t lowLow = low % 10000u;
    const char *pairs = detail::kDigitPairs;
    std::memcpy(digits, pairs + 2 * high, 2);
    std::memcpy(digits + 2, pairs + 2 * (lowHigh / 100u), 2);
    std::memcpy(digits + 4, pairs + 2 * (lowHigh % 100u), 2);
    std::memcpy(digits + 6, pairs + 2 * (lowLow / 100u), 2);
    std::memcpy(digits + 8, pairs + 2 * (lowLow % 100u), 2);
    return static_cast<std::size_t>(count) + negative;
}

} // namespace row
