#include "effect/object/CMultiTexParticle.h"

CMultiTexParticle::CMultiTexParticle(float x, float y, float z, int32_t renderFlags)
    : CParticle(x, y, z, renderFlags) {}

CMultiTexParticle::~CMultiTexParticle() = default;

void CMultiTexParticle::Reset() { CParticle::Reset(); }
void CMultiTexParticle::AllocVertices(int32_t) {}
void CMultiTexParticle::RenderOnCell(int32_t, int32_t) {}
