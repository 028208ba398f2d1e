#pragma once
// What the swap panel and the game mode's set requests share: the order of
// refusals of a change to the swap sets, and the time of the last exchange
// request, which the game mode stamps and the panel's button shows.
#include <cstdint>

namespace tal::ui {

// Item kinds that go into a set as its ammunition.
inline bool IsSwapAmmunitionKind(int32_t type) { return type == 10 || type == 16 || type == 17 || type == 19; }

// The chat message that refuses a change to the swap sets now; 0 when none.
int SwapRefusalMessage();

struct SwapExchangeStamp {
    static constexpr uint32_t kGapMs = 10000;
    bool stamped = false;
    uint32_t at = 0;
    bool Waiting(uint32_t now) const { return stamped && now - at < kGapMs; }
};

SwapExchangeStamp& LastSwapExchange();

}  // namespace tal::ui
