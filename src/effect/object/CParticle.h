#pragma once
// The drawable unit of most effect kinds: one textured quad with a position,
// a colour, a size and kind-defined values. Kinds take particles from the
// pools (CEffectMemoryMgr.h), never with new, and give them back there.
#include <cstdint>

#include "3dlib/Matrix.h"
#include "3dlib/renderer/RenderPrimitives.h"
#include "effect/object/CEffect.h"

class CTexture;

struct ParticleDrawParams {
    uint8_t worldQuad = 0;
    float vTop = 0.0f;
    float vBottom = 1.0f;
    float uLeft = 0.0f;
    float uRight = 1.0f;
    uint8_t spare = 0;
    uint8_t writeDepth = 0;
};

class CParticle {
public:
    CParticle(float x, float y, float z, int32_t renderFlags);
    virtual ~CParticle();
    CParticle(const CParticle&) = delete;
    CParticle& operator=(const CParticle&) = delete;

    // What a pool does before handing the object out again.
    void Reset();
    void SetTexture(const char* name);
    // -1 leaves a component unchanged.
    void SetColor(int16_t red, int16_t green, int16_t blue);
    static void ResetQuad(TLVertex vertices[4]);
    TLVertex* FillVertexColors(TLVertex vertices[4], float vTop, float vBottom, float uLeft, float uRight) const;
    uint32_t PackedColor() const;
    void BuildVertices(bool worldQuad, float vTop, float vBottom, float uLeft, float uRight, bool writeDepth);
    void BuildVerticesFrom(const ParticleDrawParams& params);

    // Kind-defined where not said.
    int32_t effectId = 0;
    int32_t state = 0;
    int32_t index = 0;
    int32_t counter = 0;
    CTexture* texture = nullptr;
    int32_t renderFlags;
    float size = 1.0f;
    float position[3];
    float velocity[3] = {0.0f, 0.0f, 0.0f};
    int16_t red = 255, green = 255, blue = 255;
    int32_t alpha = 255;
    int32_t iParam0 = 0, iParam1 = 0, iParam2 = 0;
    float fParam0 = 0.0f, fParam1 = 0.0f, fParam2 = 0.0f, fParam3 = 0.0f, fParam4 = 0.0f, fParam5 = 0.0f,
          fParam6 = 0.0f, fParam7 = 0.0f, fParam8 = 0.0f;
    float fParam9 = 0.0f;
    uint8_t bParam0 = 0, bParam1 = 0;
    float speed = 0.0f;
    float angle = 0.0f;  // degrees
    // Seconds; -1 marks a finished sprite or `.str` particle.
    float life = 0.0f;
    float offset[3] = {0.0f, 0.0f, 0.0f};
    float auxVector[3] = {0.0f, 0.0f, 0.0f};
    int32_t age = 0;
    // 0x200: a sprite particle takes each layer's colour.
    uint32_t optionFlags = 0;
    RPQuad quad;
    Matrix matrix2{};
    Matrix localMatrix;
    // Before drawing, x, y, z hold the corner in local space.
    TLVertex vertices[4];
    float cornerExtra[4][3] = {};
    int32_t srcBlend = 5;
    int32_t destBlend = 2;
    int32_t poolIndex = 0;
    float depthBias = 0.0f;
    SubmitFunction submit;
    // Set while the object waits in its pool's free list: a second free of
    // the same particle is refused instead of handing it out twice later.
    uint8_t inPool = 0;
};

// The default submission: CRenderer::AddRP.
void SubmitToRenderer(RPQuad* primitive, int32_t flags);
// Degrees to radians with the float pi the effects use (3.141592).
float ParticleRadians(float degrees);
