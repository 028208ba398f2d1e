#pragma once
// A seedable generator state that nothing in the client steps yet.
#include <cstdint>

class CSequenceRandomGenerator {
public:
    virtual ~CSequenceRandomGenerator() = default;

    // The state and a mixing word come from a rearrangement of the nibbles of
    // `a`; `b` is folded into the mixing word.
    void Seed(uint32_t a, uint32_t b);
    // Back to the constructed state.
    void Reset();

    uint32_t state = 0;  // 16 bits used
    uint32_t multiplier = 1;
    uint32_t mix = 0;
    bool flag = false;
};
