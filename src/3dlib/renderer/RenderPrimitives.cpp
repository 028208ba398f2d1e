#include "3dlib/renderer/RenderPrimitives.h"

#include <cstddef>

FogSettings g_fogSettings;

void RPFace::Init() { *this = RPFace{}; }

void RPFace::Init(TLVertex* vertexArray, int count) {
    *this = RPFace{};
    vertices = vertexArray;
    vertexCount = count;
}

void RPFace::SetVertexPosition(int index, const float xyzrhw[4]) {
    TLVertex& v = vertices[index];
    v.x = xyzrhw[0];
    v.y = xyzrhw[1];
    v.z = xyzrhw[2];
    v.rhw = xyzrhw[3];
}

void RPFace::AllocVertices(int triangles) { vertices = new TLVertex[static_cast<std::size_t>(triangles) * 3]; }

RPQuad::RPQuad() {
    vertices = quadVertices;
    vertexCount = 4;
    primitiveType = 5;
}

RPQuad::RPQuad(const RPQuad& other) : RPFace(other) {
    for (int i = 0; i < 4; ++i) quadVertices[i] = other.quadVertices[i];
    vertices = quadVertices;
}

RPQuad& RPQuad::operator=(const RPQuad& other) {
    RPFace::operator=(other);
    for (int i = 0; i < 4; ++i) quadVertices[i] = other.quadVertices[i];
    vertices = quadVertices;
    return *this;
}

LightmapQuad::LightmapQuad() {
    vertices = quadVertices;
    vertexCount = 4;
}

LightmapQuad::LightmapQuad(const LightmapQuad& other) : LightmapRP(other) {
    for (int i = 0; i < 4; ++i) quadVertices[i] = other.quadVertices[i];
    vertices = quadVertices;
}

LightmapQuad& LightmapQuad::operator=(const LightmapQuad& other) {
    LightmapRP::operator=(other);
    for (int i = 0; i < 4; ++i) quadVertices[i] = other.quadVertices[i];
    vertices = quadVertices;
    return *this;
}

namespace {

// The fog ramp of one vertex; start and range are read once per array.
inline uint32_t FogFactor(float rhw, float start, float range) {
    float d = (1.0f / rhw - 10.0f) / 1490.0f;
    // Equal start and end would divide by zero: the depth fraction is used as it is.
    if (range != 0.0f) d = (d - start) / range;
    // Written so that a NaN depth (rhw of 0 / 0) counts as near and never reaches the integer conversion.
    if (!(d > 0.0f)) d = 0.0f;
    if (d > 1.0f) d = 1.0f;
    const auto f = static_cast<uint32_t>((1.0f - d) * 255.0f);
    return f << 24;
}

template <typename Vertex>
void ApplyFog(Vertex* vertices, int count) {
    const float start = g_fogSettings.start;
    const float range = g_fogSettings.end - start;
    for (int i = 0; i < count; ++i) vertices[i].specular = FogFactor(vertices[i].rhw, start, range);
}

}  // namespace

uint32_t VertexFogFactor(float rhw) {
    return FogFactor(rhw, g_fogSettings.start, g_fogSettings.end - g_fogSettings.start);
}

void ApplyVertexFog(TLVertex* vertices, int count) { ApplyFog(vertices, count); }

void ApplyVertexFog(LightmapVertex* vertices, int count) { ApplyFog(vertices, count); }
