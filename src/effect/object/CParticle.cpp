/*
 * Holds the state of one quad and turns it into a screen-space primitive. An effect sets the
 * texture, colour, corners and localMatrix, then calls BuildVertices, which colours the corners,
 * projects a copy of them through the current view and submits it. The local corners in vertices
 * survive drawing, so an effect may draw again without rebuilding them.
 */
#include "effect/object/CParticle.h"

#include "3dlib/CTexMgr.h"
#include "3dlib/TrigTables.h"
#include "3dlib/renderer/CRenderer.h"
#include "world/CView.h"
#include "world/WorldHost.h"

namespace {

// Corners 0 and 2 are the left side, 0 and 1 the y +1 side. FillVertexColors relies on this order
// to give out u and v.
constexpr float kParticleUnitQuad[4][3] = {{-1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, {-1.0f, -1.0f, 1.0f}, {1.0f, -1.0f, 1.0f}};

}  // namespace

float ParticleRadians(float degrees) { return degrees / 180.0f * kTablePi; }

// Without a renderer or a primitive the call does nothing.
void SubmitToRenderer(RPQuad* primitive, int32_t flags) {
    if (g_renderer && primitive) g_renderer->AddRP(primitive, static_cast<uint32_t>(flags));
}

CParticle::CParticle(float x, float y, float z, int32_t flags)
    : renderFlags(flags), position{x, y, z}, localMatrix(kIdentityMatrix), submit(&SubmitToRenderer) {
    ResetQuad(vertices);
}

CParticle::~CParticle() = default;

// Leaves position, velocity, renderFlags, effectId, state, index, counter, auxVector and the
// iParam, fParam and bParam values as the last user had them, so an effect must set those it
// reads.
void CParticle::Reset() {
    texture = nullptr;
    size = 1.0f;
    red = green = blue = 255;
    alpha = 255;
    speed = 0.0f;
    angle = 0.0f;
    life = 0.0f;
    offset[0] = offset[1] = offset[2] = 0.0f;
    age = 0;
    optionFlags = 0;
    for (TLVertex& v : quad.quadVertices) v = TLVertex{};
    localMatrix = kIdentityMatrix;
    ResetQuad(vertices);
    for (float(&extra)[3] : cornerExtra) extra[0] = extra[1] = extra[2] = 0.0f;
    srcBlend = 5;
    destBlend = 2;
    depthBias = 0.0f;
    submit = &SubmitToRenderer;
}

void CParticle::SetTexture(const char* name) { texture = name ? CTexMgr::GetInstance().GetTexture(name, 0, 0) : nullptr; }

// Each component is tested by itself; -1 can therefore not be stored as a colour value.
void CParticle::SetColor(int16_t r, int16_t g, int16_t b) {
    if (r != -1) red = r;
    if (g != -1) green = g;
    if (b != -1) blue = b;
}

void CParticle::ResetQuad(TLVertex vertexArray[4]) {
    for (int k = 0; k < 4; ++k) {
        vertexArray[k].x = kParticleUnitQuad[k][0];
        vertexArray[k].y = kParticleUnitQuad[k][1];
        vertexArray[k].z = kParticleUnitQuad[k][2];
    }
}

TLVertex* CParticle::FillVertexColors(TLVertex vertexArray[4], float vTop, float vBottom, float uLeft,
                                      float uRight) const {
    const uint32_t colour = PackedColor();
    for (int k = 0; k < 4; ++k) {
        vertexArray[k].diffuse = colour;
        vertexArray[k].tu = (k == 0 || k == 2) ? uLeft : uRight;
        vertexArray[k].tv = k < 2 ? vTop : vBottom;
    }
    return vertexArray;
}

uint32_t CParticle::PackedColor() const {
    // Components are widened with their sign and not masked: out-of-range
    // values spill into the neighbouring bytes.
    auto wide = [](int32_t c) { return static_cast<uint32_t>(c); };
    // Alpha ends in the top byte: alpha 255 with colour 255, 100, 100 packs to 0xFFFF6464. A red
    // of 256 would set the lowest bit of alpha.
    uint32_t colour = wide(alpha);
    colour = (colour << 8) | wide(red);
    colour = (colour << 8) | wide(green);
    colour = (colour << 8) | wide(blue);
    return colour;
}

void CParticle::BuildVertices(bool worldQuad, float vTop, float vBottom, float uLeft, float uRight, bool writeDepth) {
    bool anyCorner = false;
    // A quad with all four corners at the origin counts as empty and is not drawn.
    for (const TLVertex& v : vertices) anyCorner = anyCorner || !(v.x == 0.0f && v.y == 0.0f && v.z == 0.0f);
    if (!anyCorner) return;
    FillVertexColors(vertices, vTop, vBottom, uLeft, uRight);
    // Projection overwrites its target, so it works on this copy and the local corners stay
    // intact.
    for (int k = 0; k < 4; ++k) quad.quadVertices[k] = vertices[k];
    quad.vertices = quad.quadVertices;

    tal::WorldHost* host = tal::GetWorldHost();
    const CView* view = host ? host->GetView() : nullptr;
    if (!view || !g_renderer) return;
    Matrix transform = localMatrix;
    // A world quad has its whole placement in localMatrix. The others are turned to the camera's
    // longitude and then moved, in that order, or the turn would swing them around the world
    // origin.
    if (!worldQuad) {
        transform.AppendYRotation(ParticleRadians(view->longitude));
        transform.AppendTranslation({position[0], position[1], position[2]});
    }
    transform.Multiply(transform, view->viewMatrix);

    for (int k = 0; k < 4; ++k) {
        const float corner[3] = {vertices[k].x, vertices[k].y, vertices[k].z};
        TLVertex& out = quad.quadVertices[k];
        g_renderer->ProjectVertex(corner, transform, &out);
        // The bias goes in before the depth is derived, so z follows the biased value; without
        // writeDepth z is simply 0.
        out.rhw += depthBias;
        out.z = writeDepth ? RhwToZ(out.rhw) : 0.0f;
    }
    quad.texture = texture;
    quad.srcBlend = srcBlend;
    quad.destBlend = destBlend;
    SubmitToRenderer(&quad, renderFlags);
}

void CParticle::BuildVerticesFrom(const ParticleDrawParams& params) {
    BuildVertices(params.worldQuad != 0, params.vTop, params.vBottom, params.uLeft, params.uRight,
                  params.writeDepth != 0);
}
