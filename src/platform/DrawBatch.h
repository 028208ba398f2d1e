#pragma once
// Consecutive screen draws that share their whole state, gathered to be
// drawn as one: their vertices one after the other and, once a second call
// joins, their triangles as one triangle list. A strip's triangles keep the
// vertex order the GPU gives them in a strip (odd triangles swap their first
// two), so the merged draw rasterises exactly as the separate calls did.
// No OpenGL here.
#include "platform/GpuTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tal::platform::gpu {

class DrawBatch {
public:
    // Vertex bytes a batch gathers at most: the stream buffer takes a whole
    // batch without growing, and a batch never waits long to be drawn.
    static constexpr size_t kMaxBytes = size_t{1} << 20;

    enum class Form {
        kEmpty,
        kSingle,   // one call, drawn as it came: its type, its 16-bit indices if any
        kList,     // triangle lists without indices, vertices in order
        kIndexed,  // triangles by 32-bit indices into the vertices
    };

    // Triangle lists and strips join batches; other types are drawn alone.
    static bool Joins(PrimitiveType type);

    // Empties the batch; its memory is kept for the next.
    void Clear();
    // Begins the batch with one call (vertices of stride bytes; indices null
    // and indexCount 0 for a call without indices). The caller has checked
    // that the counts make primitives and that the indices are in range.
    void Start(uint32_t stride, PrimitiveType type, const void* vertices, uint32_t vertexCount,
               const uint16_t* indices, uint32_t indexCount);
    // Whether a call may join: both it and the batch are of joining types and
    // the vertices stay within kMaxBytes.
    bool Fits(PrimitiveType type, uint32_t vertexCount) const;
    // Joins a call that Fits.
    void Add(PrimitiveType type, const void* vertices, uint32_t vertexCount, const uint16_t* indices,
             uint32_t indexCount);

    Form GetForm() const { return form_; }
    uint32_t Calls() const { return calls_; }
    uint32_t Stride() const { return stride_; }
    const uint8_t* Vertices() const { return vertices_.data(); }
    size_t VertexBytes() const { return vertices_.size(); }
    uint32_t VertexCount() const { return vertexCount_; }
    // kSingle: the call's type and its indices (empty without).
    PrimitiveType SingleType() const { return singleType_; }
    const std::vector<uint16_t>& SingleIndices() const { return singleIndices_; }
    // kIndexed: the triangle list.
    const std::vector<uint32_t>& Indices() const { return indices_; }
    // Whether every vertex's z (the third float of a screen vertex) lies in
    // 0..1, where clamping the depth changes nothing.
    bool DepthInRange() const { return depthInRange_; }

private:
    // The triangles of one call whose vertices begin at base, as list indices.
    void AppendTriangles(uint32_t base, PrimitiveType type, uint32_t count, const uint16_t* indices);
    void ToIndexed();
    void NoteDepths(const uint8_t* vertices, uint32_t vertexCount);

    Form form_ = Form::kEmpty;
    uint32_t stride_ = 0;
    uint32_t calls_ = 0;
    uint32_t vertexCount_ = 0;
    bool depthInRange_ = true;
    std::vector<uint8_t> vertices_;
    PrimitiveType singleType_ = PT_TRIANGLELIST;
    std::vector<uint16_t> singleIndices_;
    std::vector<uint32_t> indices_;
};

}  // namespace tal::platform::gpu
