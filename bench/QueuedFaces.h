#pragma once
// What a frame has queued to the renderer: its face count, and its faces and
// ground as one triangle list.
#include "3dlib/renderer/CRenderer.h"
#include "3dlib/renderer/RenderPrimitives.h"

#include <cstddef>
#include <vector>

namespace tal::bench {

inline size_t QueuedFaces(const CRenderer& renderer) {
    size_t n = 0;
    for (int list = 0; list < CRenderer::kListCount; ++list) n += renderer.ListSize(list);
    return n;
}

// A face's vertices as a triangle list, whatever its primitive type.
inline void AppendFaceTriangles(const RPFace& rp, std::vector<LightmapVertex>& out) {
    auto put = [&](int k) {
        if (k < 0 || k >= rp.vertexCount) return;
        const TLVertex& v = rp.vertices[k];
        out.push_back({v.x, v.y, v.z, v.rhw, v.diffuse, v.specular, v.tu, v.tv, 0.5f / 256, 0.5f / 256});
    };
    if (!rp.vertices) return;
    const int n = rp.indexCount > 0 && rp.indices ? rp.indexCount : rp.vertexCount;
    auto at = [&](int i) { return rp.indexCount > 0 && rp.indices ? static_cast<int>(rp.indices[i]) : i; };
    if (rp.primitiveType == 5) {
        for (int i = 0; i + 2 < n; ++i)
            for (int k : {i, i + 1, i + 2}) put(at(k));
    } else {
        for (int i = 0; i + 2 < n; i += 3)
            for (int k : {i, i + 1, i + 2}) put(at(k));
    }
}

// Every queued face of the frame as the baseline's triangles.
inline std::vector<LightmapVertex> QueuedTriangles(const CRenderer& renderer) {
    std::vector<LightmapVertex> out;
    for (int list = 0; list < CRenderer::kListCount; ++list) {
        for (const RPFace* rp : renderer.FaceList(list))
            if (rp) AppendFaceTriangles(*rp, out);
        for (const KeyedRP& keyed : renderer.KeyedList(list))
            if (keyed.rp) AppendFaceTriangles(*keyed.rp, out);
    }
    return out;
}

// Every queued ground face (the lightmap lists) added to `out` as triangles.
inline void AppendQueuedGround(const CRenderer& renderer, std::vector<LightmapVertex>& out) {
    for (int list = 0; list < CRenderer::kListCount; ++list)
        for (const LightmapRP* rp : renderer.LightmapList(list)) {
            if (!rp || !rp->vertices) continue;
            const bool indexed = rp->indexCount > 0 && rp->indices;
            const int n = indexed ? rp->indexCount : rp->vertexCount;
            auto put = [&](int i) {
                const int k = indexed ? static_cast<int>(rp->indices[i]) : i;
                if (k >= 0 && k < rp->vertexCount) out.push_back(rp->vertices[k]);
            };
            const int step = rp->primitiveType == 5 ? 1 : 3;
            for (int i = 0; i + 2 < n; i += step)
                for (int k : {i, i + 1, i + 2}) put(k);
        }
}

}  // namespace tal::bench
