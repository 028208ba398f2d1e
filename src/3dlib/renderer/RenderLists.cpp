/*
 * Collects a frame's primitives into numbered lists for drawing. Callers borrow records from the
 * pools, fill them and add them; flags choose the list, and fog is written and depth keys are read
 * at that moment, so vertices must be projected before the add. The lists hold pointers, not
 * copies, so records, vertices and callers' own faces must live until ClearRenderLists empties the
 * lists and rewinds the pools together.
 */
#include "3dlib/renderer/CRenderer.h"

#include <algorithm>
#include <functional>

CRenderer* g_renderer = nullptr;

namespace {

constexpr bool IsFaceList(int list) {
    return list == 0 || list == 1 || list == 2 || list == 7 || list == 15 || list == 18;
}
constexpr bool IsMeshList(int list) { return list == 12 || list == 13 || list == 14; }
constexpr bool IsLightmapList(int list) { return list == 16 || list == 17 || list == 21; }
constexpr bool IsKeyedList(int list) {
    return list >= 0 && list < CRenderer::kListCount && !IsFaceList(list) && !IsMeshList(list) &&
           !IsLightmapList(list);
}

// The keys of lists 4, 6 and 8 are the rhw of vertex 0; the other keyed
// lists take the mean of vertices 0 and 1.
constexpr bool KeyFromFirstVertex(int list) { return list == 4 || list == 6 || list == 8; }

float DepthKey(const RPFace* rp, bool firstVertexOnly) {
    // A primitive without vertices is kept (and skipped when drawn); it has no depth to read.
    if (!rp->vertices || rp->vertexCount < 1) return 0.0f;
    const float rhw0 = rp->vertices[0].rhw;
    float key = rhw0;
    // Halfway between the two: rhw 0.1 and 0.05 give 0.05 * 0.5 + 0.05 = 0.075. A larger key is
    // nearer.
    if (!firstVertexOnly && rp->vertexCount >= 2) key = (rhw0 - rp->vertices[1].rhw) * 0.5f + rp->vertices[1].rhw;
    // A NaN key would break the ordering the draw-time sort relies on.
    if (key != key) key = 0.0f;
    return key;
}

}  // namespace

CRenderer::CRenderer(tal::platform::gpu::Device* device, CDisplayDevice* display)
    : device_(device), display_(display) {
    for (int list = 0; list < kListCount; ++list) {
        if (IsFaceList(list)) faceLists_[list].reserve(kListReserve);
        else if (IsMeshList(list)) meshLists_[list].reserve(kListReserve);
        else if (IsLightmapList(list)) lightmapLists_[list].reserve(kListReserve);
        else keyedLists_[list].reserve(kListReserve);
    }
    vertices_.reserve(kVertexReserve);
    CreateSpareSheets();
}

CRenderer::~CRenderer() {
    // Order matters: this call puts locked 256 x 256 sheets back on the spare list, and the next
    // one deletes what is on that list.
    ReleaseSprSheets();
    ReleaseSpareSheets();
    // These records own heap arrays that survive Rewind, so the loop covers Size(), not just the
    // records borrowed this frame.
    for (size_t i = 0; i < lightmapHeaderPool_.Size(); ++i) {
        LightmapRP& rp = lightmapHeaderPool_[i];
        delete[] rp.vertices;
        delete[] rp.indices;
    }
}

// The first matching test wins, so the order is the priority: RP_BLEND with RP_ADDITIVE, RP_ZWRITE
// and RP_NOZTEST gives 9, not 11. Without RP_BLEND the additive and depth bits have no effect.
int CRenderer::ChooseList(uint32_t flags, uint8_t alphaTestPass) {
    if (!(flags & RP_BLEND)) {
        if (flags & RP_LMBASE) return 1;
        if (flags & RP_LMPASS2) return 2;
        if (flags & RP_WRAP) return 7;
        return 0;
    }
    if (flags & RP_STAGEMODE) return (flags & RP_EARLY) ? 18 : 15;
    if (flags & RP_ADDITIVE) {
        if (flags & RP_ZWRITE) return 9;
        if (flags & RP_NOZTEST) return 11;
        return 10;
    }
    if (flags & RP_ALPHAREF) return 20;
    if (flags & RP_ZWRITE) return 3;
    if (flags & RP_NOZTEST) return (flags & RP_EARLY) ? 19 : 5;
    if (flags & RP_WRAP) return 8;
    return alphaTestPass == 1 ? 4 : 6;
}

void CRenderer::AddRP(RPFace* rp, uint32_t flags) {
    if (!rp) return;
    if (vertexFog) ApplyVertexFog(rp->vertices, rp->vertices ? rp->vertexCount : 0);
    const int list = ChooseList(flags, rp->alphaTestPass);
    if (IsFaceList(list)) faceLists_[list].push_back(rp);
    else {
        std::vector<KeyedRP>& keyed = keyedLists_[list];
        // The list position goes in with the key so that equal depths can still be told apart by
        // queue order.
        keyed.push_back({DepthKey(rp, KeyFromFirstVertex(list)), static_cast<uint32_t>(keyed.size()), rp});
    }
}

void CRenderer::AddRPs(RPFace* const* rps, size_t count, uint32_t flags) {
    // Unless fog is to be written or the primitives' alpha-test pass picks
    // the list, the whole batch goes to one keyed list.
    const int list = ChooseList(flags, 1);
    // Asking ChooseList with both pass values shows whether the pass matters: RP_BLEND alone gives
    // 4 and 6, so the primitives are added singly; with RP_ADDITIVE as well, both give 10.
    if (vertexFog || list != ChooseList(flags, 0) || !IsKeyedList(list)) {
        for (size_t i = 0; i < count; ++i) AddRP(rps[i], flags);
        return;
    }
    std::vector<KeyedRP>& keyed = keyedLists_[list];
    const bool firstVertexOnly = KeyFromFirstVertex(list);
    for (size_t i = 0; i < count; ++i)
        if (rps[i]) keyed.push_back({DepthKey(rps[i], firstVertexOnly), static_cast<uint32_t>(keyed.size()), rps[i]});
}

void CRenderer::AddFace(TriFace* face, uint32_t flags) {
    RPFace* rp = facePool_.Borrow();
    rp->vertices = face->vertices;
    rp->vertexCount = 3;
    rp->texture = face->texture;
    rp->srcBlend = face->srcBlend;
    rp->destBlend = face->destBlend;
    rp->stageMode = 0;
    rp->indexCount = 0;
    AddRP(rp, flags);
}

RPFace* CRenderer::BorrowPolyRP() {
    RPFace* rp = facePool_.Borrow();
    rp->indexCount = 0;
    return rp;
}

RPQuad* CRenderer::BorrowQuadRP() { return quadPool_.Borrow(); }

LightmapQuad* CRenderer::BorrowLightmapQuad() { return lightmapQuadPool_.Borrow(); }

// The record may still hold arrays from an earlier frame; reuse them or delete[] them before
// replacing, since the destructor frees only what is there at the end.
LightmapRP* CRenderer::BorrowLightmapRP() { return lightmapHeaderPool_.Borrow(); }

// Growth moves the array and repairs only headers borrowed from facePool_, so store the result in
// such a header before the next call; any other copy of the pointer goes stale.
TLVertex* CRenderer::ReserveVertices(int n) {
    if (n < 0) return nullptr;
    const size_t count = static_cast<size_t>(n);
    const size_t size = vertices_.size();
    if (vertices_.capacity() < size + count) {
        // Geometric growth: a frame that keeps reserving past the capacity
        // copies the array (and re-points the faces) a logarithmic number of times.
        std::vector<TLVertex> grown;
        // With 1,000 of 1,024 used, asking for 100 reserves 2,048, not 1,100.
        grown.reserve(std::max(size + count, vertices_.capacity() * 2));
        grown.assign(vertices_.begin(), vertices_.end());
        const TLVertex* oldBegin = vertices_.data();
        const TLVertex* oldEnd = oldBegin + size;
        // Headers from AddFace point into other arrays; std::less orders unrelated pointers, which
        // the built-in operator does not guarantee.
        std::less<const TLVertex*> before;
        for (size_t i = 0; i < facePool_.Borrowed(); ++i) {
            RPFace& face = facePool_[i];
            if (face.vertices && !before(face.vertices, oldBegin) && before(face.vertices, oldEnd))
                face.vertices = grown.data() + (face.vertices - oldBegin);
        }
        // The swap exchanges the buffers without moving them, so the pointers just written into
        // the headers stay valid.
        vertices_.swap(grown);
    }
    vertices_.resize(size + count);
    return vertices_.data() + size;
}

void CRenderer::AddLightmapRP(LightmapRP* rp, int selector) {
    if (!rp || (selector != 0 && selector != 1)) return;
    if (vertexFog && rp->vertices) ApplyVertexFog(rp->vertices, rp->vertexCount);
    lightmapLists_[selector == 0 ? 16 : 17].push_back(rp);
}

void CRenderer::AddLightmapRP2(LightmapRP* rp) {
    if (!rp) return;
    // Unlike in AddLightmapRP, fog is written here whatever vertexFog says.
    if (rp->vertices) ApplyVertexFog(rp->vertices, rp->vertexCount);
    lightmapLists_[21].push_back(rp);
}

void CRenderer::AddMeshRP(MeshRP* m, uint32_t flags) {
    if (!m) return;
    // Bit 0x1 wins when both are set, so flags of 3 go to list 13.
    if (flags & 0x1) meshLists_[13].push_back(m);
    else if (flags & 0x2) meshLists_[14].push_back(m);
    else meshLists_[12].push_back(m);
}

void CRenderer::ClearRenderLists() {
    // Effects removed during the frame go only now: the frame's primitives may point into them.
    if (flushDeletedEffects_) flushDeletedEffects_();
    // Clearing keeps the capacity, so later frames of the same size need no new list storage.
    for (int list = 0; list < kListCount; ++list) {
        faceLists_[list].clear();
        keyedLists_[list].clear();
        meshLists_[list].clear();
        lightmapLists_[list].clear();
    }
    vertices_.clear();
    facePool_.Rewind();
    quadPool_.Rewind();
    lightmapQuadPool_.Rewind();
    lightmapHeaderPool_.Rewind();
}

size_t CRenderer::ListSize(int list) const {
    if (IsFaceList(list)) return faceLists_[list].size();
    if (IsMeshList(list)) return meshLists_[list].size();
    if (IsLightmapList(list)) return lightmapLists_[list].size();
    if (IsKeyedList(list)) return keyedLists_[list].size();
    return 0;
}

size_t CRenderer::ListCapacity(int list) const {
    if (IsFaceList(list)) return faceLists_[list].capacity();
    if (IsMeshList(list)) return meshLists_[list].capacity();
    if (IsLightmapList(list)) return lightmapLists_[list].capacity();
    if (IsKeyedList(list)) return keyedLists_[list].capacity();
    return 0;
}
