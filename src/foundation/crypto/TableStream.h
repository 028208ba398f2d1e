#pragma once
// Source of the substitution tables and constants that the primitives hold
// of their own: a fixed-seed splitmix64 stream, usable at compile time, so
// the tables are the same in every build without thousands of literals.
#include <cstddef>
#include <cstdint>
#include <utility>

namespace tal::crypto {

class TableStream {
public:
    constexpr explicit TableStream(uint64_t seed) : state_(seed) {}

    constexpr uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Fisher-Yates shuffle of values[0..count).
    template <typename T>
    constexpr void Shuffle(T* values, size_t count) {
        for (size_t i = count; i > 1; --i) {
            size_t j = static_cast<size_t>(Next() % i);
            std::swap(values[i - 1], values[j]);
        }
    }

    // values[i] = i, shuffled.
    template <typename T>
    constexpr void Permutation(T* values, size_t count) {
        for (size_t i = 0; i < count; ++i) values[i] = static_cast<T>(i);
        Shuffle(values, count);
    }

private:
    uint64_t state_;
};

}  // namespace tal::crypto
