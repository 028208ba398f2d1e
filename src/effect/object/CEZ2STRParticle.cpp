#include "effect/object/CEZ2STRParticle.h"

CEZ2STRParticle::CEZ2STRParticle(float x, float y, float z, int32_t renderFlags) : CParticle(x, y, z, renderFlags) {}

CEZ2STRParticle::~CEZ2STRParticle() = default;

void CEZ2STRParticle::Reset() { CParticle::Reset(); }
