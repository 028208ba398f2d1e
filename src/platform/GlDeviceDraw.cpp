/*
 * Checks draw calls, then sends them to GL by one of two paths. Screen draws, whose vertices come
 * from the caller's memory, gather in batch_ while their state equals batchState_, and FlushBatch
 * turns them into one GL draw. Draws from vertex buffers flush that batch first, which keeps the
 * order of the calls, and are then issued at once. On both paths UseVertexSource, ApplyState and
 * UseDepthClamp bring GL in line with the draw, and the values kept in applied_ spare GL calls
 * that would change nothing.
 */
#include "platform/GlDevice.h"

#include <cstdio>

namespace tal::platform::gpu {
namespace {

// More than any frame draws in one call; larger counts are a caller's fault.
constexpr uint32_t kMaxDrawCount = 1u << 22;

GLenum PrimitiveMode(PrimitiveType type) {
    switch (type) {
    case PT_POINTLIST: return GL_POINTS;
    case PT_LINELIST: return GL_LINES;
    case PT_LINESTRIP: return GL_LINE_STRIP;
    case PT_TRIANGLELIST: return GL_TRIANGLES;
    case PT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    case PT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
    }
    // Not reached by the draw calls, since CheckPrimitive has already refused other types.
    return GL_TRIANGLES;
}

// With a buffer bound, GL reads its pointer arguments as byte offsets into that buffer.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

// The count is of vertices, or of indices for an indexed call. Lists must come out even: 7 is
// refused for a triangle list (7 % 3 = 1), while a strip of 7 passes and makes 5 triangles.
bool GlDevice::CheckPrimitive(const char* call, PrimitiveType type, uint32_t count) {
    bool ok = false;
    switch (type) {
    case PT_POINTLIST: ok = count >= 1; break;
    case PT_LINELIST: ok = count >= 2 && count % 2 == 0; break;
    case PT_LINESTRIP: ok = count >= 2; break;
    case PT_TRIANGLELIST: ok = count >= 3 && count % 3 == 0; break;
    case PT_TRIANGLESTRIP:
    case PT_TRIANGLEFAN: ok = count >= 3; break;
    default: return Fail(std::string(call) + ": unknown primitive type " + std::to_string(type));
    }
    // The limit also keeps the later casts to GLsizei in range.
    if (count > kMaxDrawCount) ok = false;
    if (!ok)
        return Fail(std::string(call) + ": " + std::to_string(count) + " vertices do not make primitives of type " +
                    std::to_string(type));
    if (lost_) return Fail(std::string(call) + ": the device was lost");
    return true;
}

// Runs after CheckPrimitive, which has bounded indexCount. With 4 vertices, index 3 passes and
// index 4 fails; GL itself would read past the vertices instead of reporting it.
bool GlDevice::CheckIndices(const char* call, const uint16_t* indices, uint32_t indexCount, uint32_t vertexCount) {
    if (!indices) return Fail(std::string(call) + ": no indices");
    for (uint32_t i = 0; i < indexCount; ++i)
        if (indices[i] >= vertexCount)
            return Fail(std::string(call) + ": index " + std::to_string(indices[i]) + " at " + std::to_string(i) +
                        " is beyond the " + std::to_string(vertexCount) + " vertices");
    return true;
}

// The format is compared as well as the buffer, because the one stream buffer carries vertices of
// different formats. The bind has to come first: glVertexAttribPointer ties the attribute to the
// buffer bound at that moment.
void GlDevice::UseVertexSource(GLuint buffer, const VertexLayout& layout) {
    if (buffer == applied_.vertexBuffer && layout.fvf == applied_.vertexFvf) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const GLsizei stride = static_cast<GLsizei>(layout.stride);
    glEnableVertexAttribArray(kAttrPosition);
    glVertexAttribPointer(kAttrPosition, layout.positionSize, GL_FLOAT, GL_FALSE, stride, Offset(0));
    // Missing fields read as constants: no normal, white diffuse, a specular
    // whose fog factor means no fog, texture coordinates (0, 0).
    auto attribute = [stride](GLuint slot, int offset, GLint size, GLenum type, GLboolean normalized, float x,
                              float y, float z, float w) {
        // A negative offset marks a field that the format lacks. With its array off, the attribute
        // takes the constant given here for each vertex.
        if (offset < 0) {
            glDisableVertexAttribArray(slot);
            glVertexAttrib4f(slot, x, y, z, w);
            return;
        }
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, size, type, normalized, stride, Offset(static_cast<size_t>(offset)));
    };
    // Colours are 0xAARRGGBB words: blue, green, red, alpha bytes in memory.
    attribute(kAttrNormal, layout.normal, 3, GL_FLOAT, GL_FALSE, 0, 0, 0, 0);
    // GL_BGRA puts the bytes back into red, green, blue, alpha order and normalising scales them
    // to 0..1: 0xFF804020 reaches the shader as about (0.50, 0.25, 0.13, 1).
    attribute(kAttrDiffuse, layout.diffuse, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 1, 1, 1, 1);
    attribute(kAttrSpecular, layout.specular, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 0, 0, 0, 1);
    attribute(kAttrUv0, layout.uv0, 2, GL_FLOAT, GL_FALSE, 0, 0, 0, 1);
    attribute(kAttrUv1, layout.uv1, 2, GL_FLOAT, GL_FALSE, 0, 0, 0, 1);
    applied_.vertexBuffer = buffer;
    applied_.vertexFvf = layout.fvf;
}

// The cast gives null for a null pointer or another class, and the owner test refuses buffers of
// another device, whose GL names mean nothing here. The error is set on failure, so callers just
// return false.
GlVertexBuffer* GlDevice::OwnBuffer(const char* call, VertexBuffer* buffer) {
    auto* own = dynamic_cast<GlVertexBuffer*>(buffer);
    if (!own || own->Owner() != shared_.get()) {
        Fail(std::string(call) + ": the vertex buffer was not made by this device");
        return nullptr;
    }
    return own;
}

bool GlDevice::DrawPrimitive(PrimitiveType type, uint32_t fvf, const void* vertices, uint32_t vertexCount) {
    VertexLayout layout;
    if (!LayoutOf(fvf, true, layout)) {
        char text[80];
        std::snprintf(text, sizeof text, "DrawPrimitive: vertex format 0x%X is not a screen format", fvf);
        return Fail(text);
    }
    if (!vertices) return Fail("DrawPrimitive: no vertices");
    if (!CheckPrimitive("DrawPrimitive", type, vertexCount)) return false;
    return QueueScreenDraw(type, layout, vertices, vertexCount, nullptr, 0);
}

bool GlDevice::DrawIndexedPrimitive(PrimitiveType type, uint32_t fvf, const void* vertices, uint32_t vertexCount,
                                    const uint16_t* indices, uint32_t indexCount) {
    VertexLayout layout;
    if (!LayoutOf(fvf, true, layout)) {
        char text[88];
        std::snprintf(text, sizeof text, "DrawIndexedPrimitive: vertex format 0x%X is not a screen format", fvf);
        return Fail(text);
    }
    // CheckPrimitive sees only the index count in this call, so the vertex count needs its own
    // limits.
    if (!vertices || vertexCount == 0) return Fail("DrawIndexedPrimitive: no vertices");
    if (vertexCount > kMaxDrawCount) return Fail("DrawIndexedPrimitive: too many vertices");
    if (!CheckPrimitive("DrawIndexedPrimitive", type, indexCount) ||
        !CheckIndices("DrawIndexedPrimitive", indices, indexCount, vertexCount))
        return false;
    return QueueScreenDraw(type, layout, vertices, vertexCount, indices, indexCount);
}

bool GlDevice::QueueScreenDraw(PrimitiveType type, const VertexLayout& layout, const void* vertices,
                               uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount) {
    // Must start fresh: StateFor fills in only the fields that count and relies on the others
    // being 0.
    DrawState state;
    bool upload = false;
    if (!StateFor(true, layout, state, upload)) return false;
    ++counters_.calls;
    // A texture changed since the batch began is sent again before the next
    // draw, so the batch is drawn with what it was given.
    if (!upload && state == batchState_ && batch_.Fits(type, vertexCount)) {
        batch_.Add(type, vertices, vertexCount, indices, indexCount);
        return true;
    }
    // The waiting batch needs the GL state it began with, so it goes out before ApplyState changes
    // anything. The new state is applied now, not at the flush, so later setter calls do not
    // affect the batch.
    FlushBatch();
    UseVertexSource(vertexStream_->Id(), layout);
    ApplyState(state);
    batchState_ = state;
    batch_.Start(layout.stride, type, vertices, vertexCount, indices, indexCount);
    return true;
}

// An empty batch costs nothing here, and on a lost device the gathered vertices are dropped
// undrawn.
void GlDevice::FlushBatch() {
    if (batch_.GetForm() == DrawBatch::Form::kEmpty) return;
    if (lost_) {
        batch_.Clear();
        return;
    }
    const uint32_t stride = batch_.Stride();
    // Turns the byte offset into a vertex number, which needs an offset that is a multiple of the
    // stride: byte 2800 at stride 28 is vertex 100.
    const auto first = static_cast<GLint>(vertexStream_->Append(batch_.Vertices(), batch_.VertexBytes(), stride) /
                                          stride);
    // A stream that had to grow is a new buffer.
    if (vertexStream_->Id() != applied_.vertexBuffer) {
        // The result needs no test, since this format passed the same call before its draw was
        // queued.
        VertexLayout layout;
        LayoutOf(batchState_.fvf, true, layout);
        UseVertexSource(vertexStream_->Id(), layout);
    }
    // One setting serves the whole batch, so a single z outside the range turns the clamp on for
    // all calls joined in it.
    UseDepthClamp(!batch_.DepthInRange());
    switch (batch_.GetForm()) {
    case DrawBatch::Form::kSingle: {
        const std::vector<uint16_t>& indices = batch_.SingleIndices();
        if (indices.empty()) {
            glDrawArrays(PrimitiveMode(batch_.SingleType()), first, static_cast<GLsizei>(batch_.VertexCount()));
            break;
        }
        const size_t offset = indexStream_->Append(indices.data(), indices.size() * 2, 2);
        // The base vertex is added to each index: with first at 100, index 2 reads vertex 102. The
        // indices can thus stay as they were gathered.
        glDrawElementsBaseVertex(PrimitiveMode(batch_.SingleType()), static_cast<GLsizei>(indices.size()),
                                 GL_UNSIGNED_SHORT, Offset(offset), first);
        break;
    }
    case DrawBatch::Form::kList:
        glDrawArrays(GL_TRIANGLES, first, static_cast<GLsizei>(batch_.VertexCount()));
        break;
    case DrawBatch::Form::kIndexed: {
        const std::vector<uint32_t>& indices = batch_.Indices();
        const size_t offset = indexStream_->Append(indices.data(), indices.size() * 4, 4);
        glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT,
                                 Offset(offset), first);
        break;
    }
    case DrawBatch::Form::kEmpty: break;
    }
    // One draw however many calls were joined; those were counted in QueueScreenDraw.
    ++counters_.draws;
    batch_.Clear();
}

bool GlDevice::DrawPrimitiveVB(PrimitiveType type, VertexBuffer* buffer, uint32_t first, uint32_t count) {
    GlVertexBuffer* own = OwnBuffer("DrawPrimitiveVB", buffer);
    if (!own) return false;
    // Added in 64 bits: in 32 bits, first 0xFFFFFFFF with count 2 would wrap to 1 and pass.
    if (uint64_t{first} + count > own->VertexCount())
        return Fail("DrawPrimitiveVB: vertices " + std::to_string(first) + " + " + std::to_string(count) +
                    " lie beyond the buffer's " + std::to_string(own->VertexCount()));
    if (!CheckPrimitive("DrawPrimitiveVB", type, count)) return false;
    FlushBatch();
    DrawState state;
    bool upload = false;
    if (!StateFor(false, own->Layout(), state, upload)) return false;
    UseVertexSource(own->Upload(), own->Layout());
    ApplyState(state);
    // A batch with z out of range may have left the clamp on; these vertices are clipped by depth
    // as usual.
    UseDepthClamp(false);
    ++counters_.calls;
    ++counters_.draws;
    glDrawArrays(PrimitiveMode(type), static_cast<GLint>(first), static_cast<GLsizei>(count));
    return true;
}

bool GlDevice::DrawIndexedPrimitiveVB(PrimitiveType type, VertexBuffer* buffer, uint32_t first, uint32_t count,
                                      const uint16_t* indices, uint32_t indexCount) {
    GlVertexBuffer* own = OwnBuffer("DrawIndexedPrimitiveVB", buffer);
    if (!own) return false;
    if (count == 0 || uint64_t{first} + count > own->VertexCount())
        return Fail("DrawIndexedPrimitiveVB: vertices " + std::to_string(first) + " + " + std::to_string(count) +
                    " do not lie in the buffer's " + std::to_string(own->VertexCount()));
    // Indices count from the first vertex.
    if (!CheckPrimitive("DrawIndexedPrimitiveVB", type, indexCount) ||
        !CheckIndices("DrawIndexedPrimitiveVB", indices, indexCount, count))
        return false;
    FlushBatch();
    DrawState state;
    bool upload = false;
    if (!StateFor(false, own->Layout(), state, upload)) return false;
    const size_t indexOffset = indexStream_->Append(indices, size_t{indexCount} * 2, 2);
    UseVertexSource(own->Upload(), own->Layout());
    ApplyState(state);
    UseDepthClamp(false);
    ++counters_.calls;
    ++counters_.draws;
    // The indices were checked against count, not the buffer's size, so adding first keeps them in
    // the range asked for: with first 200 and count 10, index 9 reads vertex 209.
    glDrawElementsBaseVertex(PrimitiveMode(type), static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT,
                             Offset(indexOffset), static_cast<GLint>(first));
    return true;
}

}  // namespace tal::platform::gpu
