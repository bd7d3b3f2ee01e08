#include "row/Row.h"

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
