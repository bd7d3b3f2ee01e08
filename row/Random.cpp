#include "row/Row.h"

#include <chrono>
#include <random>

namespace row {

namespace {

// A whole number from 0 to 99, each equally likely, from 32 random bits: the top of a 64-bit
// product, with the few low products that would favour some values drawn again (Lemire's
// method). std::uniform_int_distribution divides on every draw, which is most of a million-value
// row's time.
template <typename Next> std::int32_t Draw100(Next &next) {
    constexpr std::uint32_t range = 100;
    constexpr std::uint32_t threshold = (0u - range) % range; // 2^32 mod 100
    std::uint64_t product = std::uint64_t{next()} * range;
    while (static_cast<std::uint32_t>(product) < threshold)
        product = std::uint64_t{next()} * range;
    return static_cast<std::int32_t>(product >> 32);
}

} // namespace

void RandomRowFromSeed(std::size_t n, std::uint32_t seed, IntRow &values) {
    // Each 64-bit output serves two draws, a half each: the generator's step is most of the
    // time, and a million-value row takes two thirds of it this way.
    std::mt19937_64 generator(seed);
    std::uint64_t bits = 0;
    bool high = false;
    const auto next = [&]() -> std::uint32_t {
        if (high) {
            high = false;
            return static_cast<std::uint32_t>(bits >> 32);
        }
        bits = generator();
        high = true;
        return static_cast<std::uint32_t>(bits);
    };
    values.resize(n);
    for (std::int32_t &value : values)
        value = Draw100(next) - 50;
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
