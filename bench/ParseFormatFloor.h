#pragma once

// The least work any conversion of a row of texts must do: each text read with std::from_chars
// and each value written back with std::to_chars into a new row of texts. The benchmarks hold
// the program's commands up against it.

#include "row/Row.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

inline std::vector<std::string> ParseFormatFloor(const std::vector<std::string> &texts) {
    row::IntRow values;
    values.reserve(texts.size());
    for (const auto &t : texts) {
        std::int32_t v = 0;
        std::from_chars(t.data(), t.data() + t.size(), v);
        values.push_back(v);
    }
    std::vector<std::string> out;
    out.reserve(values.size());
    char buffer[16];
    for (const std::int32_t v : values)
        out.emplace_back(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
    return out;
}
