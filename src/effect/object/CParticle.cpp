#include "effect/object/CParticle.h"

CParticle::CParticle(float x, float y, float z, int32_t flags)
    : renderFlags(flags), position{x, y, z}, submit(&SubmitToRenderer) {}

CParticle::~CParticle() = default;

void CParticle::Reset() {}
void CParticle::SetTexture(const char*) {}
void CParticle::SetColor(int16_t r, int16_t g, int16_t b) {
    if (r != -1) red = r;
    if (g != -1) green = g;
    if (b != -1) blue = b;
}
void CParticle::ResetQuad(TLVertex*) {}
TLVertex* CParticle::FillVertexColors(TLVertex* v, float, float, float, float) const { return v; }
uint32_t CParticle::PackedColor() const { return 0; }
void CParticle::BuildVertices(bool, float, float, float, float, bool) {}
void CParticle::BuildVerticesFrom(const ParticleDrawParams&) {}

void SubmitToRenderer(RPQuad*, int32_t) {}
