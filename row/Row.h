#pragma once

// The row logic of signrow: cell texts to 32-bit integers, the arrangement by sign, the texts
// of a result and rows of random values. No window toolkit here; cell texts are byte strings
// (the window hands them over as UTF-8).
//
// The conversion of one text and the formatting of one value are inline: they run once per
// cell, and rows can be long.

#include <algorithm>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace row {

// An ordered row of values; index 0 is the leftmost column.
using IntRow = std::vector<std::int32_t>;

// A read-only row of cell texts: size() cells, and texts[i] for each i below it, which converts
// to std::string_view without a copy. std::vector<std::string>, std::span<const std::string>,
// std::span<const std::string_view> and a grid's own lightweight view all qualify.
template <typename T>
concept CellTexts = requires(const T &texts, std::size_t i) {
    { texts.size() } -> std::convertible_to<std::size_t>;
    { texts[i] } -> std::convertible_to<std::string_view>;
};

// Cell texts that can also give a short text packed into one 64-bit word, as compact storage
// holds it: the text's bytes from the lowest byte up (byte k of the word is the one at address
// k on a little-endian machine), zeros after them, and its length in the top byte; a top byte
// above 7 for a longer text. A text is then read without a loop over its chars.
template <typename T>
concept PackedCellTexts = CellTexts<T> && requires(const T &texts, std::size_t i) {
    { texts.Packed(i) } -> std::same_as<std::uint64_t>;
};

// Raised for a cell text that is not a whole number. message() holds the whole text, including
// any NUL bytes of the cell; what() gives the same bytes as a C string, so it stops at the first
// NUL.
class EConvertError : public std::exception {
  public:
    explicit EConvertError(std::string message) : m_message(std::move(message)) {}

    const char *what() const noexcept override { return m_message.c_str(); }
    const std::string &message() const noexcept { return m_message; }

  private:
    std::string m_message;
};

// The message of a refused cell text: "'<text>' is not a valid integer value", the text exactly
// as it stood.
std::string NotAnIntegerMessage(std::string_view text);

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

// Converts one cell text. Accepts: any number of spaces (code 32 only), at most one "+" or "-",
// then either decimal digits (exactly -2147483648..2147483647) or a hexadecimal prefix ("$",
// "x", "X", "0x", "0X") and at most eight significant hexadecimal digits, read as two's
// complement ("$FFFFFFFF" is -1; a "-" negates with wrap-around). Nothing may follow the last
// digit. Throws EConvertError with NotAnIntegerMessage(text) for anything else.
inline std::int32_t CellToInt(std::string_view text) {
    std::int32_t value = 0;
    if (!detail::TryShortDecimal(text, value) && !detail::TryCellToIntFull(text, value))
        detail::ThrowNotAnInteger(text);
    return value;
}

// Like CellToInt, without the exception: false for a refused text, `out` then untouched.
inline bool TryCellToInt(std::string_view text, std::int32_t &out) noexcept {
    return detail::TryShortDecimal(text, out) || detail::TryCellToIntFull(text, out);
}

// Converts texts[0], texts[1], ... in that order, each read where it stands, into `values`,
// which ends with texts.size() values; its storage is reused, so a command that reads rows of
// the same length again and again touches no fresh memory. The first text CellToInt refuses
// ends the read with its EConvertError (later texts are not looked at), and `values` then holds
// no row to use.
template <CellTexts Texts> void ReadRow(const Texts &texts, IntRow &values) {
    const auto size = static_cast<std::size_t>(texts.size());
    values.resize(size);
    std::int32_t *out = values.data();
    for (std::size_t i = 0; i < size; ++i) {
        if constexpr (PackedCellTexts<Texts>) {
            if (detail::TryPackedDecimal(texts.Packed(i), out[i]))
                continue;
        }
        out[i] = CellToInt(std::string_view(texts[i]));
    }
}

// The same into a new row.
template <CellTexts Texts> IntRow ReadRow(const Texts &texts) {
    IntRow values;
    ReadRow(texts, values);
    return values;
}

// 0 for a value above zero, 1 for zero, 2 for a value below zero.
constexpr int SignRank(std::int32_t value) noexcept {
    return value > 0 ? 0 : value == 0 ? 1 : 2;
}

// Rearranges the row in place: positive values, then zeros, then negative values, each group in
// its first order. Linear time; extra memory only for the negative values.
void ArrangeBySign(IntRow &row);

// The same with the negative values kept in `buffer`, whose storage is reused from call to call.
void ArrangeBySign(IntRow &row, IntRow &buffer);

// The longest text FormatValue writes: "-2147483648".
inline constexpr std::size_t ValueTextCapacity = 11;

// Writes the decimal text of `value` to out[0..n) and returns n: "-" for a negative value, no
// "+", no leading zeros, "0" for zero, "-2147483648" for the smallest value. `out` must have
// room for ValueTextCapacity chars, and those after the text may be overwritten: every value
// then takes the same path, without a branch on its sign or length. The one rule for the texts
// of results.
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

// One text per value, same order, each the text FormatValue writes.
std::vector<std::string> FormatRow(const IntRow &row);

namespace detail {

// ReadRow and ArrangeBySign together, arranging while it reads: each value is written both to
// the next free slot at the front, where it stays if it is positive, and to the next free slot
// at the back, where it stays if it is negative. The negatives thus gather at the back in
// reverse order, and the zeros fill the gap between.
template <CellTexts Texts> IntRow ReadArranged(const Texts &texts) {
    const auto size = static_cast<std::size_t>(texts.size());
    IntRow values(size);
    std::int32_t *out = values.data();
    std::size_t front = 0;   // end of the positives
    std::size_t back = size; // start of the negatives
    // Before each step front + (size - back) <= i < size, so both slots are free.
    for (std::size_t i = 0; i < size; ++i) {
        const std::int32_t value = CellToInt(std::string_view(texts[i]));
        out[front] = value;
        front += value > 0 ? 1 : 0;
        out[back - 1] = value;
        back -= value < 0 ? 1 : 0;
    }
    std::fill(out + front, out + back, 0);
    std::reverse(out + back, out + size);
    return values;
}

} // namespace detail

// All texts.size() result texts, as ReadRow, then ArrangeBySign, then FormatRow give them, or
// the EConvertError of the first refused text and nothing else. The read and the arrangement
// are done in one pass.
template <CellTexts Texts> std::vector<std::string> RunArrangement(const Texts &texts) {
    return FormatRow(detail::ReadArranged(texts));
}

// n values, each drawn uniformly from -50..49, in column order, from a generator seeded afresh
// with the low 32 bits of a nanosecond clock tick.
IntRow RandomRow(std::size_t n);

// The same drawing from a given seed, so that the sequence can be checked.
IntRow RandomRowFromSeed(std::size_t n, std::uint32_t seed);

} // namespace row
