#pragma once
// Screen-space render primitives: the vertex records the device reads as
// vertex data, the primitive headers every drawing subsystem fills, and the
// per-vertex fog factor written into them when they are queued.
#include "3dlib/Matrix.h"

#include <cstdint>

class CTexture;

namespace tal::platform::gpu {
class VertexBuffer;
}

// A transformed and lit vertex (layout 0x1C4). The device reads arrays of it
// directly, so size and field order are fixed.
struct TLVertex {
    float x = 0.0f, y = 0.0f;  // screen pixels
    float z = 0.0f;            // depth-buffer value 0..1
    float rhw = 0.0f;          // 1 / view depth
    uint32_t diffuse = 0;      // ARGB
    uint32_t specular = 0xFF000000;  // alpha byte: fog factor (255 = no fog)
    float tu = 0.0f, tv = 0.0f;
};
static_assert(sizeof(TLVertex) == 32);

// A transformed vertex with a second texture coordinate pair for the
// lightmap (layout 0x2C4).
struct LightmapVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f, rhw = 0.0f;
    uint32_t diffuse = 0;
    uint32_t specular = 0xFF000000;
    float tu1 = 0.0f, tv1 = 0.0f;  // base texture
    float tu2 = 0.0f, tv2 = 0.0f;  // lightmap
};
static_assert(sizeof(LightmapVertex) == 40);

// The render-primitive header.
struct RPFace {
    TLVertex* vertices = nullptr;  // not owned, except after AllocVertices
    int32_t vertexCount = 0;
    CTexture* texture = nullptr;   // stage 0; null draws untextured
    uint16_t* indices = nullptr;
    int32_t indexCount = 0;        // 0: non-indexed drawing
    uint8_t alphaTestPass = 1;     // 1: a default translucent primitive goes to list 4, else list 6
    int32_t srcBlend = 0;          // blend factors and stage mode of the stage-mode lists
    int32_t destBlend = 0;
    int32_t stageMode = 0;
    int32_t primitiveType = 4;     // 4 triangle list, 5 triangle strip

    void Init();
    void Init(TLVertex* vertexArray, int count);
    // x, y, z, rhw as the projection produces them.
    void SetVertexPosition(int index, const float xyzrhw[4]);
    // 3 x triangles default vertices on the heap for a primitive its owner
    // keeps for good; the caller sets vertexCount and frees them with delete[].
    void AllocVertices(int triangles);
};

// A header with its four vertices inline (a triangle strip).
struct RPQuad : RPFace {
    TLVertex quadVertices[4];

    RPQuad();
    RPQuad(const RPQuad& other);
    RPQuad& operator=(const RPQuad& other);
};

struct LightmapRP {
    LightmapVertex* vertices = nullptr;
    int32_t vertexCount = 0;
    uint16_t* indices = nullptr;
    int32_t indexCount = 0;
    CTexture* baseTexture = nullptr;
    CTexture* lightmap = nullptr;
    int32_t primitiveType = 5;
};

struct LightmapQuad : LightmapRP {
    LightmapVertex quadVertices[4];

    LightmapQuad();
    LightmapQuad(const LightmapQuad& other);
    LightmapQuad& operator=(const LightmapQuad& other);
};

// The caller's triangle record taken by CRenderer::AddFace.
struct TriFace {
    TLVertex vertices[3];
    CTexture* texture = nullptr;
    int32_t srcBlend = 0;
    int32_t destBlend = 0;
};

// Geometry kept in a device vertex buffer, drawn through the world transform.
struct MeshRP {
    Matrix world;
    tal::platform::gpu::VertexBuffer* vertexBuffer = nullptr;
    int32_t firstVertex = 0;
    int32_t vertexCount = 0;
    uint16_t* indices = nullptr;  // only for CRenderer::DrawIndexedMeshRP
    int32_t indexCount = 0;
    CTexture* texture = nullptr;
};

// Flag bits of CRenderer::AddRP; other bits are ignored.
enum RPFlags : uint32_t {
    RP_BLEND = 0x0001,
    RP_ADDITIVE = 0x0002,
    RP_STAGEMODE = 0x0004,
    RP_EARLY = 0x0008,
    RP_ALPHAREF = 0x0010,
    RP_WRAP = 0x0020,
    RP_ZWRITE = 0x0100,
    RP_NOZTEST = 0x0200,
    RP_LMBASE = 0x0800,
    RP_LMPASS2 = 0x1000,
};

// Fog of the program, one instance: the game mode fills colour, density,
// start and end (fractions of the depth range 10..1500) from the map's fog
// entry before CRenderer::SetFog(true).
struct FogSettings {
    uint32_t mode = 0;       // 3 = linear
    uint32_t colour = 0;     // ARGB
    float density = 0.0f;
    float start = 0.0f;
    float end = 0.0f;
    int32_t rangeFog = 0;
};
extern FogSettings g_fogSettings;

// The specular value (fog factor in the alpha byte, colour bytes 0) of one
// vertex at 1 / rhw, from the shared fog start and end.
uint32_t VertexFogFactor(float rhw);
void ApplyVertexFog(TLVertex* vertices, int count);
void ApplyVertexFog(LightmapVertex* vertices, int count);
