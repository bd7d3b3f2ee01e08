#pragma once

// The least work any conversion of a row of texts must do: each text read with std::from_chars
// into a row of values and each value written back with std::to_chars into a new row of texts,
// in the same containers as the command's path. The benchmarks hold the program's commands up
// against it, on the same texts.

#include "row/Row.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline std::vector<std::string> ParseFormatFloor(const std::vector<std::string> &texts) {
    // The containers the command's own path fills: a row sized at once, then one string per
    // value, each written in place within its own buffer.
    row::IntRow values(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string &t = texts[i];
        std::from_chars(t.data(), t.data() + t.size(), values[i]);
    }
    std::vector<std::string> out;
    out.reserve(values.size());
    for (const std::int32_t v : values) {
        std::string &text = out.emplace_back(row::ValueTextCapacity, '\0');
        const char *end = std::to_chars(text.data(), text.data() + text.size(), v).ptr;
        text.resize(static_cast<std::size_t>(end - text.data()));
    }
    return out;
}
