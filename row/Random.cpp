#include "row/Row.h"

#include <chrono>
#include <random>

namespace row {

namespace {

// A whole number from 0 to 99, each equally likely, from 32 random bits: the top of a 64-bit
// product, with the few low products that would favour some values drawn again (Lemire's
// method). std::uniform_int_distribution divides on every draw, which is most of a million-value
// row's time.
std::int32_t Draw100(std::mt19937 &generator) {
    constexpr std::uint32_t range = 100;
    constexpr std::uint32_t threshold = (0u - range) % range; // 2^32 mod 100
    std::uint64_t product = std::uint64_t{generator()} * range;
    while (static_cast<std::uint32_t>(product) < threshold)
        product = std::uint64_t{generator()} * range;
    return static_cast<std::int32_t>(product >> 32);
}

} // namespace

void RandomRowFromSeed(std::size_t n, std::uint32_t seed, IntRow &values) {
    std::mt19937 generator(seed);
    values.resize(n);
    for (std::int32_t &value : values)
        value = Draw100(generator) - 50;
}

IntRow RandomRowFromSeed(std::size_t n, std::uint32_t seed) {
    IntRow values;
    RandomRowFromSeed(n, seed, values);
    return values;
}

void RandomRow(std::size_t n, IntRow &values) {
    // A fresh seed per call, from a clock that ticks in nanoseconds, so two presses of "random"
    // never start the same sequence in practice.
    const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count();
    RandomRowFromSeed(n, static_cast<std::uint32_t>(ticks), values);
}

IntRow RandomRow(std::size_t n) {
    IntRow values;
    RandomRow(n, values);
    return values;
}

} // namespace row
