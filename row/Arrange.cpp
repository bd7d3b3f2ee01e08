#include "row/Row.h"

#include <algorithm>

namespace row {

void ArrangeBySign(IntRow &row) {
    IntRow buffer;
    ArrangeBySign(row, buffer);
}

void ArrangeBySign(IntRow &row, IntRow &negatives) {
    // Positives move left in place, negatives wait in a buffer, zeros are only counted. The
    // writes are unconditional and the indices advance by comparison results, so random signs
    // cost no mispredicted branches.
    const auto negativeCount = static_cast<std::size_t>(
        std::count_if(row.begin(), row.end(), [](std::int32_t v) { return v < 0; }));
    if (negatives.size() < negativeCount + 1)
        negatives.resize(negativeCount + 1); // one spare slot for the unconditional write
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

std::vector<std::string> FormatRow(const IntRow &row) {
    std::vector<std::string> texts;
    texts.reserve(row.size());
    // Each text is written straight into its string, made ValueTextCapacity long and then cut
    // back; that length fits in the string's own buffer, so no text allocates.
    for (const std::int32_t value : row) {
        std::string &text = texts.emplace_back(ValueTextCapacity, '\0');
        text.resize(FormatValue(value, text.data()));
    }
    return texts;
}

} // namespace row
