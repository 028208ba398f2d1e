#pragma once
// A two-texture quad laid on one ground cell.
#include "effect/object/CParticle.h"

class CMultiTexParticle : public CParticle {
public:
    CMultiTexParticle(float x, float y, float z, int32_t renderFlags);
    ~CMultiTexParticle() override;

    void Reset();
    // count two-texture vertices, white, at the origin; null when they could
    // not be made.
    void AllocVertices(int32_t count);
    void RenderOnCell(int32_t cellX, int32_t cellY);

    LightmapRP cellFace;
    CTexture* textureA = nullptr;
    CTexture* textureB = nullptr;
    float uvA[4][2] = {};
    float uvB[4][2] = {};
    float uOffset = 0.0f, vOffset = 0.0f;
};
