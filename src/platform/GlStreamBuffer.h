#pragma once
// A GL buffer that vertices and indices handed over per draw are appended
// to, without a draw ever waiting for the GPU to finish with earlier data.
//
// Where the driver has buffer storage (GL 4.4 or GL_ARB_buffer_storage) the
// buffer is mapped once for its life and written in a ring: a draw costs a
// copy and no GL call. The ring is cut into segments, each fenced when the
// writing leaves it and waited for when the writing comes round to it again.
// Elsewhere each append maps its range, and a full buffer drops its storage
// for a fresh one.
#include "platform/GlCommon.h"

#include <cstddef>

namespace tal::platform::gpu {

class GlStreamBuffer {
public:
    static constexpr int kSegments = 4;

    GlStreamBuffer() = default;
    ~GlStreamBuffer();
    GlStreamBuffer(const GlStreamBuffer&) = delete;
    GlStreamBuffer& operator=(const GlStreamBuffer&) = delete;

    // target: GL_ARRAY_BUFFER or GL_ELEMENT_ARRAY_BUFFER (bound in the
    // current vertex array). persistent: use one lasting mapping (the caller
    // has checked that the driver offers buffer storage).
    void Init(GLenum target, size_t capacity, bool persistent);
    // Copies size bytes at an offset that is a multiple of align and returns
    // that offset. An element buffer is left bound; a vertex buffer is bound
    // when the append made its storage anew (see Id).
    size_t Append(const void* data, size_t size, size_t align);
    // Changes when a lasting mapping had to grow: vertex attributes read
    // from the buffer must be pointed at it again.
    GLuint Id() const { return id_; }
    bool Persistent() const { return mapped_ != nullptr; }

private:
    void Create(size_t capacity);
    void Release();
    // Fences the segments first..last, which the writing has left.
    void Fence(int first, int last);
    // Waits until the GPU has done with what the segments held a lap ago.
    void Wait(int first, int last);
    int SegmentOf(size_t offset) const { return static_cast<int>(offset / (capacity_ / kSegments)); }

    GLenum target_ = GL_ARRAY_BUFFER;
    GLuint id_ = 0;
    size_t capacity_ = 0;
    size_t used_ = 0;
    bool persistent_ = false;
    uint8_t* mapped_ = nullptr;
    GLsync fences_[kSegments] = {};
    // Segments written since they were last fenced: openFirst_..current_.
    int openFirst_ = 0, current_ = 0;
};

}  // namespace tal::platform::gpu
