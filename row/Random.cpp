#include "row/Row.h"

#include <chrono>
#include <random>

namespace row {

IntRow RandomRowFromSeed(std::size_t n, std::uint32_t seed) {
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> draw(0, 99);
    IntRow values(n);
    for (std::int32_t &value : values)
        value = draw(generator) - 50;
    return values;
}

IntRow RandomRow(std::size_t n) {
    // A fresh seed per call, from a clock that ticks in nanoseconds, so two presses of "random"
    // never start the same sequence in practice.
    const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count();
    return RandomRowFromSeed(n, static_cast<std::uint32_t>(ticks));
}

} // namespace row
