#pragma once
// The world's budget of live primitives. A primitive is an 87 KB object and
// a few kilobytes of effect packets can ask for tens of thousands, so the
// world holds at most a fixed number. A launch past it takes the oldest
// primitive of the skill effect farthest from the player (the oldest of
// equally far effects) when that effect is farther (or older) than the
// launcher, and is refused otherwise. Main thread only.
#include <cstddef>
#include <cstdint>

class CEffectPrim;
class CTalEffectBase;

namespace tal::prim {

// At most about 67 MB; the heaviest weather keeps some 640 primitives, a
// busy fight of a dozen effects a few hundred.
inline constexpr size_t kMaxLivePrims = 768;
// Primitives the budget takes during a world step are deleted when the step
// is over; at most this many wait so, or a burst could still allocate
// without end before the step ends.
inline constexpr size_t kMaxEndingPrims = 256;

// Live primitives the budget counts (those it ended are no longer counted).
size_t LivePrims();
// Ended by the budget and not yet deleted.
size_t EndingPrims();

// A launcher asks before each primitive; true: there is room now (another
// effect may have given up a primitive for it).
bool MakeRoomFor(CTalEffectBase& launcher);

// The bookkeeping of primitives and skill effects as they come and go.
void OnPrimMade(CEffectPrim& prim);
void OnPrimGone(CEffectPrim& prim);
// The budget ended it: it no longer counts and waits for its deletion.
void OnPrimEnded(CEffectPrim& prim);
void OnEffectMade(CTalEffectBase& effect);
void OnEffectGone(CTalEffectBase& effect);

}  // namespace tal::prim
