// Feeds arbitrary bytes to the cell conversion as one cell text and checks each answer against
// a reading of the accepted forms written here independently, plus the exact refusal message and
// the round trip through FormatRow. The conversion's two paths are checked against each other:
// the short decimal path must take every text of its form and agree with the full grammar. The
// first four bytes, read as a value, also check FormatValue.

#include "row/Row.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

[[noreturn]] void Fail(const char *what, std::string_view text) {
    std::fprintf(stderr, "cell_to_int_fuzz: %s\n  text (%zu bytes):", what, text.size());
    for (const char c : text)
        std::fprintf(stderr, " %02x", static_cast<unsigned char>(c));
    std::fputc('\n', stderr);
    std::abort();
}

constexpr bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr bool IsHexDigit(char c) {
    return IsDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Reduces a value to 32 bits and reads them as two's complement.
constexpr std::int32_t Wrap32(std::int64_t value) {
    constexpr std::int64_t span = std::int64_t{1} << 32;
    std::int64_t low = value % span;
    if (low < 0)
        low += span;
    return static_cast<std::int32_t>(low >= span / 2 ? low - span : low);
}

// What a cell text should convert to, or nothing when it must be refused. Kept deliberately
// plain: peel off spaces, sign and prefix, then let std::from_chars read a digit part whose
// length already guarantees that it fits in 64 bits.
std::optional<std::int32_t> Expected(std::string_view text) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return std::nullopt;
    text.remove_prefix(start);

    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }

    int base = 10;
    // "0x" before "x" does not matter for the result, but keeps the intent clear.
    for (const std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (text.starts_with(prefix)) {
            base = 16;
            text.remove_prefix(prefix.size());
            break;
        }
    }

    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), base == 16 ? IsHexDigit : IsDecimalDigit))
        return std::nullopt;

    // Leading zeros never count against the length limits.
    const std::size_t first = text.find_first_not_of('0');
    const std::string_view significant =
        first == std::string_view::npos ? std::string_view{} : text.substr(first);
    if (significant.size() > (base == 16 ? 8u : 10u))
        return std::nullopt;

    std::uint64_t magnitude = 0;
    if (!significant.empty()) {
        const char *end = significant.data() + significant.size();
        const auto [ptr, ec] = std::from_chars(significant.data(), end, magnitude, base);
        if (ec != std::errc{} || ptr != end)
            Fail("the reference reading itself failed", significant);
    }

    if (base == 16) {
        // Eight hex digits are exactly 32 bits, taken as two's complement; "-" negates that
        // value and wraps around again.
        const std::int32_t value = Wrap32(static_cast<std::int64_t>(magnitude));
        return negative ? Wrap32(-static_cast<std::int64_t>(value)) : value;
    }
    const std::int64_t value =
        negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// An optional sign and one to ten decimal digits, nothing else: the texts the short decimal
// path must take whenever the value is in range.
bool IsShortDecimalForm(std::string_view text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
    return !text.empty() && text.size() <= 10 &&
           std::all_of(text.begin(), text.end(), IsDecimalDigit);
}

std::string Refusal(std::string_view text) {
    return "'" + std::string(text) + "' is not a valid integer value";
}

void Check(std::string_view text) {
    const std::optional<std::int32_t> expected = Expected(text);

    // A refused text must leave `out` as it was; the sentinel is not special otherwise.
    constexpr std::int32_t sentinel = 0x5EED5EED;
    std::int32_t out = sentinel;
    const bool accepted = row::TryCellToInt(text, out);
    if (accepted != expected.has_value())
        Fail(accepted ? "TryCellToInt accepted a text that must be refused"
                      : "TryCellToInt refused a text that must be accepted",
             text);
    if (accepted && out != *expected)
        Fail("TryCellToInt gave the wrong value", text);
    if (!accepted && out != sentinel)
        Fail("TryCellToInt wrote its output for a refused text", text);

    std::int32_t fast = sentinel;
    const bool fastAccepted = row::detail::TryShortDecimal(text, fast);
    std::int32_t full = sentinel;
    const bool fullAccepted = row::detail::TryCellToIntFull(text, full);
    if (fullAccepted != accepted || (fullAccepted && full != out) ||
        (!fullAccepted && full != sentinel))
        Fail("the full grammar differs from TryCellToInt", text);
    if (fastAccepted && (!fullAccepted || fast != full))
        Fail("the short decimal path differs from the full grammar", text);
    if (!fastAccepted && fast != sentinel)
        Fail("the short decimal path wrote its output for a text it left alone", text);
    if (!fastAccepted && fullAccepted && IsShortDecimalForm(text))
        Fail("the short decimal path left a text of its own form to the full grammar", text);

    try {
        const std::int32_t value = row::CellToInt(text);
        if (!expected)
            Fail("CellToInt accepted a text that must be refused", text);
        if (value != *expected)
            Fail("CellToInt gave the wrong value", text);
    } catch (const row::EConvertError &e) {
        if (expected)
            Fail("CellToInt refused a text that must be accepted", text);
        const std::string message = Refusal(text);
        if (e.message() != message)
            Fail("the refusal message does not carry the text exactly", text);
        if (row::NotAnIntegerMessage(text) != message)
            Fail("NotAnIntegerMessage differs from the message thrown", text);
        // what() is the same bytes read as a C string, so it ends at the first NUL.
        if (std::string_view(e.what()) != std::string_view(message).substr(0, message.find('\0')))
            Fail("what() does not match message()", text);
        return;
    }

    // The result text of an accepted value is plain decimal and reads back to the same value.
    const std::vector<std::string> formatted = row::FormatRow(row::IntRow{*expected});
    if (formatted.size() != 1 || formatted.front() != std::to_string(*expected))
        Fail("FormatRow did not give the plain decimal text", text);
    std::int32_t back = 0;
    if (!row::TryCellToInt(formatted.front(), back) || back != *expected)
        Fail("the formatted text does not convert back to the same value", text);
}

// Any value, not only those a text converts to.
void CheckFormatValue(std::int32_t value) {
    constexpr char guard = '#';
    char buffer[row::ValueTextCapacity + 1];
    std::fill(std::begin(buffer), std::end(buffer), guard);
    const std::size_t size = row::FormatValue(value, buffer);
    if (size > row::ValueTextCapacity || buffer[row::ValueTextCapacity] != guard)
        Fail("FormatValue went past its room", std::string_view(buffer, sizeof buffer));
    if (std::string_view(buffer, size) != std::to_string(value))
        Fail("FormatValue did not give the plain decimal text", std::string_view(buffer, size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    Check(std::string_view(reinterpret_cast<const char *>(data), size));
    if (size >= sizeof(std::int32_t)) {
        std::int32_t value = 0;
        std::memcpy(&value, data, sizeof value);
        CheckFormatValue(value);
    }
    return 0;
}
