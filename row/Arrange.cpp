#include "row/Row.h"

#include <algorithm>
#include <charconv>

namespace row {

void ArrangeBySign(IntRow &row) {
    // Positives move left in place, negatives wait in a buffer, zeros are only counted. The
    // writes are unconditional and the indices advance by comparison results, so random signs
    // cost no mispredicted branches.
    const auto negativeCount = static_cast<std::size_t>(
        std::count_if(row.begin(), row.end(), [](std::int32_t v) { return v < 0; }));
    IntRow negatives(negativeCount + 1); // one spare slot for the unconditional write
    std::size_t positives = 0;
    std::size_t next = 0;
    for (const std::int32_t value : row) {
        row[positives] = value;
        positives += value > 0;
        negatives[next] = value;
        next += value < 0;
    }
    const auto zerosBegin = row.begin() + static_cast<std::ptrdiff_t>(positives);
    const auto negativesBegin = std::fill_n(zerosBegin, row.size() - positives - negativeCount, 0);
    std::copy_n(negatives.begin(), negativeCount, negativesBegin);
}

std::size_t FormatValue(std::int32_t value, char *out) noexcept {
    return static_cast<std::size_t>(std::to_chars(out, out + ValueTextCapacity, value).ptr - out);
}

std::vector<std::string> FormatRow(const IntRow &row) {
    std::vector<std::string> texts;
    texts.reserve(row.size());
    char buffer[16];
    for (const std::int32_t value : row) {
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        texts.emplace_back(buffer, end);
    }
    return texts;
}

std::vector<std::string> RunArrangement(std::span<const std::string> texts) {
    IntRow values = ReadRow(texts);
    ArrangeBySign(values);
    return FormatRow(values);
}

} // namespace row
