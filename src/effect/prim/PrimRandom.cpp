#include "effect/prim/PrimRandom.h"

namespace tal {
namespace {
// Effects are stepped and drawn on the game thread only.
uint32_t primRandState = 1;
}  // namespace

int PrimRand() {
    primRandState = primRandState * 214013u + 2531011u;
    return static_cast<int>((primRandState >> 16) & 0x7FFFu);
}

void SeedPrimRand(uint32_t seed) { primRandState = seed; }

}  // namespace tal
