#pragma once

// The row logic of signrow: cell texts to 32-bit integers, the arrangement by sign, the texts
// of a result and rows of random values. No window toolkit here; cell texts are byte strings
// (the window hands them over as UTF-8).
//
// The conversion of one text and the formatting of one value are inline: they run once per
// cell, and rows can be long. Their bodies, and the digit tricks they use, are in
// row/RowDetail.h, included here first.

#include "row/RowDetail.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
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

// Cell texts that can also give a text packed into one 64-bit word, as packed/PackedText.h
// states the form (compact storage holds a short text so). A short text is then read without a
// loop over its chars.
template <typename T>
concept PackedCellTexts = CellTexts<T> && requires(const T &texts, std::size_t i) {
    { texts.Packed(i) } -> std::same_as<std::uint64_t>;
};

// Cell texts that can also tell a cell holding a number as such (a grid keeps the values a
// command wrote as numbers, and formats them only to show them): Value(i, out) gives it, and
// the cell's text is that number's own, so it is read without formatting or parsing.
template <typename T>
concept ValuedCellTexts =
    CellTexts<T> && requires(const T &texts, std::size_t i, std::int32_t &out) {
        { texts.Value(i, out) } -> std::same_as<bool>;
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

// Converts one cell text. Accepts: any number of spaces (code 32 only), at most one "+" or "-",
// then either decimal digits (exactly -2147483648..2147483647) or a hexadecimal prefix ("$",
// "x", "X", "0x", "0X") and at most eight significant hexadecimal digits, read as two's
// complement ("$FFFFFFFF" is -1; a "-" negates with wrap-around). Nothing may follow the last
// digit. Throws EConvertError with NotAnIntegerMessage(text) for anything else.
inline std::int32_t CellToInt(std::string_view text);

// Like CellToInt, without the exception: false for a refused text, `out` then untouched.
inline bool TryCellToInt(std::string_view text, std::int32_t &out) noexcept;

namespace detail {
// CellToInt's most common form read from a packed text (row/RowDetail.h).
inline bool TryPackedDecimal(std::uint64_t word, std::int32_t &out) noexcept;
} // namespace detail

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
        if constexpr (ValuedCellTexts<Texts>) {
            if (texts.Value(i, out[i]))
                continue;
        }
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

// ReadRow and ArrangeBySign in one pass, in `values` alone (its storage reused, as ReadRow's):
// each value read goes straight to its place, a positive one at the front, a negative one at
// the back, where the negatives stand reversed until one reversal at the end; the zeros fill
// the gap between. No buffer for the negatives, so a first run on a long row touches no memory
// but the result's. The first text refused ends the read, as in ReadRow.
template <CellTexts Texts> void ReadArranged(const Texts &texts, IntRow &values) {
    const auto size = static_cast<std::size_t>(texts.size());
    values.resize(size);
    std::int32_t *out = values.data();
    std::size_t front = 0;   // out[0, front): the positives so far
    std::size_t back = size; // out[back, size): the negatives so far, the first one last
    for (std::size_t i = 0; i < size; ++i) {
        std::int32_t value;
        bool valued = false;
        if constexpr (ValuedCellTexts<Texts>)
            valued = texts.Value(i, value);
        if (!valued) {
            if constexpr (PackedCellTexts<Texts>) {
                if (!detail::TryPackedDecimal(texts.Packed(i), value))
                    value = CellToInt(std::string_view(texts[i]));
            } else {
                value = CellToInt(std::string_view(texts[i]));
            }
        }
        // Both ends are written whatever the sign, and the ends move by comparison results:
        // random signs cost no mispredicted branches. At least one slot lies between the ends
        // (size - i values are still to come), so neither write lands on a kept value.
        out[front] = value;
        out[back - 1] = value;
        front += value > 0;
        back -= value < 0;
    }
    for (std::size_t i = front; i < back; ++i)
        out[i] = 0;
    for (std::size_t lo = back, hi = size; lo + 1 < hi; ++lo, --hi)
        std::swap(out[lo], out[hi - 1]);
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
// room for ValueTextCapacity chars, and those after the text may be overwritten: the digits are
// then stored a word at a time, whatever their count. The one rule for the texts of results.
inline std::size_t FormatValue(std::int32_t value, char *out) noexcept;

// One text per value, same order, each the text FormatValue writes.
std::vector<std::string> FormatRow(const IntRow &row);

// The work of the arrangement command: ReadRow, then ArrangeBySign, then FormatRow. All
// texts.size() result texts, or the EConvertError of the first refused text and nothing else.
template <CellTexts Texts> std::vector<std::string> RunArrangement(const Texts &texts) {
    IntRow values = ReadRow(texts);
    ArrangeBySign(values);
    return FormatRow(values);
}

// n values, each drawn uniformly from -50..49, in column order, from a generator seeded afresh
// with the low 32 bits of a nanosecond clock tick.
IntRow RandomRow(std::size_t n);

// The same drawing from a given seed, so that the sequence can be checked.
IntRow RandomRowFromSeed(std::size_t n, std::uint32_t seed);

// RandomRow and RandomRowFromSeed into `values`, which ends with n values; its storage is
// reused, so a command that draws long rows again and again touches no fresh memory.
void RandomRow(std::size_t n, IntRow &values);
void RandomRowFromSeed(std::size_t n, std::uint32_t seed, IntRow &values);

} // namespace row
