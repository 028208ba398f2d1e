/*
 * Lays a two-texture quad on the ground by projecting the corners of a half cell straight to the
 * screen. The caller first makes at least four vertices with AllocVertices and sets the textures
 * and both uv sets; RenderOnCell then fills the vertices and hands the face to the renderer. The
 * particle's own position, size and matrix play no part in this.
 */
#include "effect/object/CMultiTexParticle.h"

#include "3dlib/renderer/CRenderer.h"
#include "world/C3dGround.h"
#include "world/CView.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <new>

namespace {

// Pulls the cell just in front of the ground it lies on.
constexpr float kCellDepthLift = 1.0f / 32768.0f;

}  // namespace

CMultiTexParticle::CMultiTexParticle(float x, float y, float z, int32_t renderFlags)
    : CParticle(x, y, z, renderFlags) {}

// cellFace owns both arrays. CParticle forbids copying, so no second object can hold the same
// pointers.
CMultiTexParticle::~CMultiTexParticle() {
    delete[] cellFace.vertices;
    delete[] cellFace.indices;
}

// CParticle::Reset is not virtual, so a call through a CParticle pointer would skip this one. The
// vertices and both uv sets are kept; a new user must set its own uvs.
void CMultiTexParticle::Reset() {
    CParticle::Reset();
    textureA = nullptr;
    textureB = nullptr;
    uOffset = vOffset = 0.0f;
}

void CMultiTexParticle::AllocVertices(int32_t count) {
    delete[] cellFace.vertices;
    delete[] cellFace.indices;
    // Cleared before any early return, so the destructor cannot delete the old arrays again.
    cellFace.vertices = nullptr;
    cellFace.indices = nullptr;
    cellFace.indexCount = 0;
    cellFace.vertexCount = count;
    if (count <= 0) {
        cellFace.vertexCount = 0;
        return;
    }
    cellFace.vertices = new (std::nothrow) LightmapVertex[static_cast<size_t>(count)];
    // vertexCount keeps the requested count here, which is why RenderOnCell tests the pointer as
    // well.
    if (!cellFace.vertices) return;
    for (int32_t i = 0; i < count; ++i) {
        LightmapVertex& v = cellFace.vertices[i];
        v = LightmapVertex{};
        v.diffuse = 0xFFFFFFFFu;
        v.specular = 0xFFFFFFFFu;
    }
}

void CMultiTexParticle::RenderOnCell(int32_t cellX, int32_t cellY) {
    CWorld* world = tal::CurrentWorld();
    const C3dGround15* ground = world ? world->ground.get() : nullptr;
    tal::WorldHost* host = tal::GetWorldHost();
    const CView* view = host ? host->GetView() : nullptr;
    CRenderer* renderer = g_renderer;
    if (!ground || !view || !renderer) return;
    // A face whose four corners were never made has nowhere to put the cell.
    if (!cellFace.vertices || cellFace.vertexCount < 4) return;
    Vector3 corners[4];
    if (!ground->GetHalfCellQuad(cellX, cellY, corners)) return;

    cellFace.baseTexture = textureA;
    cellFace.lightmap = textureB;
    for (int k = 0; k < 4; ++k) {
        const float point[3] = {corners[k].x, corners[k].y, corners[k].z};
        TLVertex projected;
        renderer->ProjectVertex(point, view->viewMatrix, &projected);
        LightmapVertex& v = cellFace.vertices[k];
        v.x = projected.x;
        v.y = projected.y;
        v.z = projected.z - kCellDepthLift;
        v.rhw = projected.rhw;
        v.diffuse = 0xFFFFFFFFu;
        // The offset moves the first texture alone; the second stays fixed to the cell.
        v.tu1 = uvA[k][0] + uOffset;
        v.tv1 = uvA[k][1] + vOffset;
        v.tu2 = uvB[k][0];
        v.tv2 = uvB[k][1];
    }
    renderer->AddLightmapRP2(&cellFace);
}
