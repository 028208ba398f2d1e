/*
 * Works out where each field of a vertex lies and keeps vertices in CPU memory with a GL buffer
 * behind them. The layout's stride sizes the CPU copy, Lock marks it changed, and Upload then
 * sends it whole.
 */
#include "platform/GlVertexBuffer.h"

namespace tal::platform::gpu {

// out is reset first, so a refused layout still overwrites it, leaving stride 0.
bool LayoutOf(uint32_t fvf, bool screen, VertexLayout& out) {
    out = {};
    out.fvf = fvf;
    if (screen) {
        if (fvf != kFvfScreen && fvf != kFvfScreen2) return false;
        out.positionSize = 4;
        out.diffuse = 16;
        out.specular = 20;
        out.uv0 = 24;
        if (fvf == kFvfScreen2) out.uv1 = 32;
        out.stride = fvf == kFvfScreen2 ? 40 : 32;
        return true;
    }
    const uint32_t known = FVF_XYZ | FVF_NORMAL | FVF_DIFFUSE | FVF_SPECULAR | FVF_TEX1 | FVF_TEX2;
    // FVF_TEX1 | FVF_TEX2 would be a count of three pairs.
    if ((fvf & ~known) != 0 || (fvf & FVF_XYZ) == 0 || (fvf & (FVF_TEX1 | FVF_TEX2)) == (FVF_TEX1 | FVF_TEX2))
        return false;
    // Fields are packed in this fixed order after the 12-byte position: normal, diffuse and
    // FVF_TEX2 give offsets 12, 24, 28 and 36, stride 44.
    int offset = 12;
    if (fvf & FVF_NORMAL) out.normal = offset, offset += 12;
    if (fvf & FVF_DIFFUSE) out.diffuse = offset, offset += 4;
    if (fvf & FVF_SPECULAR) out.specular = offset, offset += 4;
    if (fvf & (FVF_TEX1 | FVF_TEX2)) out.uv0 = offset, offset += 8;
    if (fvf & FVF_TEX2) out.uv1 = offset, offset += 8;
    out.stride = static_cast<uint32_t>(offset);
    return true;
}

GlVertexBuffer::GlVertexBuffer(std::shared_ptr<GlShared> shared, const VertexLayout& layout, uint32_t vertexCount)
    : shared_(std::move(shared)), layout_(layout), count_(vertexCount),
      bytes_(static_cast<size_t>(vertexCount) * layout.stride, 0) {}

// The name is queued instead of deleted, since a GL call needs the context current on this thread.
GlVertexBuffer::~GlVertexBuffer() {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    if (id_ && shared_->deviceAlive) {
        shared_->deadBuffers.push_back(id_);
        shared_->hasDead = true;
    }
}

uint8_t* GlVertexBuffer::Lock() {
    dirty_ = true;
    return bytes_.data();
}

GLuint GlVertexBuffer::Upload() {
    if (id_ == 0) glGenBuffers(1, &id_);
    glBindBuffer(GL_ARRAY_BUFFER, id_);
    // dirty_ starts true, so the first call also allocates the storage.
    if (dirty_) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes_.size()), bytes_.data(), GL_STATIC_DRAW);
        dirty_ = false;
    }
    return id_;
}

}  // namespace tal::platform::gpu
