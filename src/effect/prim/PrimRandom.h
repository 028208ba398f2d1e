#pragma once
// One seedable source for the random choices of every primitive kind, so a
// seeded run (a test, a golden frame) draws the same effect every time, on
// every platform, whatever else in the client calls rand().
#include <cstdint>

namespace tal {

// 0..32767.
int PrimRand();
void SeedPrimRand(uint32_t seed);
// PrimRand() % modulus, 0 for a modulus of 0 or below.
inline int PrimRandMod(int modulus) { return modulus > 0 ? PrimRand() % modulus : 0; }

}  // namespace tal
