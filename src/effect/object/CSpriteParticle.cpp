#include "effect/object/CSpriteParticle.h"

CSpriteParticle::CSpriteParticle(float x, float y, float z, int32_t renderFlags) : CParticle(x, y, z, renderFlags) {}

CSpriteParticle::~CSpriteParticle() = default;

void CSpriteParticle::Reset() { CParticle::Reset(); }
void CSpriteParticle::SetSprite(const char*) {}
void CSpriteParticle::SetAction(const char*) {}
void CSpriteParticle::Render() {}
