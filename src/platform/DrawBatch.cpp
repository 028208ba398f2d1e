/*
 * Copies the vertices of successive draw calls into one buffer and builds 32-bit triangle indices
 * only once a plain append no longer describes them. Start opens a batch, then each further call
 * needs a true Fits before Add. The form only moves forward, from single to list or indexed and
 * from list to indexed, until Clear or Start resets it.
 */
#include "platform/DrawBatch.h"

#include <cstring>
#include <numeric>
#include <utility>

namespace tal::platform::gpu {

bool DrawBatch::Joins(PrimitiveType type) { return type == PT_TRIANGLELIST || type == PT_TRIANGLESTRIP; }

void DrawBatch::Clear() {
    form_ = Form::kEmpty;
    calls_ = 0;
    vertexCount_ = 0;
    depthInRange_ = true;
    vertices_.clear();
    singleIndices_.clear();
    indices_.clear();
}

void DrawBatch::Start(uint32_t stride, PrimitiveType type, const void* vertices, uint32_t vertexCount,
                      const uint16_t* indices, uint32_t indexCount) {
    // Clear comes first because it resets the depth flag that NoteDepths can only lower; stride_
    // must also be set before NoteDepths steps through the vertices.
    Clear();
    form_ = Form::kSingle;
    stride_ = stride;
    calls_ = 1;
    vertexCount_ = vertexCount;
    const auto* bytes = static_cast<const uint8_t*>(vertices);
    vertices_.assign(bytes, bytes + size_t{vertexCount} * stride);
    NoteDepths(bytes, vertexCount);
    singleType_ = type;
    if (indices) singleIndices_.assign(indices, indices + indexCount);
}

// An empty batch fits nothing, so the first call has to go through Start. The stride is not
// compared: the new vertices are measured and later read with the batch's own.
bool DrawBatch::Fits(PrimitiveType type, uint32_t vertexCount) const {
    if (form_ == Form::kEmpty || !Joins(type)) return false;
    if (form_ == Form::kSingle && !Joins(singleType_)) return false;
    return vertices_.size() + size_t{vertexCount} * stride_ <= kMaxBytes;
}

void DrawBatch::Add(PrimitiveType type, const void* vertices, uint32_t vertexCount, const uint16_t* indices,
                    uint32_t indexCount) {
    const bool plainList = type == PT_TRIANGLELIST && !indices;
    if (form_ == Form::kSingle) {
        // Two unindexed triangle lists stay in order when appended, so no indices are needed yet.
        if (plainList && singleType_ == PT_TRIANGLELIST && singleIndices_.empty())
            form_ = Form::kList;
        else
            ToIndexed();
    } else if (form_ == Form::kList && !plainList) {
        ToIndexed();
    }
    // Taken before the count grows, since the new call's indices count from its own first vertex.
    // Any ToIndexed above also relies on vertexCount_ still covering just the earlier calls.
    const uint32_t base = vertexCount_;
    const auto* bytes = static_cast<const uint8_t*>(vertices);
    vertices_.insert(vertices_.end(), bytes, bytes + size_t{vertexCount} * stride_);
    NoteDepths(bytes, vertexCount);
    vertexCount_ += vertexCount;
    ++calls_;
    if (form_ == Form::kIndexed) AppendTriangles(base, type, indices ? indexCount : vertexCount, indices);
}

void DrawBatch::NoteDepths(const uint8_t* vertices, uint32_t vertexCount) {
    if (!depthInRange_ || stride_ < 12) return;
    for (uint32_t i = 0; i < vertexCount; ++i) {
        float z;
        std::memcpy(&z, vertices + size_t{i} * stride_ + 8, sizeof z);
        // Written so that a NaN counts as out of range.
        if (!(z >= 0.0f && z <= 1.0f)) {
            depthInRange_ = false;
            return;
        }
    }
}

void DrawBatch::ToIndexed() {
    indices_.clear();
    if (form_ == Form::kSingle) {
        const bool indexed = !singleIndices_.empty();
        AppendTriangles(0, singleType_, indexed ? static_cast<uint32_t>(singleIndices_.size()) : vertexCount_,
                        indexed ? singleIndices_.data() : nullptr);
    } else {
        indices_.resize(vertexCount_);
        std::iota(indices_.begin(), indices_.end(), 0u);
    }
    form_ = Form::kIndexed;
}

void DrawBatch::AppendTriangles(uint32_t base, PrimitiveType type, uint32_t count, const uint16_t* indices) {
    auto at = [base, indices](uint32_t j) { return base + (indices ? uint32_t{indices[j]} : j); };
    if (type == PT_TRIANGLELIST) {
        // Leftover indices that make no whole triangle are dropped: a count of 7 gives two
        // triangles.
        for (uint32_t j = 0; j + 2 < count; j += 3) indices_.insert(indices_.end(), {at(j), at(j + 1), at(j + 2)});
        return;
    }
    // With base 4 and four unindexed vertices, this gives (4, 5, 6) and then (6, 5, 7).
    for (uint32_t t = 0; t + 2 < count; ++t) {
        uint32_t a = at(t), b = at(t + 1);
        if (t & 1) std::swap(a, b);
        indices_.insert(indices_.end(), {a, b, at(t + 2)});
    }
}

}  // namespace tal::platform::gpu
