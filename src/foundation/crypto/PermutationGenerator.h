#pragma once
// A byte generator over two sets of four key-made permutations: one set
// answers while the other is stirred, and they change places every 1024 bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

struct PermutationGenerator {
    std::array<std::array<uint8_t, 256>, 8> tables{};  // sets 0-3 and 4-7
    uint32_t step = 0;  // outputs since the sets last changed places
    uint8_t carry = 0;  // a running sum of first-table entries
    int active = 0;     // 0 or 1
};

// Writes count 256-byte permutations to out. Refuses an empty key or an out
// shorter than count * 256 bytes.
[[nodiscard]] bool PermutationSchedule(std::span<uint8_t> out, std::span<const uint8_t> key, size_t count);

// 0, or -1 for an empty key or a null context.
int PermutationGeneratorInit(std::span<const uint8_t> key, PermutationGenerator* context);
uint8_t PermutationGeneratorNext(PermutationGenerator& context);
