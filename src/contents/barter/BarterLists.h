#pragma once
// What both barter managers do to their lists. Counts move by what the
// item-count dialog asked; a sum that leaves 32 bits sticks at the edge
// instead of wrapping.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>

namespace tal::barter {

inline int32_t AddCount(int32_t count, int64_t delta) {
    const int64_t sum = static_cast<int64_t>(count) + delta;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Totals: a price or an amount times a count fits 64 bits; their sum over a
// hostile list might not, so it sticks at the edge too.
inline int64_t AddTotal(int64_t total, int64_t delta) {
    int64_t sum = 0;
    if (!__builtin_add_overflow(total, delta, &sum)) return sum;
    return delta > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

// The first entry of a list with that slot index (the lists' key).
template <class List>
auto FindSlot(List& list, int32_t slotIndex) {
    return std::find_if(std::begin(list), std::end(list),
                        [slotIndex](const auto& e) { return e.entryIndex == slotIndex; });
}

}  // namespace tal::barter
