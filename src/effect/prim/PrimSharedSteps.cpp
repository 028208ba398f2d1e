#include "effect/prim/CEffectPrim.h"

void CEffectPrim::StepAlpha() {}
bool CEffectPrim::StepTextureFrame() { return true; }
bool CEffectPrim::StepSpriteFrame() { return true; }
void CEffectPrim::CopyToSegments() {}
void CEffectPrim::GetOwnerColor(uint8_t&, uint8_t&, uint8_t&) const {}
void CEffectPrim::AddStripQuad(int&, int, int16_t, int16_t, const Vector3&, const Vector3&, const Vector3&,
                               const Vector3&, const Matrix&, uint8_t) {}
uint32_t CEffectPrim::PackColor() const { return 0; }
void FloatVectorAngle(float, float, uint16_t& angle) { angle = 180; }
