#include "row/Row.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace row {
namespace {

constexpr int HexDigit(char c) noexcept {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Digits from `i` to the end; false when there are none, one is not a hex digit, or a ninth
// significant digit would be needed.
constexpr bool ReadHex(std::string_view text, std::size_t i, std::uint32_t &value) noexcept {
    if (i == text.size())
        return false;
    std::uint32_t v = 0;
    for (; i < text.size(); ++i) {
        const int d = HexDigit(text[i]);
        if (d < 0 || v > 0x0FFFFFFFu)
            return false;
        v = v * 16u + static_cast<std::uint32_t>(d);
    }
    value = v;
    return true;
}

// Decimal digits from `i` to the end, at most `limit` in value.
constexpr bool ReadDecimal(std::string_view text, std::size_t i, std::uint32_t limit,
                           std::uint32_t &value) noexcept {
    if (i == text.size())
        return false;
    std::uint32_t v = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9' || v > 214748364u)
            return false;
        v = v * 10u + static_cast<std::uint32_t>(c - '0');
    }
    if (v > limit)
        return false;
    value = v;
    return true;
}

// kDigitWeights[9 + k] is 10^k; the nine zeros before it weigh the positions after the last
// digit.
constexpr std::uint64_t kDigitWeights[19] = {
    0,  0,   0,    0,     0,      0,       0,        0,         0,         1,
    10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

// Digit position `j` of a text of `count` digits: the digit there times its weight, or, past
// the last digit, that digit read again at weight zero. `bad` gets a bit for a char that is no
// digit.
std::uint64_t WeightedDigit(const char *digits, std::size_t count, std::size_t j,
                            std::uint32_t &bad) noexcept {
    const std::size_t at = j < count ? j : count - 1;
    const std::uint32_t digit =
        static_cast<std::uint32_t>(static_cast<unsigned char>(digits[at])) - 48u;
    bad |= static_cast<std::uint32_t>(digit > 9);
    return digit * kDigitWeights[8 + count - j];
}

template <std::size_t... J>
std::uint64_t SumOfDigits(const char *digits, std::size_t count, std::uint32_t &bad,
                          std::index_sequence<J...>) noexcept {
    return (WeightedDigit(digits, count, J, bad) + ...);
}

} // namespace

std::string NotAnIntegerMessage(std::string_view text) {
    constexpr std::string_view tail = "' is not a valid integer value";
    std::string message;
    message.reserve(1 + text.size() + tail.size());
    message += '\'';
    message += text;
    message += tail;
    return message;
}

namespace detail {

void ThrowNotAnInteger(std::string_view text) {
    throw EConvertError(NotAnIntegerMessage(text));
}

bool TryLongDecimal(std::string_view text, std::int32_t &out) noexcept {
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

bool TryCellToIntFull(std::string_view text, std::int32_t &out) noexcept {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::uint32_t magnitude = 0;
    const std::string_view rest = text.substr(i);
    if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) {
        if (!ReadHex(text, i + 1, magnitude))
            return false;
    } else if (rest.starts_with("0x") || rest.starts_with("0X")) {
        if (!ReadHex(text, i + 2, magnitude))
            return false;
    } else if (!ReadDecimal(text, i, negative ? 2147483648u : 2147483647u, magnitude)) {
        return false;
    }
    // Unsigned arithmetic gives the two's-complement wrap-around for hex and the exact
    // -2147483648 for decimal.
    out = static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
    return true;
}

} // namespace detail

} // namespace row
