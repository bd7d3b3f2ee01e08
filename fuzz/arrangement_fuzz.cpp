// Splits the input into a row of cell texts at newline bytes and runs the whole arrangement:
// either the read stops at the first text the conversion refuses, with that text's message, or
// the result holds the same values, positives then zeros then negatives, each group in its
// first order, whether the cells come as strings or as views of them.

#include "row/Row.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr char kSeparator = '\n';
// Keeps each run short; the arrangement does nothing different for longer rows.
constexpr std::size_t kMaxCells = 4096;

[[noreturn]] void Fail(const char *what, std::size_t cell = SIZE_MAX) {
    if (cell == SIZE_MAX)
        std::fprintf(stderr, "arrangement_fuzz: %s\n", what);
    else
        std::fprintf(stderr, "arrangement_fuzz: %s (cell %zu)\n", what, cell);
    std::abort();
}

// An empty input is a row without cells; cells past the cap are dropped.
std::vector<std::string> SplitCells(std::string_view input) {
    std::vector<std::string> cells;
    if (input.empty())
        return cells;
    while (cells.size() < kMaxCells) {
        const std::size_t end = input.find(kSeparator);
        cells.emplace_back(input.substr(0, end));
        if (end == std::string_view::npos)
            break;
        input.remove_prefix(end + 1);
    }
    return cells;
}

void Check(const std::vector<std::string> &cells) {
    // The values the read should give, or the first cell it should stop at.
    row::IntRow values;
    std::optional<std::size_t> firstRefused;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        std::int32_t value = 0;
        if (!row::TryCellToInt(cells[i], value)) {
            firstRefused = i;
            break;
        }
        values.push_back(value);
    }

    std::vector<std::string> result;
    try {
        result = row::RunArrangement(cells);
    } catch (const row::EConvertError &e) {
        if (!firstRefused)
            Fail("refused a row whose cells all convert");
        const std::string &text = cells[*firstRefused];
        if (e.message() != "'" + text + "' is not a valid integer value")
            Fail("the message does not name the first refused cell", *firstRefused);
        return;
    }
    if (firstRefused)
        Fail("gave a result for a row with a refused cell", *firstRefused);
    if (result.size() != cells.size())
        Fail("the result has a different number of cells");

    // The same cells handed over as views, the way a grid hands them over.
    const std::vector<std::string_view> views(cells.begin(), cells.end());
    if (row::RunArrangement(std::span<const std::string_view>(views)) != result)
        Fail("views of the cells give a different result");

    // Two stable partitions give the expected order without any cleverness.
    row::IntRow expected = values;
    const auto zeros = std::stable_partition(expected.begin(), expected.end(),
                                             [](std::int32_t v) { return v > 0; });
    std::stable_partition(zeros, expected.end(), [](std::int32_t v) { return v == 0; });

    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (result[i] != std::to_string(expected[i]))
            Fail("the result differs from the stable grouping by sign", i);
    }

    // The in-place arrangement on its own, without the texts around it.
    row::IntRow arranged = values;
    row::ArrangeBySign(arranged);
    if (arranged != expected)
        Fail("ArrangeBySign differs from the stable grouping by sign");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    Check(SplitCells(std::string_view(reinterpret_cast<const char *>(data), size)));
    return 0;
}
