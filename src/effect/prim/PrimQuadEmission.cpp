#include "effect/prim/CEffectPrim.h"

void CEffectPrim::AddQuad(int&, int16_t, Vector3, Vector3, Vector3, Vector3, const Matrix&, int16_t, int8_t, bool,
                          uint8_t, uint8_t, uint8_t, float, float, float, float, uint8_t) {}
bool CEffectPrim::PassesEffectFilter() const { return true; }
void CEffectPrim::PushTrailSegment() {}
void CEffectPrim::RotateCorners(Vector3&, Vector3&, Vector3&, Vector3&, int, int) {}
void CEffectPrim::UpdateViewAngles() {}
CTexture* CEffectPrim::TextureAt(int index) const {
    return textures && index >= 0 && index < textureCount ? textures[index] : nullptr;
}
void MakeScreenVertex(TLVertex& out, const Matrix&, const Vector3&) { out = TLVertex{}; }
